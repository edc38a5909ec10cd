/*
 * Checks the fee and profit calculation end to end by running Calculate on an input and a seller
 * profile and comparing all eleven result fields as the window would show them. Each result is
 * turned into one text line through Text and Describe, so a mismatch prints every expected and
 * actual field side by side. Table tests pass lists of Case to ExpectShown and reuse soldAuction
 * and privateAuction with single fields changed. The last test draws fifty thousand random inputs
 * and profiles and checks that no filled field is non-finite or shows as -0,00, and that a second
 * call gives the same result.
 */
#include "calc/Calculation.h"
#include "calc/NumberFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Values that push inputs past the finite range; the fuzz test also draws them as amounts and VAT
// rates.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The eleven result fields as the window shows them, in the order it writes them; "" is an empty field.
struct Shown
{
    // Each member holds text as Text produces it, with a comma as decimal separator, so expected
    // values read as the window shows them.
    std::string Angebot;
    std::string Provision;
    std::string SummeGebuehren;
    std::string GebuehrenPercent;
    std::string KaeuferWare;
    std::string KaeuferSumme;
    std::string EinkaufVersand;
    std::string EinkaufSumme;
    std::string Gewinn;
    std::string GewinnProArtikel;
    std::string GewinnPercent;
};

// An empty field becomes the empty string and a filled one its comma-formatted amount. EXPECT_TRUE
// records a failure without stopping the test, so every comparison that goes through Describe also
// checks that filled fields are finite.
std::string Text(const TResultField &field)
{
    if (!field) {
        return "";
    }
    EXPECT_TRUE(std::isfinite(*field));
    return FormatAmount(*field, ",");
}

// One line per result so that a failure shows every field at once.
std::string Describe(const Shown &s)
{
    // Expected and actual both pass through this same function, so equal strings mean equal
    // fields, and the labels show which field differs.
    return "Angebot=" + s.Angebot + " Provision=" + s.Provision + " SummeGebuehren=" + s.SummeGebuehren +
           " GebuehrenPercent=" + s.GebuehrenPercent + " KaeuferWare=" + s.KaeuferWare +
           " KaeuferSumme=" + s.KaeuferSumme + " EinkaufVersand=" + s.EinkaufVersand +
           " EinkaufSumme=" + s.EinkaufSumme + " Gewinn=" + s.Gewinn + " GewinnProArtikel=" + s.GewinnProArtikel +
           " GewinnPercent=" + s.GewinnPercent;
}

std::string Describe(const TCalcResult &r)
{
    // The argument order must match the member order of Shown, otherwise amounts would be compared
    // under the wrong labels.
    return Describe(Shown{Text(r.Angebot), Text(r.Provision), Text(r.SummeGebuehren), Text(r.GebuehrenPercent),
                          Text(r.KaeuferWare), Text(r.KaeuferSumme), Text(r.EinkaufVersand), Text(r.EinkaufSumme),
                          Text(r.Gewinn), Text(r.GewinnProArtikel), Text(r.GewinnPercent)});
}

// The shop type defaults to stNone so most tests run without a shop; the test that needs a shop
// calls MakeSellerProfile directly.
TSellerProfile Commercial(TShopType shop = stNone)
{
    return MakeSellerProfile(vtGewerblich, shop, 0);
}

TSellerProfile Private()
{
    return MakeSellerProfile(vtPrivat, stNone, 0);
}

// Takes the input by value, so the shared constants stay unchanged and only Netto differs from the
// input passed in.
TCalcInput WithBasis(TCalcInput input, bool netto)
{
    input.Netto = netto;
    return input;
}

struct Case
{
    const char *Name;
    TCalcInput Input;
    TSellerProfile Profile;
    Shown Expected;
};

// Every case is run, not just those up to the first mismatch, and each failure is tagged with the
// case name.
void ExpectShown(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(Describe(Calculate(c.Input, c.Profile)), Describe(c.Expected)) << c.Name;
    }
}

// Commercial seller, standard category, auction from 1.00 sold at 100.00 with 5.00 shipping charged; the goods
// cost 40.00 and the packaging 1.00.
const TCalcInput soldAuction{
    .Startpreis = 1.0, .Hoechstgebot = 100.0, .EinkaufWare = 40.0, .EinkaufVerpackung = 1.0, .KaeuferVersand = 5.0};

