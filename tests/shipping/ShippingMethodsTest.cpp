/*
 * Pins the shipping-method table and the purchase shipping cost against fixed expectations. The
 * expectedMethods rows are compared field by field with ShippingMethods() in enum order, and later
 * tests reuse the same rows to cover every method. PurchaseShippingCost is expected to be the
 * gross rate plus the surcharges the method allows. On the net basis it is that sum divided by one
 * plus the carrier's purchase VAT from the profile. DistinctCarrierRates and VatOf must hold the
 * same percentages, because the expected net amounts come from VatOf while the function under test
 * reads the profile.
 */
#include "calc/NumberFormat.h"
#include "shipping/Shipping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// One expected row of the method table; its position in expectedMethods must equal the enum value
// of Method, because the table test checks index and value against each other.
struct MethodRow
{
    TShippingMethod Method;
    std::string_view RadioName;
    std::string_view Caption;
    TCarrier Carrier;
    // Rate is compared with EXPECT_EQ, so the table must hold exactly the literal written in the
    // row, not a computed value.
    double Rate;
    std::string_view PriceLabelName;
    // PriceLabel is compared as text, with a comma as decimal separator and the euro sign.
    std::string_view PriceLabel;
    // Info lines are separated by \r\n and are compared byte for byte.
    std::string_view Info;
};

// The shipping group from top to bottom, with the texts the window shows.
const std::vector<MethodRow> expectedMethods = {
    {smNone, "RadNoPorto", "keine Versandkosten", crNone, 0.0, "", "", ""},
    {smFree, "RadPortoAndere", "Freie Eingabe", crNone, 0.0, "", "", "Versandkosten bitte rechts von Hand eingeben."},
    {smBriefStd, "RadBriefStd", "Standard", crDeutschePost, 0.85, "LblBriefStd", "0,85 €",
     "Maße: 235 x 125 x 5 mm\r\nGewicht: 20 g"},
    {smBriefKompakt, "RadBriefKompakt", "Kompakt", crDeutschePost, 1.00, "LblBriefKompakt", "1,00 €",
     "Maße: 235 x 125 x 10 mm\r\nGewicht: 50 g"},
    {smBriefGross, "RadBriefGross", "Groß", crDeutschePost, 1.60, "LblBriefGross", "1,60 €",
     "Maße: 353 x 250 x 20 mm\r\nGewicht: 500 g"},
    {smBriefMaxi, "RadBriefMaxi", "Maxi", crDeutschePost, 2.75, "LblBriefMaxi", "2,75 €",
     "Maße: 353 x 250 x 50 mm\r\nGewicht: 1.000 g"},
    {smBriefMaxiPlus, "RadBriefMaxiPlus", "Maxi Plus", crDeutschePost, 4.95, "LblBriefMaxiPlus", "4,95 €",
     "Maße: 60 x 30 x 15 cm\r\noder L+B+H max. 90 cm\r\nGewicht: 2.000 g"},
    {smWaBue500, "RadDPWaBue500", "Waren- && Bücher 500", crDeutschePost, 2.25, "Label56", "2,25 €",
     "Maße: 353 x 250 x 500 mm\r\nGewicht: 500 g"},
    {smWaBue1000, "RadDPWaBue1000", "Waren- && Bücher 1000", crDeutschePost, 2.55, "Label59", "2,55 €",
     "Maße: 353 x 250 x 500 mm\r\nGewicht: 1.000 g"},
    {smPaeckchenS, "RadPaeckchenS", "DHL Päckchen S", crDHL, 3.99, "Label19", "3,99 €",
     "Maße: 35 x 25 x 10 cm\r\nGewicht: 2 kg"},
    {smPaeckchenM, "RadPaeckchenM", "DHL Päckchen M", crDHL, 4.79, "Label42", "4,79 €",
     "Maße: 60 x 30 x 15 cm\r\nGewicht: 2 kg"},
    {smPlusPaeckchen, "RadPlusPaeckchen", "DHL Pluspäckchen", crDHL, 6.99, "Label43", "6,99 €",
     "Maße: 375 x 300 x 135 mm\r\nGewicht: 10 kg"},
    {smPaketM, "RadPaketM", "DHL Paket M", crDHL, 6.99, "LblPaket10", "6,99 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 5 kg"},
    {smPaketL, "RadPaketL", "DHL Paket L", crDHL, 10.49, "LblPaket20", "10,49 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 10 kg"},
    {smPaketXL, "RadPaketXL", "DHL Paket XL", crDHL, 16.49, "Label13", "16,08 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 31,5 kg"},
    {smHermesPaeckchen, "RadHermesPaeckchen", "Hermes Päckchen", crHermes, 4.50, "Label25", "4,50 €",
     "Summe längste und kürzeste\r\nSeite: 0 bis 37 cm\r\nGewicht: 25 kg"},
    {smHermesS, "RadHermesS", "Hermes S-Paket", crHermes, 5.95, "Label60", "5,95 €",
     "Summe längste und kürzeste\r\nSeite: 0 bis 50 cm\r\nGewicht: 25 kg"},
    {smHermesM, "RadHermesM", "Hermes M-Paket", crHermes, 6.95, "Label61", "6,95 €",
     "Summe längste und kürzeste\r\nSeite: 50 bis 80 cm\r\nGewicht: 25 kg"},
    {smHermesL, "RadHermesL", "Hermes L-Paket", crHermes, 11.95, "Label62", "11,95 €",
     "Summe längste und kürzeste\r\nSeite: 80 bis 120 cm\r\nGewicht: 25 kg"},
};

