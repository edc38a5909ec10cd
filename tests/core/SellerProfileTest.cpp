/*
 * Checks the Qt-free seller calculations: the stepped growth discount per shop level, the fixed
 * shop discount, MakeSellerProfile which bundles both with the stored choices and default VAT
 * rates, the label and summary texts built from the discounts, and the mapping between combo box
 * indices, enumerations and item texts. Table-driven tests loop over a vector of cases and stream
 * the inputs after each expectation, so a failing row names its seller type, level and growth.
 * None of these tests needs a window or an event loop.
 */
#include "calc/SellerProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST(SellerProfile, GrowthDiscountSteps)
{
    // One row of the growth discount table: the inputs to CalcWachstumsrabatt and the whole
    // percent expected back.
    struct Case
    {
        TVerkaeufertyp Typ;
        TShopType Shop;
        double Wachstum;
        int Rabatt;
    };
    // Rows sit on both sides of each threshold, e.g. Premium 29.9 stays at 5 while 30 reaches 10,
    // so a wrong comparison or a rounding of the growth would fail a row.
    const std::vector<Case> cases = {
        // Premium: 15 / 30 / 60 -> 5 / 10 / 15, lower bounds inclusive
        {vtGewerblich, stPremium, 0, 0},
        {vtGewerblich, stPremium, 14.9, 0},
        {vtGewerblich, stPremium, 14.999999, 0},
        {vtGewerblich, stPremium, 15, 5},
        {vtGewerblich, stPremium, 29.9, 5},
        {vtGewerblich, stPremium, 30, 10},
        {vtGewerblich, stPremium, 59.9, 10},
        {vtGewerblich, stPremium, 60, 15},
        {vtGewerblich, stPremium, 100, 15},
        // Platin: 10 / 20 / 40 -> 5 / 10 / 20
        {vtGewerblich, stPlatin, 0, 0},
        {vtGewerblich, stPlatin, 5, 0},
        {vtGewerblich, stPlatin, 9.5, 0},
        {vtGewerblich, stPlatin, 10, 5},
        {vtGewerblich, stPlatin, 19.9, 5},
        {vtGewerblich, stPlatin, 20, 10},
        {vtGewerblich, stPlatin, 39.9, 10},
        {vtGewerblich, stPlatin, 40, 20},
        {vtGewerblich, stPlatin, 100, 20},
        // the other levels never get a growth discount
        {vtGewerblich, stNone, 0, 0},
        {vtGewerblich, stNone, 50, 0},
        {vtGewerblich, stNone, 100, 0},
        {vtGewerblich, stBasis, 100, 0},
        {vtGewerblich, stTop, 100, 0},
        // a private seller never, whatever level is stored
        {vtPrivat, stNone, 100, 0},
        {vtPrivat, stBasis, 100, 0},
        {vtPrivat, stTop, 100, 0},
        {vtPrivat, stPremium, 50, 0},
        {vtPrivat, stPremium, 100, 0},
        {vtPrivat, stPlatin, 40, 0},
        // a growth that is no number gets nothing
        {vtGewerblich, stPlatin, std::numeric_limits<double>::quiet_NaN(), 0},
        {vtGewerblich, stPremium, -5, 0},
    };
    for (const Case &c : cases) {
        // The streamed names come from the same helpers that give the dialog its item texts, so a
        // failure message reads like the dialog.
        EXPECT_EQ(CalcWachstumsrabatt(c.Typ, c.Shop, c.Wachstum), c.Rabatt)
            << VerkaeufertypName(c.Typ) << " " << ShopTypeName(c.Shop) << " growth " << c.Wachstum;
    }
}

TEST(SellerProfile, ShopDiscountOnlyForCommercialPlatin)
{
    for (const TVerkaeufertyp typ : {vtPrivat, vtGewerblich}) {
        for (const TShopType shop : {stNone, stBasis, stTop, stPremium, stPlatin}) {
            // Of the ten combinations only commercial Platin expects 10; every other pair, private
            // Platin included, expects 0.
            const int expected = typ == vtGewerblich && shop == stPlatin ? 10 : 0;
            EXPECT_EQ(CalcShopRabatt(typ, shop), expected) << VerkaeufertypName(typ) << " " << ShopTypeName(shop);
        }
    }
}

TEST(SellerProfile, MakeSellerProfileDerivesBothDiscounts)
{
    // A private seller keeps the stored level but gets no discount; switching to commercial shows 10 at once.
    const TSellerProfile privat = MakeSellerProfile(vtPrivat, stPremium, 50);
    // The stored choices and growth are passed through unchanged even when they earn nothing.
    EXPECT_EQ(privat.Verkaeufertyp, vtPrivat);
    EXPECT_EQ(privat.ShopType, stPremium);
    EXPECT_EQ(privat.Wachstum, 50);
    EXPECT_EQ(privat.Wachstumsrabatt, 0);
    EXPECT_EQ(privat.ShopRabatt, 0);
    // A zero discount is shown as a dash rather than as 0%.
    EXPECT_EQ(WachstumsrabattLabelText(privat.Wachstumsrabatt), "-");
    EXPECT_EQ(ShopRabattLabelText(privat.ShopRabatt), "-");

    const TSellerProfile gewerblich = MakeSellerProfile(vtGewerblich, stPremium, 50);
    // Premium growth 50 lies between the 30 and 60 thresholds, giving 10; Premium has no shop
    // discount.
    EXPECT_EQ(gewerblich.Wachstumsrabatt, 10);
    EXPECT_EQ(gewerblich.ShopRabatt, 0);

    const TSellerProfile platin = MakeSellerProfile(vtGewerblich, stPlatin, 40);
    // Growth 40 hits Platin's top step exactly, so 20, and Platin adds the shop discount of 10.
    EXPECT_EQ(platin.Wachstumsrabatt, 20);
    EXPECT_EQ(platin.ShopRabatt, 10);

    // the VAT rates keep the dialog's initial texts
    EXPECT_EQ(platin.UStSatzEinkaufVersandEbay, 16);
    EXPECT_EQ(platin.UStSatzEinkaufVersandDP, 0);
    EXPECT_EQ(platin.UStSatzEinkaufVersandDHL, 0);
    EXPECT_EQ(platin.UStSatzEinkaufVersandHermes, 16);
    EXPECT_EQ(platin.UStSatzVerkaufArtikel, 16);
    EXPECT_EQ(platin.UStSatzVerkaufVersand, 16);
}

