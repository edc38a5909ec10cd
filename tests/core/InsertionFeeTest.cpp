/*
 * Checks the insertion fee CalcAngebotsgebuehr returns for private and commercial sellers against
 * hand-worked amounts. Each test passes a list of FeeCase rows to ExpectFees. ExpectFees builds a
 * seller profile from each row's seller type, compares the fee within 1e-9 and tags any failure
 * with the row's name. Read together, the expected amounts fix the rules: a reserve-price fee of 3
 * % capped at 150 outside Business & Industrie, flat amounts per upgrade, and no base fee for
 * private sellers. A second category adds 0.50 for private sellers but doubles the whole fee for
 * commercial ones.
 */
#include "calc/Calculation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of a fee table: Name labels failures, Typ picks the seller type, Input holds the offer
// and Fee holds the expected insertion fee.
struct FeeCase
{
    const char *Name;
    TVerkaeufertyp Typ;
    // Rows fill Input with designated initializers, which C++ requires in TCalcInput's member
    // order; fields a row leaves out keep their defaults.
    TCalcInput Input;
    double Fee;
};

// Category type values passed as KategorieTyp. The cases below show commercial vehicles and boats
// sharing one base-fee rule, and Business & Industrie charging a flat reserve-price fee.
constexpr int vehicles = 10;
constexpr int boats = 2;
constexpr int businessIndustry = 16;

void ExpectFees(const std::vector<FeeCase> &cases)
{
    for (const FeeCase &c : cases) {
        // Only the seller type varies between rows; the other two profile arguments stay at stNone
        // and 0 for every case.
        const TSellerProfile profile = MakeSellerProfile(c.Typ, stNone, 0);
        // EXPECT_NEAR rather than an exact compare absorbs rounding in sums such as 0.75 + 0.50 +
        // 0.50 + 0.50. Because it is non-fatal, every row of a table reports.
        EXPECT_NEAR(CalcAngebotsgebuehr(c.Input, profile), c.Fee, 1e-9) << c.Name;
    }
}

} // namespace

// Private sellers pay no base fee, so the amounts are the reserve fee plus upgrades. Reserve 1000
// gives 3 % = 30.00, and Galerie-Plus adds 0.75 for 30.75. Reserve 4999 gives 149.97, while 5000
// and above stop at 150. The four upgrades together cost 0.75 + 0.50 + 0.50 + 0.50 = 2.25, and a
// fixed price charges no reserve fee.
TEST(InsertionFee, PrivateSellerAddsUpgradesAndReservePriceFee)
{
    ExpectFees({
        {"auction, nothing chosen", vtPrivat, {.Startpreis = 1.0}, 0.00},
        {"auction, reserve 1000, Galerie-Plus",
         vtPrivat,
         {.Startpreis = 1.0, .Mindestpreis = 1000.0, .GaleriePlus = true},
         30.75},
        {"auction, reserve 6000: the fee stops at 150", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = 6000.0}, 150.00},
        {"auction, reserve 5000: exactly 150", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = 5000.0}, 150.00},
        {"auction, reserve 4999", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = 4999.0}, 149.97},
        {"auction, reserve 0.01", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = 0.01}, 0.0003},
        {"auction, Business & Industrie, reserve 50: flat 10",
         vtPrivat,
         {.KategorieTyp = businessIndustry, .Startpreis = 1.0, .Mindestpreis = 50.0},
         10.00},
        {"auction, Business & Industrie, reserve 6000: flat 10",
         vtPrivat,
         {.KategorieTyp = businessIndustry, .Startpreis = 1.0, .Mindestpreis = 6000.0},
         10.00},
        {"auction, Business & Industrie, no reserve",
         vtPrivat,
         {.KategorieTyp = businessIndustry, .Startpreis = 1.0},
         0.00},
        {"auction, negative reserve counts as none", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = -100.0}, 0.00},
        {"fixed price, all four upgrades, reserve ignored",
         vtPrivat,
         {.Festpreis = true,
          .SofortKaufenPreis = 10.0,
          .Mindestpreis = 500.0,
          .GaleriePlus = true,
          .Untertitel = true,
          .HiddenList = true,
          .TwoCat = true},
         2.25},
        {"auction, all upgrades and reserve 100",
         vtPrivat,
         {.Startpreis = 1.0,
          .Mindestpreis = 100.0,
          .GaleriePlus = true,
          .Untertitel = true,
          .HiddenList = true,
          .TwoCat = true},
         5.25},
        {"two categories cost a flat 0.50", vtPrivat, {.Startpreis = 1.0, .Mindestpreis = 200.0, .TwoCat = true}, 6.50},
        {"vehicles: private sellers pay no base fee", vtPrivat, {.KategorieTyp = vehicles, .Startpreis = 1.0}, 0.00},
        {"Untertitel", vtPrivat, {.Startpreis = 1.0, .Untertitel = true}, 0.50},
        {"hidden bidder list", vtPrivat, {.Startpreis = 1.0, .HiddenList = true}, 0.50},
    });
}