// Private seller, auction from 1.00 with "Galerie-Plus", sold at 100.00 with 5.00 shipping.
const TCalcInput privateAuction{.Startpreis = 1.0, .Hoechstgebot = 100.0, .GaleriePlus = true, .KaeuferVersand = 5.0};

} // namespace

// With default inputs the test expects Angebot and KaeuferWare to show 0,00 and every other field
// to stay empty, whether the profile is default, commercial, or private on the net basis.
TEST(Calculate, FreshWindowShowsOnlyTheBuyersGoodsAndTheInsertionFee)
{
    ExpectShown(
        {{"initial state", TCalcInput{}, TSellerProfile{}, {"0,00", "", "", "", "0,00", "", "", "", "", "", ""}},
         {"initial state, commercial",
          TCalcInput{},
          Commercial(),
          {"0,00", "", "", "", "0,00", "", "", "", "", "", ""}},
         {"initial state, net basis",
          WithBasis(TCalcInput{}, true),
          Private(),
          {"0,00", "", "", "", "0,00", "", "", "", "", "", ""}}});
}

TEST(Calculate, TotalsOnBothBases)
{
    // Gross commercial trace: fees 0,58 + 13,80 = 14,38; the buyer pays 100,00 + 5,00 = 105,00;
    // profit 105,00 − 14,38 − 41,00 = 49,62; shares 14,38 / 105,00 = 13,70 % and 49,62 / 105,00 =
    // 47,26 %. Net: fees and buyer sum both shrink by 1,16, so the fee share stays 13,70 %, and
    // the profit is 105,00 / 1,16 − 12,40 − 41,00 = 37,12. Private: no Provision, so 105,00 − 0,75
    // = 104,25 gross and 90,52 − 0,65 = 89,87 net.
    ExpectShown({
        {"commercial, gross",
         soldAuction,
         Commercial(),
         {"0,58", "13,80", "14,38", "13,70", "100,00", "105,00", "", "41,00", "49,62", "49,62", "47,26"}},
        {"commercial, net",
         WithBasis(soldAuction, true),
         Commercial(),
         {"0,50", "11,90", "12,40", "13,70", "100,00", "105,00", "", "41,00", "37,12", "37,12", "41,01"}},
        {"private, gross",
         privateAuction,
         Private(),
         {"0,75", "", "0,75", "0,71", "100,00", "105,00", "", "", "104,25", "104,25", "99,29"}},
        {"private, net",
         WithBasis(privateAuction, true),
         Private(),
         {"0,65", "", "0,65", "0,72", "100,00", "105,00", "", "", "89,87", "89,87", "99,28"}},
    });
}

TEST(Calculate, UnsoldAuctionSharesTheFeesAgainstOne)
{
    // Without Hoechstgebot nothing is sold: KaeuferWare shows 0,00, the buyer sum and the profit
    // fields stay empty.
    const TCalcInput unsold{.Startpreis = 1.0, .KaeuferVersand = 5.0};
    // Gross: the share is 0,58 / 1 = 58,00 %. Net: 0,50 divided by the net shipping 5,00 / 1,16 =
    // 4,31 gives 11,60 %.
    ExpectShown({
        {"commercial, gross", unsold, Commercial(), {"0,58", "", "0,58", "58,00", "0,00", "", "", "", "", "", ""}},
        // on the net basis the share has a real denominator: the shipping's net amount
        {"commercial, net",
         WithBasis(unsold, true),
         Commercial(),
         {"0,50", "", "0,50", "11,60", "0,00", "", "", "", "", "", ""}},
    });
}