TEST(SellerProfile, DiscountLabelTexts)
{
    EXPECT_EQ(WachstumsrabattLabelText(0), "-");
    EXPECT_EQ(WachstumsrabattLabelText(5), "5%");
    EXPECT_EQ(WachstumsrabattLabelText(10), "10%");
    EXPECT_EQ(WachstumsrabattLabelText(15), "15%");
    EXPECT_EQ(WachstumsrabattLabelText(20), "20%");
    EXPECT_EQ(ShopRabattLabelText(10), "10%");
    EXPECT_EQ(ShopRabattLabelText(0), "-");
}

TEST(SellerProfile, SummaryDiscountLine)
{
    struct Case
    {
        TVerkaeufertyp Typ;
        TShopType Shop;
        double Wachstum;
        bool Festpreis;
        const char *Text;
    };
    // Read together, the rows show that the Platin shop part appears only for fixed price while
    // the growth part appears for both; with growth 5 and an auction neither applies and the line
    // is a dash.
    const std::vector<Case> cases = {
        {vtGewerblich, stPlatin, 40, true, "Platin 10%, Wachstum 20%"},
        {vtGewerblich, stPlatin, 40, false, "Wachstum 20%"},
        {vtGewerblich, stPlatin, 5, true, "Platin 10%"},
        {vtGewerblich, stPlatin, 5, false, "-"},
        {vtGewerblich, stPremium, 15, true, "Wachstum 5%"},
        {vtGewerblich, stPremium, 30, false, "Wachstum 10%"},
        {vtGewerblich, stPremium, 60, true, "Wachstum 15%"},
        {vtGewerblich, stTop, 100, true, "-"},
        {vtPrivat, stPremium, 50, true, "-"},
        {vtPrivat, stPlatin, 40, true, "-"},
    };
    for (const Case &c : cases) {
        const TSellerProfile profile = MakeSellerProfile(c.Typ, c.Shop, c.Wachstum);
        // The summary gets the discount already derived by MakeSellerProfile, not the raw growth,
        // so both use the one set of thresholds.
        EXPECT_EQ(SellerRabatteText(c.Typ, c.Shop, profile.Wachstumsrabatt, c.Festpreis), c.Text)
            << VerkaeufertypName(c.Typ) << " " << ShopTypeName(c.Shop) << " growth " << c.Wachstum
            << (c.Festpreis ? " fixed price" : " auction");
    }
}

TEST(SellerProfile, ComboBoxIndexReadsAsEnumeration)
{
    EXPECT_EQ(VerkaeufertypFromIndex(0), vtPrivat);
    EXPECT_EQ(VerkaeufertypFromIndex(1), vtGewerblich);
    // Any index outside the two items, the int extremes included, falls back to vtPrivat.
    for (const int outside : {-1, 2, 7, INT_MIN, INT_MAX}) {
        EXPECT_EQ(VerkaeufertypFromIndex(outside), vtPrivat) << outside;
    }
    for (const int outside : {-1, 5, 9, INT_MIN, INT_MAX}) {
        // Likewise any shop index outside 0 to 4 falls back to stNone.
        EXPECT_EQ(ShopTypeFromIndex(outside), stNone) << outside;
    }
    // Index order matches the enumeration order from stNone to stPlatin.
    EXPECT_EQ(ShopTypeFromIndex(0), stNone);
    EXPECT_EQ(ShopTypeFromIndex(1), stBasis);
    EXPECT_EQ(ShopTypeFromIndex(2), stTop);
    EXPECT_EQ(ShopTypeFromIndex(3), stPremium);
    EXPECT_EQ(ShopTypeFromIndex(4), stPlatin);
}

TEST(SellerProfile, ComboBoxItemTexts)
{
    EXPECT_EQ(VerkaeufertypName(vtPrivat), "Privat");
    EXPECT_EQ(VerkaeufertypName(vtGewerblich), "Gewerblich");
    EXPECT_EQ(ShopTypeName(stNone), "Kein Shop");
    EXPECT_EQ(ShopTypeName(stBasis), "Basis");
    EXPECT_EQ(ShopTypeName(stTop), "Top");
    EXPECT_EQ(ShopTypeName(stPremium), "Premium");
    EXPECT_EQ(ShopTypeName(stPlatin), "Platin");
}
