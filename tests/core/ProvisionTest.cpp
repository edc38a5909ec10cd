#include "calc/Calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A commercial seller's auction sold at P with S charged for shipping, one item, no ad fee.
TCalcInput Sale(int kategorieTyp, double P, double S = 0.0)
{
    return TCalcInput{.KategorieTyp = kategorieTyp, .Startpreis = 1.0, .Hoechstgebot = P, .KaeuferVersand = S};
}

TSellerProfile Commercial(TShopType shop = stNone)
{
    return MakeSellerProfile(vtGewerblich, shop, 0);
}

} // namespace

TEST(FinalValueFee, StaffelProvisionChargesTheTwoPartsAndTheFixedFee)
{
    struct Case
    {
        double B;
        int T;
        double Rate1;
        double Rate2;
        double Fee;
    };
    const std::vector<Case> cases = {
        {0, 990, 11, 2, 0.35},      {105, 990, 11, 2, 11.90}, {990, 990, 11, 2, 109.25}, // B = T: all at rate 1
        {1000, 990, 11, 2, 109.45},                                                      // 108.90 + 0.20 + 0.35
        {200, 200, 11, 2, 22.35},   {201, 200, 11, 2, 22.37}, {500, 400, 6.5, 2, 28.35},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(StaffelProvision(c.B, c.T, c.Rate1, c.Rate2), c.Fee, 1e-9) << "B " << c.B << " T " << c.T;
    }
}