TEST(Calculate, FeeSwitchesLeaveAFeeOut)
{
    // Copies of soldAuction with one or both fee switches off, so any difference from
    // TotalsOnBothBases comes from the switches alone.
    TCalcInput noInsertionFee = soldAuction;
    noInsertionFee.MitAngebotsgebuehr = false;
    TCalcInput noProvision = soldAuction;
    noProvision.MitProvision = false;
    TCalcInput neither = soldAuction;
    neither.MitAngebotsgebuehr = false;
    neither.MitProvision = false;
    // Traces: insertion fee off gives 105,00 − 13,80 − 41,00 = 50,20; final value fee off gives
    // 105,00 − 0,58 − 41,00 = 63,42. A switched-off fee leaves its field empty rather than 0,00,
    // and with both off the fee sum and share are empty too while the profit is 64,00.
    ExpectShown({
        {"insertion fee off",
         noInsertionFee,
         Commercial(),
         {"", "13,80", "13,80", "13,14", "100,00", "105,00", "", "41,00", "50,20", "50,20", "47,81"}},
        {"final value fee off",
         noProvision,
         Commercial(),
         {"0,58", "", "0,58", "0,55", "100,00", "105,00", "", "41,00", "63,42", "63,42", "60,40"}},
        {"both off",
         neither,
         Commercial(),
         {"", "", "", "", "100,00", "105,00", "", "41,00", "64,00", "64,00", "60,95"}},
    });
}

TEST(Calculate, NoItemsSoldLeavesTheProfitEmpty)
{
    TCalcInput input = soldAuction;
    input.ArtikelVerkauft = 0;
    // With no items sold, KaeuferWare shows 0,00, the buyer sum keeps only the shipping 5,00, and
    // the purchase total keeps only the packaging 1,00 with no per-item goods; the profit fields
    // stay empty. The gross share is 0,58 / 5,00 = 11,60 %.
    ExpectShown(
        {{"n = 0", input, Commercial(), {"0,58", "", "0,58", "11,60", "0,00", "5,00", "", "1,00", "", "", ""}}});

    // the ad fee alone is a final value fee even with nothing sold
    input.AnzeigeStandard = true;
    input.AnzeigeStandardSatz = 5;
    input.Netto = true;
    // Net trace: 0,50 + 5,00 = 5,50, divided by the net shipping 5,00 / 1,16 = 4,31, gives 127,60
    // %.
    ExpectShown({{"n = 0 with ad fee",
                  input,
                  Commercial(),
                  {"0,50", "5,00", "5,50", "127,60", "0,00", "5,00", "", "1,00", "", "", ""}}});
}

TEST(Calculate, InsertionFeeOnlyWithAStartAmount)
{
    // A zero start price with every upgrade set; the test expects Angebot 0,00 for both seller
    // kinds, and the same for a negative start.
    const TCalcInput allUpgrades{.Startpreis = 0.0,
                                 .Hoechstgebot = 50.0,
                                 .Mindestpreis = 100.0,
                                 .GaleriePlus = true,
                                 .Untertitel = true,
                                 .HiddenList = true,
                                 .TwoCat = true};
    TCalcInput negativeStart = allUpgrades;
    negativeStart.Startpreis = -5.0;
    // with a fixed price the start amount is the price, and the start price field plays no part
    const TCalcInput fixedWithoutPrice{.Festpreis = true, .Startpreis = 5.0, .GaleriePlus = true};
    const TCalcInput fixedWithPrice{.Festpreis = true, .Startpreis = 0.0, .SofortKaufenPreis = 5.0};
    // an auction starts from the start price, not from the buy-it-now price
    const TCalcInput auctionWithBuyNow{.Startpreis = 0.0, .SofortKaufenPreis = 50.0, .GaleriePlus = true};

    // Only the Angebot field is compared in these cases, through Text, so a non-finite fee would
    // also fail its finiteness check.
    struct GateCase
    {
        const char *Name;
        TCalcInput Input;
        TSellerProfile Profile;
        const char *Angebot;
    };
    const std::vector<GateCase> cases = {
        {"start 0, all upgrades, private", allUpgrades, Private(), "0,00"},
        {"start 0, all upgrades, commercial", allUpgrades, Commercial(), "0,00"},
        {"negative start, commercial", negativeStart, Commercial(), "0,00"},
        {"fixed price without price", fixedWithoutPrice, Commercial(), "0,00"},
        {"fixed price 5.00, commercial gross", fixedWithPrice, Commercial(), "0,41"},
        {"auction from 0 with a buy-it-now price", auctionWithBuyNow, Private(), "0,00"},
    };
    for (const GateCase &c : cases) {
        EXPECT_EQ(Text(Calculate(c.Input, c.Profile).Angebot), c.Angebot) << c.Name;
    }
}

