// The rules from the main window's inputs to the calculation's input, and the pricing tools keeping to them.

#include "calc/OfferRules.h"
#include "calc/Pricing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OfferRules, OfferFormatDecidesWhichPricesCount)
{
    // OfferCalcInput must keep every price for an auction. A fixed price gets start price 0 and
    // its buy-now price as the end price, and OfferPrice returns that end price.
    struct Case
    {
        const char *what;
        bool festpreis;
        double startpreis;
        double sofortKaufen;
        double hoechstgebot;
        double expectedStart;
        double expectedEnd;
    };
    const Case cases[] = {
        {"an auction keeps every price field", false, 1.0, 50.0, 37.5, 1.0, 37.5},
        {"an auction without a bid", false, 9.99, 0.0, 0.0, 9.99, 0.0},
        {"a fixed price has no start price and ends at its price", true, 1.0, 19.99, 37.5, 0.0, 19.99},
        {"a fixed price of nothing", true, 5.0, 0.0, 12.0, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        const TOfferEntry entry{.Festpreis = c.festpreis,
                                .Startpreis = c.startpreis,
                                .SofortKaufenPreis = c.sofortKaufen,
                                .Hoechstgebot = c.hoechstgebot};
        const TCalcInput input = OfferCalcInput(entry);
        EXPECT_EQ(input.Startpreis, c.expectedStart) << c.what;
        EXPECT_EQ(input.SofortKaufenPreis, c.sofortKaufen) << c.what;
        EXPECT_EQ(input.Hoechstgebot, c.expectedEnd) << c.what;
        EXPECT_EQ(OfferPrice(input), c.expectedEnd) << c.what;

        // The price finder tries a price as if it were typed into the window's price field.
        TOfferEntry typed = entry;
        (c.festpreis ? typed.SofortKaufenPreis : typed.Hoechstgebot) = 123.45;
        // WithOfferPrice works on the built input and must give the same three prices as
        // rebuilding the input from the edited entry.
        const TCalcInput tried = WithOfferPrice(input, 123.45);
        const TCalcInput expected = OfferCalcInput(typed);
        EXPECT_EQ(tried.Startpreis, expected.Startpreis) << c.what;
        EXPECT_EQ(tried.SofortKaufenPreis, expected.SofortKaufenPreis) << c.what;
        EXPECT_EQ(tried.Hoechstgebot, expected.Hoechstgebot) << c.what;
    }
}

TEST(OfferRules, ItemsSoldStayBetweenNoneAndTheItemsListed)
{
    struct Case
    {
        int sold;
        int listed;
        int expected;
    };
    // ItemsSold clamps the sold count into 0..listed: 5 of 2 gives 2, and -3 of 4 gives 0.
    const Case cases[] = {{1, 1, 1},  {4, 10, 4}, {0, 3, 0},          {5, 2, 2},
                          {-3, 4, 0}, {-1, 1, 0}, {9999, 9999, 9999}, {10000, 9999, 9999}};
    for (const Case &c : cases) {
        const std::string what = std::to_string(c.sold) + " of " + std::to_string(c.listed);
        EXPECT_EQ(ItemsSold(c.sold, c.listed), c.expected) << what;
        // OfferCalcInput applies the same clamp and passes the listed count through unchanged.
        const TCalcInput input = OfferCalcInput({.ArtikelEingestellt = c.listed, .ArtikelVerkauft = c.sold});
        EXPECT_EQ(input.ArtikelVerkauft, c.expected) << what;
        EXPECT_EQ(input.ArtikelEingestellt, c.listed) << what;
    }
}

TEST(OfferRules, PrioAndCashOnDeliveryCountWhereTheMethodOffersThem)
{
    struct Case
    {
        TShippingMethod method;
        bool prio;
        bool nachnahme;
        double nachnahmeSurcharge;
    };
    // Prio counts only for smBriefStd and smBriefMaxiPlus. Cash on delivery counts for the letter,
    // WaBue, parcel and package methods, but not for smNone, smFree, smHermesPaeckchen or
    // smHermesL. The surcharge is 4.40 or 6.90 by method.
    const Case cases[] = {
        {smNone, false, false, 4.40},      {smFree, false, false, 4.40},
        {smBriefStd, true, true, 4.40},    {smBriefMaxiPlus, true, true, 4.40},
        {smWaBue500, false, true, 4.40},   {smWaBue1000, false, true, 4.40},
        {smPaeckchenS, false, true, 6.90}, {smPlusPaeckchen, false, true, 6.90},
        {smPaketXL, false, true, 6.90},    {smHermesPaeckchen, false, false, 4.40},
        {smHermesL, false, false, 4.40},
    };
    const TSellerProfile profile;
    for (const Case &c : cases) {
        const std::string what(ShippingMethodInfo(c.method).Caption);
        EXPECT_EQ(PrioCounts(c.method), c.prio) << what;
        EXPECT_EQ(NachnahmeCounts(c.method), c.nachnahme) << what;
        EXPECT_EQ(NachnahmeSurcharge(c.method), c.nachnahmeSurcharge) << what;
        if (c.nachnahme) {
            // The surcharge the window shows is the one the purchase shipping grows by.
            const double with = PurchaseShippingCost(c.method, 0.0, false, true, false, profile);
            const double without = PurchaseShippingCost(c.method, 0.0, false, false, false, profile);
            EXPECT_DOUBLE_EQ(with - without, c.nachnahmeSurcharge) << what;
        }

        for (const bool checked : {false, true}) {
            // A ticked box counts only where the method offers it, so each input flag must equal
            // checked && offered.
            const TOfferEntry entry{.ShippingMethod = c.method, .PrioChecked = checked, .NachnahmeChecked = checked};
            const TCalcInput input = OfferCalcInput(entry);
            EXPECT_EQ(input.ShippingMethod, c.method) << what;
            EXPECT_EQ(input.Prio, checked && c.prio) << what;
            EXPECT_EQ(input.Nachnahme, checked && c.nachnahme) << what;

            // The shipping comparison counts the boxes for a method as the window does with that method chosen.
            const TCalcInput compared = WithShippingMethod(OfferCalcInput({.ShippingMethod = smPaketM}), c.method,
                                                           {.PrioChecked = checked, .NachnahmeChecked = checked});
            EXPECT_EQ(compared.Prio, input.Prio) << what;
            EXPECT_EQ(compared.Nachnahme, input.Nachnahme) << what;
        }
    }
}

TEST(OfferRules, TypedPurchaseShippingCountsOnlyWithTheFreeEntry)
{
    struct Case
    {
        TShippingMethod method;
        double typed;
        double expectedInput;
        double shown; // the purchase shipping the calculation gives, gross
    };
    // A typed purchase shipping amount reaches the input only with smFree. Any other method gets 0
    // there, and Calculate then reports the method's own gross price, e.g. 6.99 for smPaketM, or 0
    // for smNone.
    const Case cases[] = {
        {smFree, 4.5, 4.5, 4.5},       {smFree, 0.0, 0.0, 0.0},      {smPaketM, 4.5, 0.0, 6.99},
        {smBriefStd, 12.0, 0.0, 0.85}, {smHermesL, 3.0, 0.0, 11.95}, {smNone, 4.5, 0.0, 0.0},
    };
    const TSellerProfile profile;
    for (const Case &c : cases) {
        const std::string what(ShippingMethodInfo(c.method).Caption);
        EXPECT_EQ(FreeEntryAmount(c.method, c.typed), c.expectedInput) << what;
        const TOfferEntry entry{.Hoechstgebot = 20.0, .ShippingMethod = c.method, .EinkaufVersand = c.typed};
        const TCalcInput input = OfferCalcInput(entry);
        EXPECT_EQ(input.EinkaufVersand, c.expectedInput) << what;
        // An absent EinkaufVersand result is read as 0.0 here.
        EXPECT_EQ(Calculate(input, profile).EinkaufVersand.value_or(0.0), c.shown) << what;

        // The comparison's row for the free entry starts from the amount the field holds.
        const TCalcInput typedFree = OfferCalcInput({.ShippingMethod = smFree, .EinkaufVersand = c.typed});
        // Switching away from a smFree input keeps the typed amount only when the target method is
        // smFree too.
        EXPECT_EQ(WithShippingMethod(typedFree, c.method, {}).EinkaufVersand, c.expectedInput) << what;
    }
}

TEST(OfferRules, AdRateIsKeptAsTheSpinBoxKeepsIt)
{
    struct Case
    {
        const char *typed;
        double percent;
        double kept;
    };
    // AdRate keeps the rate within 1 to 100 and rounds it to 13 decimals. So 0.5 becomes 1, 100.5
    // becomes 100, and 0.99999999999999 rounds up to 1; applying AdRate twice gives the same
    // value.
    const Case cases[] = {
        {"7,555", 7.555, 7.555},
        {"1", 1.0, 1.0},
        {"100", 100.0, 100.0},
        {"0,5", 0.5, 1.0},
        {"100,5", 100.5, 100.0},
        {"12,34567890123456", 12.34567890123456, 12.3456789012346}, // 13 decimals at most
        {"0,99999999999999", 0.99999999999999, 1.0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AdRate(c.percent), c.kept) << c.typed;
        EXPECT_EQ(AdRate(AdRate(c.percent)), c.kept) << c.typed;
        const TCalcInput input = OfferCalcInput({.AnzeigeStandard = true, .AnzeigeStandardSatz = c.percent});
        EXPECT_TRUE(input.AnzeigeStandard) << c.typed;
        EXPECT_EQ(input.AnzeigeStandardSatz, c.kept) << c.typed;
    }

    // The kept decimals reach the fee: 7,555 % of 1000 € is 75,55 €, not the 75,60 € of 7,56 %.
    const TSellerProfile profile;
    // Gives the Provision of a 1000 fixed-price offer with the standard ad at the given rate and
    // MitAngebotsgebuehr false; an absent Provision reads as 0.
    auto provision = [&profile](double rate) {
        const TOfferEntry entry{.Festpreis = true,
                                .SofortKaufenPreis = 1000.0,
                                .AnzeigeStandard = true,
                                .AnzeigeStandardSatz = rate,
                                .MitAngebotsgebuehr = false};
        return Calculate(OfferCalcInput(entry), profile).Provision.value_or(0.0);
    };
    // The rates differ by 0.005 percentage points, which on 1000 is 0.05; rounding the rate to
    // 7.56 would make the difference 0.
    EXPECT_NEAR(provision(7.56) - provision(7.555), 0.05, 1e-9);
}

} // namespace