// Distinct VAT rates per carrier, so that a wrong carrier shows in the net amount.
TSellerProfile DistinctCarrierRates()
{
    // None of the carriers uses 5, the value given to the non-carrier rates, so reading one of
    // those instead of the carrier rate would also change the result.
    TSellerProfile profile;
    profile.UStSatzEinkaufVersandDP = 7;
    profile.UStSatzEinkaufVersandDHL = 19;
    profile.UStSatzEinkaufVersandHermes = 16;
    profile.UStSatzEinkaufVersandEbay = 5;
    profile.UStSatzVerkaufArtikel = 5;
    profile.UStSatzVerkaufVersand = 5;
    return profile;
}

// Must mirror the carrier rates of DistinctCarrierRates, or the net expectations in
// EveryMethodWithItsOptionsOnBothBases go wrong; crNone falls through to 0, which gives a divisor
// of 1.
double VatOf(TCarrier carrier)
{
    switch (carrier) {
    case crDeutschePost:
        return 7;
    case crDHL:
        return 19;
    case crHermes:
        return 16;
    case crNone:
        break;
    }
    return 0;
}

} // namespace

TEST(ShippingMethods, TableHoldsEveryMethodWithItsTextsInRadioOrder)
{
    // Both sizes must match, so an enum value without a table row, or a row without an
    // expectation, fails here before the per-row loop runs.
    const auto methods = ShippingMethods();
    ASSERT_EQ(methods.size(), expectedMethods.size());
    ASSERT_EQ(methods.size(), static_cast<std::size_t>(ShippingMethodCount));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const MethodRow &expected = expectedMethods[i];
        const TShippingMethodInfo &actual = methods[i];
        SCOPED_TRACE(std::string(expected.RadioName));
        // The method at position i must have enum value i, which is what lets ShippingMethodInfo
        // find a method's row by its value.
        EXPECT_EQ(static_cast<std::size_t>(actual.Method), i);
        EXPECT_EQ(actual.Method, expected.Method);
        EXPECT_EQ(actual.RadioName, expected.RadioName);
        EXPECT_EQ(actual.Caption, expected.Caption);
        EXPECT_EQ(actual.Carrier, expected.Carrier);
        EXPECT_EQ(actual.Rate, expected.Rate);
        EXPECT_EQ(actual.PriceLabelName, expected.PriceLabelName);
        EXPECT_EQ(actual.PriceLabel, expected.PriceLabel);
        EXPECT_EQ(actual.Info, expected.Info);
        // Comparing addresses can only succeed when ShippingMethodInfo returns a reference into
        // the same storage that methods refers to; since auto drops references, ShippingMethods()
        // has to yield a view rather than a container that gets copied here.
        EXPECT_EQ(&ShippingMethodInfo(expected.Method), &actual);
    }
}