TEST(Calculate, FixedPriceUsesTheBuyItNowPriceAndIgnoresTheBid)
{
    // Hoechstgebot 55,00 is set to show it plays no part: KaeuferWare is 100,00 from
    // SofortKaufenPreis. Trace: 0,41 + 13,80 = 14,21 and 105,00 − 14,21 − 41,00 = 49,79.
    const TCalcInput fixedPrice{.Festpreis = true,
                                .Startpreis = 1.0,
                                .SofortKaufenPreis = 100.0,
                                .Hoechstgebot = 55.0,
                                .EinkaufWare = 40.0,
                                .EinkaufVerpackung = 1.0,
                                .KaeuferVersand = 5.0};
    // fixed price: 0.35 × 1.16 = 0.406, final value fee as in the auction example
    ExpectShown({{"fixed price, gross",
                  fixedPrice,
                  Commercial(),
                  {"0,41", "13,80", "14,21", "13,53", "100,00", "105,00", "", "41,00", "49,79", "49,79", "47,42"}}});
}

TEST(Calculate, EachVatRateActsOnItsOwnAmounts)
{
    // Three different rates, so a rate applied to the wrong amount changes a result.
    TSellerProfile profile = Commercial();
    profile.UStSatzEinkaufVersandEbay = 19;
    profile.UStSatzVerkaufArtikel = 25;
    profile.UStSatzVerkaufVersand = 0;
    const TCalcInput input{.Hoechstgebot = 125.0, .KaeuferVersand = 10.0, .KaeuferSonstiges = 12.5};
    // Net trace: 125,00 / 1,25 + 12,50 / 1,25 + 10,00 / 1,00 = 120,00; 120,00 − 15,20 = 104,80 and
    // 104,80 / 120,00 = 87,33 %. Gross: 15,20 × 1,19 = 18,09 and 147,50 − 18,09 = 129,41. The
    // buyer fields show 125,00 and 147,50 on both bases.
    ExpectShown({
        {"net: article and other costs at 25 %, shipping at 0 %",
         WithBasis(input, true),
         profile,
         {"0,00", "15,20", "15,20", "12,67", "125,00", "147,50", "", "", "104,80", "104,80", "87,33"}},
        {"gross: fees at 19 %",
         input,
         profile,
         {"0,00", "18,09", "18,09", "12,26", "125,00", "147,50", "", "", "129,41", "129,41", "87,74"}},
    });
}