// The commercial base fee is 0.50 for an auction and 0.35 for a fixed price in standard
// categories. For vehicles and boats, an auction started at exactly 1.00 pays 1.00, while any
// other start price or a fixed price pays 10.00. With two categories, boats at a fixed price reach
// 10.00 × 2 = 20.00.
TEST(InsertionFee, CommercialSellerBaseFeeByFormatAndVehicle)
{
    ExpectFees({
        {"auction, standard category", vtGewerblich, {.Startpreis = 1.0}, 0.50},
        {"fixed price, standard category", vtGewerblich, {.Festpreis = true, .SofortKaufenPreis = 10.0}, 0.35},
        {"vehicle auction started at exactly 1.00", vtGewerblich, {.KategorieTyp = vehicles, .Startpreis = 1.0}, 1.00},
        {"vehicle auction started at 0.99", vtGewerblich, {.KategorieTyp = vehicles, .Startpreis = 0.99}, 10.00},
        {"vehicle auction started at 1.50", vtGewerblich, {.KategorieTyp = vehicles, .Startpreis = 1.5}, 10.00},
        {"boat auction started at exactly 1.00", vtGewerblich, {.KategorieTyp = boats, .Startpreis = 1.0}, 1.00},
        {"vehicle fixed price",
         vtGewerblich,
         {.KategorieTyp = vehicles, .Festpreis = true, .SofortKaufenPreis = 1.0},
         10.00},
        {"vehicle fixed price: the start price field plays no part",
         vtGewerblich,
         {.KategorieTyp = vehicles, .Festpreis = true, .Startpreis = 1.0, .SofortKaufenPreis = 5000.0},
         10.00},
        {"boats, fixed price, two categories",
         vtGewerblich,
         {.KategorieTyp = boats, .Festpreis = true, .SofortKaufenPreis = 20000.0, .TwoCat = true},
         20.00},
    });
}

// Commercial upgrades depend on the format: Galerie-Plus adds 1.00 to an auction but 2.75 to a
// fixed price (3.10 − 0.35). A second category doubles the total. Reserve 200 gives (0.50 + 6.00)
// × 2 = 13.00, and a fixed price with all upgrades gives (0.35 + 2.75 + 1.50 + 0.35) × 2 = 9.90.
// In Business & Industrie the reserve fee is a flat 9.00 on top of the 0.50 base.
TEST(InsertionFee, CommercialSellerUpgradesReserveAndTwoCategories)
{
    ExpectFees({
        {"auction, Galerie-Plus", vtGewerblich, {.Startpreis = 1.0, .GaleriePlus = true}, 1.50},
        {"fixed price, Galerie-Plus",
         vtGewerblich,
         {.Festpreis = true, .SofortKaufenPreis = 10.0, .GaleriePlus = true},
         3.10},
        {"auction, Untertitel", vtGewerblich, {.Startpreis = 1.0, .Untertitel = true}, 2.00},
        {"auction, hidden bidder list", vtGewerblich, {.Startpreis = 1.0, .HiddenList = true}, 0.85},
        {"fixed price, all four upgrades: everything doubled",
         vtGewerblich,
         {.Festpreis = true,
          .SofortKaufenPreis = 10.0,
          .GaleriePlus = true,
          .Untertitel = true,
          .HiddenList = true,
          .TwoCat = true},
         9.90},
        {"auction, reserve 200, two categories",
         vtGewerblich,
         {.Startpreis = 1.0, .Mindestpreis = 200.0, .TwoCat = true},
         13.00},
        {"auction, Business & Industrie, reserve 50: flat 9",
         vtGewerblich,
         {.KategorieTyp = businessIndustry, .Startpreis = 1.0, .Mindestpreis = 50.0},
         9.50},
        {"auction, reserve 6000: 150 at most", vtGewerblich, {.Startpreis = 1.0, .Mindestpreis = 6000.0}, 150.50},
        {"fixed price ignores the reserve",
         vtGewerblich,
         {.Festpreis = true, .SofortKaufenPreis = 10.0, .Mindestpreis = 1000.0},
         0.35},
        {"vehicles use the standard reserve-price fee",
         vtGewerblich,
         {.KategorieTyp = vehicles, .Startpreis = 1.0, .Mindestpreis = 1000.0},
         31.00},
        {"vehicle auction at 1.00 with reserve, two categories",
         vtGewerblich,
         {.KategorieTyp = vehicles, .Startpreis = 1.0, .Mindestpreis = 1000.0, .TwoCat = true},
         62.00},
        {"auction, everything",
         vtGewerblich,
         {.Startpreis = 1.0,
          .Mindestpreis = 100.0,
          .GaleriePlus = true,
          .Untertitel = true,
          .HiddenList = true,
          .TwoCat = true},
         (0.50 + 1.00 + 1.50 + 0.35 + 3.00) * 2},
    });
}