TEST(ShippingMethods, GroupsAndCarriers)
{
    for (const MethodRow &row : expectedMethods) {
        const TShippingMethod m = row.Method;
        // IsLetter must be true for exactly the enum range smBriefStd to smBriefMaxiPlus, so it
        // excludes smWaBue500 and smWaBue1000 although they have the same carrier.
        EXPECT_EQ(IsLetter(m), m >= smBriefStd && m <= smBriefMaxiPlus) << row.RadioName;
        // Both predicates must agree with the Carrier column of every row, including smNone and
        // smFree, where both are false.
        EXPECT_EQ(IsDhl(m), row.Carrier == crDHL) << row.RadioName;
        EXPECT_EQ(IsHermes(m), row.Carrier == crHermes) << row.RadioName;
    }
    EXPECT_EQ(CarrierName(crDeutschePost), "Deutsche Post");
    EXPECT_EQ(CarrierName(crDHL), "DHL");
    EXPECT_EQ(CarrierName(crHermes), "Hermes");
    // CarrierName yields an empty string for crNone rather than failing.
    EXPECT_EQ(CarrierName(crNone), "");

    const TSellerProfile profile = DistinctCarrierRates();
    // Each expected value equals the one set in DistinctCarrierRates, so a swap between carriers
    // or a read of a sales rate would show; crNone has no profile field and yields 0.
    EXPECT_EQ(CarrierVatRate(crDeutschePost, profile), 7);
    EXPECT_EQ(CarrierVatRate(crDHL, profile), 19);
    EXPECT_EQ(CarrierVatRate(crHermes, profile), 16);
    EXPECT_EQ(CarrierVatRate(crNone, profile), 0);

    // The cost tests below add the same literals, 1.10 for PRIO and 6.90 or 4.40 for cash on
    // delivery, so these constants must stay equal to them.
    EXPECT_EQ(PrioSurcharge, 1.10);
    EXPECT_EQ(NachnahmeSurchargeDhl, 6.90);
    EXPECT_EQ(NachnahmeSurchargeOther, 4.40);
}

TEST(ShippingMethods, UnknownMethodReadsAsNoShipping)
{
    // ShippingMethodCount is one past the last enum value, so this is the smallest out-of-range
    // method, and ShippingMethodInfo must return the smNone row for it.
    const auto unknown = static_cast<TShippingMethod>(ShippingMethodCount);
    EXPECT_EQ(ShippingMethodInfo(unknown).Method, smNone);
    // Even with a free amount of 5.0 and both options set, the unknown method costs 0, as smNone
    // does.
    EXPECT_EQ(PurchaseShippingCost(unknown, 5.0, true, true, false, TSellerProfile{}), 0.0);
}

// Every method on both bases, alone and with the options its boxes allow: PRIO for letters, cash on delivery
// for Deutsche Post and DHL.
TEST(PurchaseShipping, EveryMethodWithItsOptionsOnBothBases)
{
    // One price row: the gross rate, the carrier that picks the VAT divisor, which options the
    // method's boxes allow, and that carrier's cash-on-delivery surcharge.
    struct Row
    {
        TShippingMethod Method;
        double Gross;
        TCarrier Carrier;
        bool PrioEnabled;
        bool NachnahmeEnabled;
        double Nachnahme;
    };
    const std::vector<Row> rows = {
        {smBriefStd, 0.85, crDeutschePost, true, true, 4.40},
        {smBriefKompakt, 1.00, crDeutschePost, true, true, 4.40},
        {smBriefGross, 1.60, crDeutschePost, true, true, 4.40},
        {smBriefMaxi, 2.75, crDeutschePost, true, true, 4.40},
        {smBriefMaxiPlus, 4.95, crDeutschePost, true, true, 4.40},
        {smWaBue500, 2.25, crDeutschePost, false, true, 4.40},
        {smWaBue1000, 2.55, crDeutschePost, false, true, 4.40},
        {smPaeckchenS, 3.99, crDHL, false, true, 6.90},
        {smPaeckchenM, 4.79, crDHL, false, true, 6.90},
        {smPlusPaeckchen, 6.99, crDHL, false, true, 6.90},
        {smPaketM, 6.99, crDHL, false, true, 6.90},
        {smPaketL, 10.49, crDHL, false, true, 6.90},
        {smPaketXL, 16.49, crDHL, false, true, 6.90},
        {smHermesPaeckchen, 4.50, crHermes, false, false, 0},
        {smHermesS, 5.95, crHermes, false, false, 0},
        {smHermesM, 6.95, crHermes, false, false, 0},
        {smHermesL, 11.95, crHermes, false, false, 0},
    };
    const TSellerProfile profile = DistinctCarrierRates();
    for (const Row &row : rows) {
        const std::string name(ShippingMethodInfo(row.Method).RadioName);
        // For a carrier at 19 the divisor is 1.19, so smPaketM's 6.99 becomes 6.99 / 1.19 on the
        // net basis.
        const double divisor = 1 + VatOf(row.Carrier) / 100;
        for (const bool prio : {false, true}) {
            for (const bool nachnahme : {false, true}) {
                // The function is only called with options the row allows, so for a method without
                // PRIO or cash on delivery the loop repeats the plain case; it does not check that
                // the function ignores such a flag.
                const bool prioCounts = prio && row.PrioEnabled;
                const bool nachnahmeCounts = nachnahme && row.NachnahmeEnabled;
                // Worked: smBriefStd with both options gives 0.85 + 1.10 + 4.40 = 6.35.
                const double gross = row.Gross + (prioCounts ? 1.10 : 0) + (nachnahmeCounts ? row.Nachnahme : 0);
                const std::string where = name + (prioCounts ? " PRIO" : "") + (nachnahmeCounts ? " Nachnahme" : "");
                // The free amount 99.0 is passed to every fixed-price method and must not appear
                // in the result; the tolerance only absorbs floating-point rounding of the sums.
                EXPECT_NEAR(PurchaseShippingCost(row.Method, 99.0, prioCounts, nachnahmeCounts, false, profile), gross,
                            1e-12)
                    << where;
                // The whole gross sum, surcharges included, is divided by the carrier divisor.
                EXPECT_NEAR(PurchaseShippingCost(row.Method, 99.0, prioCounts, nachnahmeCounts, true, profile),
                            gross / divisor, 1e-12)
                    << where << " net";
            }
        }
    }
}