TEST(Calculate, PurchaseShippingEntersThePurchaseTotalAndTheProfit)
{
    // Sets only the DHL purchase-shipping rate to 19 %.
    TSellerProfile dhl19 = Private();
    dhl19.UStSatzEinkaufVersandDHL = 19;
    const TCalcInput paketMNachnahme{.ShippingMethod = smPaketM, .Nachnahme = true};
    const TCalcInput letterPrioNachnahme{.ShippingMethod = smBriefStd, .Prio = true, .Nachnahme = true};
    const TCalcInput paketMNet{.Netto = true, .ShippingMethod = smPaketM};
    const TCalcInput freeAmount{.ShippingMethod = smFree, .EinkaufVersand = 12.5};
    const TCalcInput freeAmountNet{.Netto = true, .ShippingMethod = smFree, .EinkaufVersand = 12.5};
    const TCalcInput freeZero{.ShippingMethod = smFree, .Nachnahme = true, .EinkaufVersand = 0.0};
    const TCalcInput noneWithOptions{.ShippingMethod = smNone, .Prio = true, .Nachnahme = true};
    const TCalcInput xl{.ShippingMethod = smPaketXL};
    const TCalcInput hermesPerItem{.Hoechstgebot = 20.0,
                                   .ArtikelVerkauft = 3,
                                   .Netto = true,
                                   .ShippingMethod = smHermesS,
                                   .EinkaufWare = 10.0,
                                   .EinkaufVerpackung = 1.0,
                                   .EinkaufSonstiges = 2.0};
    // With nothing sold, purchase shipping fills EinkaufVersand and EinkaufSumme with the same
    // amount and the profit stays empty. A free amount shows 12,50 on both bases; a free amount of
    // 0 or smNone leaves both fields empty despite Prio or Nachnahme. Hermes trace: 30,00 + 5,13 +
    // 1,00 + 2,00 = 38,13, profit 51,72 − 38,13 = 13,59, per item 13,59 / 3 = 4,53.
    ExpectShown({
        {"DHL Paket M with cash on delivery",
         paketMNachnahme,
         dhl19,
         {"0,00", "", "", "", "0,00", "", "13,89", "13,89", "", "", ""}},
        {"letter with PRIO and cash on delivery",
         letterPrioNachnahme,
         dhl19,
         {"0,00", "", "", "", "0,00", "", "6,35", "6,35", "", "", ""}},
        {"DHL Paket M, net at 19 %", paketMNet, dhl19, {"0,00", "", "", "", "0,00", "", "5,87", "5,87", "", "", ""}},
        {"free amount, gross", freeAmount, dhl19, {"0,00", "", "", "", "0,00", "", "12,50", "12,50", "", "", ""}},
        {"free amount, net", freeAmountNet, dhl19, {"0,00", "", "", "", "0,00", "", "12,50", "12,50", "", "", ""}},
        {"free amount 0 adds no surcharge", freeZero, dhl19, {"0,00", "", "", "", "0,00", "", "", "", "", "", ""}},
        {"no shipping adds no surcharge", noneWithOptions, dhl19, {"0,00", "", "", "", "0,00", "", "", "", "", "", ""}},
        {"DHL Paket XL uses the rate 16.49", xl, dhl19, {"0,00", "", "", "", "0,00", "", "16,49", "16,49", "", "", ""}},
        // 3 × 10.00 + 5.95 / 1.16 + 1.00 + 2.00; the profit is 60 / 1.16 - 38.1293...
        {"purchase price per item, Hermes net",
         hermesPerItem,
         Private(),
         {"0,00", "", "", "", "60,00", "60,00", "5,13", "38,13", "13,59", "4,53", "26,27"}},
    });
}

TEST(Calculate, SharesAndProfitPerItemUseTheShownAmounts)
{
    // 2 × 5.007 = 10.014 shows as 10,01; per item 10.01 / 2 = 5.00499… shows as 5,00 (not 5,01 from 10.014 / 2),
    // and the share is 10.01 / 10.01 = 100 % (not 100.04 %).
    const TCalcInput input{.Hoechstgebot = 5.007, .ArtikelVerkauft = 2};
    // A private seller with no fees, so Gewinn equals the buyer sum and the share is exactly
    // 100,00.
    ExpectShown({{"rounded amounts",
                  input,
                  Private(),
                  {"0,00", "", "", "", "10,01", "10,01", "", "", "10,01", "5,00", "100,00"}}});
}

TEST(Calculate, ShareOfAnAmountThatShowsAsZeroStaysEmpty)
{
    // A price below half a cent with nothing else paid: the buyer's sum shows 0,00, so no share can be taken.
    // The fields written before the shares stay valid.
    const TCalcInput tinyPrice{.Startpreis = 1.0, .Hoechstgebot = 0.001, .GaleriePlus = true};
    // Gewinn is 0,00 − 0,75 = −0,75 gross and −0,65 net; both shares stay empty because their
    // denominator shows 0,00.
    ExpectShown({
        {"gross", tinyPrice, Private(), {"0,75", "", "0,75", "", "0,00", "0,00", "", "", "-0,75", "-0,75", ""}},
        {"net",
         WithBasis(tinyPrice, true),
         Private(),
         {"0,65", "", "0,65", "", "0,00", "0,00", "", "", "-0,65", "-0,65", ""}},
    });
}

TEST(Calculate, BuyerShippingOfMinusThePriceStaysFinite)
{
    // KaeuferVersand −10,00 cancels SofortKaufenPreis 10,00, so KaeuferSumme is 0,00 and both
    // shares stay empty; the fees still show, 0,29 and 0,41 + 0,29 = 0,70.
    const TSellerProfile platin = MakeSellerProfile(vtGewerblich, stPlatin, 40);
    const TCalcInput input{.Festpreis = true, .SofortKaufenPreis = 10.0, .KaeuferVersand = -10.0};
    // F = 0.35 × 0.9 × 0.8 × 1.16; the buyer pays 0 in all
    ExpectShown(
        {{"P + S = 0", input, platin, {"0,41", "0,29", "0,70", "", "10,00", "0,00", "", "", "-0,70", "-0,70", ""}}});
}