TEST(FinalValueFee, WorkedExamples)
{
    struct Case
    {
        const char *Name;
        TCalcInput Input;
        TSellerProfile Profile;
        double Fee;
    };
    const std::vector<Case> cases = {
        {"code 0, no shop, P 100, S 5", Sale(0, 100, 5), Commercial(), 11.90},
        {"code 0, P 1000", Sale(0, 1000), Commercial(), 109.45},
        {"code 4 without a shop", Sale(4, 500), Commercial(), 32.85},
        {"code 4 with Basis", Sale(4, 500), Commercial(stBasis), 28.35},
        {"code 4 with Platin", Sale(4, 500), MakeSellerProfile(vtGewerblich, stPlatin, 0), 28.35},
        {"code 25 with a shop at the threshold", Sale(25, 200), Commercial(stTop), 22.35},
        {"code 25 with a shop above the threshold", Sale(25, 201), Commercial(stTop), 22.37},
        {"sneakers below 100", Sale(34, 99), Commercial(), 12.23},
        {"sneakers at 100", Sale(34, 100), Commercial(), 7.35},
        {"sneakers: P 95 with S 5 is B 100 too", Sale(34, 95, 5), Commercial(), 7.35},
        {"vehicles, B 1000", Sale(10, 1000), Commercial(), 62.00},
        {"vehicles, B 1600", Sale(10, 1600), Commercial(), 89.00},
        {"vehicles, B 2000: at most 89", Sale(10, 2000), Commercial(), 89.00},
        {"boats, B 1000 with shipping", Sale(2, 900, 100), Commercial(), 62.00},
        {"vehicles with a shop: the same rule", Sale(2, 100), Commercial(stPremium), 21.50},
        {"commercial, P 0", Sale(0, 0, 5), Commercial(), 0.0},
        {"commercial, negative P", Sale(0, -10, 5), Commercial(), 0.0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(CalcProvision(c.Input, c.Profile), c.Fee, 1e-9) << c.Name;
    }
}

// Every fee class: the rate below the threshold, the threshold without and with a shop, and 2 % above it.
TEST(FinalValueFee, ScaleOfEveryFeeClassWithAndWithoutShop)
{
    struct Row
    {
        int Code;
        double Rate1;
        int ThresholdWithoutShop;
        int ThresholdWithShop;
    };
    const std::vector<Row> rows = {
        {0, 11, 990, 990},
        {3, 11, 990, 990},
        {4, 6.5, 990, 400},
        {5, 12, 990, 990},
        {6, 9, 990, 990},
        {8, 12, 990, 990},
        {9, 6.5, 990, 990},
        {13, 14, 990, 400},
        {15, 12, 990, 400},
        {16, 11, 990, 990},
        {19, 6.5, 990, 300},
        {20, 11, 990, 990},
        {21, 11, 990, 400},
        {25, 11, 990, 200},
        {32, 11, 990, 300},
        {33, 6.5, 990, 990},
        {34, 7, 990, 990}, // from B = 100 on; below see the sneaker examples
        // codes no entry uses count as code 0
        {1, 11, 990, 990},
        {7, 11, 990, 990},
        {11, 11, 990, 990},
        {24, 11, 990, 990},
        {31, 11, 990, 990},
        {99, 11, 990, 990},
        {-1, 11, 990, 990},
    };
    for (const Row &row : rows) {
        for (const TShopType shop : {stNone, stBasis, stTop, stPremium, stPlatin}) {
            const double T = shop == stNone ? row.ThresholdWithoutShop : row.ThresholdWithShop;
            const TSellerProfile profile = Commercial(shop);
            const std::string where = "code " + std::to_string(row.Code) + ", " + std::string(ShopTypeName(shop));
            // below the threshold (150 stays below every threshold and at or above 100 for sneakers)
            EXPECT_NEAR(CalcProvision(Sale(row.Code, 150), profile), 150 * row.Rate1 / 100 + 0.35, 1e-9) << where;
            EXPECT_NEAR(CalcProvision(Sale(row.Code, T), profile), T * row.Rate1 / 100 + 0.35, 1e-9) << where;
            EXPECT_NEAR(CalcProvision(Sale(row.Code, T + 100), profile), T * row.Rate1 / 100 + 2.00 + 0.35, 1e-9)
                << where;
            // shipping counts into the base
            EXPECT_NEAR(CalcProvision(Sale(row.Code, T - 10, 10), profile), T * row.Rate1 / 100 + 0.35, 1e-9) << where;
        }
    }
}

TEST(FinalValueFee, VehicleRuleHasNoScaleAndNoFixedFee)
{
    for (const int code : {2, 10}) {
        for (const TShopType shop : {stNone, stPlatin}) {
            EXPECT_NEAR(CalcProvision(Sale(code, 100), Commercial(shop)), 21.50, 1e-9) << code;
            EXPECT_NEAR(CalcProvision(Sale(code, 1600), Commercial(shop)), 89.00, 1e-9) << code;
            EXPECT_NEAR(CalcProvision(Sale(code, 1500), Commercial(shop)), 84.50, 1e-9) << code;
        }
    }
}

TEST(FinalValueFee, PrivateSellersPayOnlyTheAdFee)
{
    for (const int code : {0, 2, 3, 4, 5, 6, 8, 9, 10, 13, 15, 16, 19, 20, 21, 25, 32, 33, 34}) {
        for (const TShopType shop : {stNone, stPremium, stPlatin}) {
            const TSellerProfile profile = MakeSellerProfile(vtPrivat, shop, 100);
            EXPECT_EQ(CalcProvision(Sale(code, 200, 5), profile), 0.0) << code;
            TCalcInput withAd = Sale(code, 200, 5);
            withAd.AnzeigeStandard = true;
            withAd.AnzeigeStandardSatz = 5;
            EXPECT_NEAR(CalcProvision(withAd, profile), 10.00, 1e-9) << code;
        }
    }
}

TEST(FinalValueFee, ItemsSoldAndAdFee)
{
    TCalcInput input = Sale(0, 200);
    input.ArtikelVerkauft = 3;
    input.AnzeigeStandard = true;
    input.AnzeigeStandardSatz = 5;
    // the fee per sale is tripled, the ad fee is not
    EXPECT_NEAR(CalcProvision(input, Commercial()), 3 * 22.35 + 10.00, 1e-9);

    // the ad fee is taken on the price alone, without shipping
    input = Sale(0, 200, 50);
    input.AnzeigeStandard = true;
    input.AnzeigeStandardSatz = 2.5;
    EXPECT_NEAR(CalcProvision(input, Commercial()), 250 * 0.11 + 0.35 + 5.00, 1e-9);

    // no items sold: only the ad fee
    input = Sale(0, 200);
    input.ArtikelVerkauft = 0;
    input.AnzeigeStandard = true;
    input.AnzeigeStandardSatz = 5;
    EXPECT_NEAR(CalcProvision(input, Commercial()), 10.00, 1e-9);
    input.AnzeigeStandard = false;
    EXPECT_EQ(CalcProvision(input, Commercial()), 0.0);

    // ad chosen but P = 0: nothing
    input = Sale(0, 0);
    input.AnzeigeStandard = true;
    input.AnzeigeStandardSatz = 5;
    EXPECT_EQ(CalcProvision(input, Commercial()), 0.0);
    EXPECT_EQ(CalcProvision(input, MakeSellerProfile(vtPrivat, stNone, 0)), 0.0);

    // the rate is the box's value only while the box is checked
    input = Sale(0, 200);
    input.AnzeigeStandardSatz = 50;
    EXPECT_NEAR(CalcProvision(input, Commercial()), 22.35, 1e-9);

    // a fixed price uses the buy-it-now price, an auction the highest bid
    input = TCalcInput{.Festpreis = true, .SofortKaufenPreis = 200, .Hoechstgebot = 999};
    EXPECT_NEAR(CalcProvision(input, Commercial()), 22.35, 1e-9);
    input.Festpreis = false;
    input.SofortKaufenPreis = 999;
    input.Hoechstgebot = 200;
    EXPECT_NEAR(CalcProvision(input, Commercial()), 22.35, 1e-9);
}

TEST(FinalValueFee, DiscountsAreWeightedByThePricesShare)
{
    const TSellerProfile platin20 = MakeSellerProfile(vtGewerblich, stPlatin, 40);
    ASSERT_EQ(platin20.ShopRabatt, 10);
    ASSERT_EQ(platin20.Wachstumsrabatt, 20);
    const double undiscounted = 100 * 0.11 + 0.35; // B = 100

    TCalcInput fixedPrice{.Festpreis = true, .SofortKaufenPreis = 80, .KaeuferVersand = 20};
    EXPECT_NEAR(CalcProvision(fixedPrice, platin20), undiscounted * 0.92 * 0.84, 1e-9);

    // an auction gets no shop discount
    TCalcInput auction{.Startpreis = 1, .Hoechstgebot = 80, .KaeuferVersand = 20};
    EXPECT_NEAR(CalcProvision(auction, platin20), undiscounted * 0.84, 1e-9);

    // growth discount 20 with P 80 and S 20 multiplies by 1 - 0.2 * 0.8
    const TSellerProfile premium15 = MakeSellerProfile(vtGewerblich, stPremium, 60);
    EXPECT_NEAR(CalcProvision(fixedPrice, premium15), undiscounted * (100 - 15 * 0.8) / 100, 1e-9);

    // without shipping the discounts count in full
    TCalcInput noShipping{.Festpreis = true, .SofortKaufenPreis = 100};
    EXPECT_NEAR(CalcProvision(noShipping, platin20), undiscounted * 0.9 * 0.8, 1e-9);

    // the discounts act on the ad fee too
    TCalcInput withAd{.Festpreis = true, .SofortKaufenPreis = 100, .AnzeigeStandard = true, .AnzeigeStandardSatz = 10};
    EXPECT_NEAR(CalcProvision(withAd, platin20), (undiscounted + 10) * 0.9 * 0.8, 1e-9);

    // a shop discount in the profile of an auction is ignored, a growth discount is not
    TSellerProfile onlyShop = Commercial(stPlatin);
    ASSERT_EQ(onlyShop.ShopRabatt, 10);
    EXPECT_NEAR(CalcProvision(auction, onlyShop), undiscounted, 1e-9);
}

TEST(FinalValueFee, BuyerShippingOfMinusThePriceCountsTheDiscountsInFull)
{
    // P + S = 0 leaves no share to weigh the discounts by; they then count in full (w = 1).
    const TSellerProfile platin20 = MakeSellerProfile(vtGewerblich, stPlatin, 40);
    const TCalcInput input{.Festpreis = true, .SofortKaufenPreis = 10, .KaeuferVersand = -10};
    const double fee = CalcProvision(input, platin20);
    EXPECT_TRUE(std::isfinite(fee));
    EXPECT_NEAR(fee, 0.35 * 0.9 * 0.8, 1e-12);
}