TEST(PurchaseShipping, WorkedValues)
{
    // Only the rate of smPaketM's carrier is set, as the net case below needs only that one.
    TSellerProfile profile;
    profile.UStSatzEinkaufVersandDHL = 19;
    // 6.99 + 6.90 = 13.89, which FormatAmount with a comma separator prints as 13,89.
    const double paketMNachnahme = PurchaseShippingCost(smPaketM, 0, false, true, false, profile);
    EXPECT_NEAR(paketMNachnahme, 13.89, 1e-12);
    EXPECT_EQ(FormatAmount(paketMNachnahme, ","), "13,89");
    EXPECT_NEAR(PurchaseShippingCost(smBriefStd, 0, true, true, false, profile), 6.35, 1e-12);
    // 6.99 / 1.19 = 5.8739…, which FormatAmount shows with two decimals as 5,87.
    const double paketMNet = PurchaseShippingCost(smPaketM, 0, false, false, true, profile);
    EXPECT_NEAR(paketMNet, 6.99 / 1.19, 1e-12);
    EXPECT_EQ(FormatAmount(paketMNet, ","), "5,87");
    // DHL Paket XL is calculated with 16.49 although its label reads 16,08 €
    EXPECT_EQ(FormatAmount(PurchaseShippingCost(smPaketXL, 0, false, false, false, profile), ","), "16,49");
    EXPECT_EQ(ShippingMethodInfo(smPaketXL).PriceLabel, "16,08 €");
}

TEST(PurchaseShipping, NoneAndFreeAmount)
{
    // All carrier rates are 19, so any division on the net basis would change the amounts below;
    // none of the expectations depend on netto.
    TSellerProfile profile;
    profile.UStSatzEinkaufVersandDP = 19;
    profile.UStSatzEinkaufVersandDHL = 19;
    profile.UStSatzEinkaufVersandHermes = 19;
    for (const bool netto : {false, true}) {
        // no shipping: 0, and the options add nothing even if passed
        EXPECT_EQ(PurchaseShippingCost(smNone, 12.5, true, true, netto, profile), 0.0);
        // the typed amount is used unchanged on both bases
        EXPECT_EQ(PurchaseShippingCost(smFree, 12.5, false, false, netto, profile), 12.5);
        EXPECT_EQ(PurchaseShippingCost(smFree, 0.0, false, false, netto, profile), 0.0);
        // with p = 0 (or below) the surcharges are not added
        EXPECT_EQ(PurchaseShippingCost(smFree, 0.0, true, true, netto, profile), 0.0);
        // A negative amount passes through unchanged even with both options set, and it is not
        // divided on the net basis either.
        EXPECT_EQ(PurchaseShippingCost(smFree, -3.0, true, true, netto, profile), -3.0);
    }
    // the free amount counts only with smFree
    EXPECT_NEAR(PurchaseShippingCost(smHermesS, 12.5, false, false, false, profile), 5.95, 1e-12);
}

TEST(PurchaseShipping, NetBasisWithCarrierRateZeroIsTheGrossAmount)
{
    // With every carrier rate 0 the net divisor is exactly 1.0, which is why the comparison can be
    // exact.
    TSellerProfile zero;
    zero.UStSatzEinkaufVersandDP = 0;
    zero.UStSatzEinkaufVersandDHL = 0;
    zero.UStSatzEinkaufVersandHermes = 0;
    // Covers every row, smNone and smFree included, with a free amount of 3.0 that only smFree
    // uses.
    for (const MethodRow &row : expectedMethods) {
        EXPECT_EQ(PurchaseShippingCost(row.Method, 3.0, false, false, true, zero),
                  PurchaseShippingCost(row.Method, 3.0, false, false, false, zero))
            << row.RadioName;
    }
}