TEST(Calculate, NonFiniteInputsLeaveOnlyTheFieldsTheyReachEmpty)
{
    // Each copy spoils one input of soldAuction; the expected rows record which fields stay
    // filled, for example EinkaufSumme 41,00 under a bad price and the fees under a bad purchase
    // price.
    TCalcInput infinitePrice = soldAuction;
    infinitePrice.Hoechstgebot = infinity;
    TCalcInput nanPrice = soldAuction;
    nanPrice.Hoechstgebot = notANumber;
    TCalcInput infiniteCost = soldAuction;
    infiniteCost.EinkaufWare = infinity;
    TCalcInput nanShipping = soldAuction;
    nanShipping.KaeuferVersand = notANumber;
    TCalcInput hugeQuantity = soldAuction;
    hugeQuantity.Hoechstgebot = 1e308;
    // 9999 × 1e308 exceeds the largest double, so the buyer fields and fees go empty, while
    // EinkaufSumme 9999 × 40,00 + 1,00 = 399961,00 stays finite.
    hugeQuantity.ArtikelVerkauft = 9999;
    TCalcInput nanFree = soldAuction;
    nanFree.ShippingMethod = smFree;
    nanFree.EinkaufVersand = notANumber;
    // With both rates at −100 %, on the net basis even Angebot goes empty while the buyer fields
    // keep 100,00 and 105,00.
    TSellerProfile badVat = Private();
    badVat.UStSatzEinkaufVersandEbay = -100;
    badVat.UStSatzVerkaufArtikel = -100;
    ExpectShown({
        {"infinite price", infinitePrice, Commercial(), {"0,58", "", "", "", "", "", "", "41,00", "", "", ""}},
        {"price that is no number", nanPrice, Commercial(), {"0,58", "", "0,58", "", "", "", "", "41,00", "", "", ""}},
        {"infinite purchase price",
         infiniteCost,
         Commercial(),
         {"0,58", "13,80", "14,38", "13,70", "100,00", "105,00", "", "", "", "", ""}},
        {"buyer shipping that is no number",
         nanShipping,
         Commercial(),
         {"0,58", "", "", "", "100,00", "", "", "41,00", "", "", ""}},
        {"items times price beyond the largest amount",
         hugeQuantity,
         Commercial(),
         {"0,58", "", "", "", "", "", "", "399961,00", "", "", ""}},
        {"free shipping amount that is no number",
         nanFree,
         Commercial(),
         {"0,58", "13,80", "14,38", "13,70", "100,00", "105,00", "", "", "", "", ""}},
        {"VAT rate of -100 % on the net basis",
         WithBasis(privateAuction, true),
         badVat,
         {"", "", "", "", "100,00", "105,00", "", "", "", "", ""}},
    });
}

// Whatever is typed or pasted, no result field is ever inf or nan, and nothing shows "-0,00".
TEST(Calculate, NoFieldIsEverNonFinite)
{
    // A fixed seed gives the same sequence every run, so the run index in a failure message
    // reproduces the input.
    std::mt19937_64 generator(7);
    // Signed zeros, a subnormal, values around half a cent, and amounts near the limit of double.
    const std::array<double, 22> specials = {0.0,      -0.0,      0.001,      0.004,  0.005, 1.0,    -1.0,   99.99,
                                             100.0,    990.0,     1e6,        -1e6,   1e15,  1e300,  -1e300, 1e308,
                                             infinity, -infinity, notANumber, 5e-324, -5.0,  123.456};
    std::uniform_int_distribution<int> pick(0, 2);
    std::uniform_int_distribution<std::size_t> special(0, specials.size() - 1);
    std::uniform_real_distribution<double> ordinary(-50.0, 2000.0);
    // One draw in three takes a special value; otherwise an amount between −50 and 2000 rounded to
    // cents.
    const auto amount = [&] {
        return pick(generator) == 0 ? specials[special(generator)] : std::round(ordinary(generator) * 100) / 100;
    };
    std::uniform_int_distribution<int> coin(0, 1);
    // Codes from −1 to 35, including −1.
    std::uniform_int_distribution<int> codes(-1, 35);
    std::uniform_int_distribution<int> items(-2, 9999);
    std::uniform_int_distribution<int> methods(0, ShippingMethodCount - 1);
    std::uniform_int_distribution<int> shops(0, 4);
    // Rates include −100, NaN and infinity alongside ordinary values.
    const std::array<double, 9> vatRates = {0, 5, 7, 16, 19, 99, -100, notANumber, infinity};
    std::uniform_int_distribution<std::size_t> vat(0, vatRates.size() - 1);

    for (int i = 0; i < 50000; ++i) {
        TCalcInput input;
        input.KategorieTyp = codes(generator);
        input.Festpreis = coin(generator) != 0;
        input.Startpreis = amount();
        input.SofortKaufenPreis = amount();
        input.Hoechstgebot = amount();
        input.Mindestpreis = amount();
        // Half the runs fold the count with % 5 into −2..4, so zero, small and negative counts
        // come up often; the others range up to 9999.
        input.ArtikelVerkauft = coin(generator) != 0 ? items(generator) % 5 : items(generator);
        input.GaleriePlus = coin(generator) != 0;
        input.Untertitel = coin(generator) != 0;
        input.HiddenList = coin(generator) != 0;
        input.TwoCat = coin(generator) != 0;
        input.AnzeigeStandard = coin(generator) != 0;
        input.AnzeigeStandardSatz = amount();
        input.MitAngebotsgebuehr = coin(generator) != 0;
        input.MitProvision = coin(generator) != 0;
        input.Netto = coin(generator) != 0;
        input.ShippingMethod = static_cast<TShippingMethod>(methods(generator));
        input.Prio = coin(generator) != 0;
        input.Nachnahme = coin(generator) != 0;
        input.EinkaufVersand = amount();
        input.EinkaufWare = amount();
        input.EinkaufVerpackung = amount();
        input.EinkaufSonstiges = amount();
        input.KaeuferVersand = amount();
        input.KaeuferSonstiges = amount();

        // The shop type is any of the first five values and the third argument a random amount.
        TSellerProfile profile = MakeSellerProfile(coin(generator) != 0 ? vtGewerblich : vtPrivat,
                                                   static_cast<TShopType>(shops(generator)), amount());
        profile.UStSatzEinkaufVersandEbay = vatRates[vat(generator)];
        profile.UStSatzEinkaufVersandDP = vatRates[vat(generator)];
        profile.UStSatzEinkaufVersandDHL = vatRates[vat(generator)];
        profile.UStSatzEinkaufVersandHermes = vatRates[vat(generator)];
        profile.UStSatzVerkaufArtikel = vatRates[vat(generator)];
        profile.UStSatzVerkaufVersand = vatRates[vat(generator)];

        const TCalcResult result = Calculate(input, profile);
        // Copied into an array so all eleven fields can be checked in one loop; f in a failure
        // message is the index in this order.
        const std::array<TResultField, 11> fields = {
            result.Angebot,     result.Provision,        result.SummeGebuehren, result.GebuehrenPercent,
            result.KaeuferWare, result.KaeuferSumme,     result.EinkaufVersand, result.EinkaufSumme,
            result.Gewinn,      result.GewinnProArtikel, result.GewinnPercent};
        // Empty fields are allowed; only filled ones must be finite and must not show -0,00.
        // ASSERT stops at the first bad run.
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (fields[f]) {
                ASSERT_TRUE(std::isfinite(*fields[f])) << "field " << f << " in run " << i;
                ASSERT_NE(FormatAmount(*fields[f], ","), "-0,00") << "field " << f << " in run " << i;
            }
        }
        // the profit's companions never outlive it
        if (!result.Gewinn) {
            // An empty Gewinn must leave GewinnProArtikel and GewinnPercent empty as well.
            ASSERT_FALSE(result.GewinnProArtikel) << "run " << i;
            ASSERT_FALSE(result.GewinnPercent) << "run " << i;
        }
        // A second call with the same arguments must compare equal, so the result depends only on
        // input and profile.
        ASSERT_EQ(Calculate(input, profile), result) << "the same input gives the same result, run " << i;
    }
}
