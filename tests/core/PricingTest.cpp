/*
 * Checks the price search against a brute force and then tests the shipping comparison and the
 * money flow. For each offer, BruteForce walks cent by cent from the first price the offer allows
 * up to its maxCents. At each cent it runs Calculate on WithOfferPrice and stops at the first cent
 * where ShowsTarget holds. FindWunschPreis and FindBreakEvenPrice must then name the same cent, or
 * both report it unreachable. AwkwardOffers supplies hand-picked offers around rate steps, caps,
 * ad rates and negative shipping, and a seeded generator adds random ones. Every test builds its
 * seller through Profile, so all of them use the same fixed VAT rates.
 */
#include "calc/Pricing.h"
#include "calc/Calculation.h"
#include "calc/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a seller profile through MakeSellerProfile and then overwrites its VAT rates. Every rate
// is set to 19 percent except UStSatzEinkaufVersandDP, which is set to 0. The expected values
// below, such as the 19 € of tax in the net money-flow test, rest on these rates.
TSellerProfile Profile(TVerkaeufertyp type, TShopType shop = stNone, double wachstum = 0.0)
{
    TSellerProfile profile = MakeSellerProfile(type, shop, wachstum);
    profile.UStSatzEinkaufVersandEbay = 19;
    profile.UStSatzEinkaufVersandDP = 0;
    profile.UStSatzEinkaufVersandDHL = 19;
    profile.UStSatzEinkaufVersandHermes = 19;
    profile.UStSatzVerkaufArtikel = 19;
    profile.UStSatzVerkaufVersand = 19;
    return profile;
}

// One offer as the main window holds it, with the prices the brute force tries (up to maxCents).
struct Offer
{
    // Appears only in failure messages, so a mismatch names the offer that caused it.
    const char *name;
    TCalcInput input;
    TSellerProfile profile;
    // Serves both as the last cent BruteForce tries and as the limit passed to the searches, so
    // both sides look at the same range. For example, 20000 covers every price up to 200 €.
    std::int64_t maxCents;
};

// Builds an auction from a start price, the buyer's shipping and the purchase price of the ware.
// Every other field keeps the value TCalcInput gives it, and each offer below changes only the
// fields it is about.
TCalcInput Auction(double start, double shipping, double ware)
{
    TCalcInput input;
    input.Startpreis = start;
    input.KaeuferVersand = shipping;
    input.EinkaufWare = ware;
    return input;
}

// Builds a fixed-price offer with no price yet. WithOfferPrice later fills in the price under
// test, which for a fixed price goes into SofortKaufenPreis (see
// PriceGoesIntoTheFieldOfTheOfferFormat).
TCalcInput FixedPrice(double shipping, double ware)
{
    TCalcInput input;
    input.Festpreis = true;
    input.KaeuferVersand = shipping;
    input.EinkaufWare = ware;
    return input;
}

// The order of this list matters: FindsEveryShownProfitAroundTheRateStep takes element 1, the
// category 34 fixed-price offer. Each maxCents is set to reach past the offer's awkward region.
// For example, the capped vehicle runs to 2600 €, well above its 1200 € reserve.
std::vector<Offer> AwkwardOffers()
{
    std::vector<Offer> offers;
    {
        TCalcInput in = Auction(1.0, 4.99, 20.0);
        in.ShippingMethod = smPaeckchenS;
        offers.push_back({"private auction, gross", in, Profile(vtPrivat), 20000});
    }
    {
        // The rate of category 34 drops from 12 to 7 percent where item plus shipping reach 100 €.
        TCalcInput in = FixedPrice(4.99, 70.0);
        in.KategorieTyp = 34;
        in.ShippingMethod = smPaketM;
        offers.push_back({"rate step of category 34, fixed price", in, Profile(vtGewerblich), 30000});
    }
    {
        // With three items sold, ShowsTarget needs the whole order to show at least three times a
        // euro target, not just one item.
        TCalcInput in = FixedPrice(0.0, 80.0);
        in.KategorieTyp = 34;
        in.Netto = true;
        in.ArtikelEingestellt = 3;
        in.ArtikelVerkauft = 3;
        offers.push_back({"rate step of category 34, three items, net, Platin and growth discount", in,
                          Profile(vtGewerblich, stPlatin, 50), 30000});
    }
    {
        // Code 25 with a shop charges 11 percent up to 200 € and 2 percent above.
        TCalcInput in = FixedPrice(5.90, 150.0);
        in.KategorieTyp = 25;
        // A maxCents of 60000 lets the brute force run well past the 200 € threshold into the 2
        // percent part.
        offers.push_back({"scale threshold with a shop", in, Profile(vtGewerblich, stBasis, 5), 60000});
    }
    {
        // Vehicles: 17 € plus 4.5 percent, capped at 89 €, with a reserve price.
        TCalcInput in = Auction(1.0, 0.0, 1500.0);
        in.KategorieTyp = 2;
        // The reserve moves FirstCentAllowed up to 120000, so no bid below 1200 € is tried.
        in.Mindestpreis = 1200.0;
        in.GaleriePlus = true;
        offers.push_back({"vehicle with capped fee and reserve price", in, Profile(vtGewerblich), 260000});
    }
    {
        // Category 10 on a net basis with a Top shop checks that the vehicle rule holds there as
        // well.
        TCalcInput in = Auction(1.0, 0.0, 900.0);
        in.KategorieTyp = 10;
        in.Netto = true;
        offers.push_back({"vehicle, net", in, Profile(vtGewerblich, stTop), 220000});
    }
    {
        // An ad rate of 12.5 percent on a private auction: the only fee is the ad fee, which grows
        // with the price.
        TCalcInput in = Auction(5.0, 3.0, 10.0);
        in.AnzeigeStandard = true;
        in.AnzeigeStandardSatz = 12.5;
        offers.push_back({"ad rate, private", in, Profile(vtPrivat), 20000});
    }
    {
        // An ad rate of 100 percent takes the whole price: the profit never grows with the price.
        TCalcInput in = FixedPrice(2.0, 1.0);
        in.AnzeigeStandard = true;
        in.AnzeigeStandardSatz = 100.0;
        offers.push_back({"ad rate 100 percent, private", in, Profile(vtPrivat), 20000});
    }
    {
        // Commercial and gross with a high ad rate: the profit falls as the price rises.
        TCalcInput in = FixedPrice(10.0, 0.0);
        in.AnzeigeStandard = true;
        in.AnzeigeStandardSatz = 90.0;
        offers.push_back({"falling profit", in, Profile(vtGewerblich), 20000});
    }
    {
        TCalcInput in = Auction(1.0, 4.99, 12.0);
        in.ArtikelEingestellt = 10;
        in.ArtikelVerkauft = 7;
        in.EinkaufVerpackung = 3.5;
        in.EinkaufSonstiges = 1.25;
        in.KaeuferSonstiges = 2.0;
        in.ShippingMethod = smHermesM;
        offers.push_back({"several items, gross", in, Profile(vtGewerblich, stPremium, 20), 30000});
    }
    {
        TCalcInput in = Auction(1.0, 4.99, 12.0);
        in.ArtikelEingestellt = 4;
        in.ArtikelVerkauft = 4;
        in.Netto = true;
        in.ShippingMethod = smBriefMaxi;
        in.Prio = true;
        offers.push_back({"several items, net, private", in, Profile(vtPrivat), 20000});
    }
    {
        // With both the final value fee and the listing fee switched off, the profit is simply the
        // price minus the costs.
        TCalcInput in = FixedPrice(0.0, 25.0);
        in.MitProvision = false;
        in.MitAngebotsgebuehr = false;
        offers.push_back({"fees switched off", in, Profile(vtGewerblich), 10000});
    }
    {
        // A pasted negative buyer's shipping makes the discounts' weight jump where price and shipping cancel.
        TCalcInput in = FixedPrice(-30.0, 5.0);
        offers.push_back({"negative buyer's shipping", in, Profile(vtGewerblich, stPlatin, 50), 20000});
    }
    {
        // With no item sold the euro check in ShowsTarget compares against zero times the target.
        // MoneyFlow later reports this offer as not valid. A maxCents of 2000 limits the brute
        // force here to 20 €.
        TCalcInput in = FixedPrice(4.99, 3.0);
        in.ArtikelVerkauft = 0;
        offers.push_back({"no item sold", in, Profile(vtGewerblich), 2000});
    }
    return offers;
}

// The first price an offer allows: an auction's highest bid is at least its start price and its reserve price.
std::int64_t FirstCentAllowed(const TCalcInput &input)
{
    // A fixed price has no start or reserve price, so its first candidate is one cent.
    if (input.Festpreis) {
        return 1;
    }
    // Both limits are rounded to whole cents, and the largest of the three wins. For example,
    // start 50 € and reserve 80 € give 8000, while start 0 with no reserve gives 1.
    return std::max<std::int64_t>({1, std::llround(input.Startpreis * 100), std::llround(input.Mindestpreis * 100)});
}

// The main window shows the target: in euro "Pro Artikel" at least the target and "Gesamt" at least n times it
// (targets in whole cents), in percent "Prozentualer Gewinn" at least the target.
bool ShowsTarget(const TCalcResult &result, int n, TWunschForm form, double target)
{
    // Where ShownProfit has no value, the window shows nothing, so no target counts as reached.
    const std::optional<double> shown = ShownProfit(result, form);
    if (!shown || *shown < target) {
        return false;
    }
    // A percent target is decided by the shown value alone. A euro target must also be met by the
    // order total: the rounded profit in cents must reach n times the target in cents. For
    // example, with n = 3 and a target of 5.00 € the total must be at least 1500 cents.
    return form == wfProzent || std::llround(DisplayedValue(*result.Gewinn) * 100) >= n * std::llround(target * 100);
}

// The lowest price that shows at least the target, by trying every cent the offer allows.
std::optional<std::int64_t> BruteForce(const Offer &offer, TWunschForm form, double target)
{
    // Costs one Calculate call per cent tried. The loop never runs when the first allowed cent
    // lies above maxCents, as it does with a 250 € reserve and a 200 € limit, so the result is
    // then unreachable.
    for (std::int64_t cents = FirstCentAllowed(offer.input); cents <= offer.maxCents; ++cents) {
        // Cents become euro as cents / 100.0, and every test below converts them the same way so
        // that both sides see identical prices.
        const TCalcResult result = Calculate(WithOfferPrice(offer.input, cents / 100.0), offer.profile);
        if (ShowsTarget(result, offer.input.ArtikelVerkauft, form, target)) {
            return cents;
        }
    }
    return std::nullopt;
}

// Turns the optional into a string so that EXPECT_EQ compares found against expected by value. A
// failure then prints the cent or "unreachable" instead of an opaque optional.
std::string Describe(const std::optional<std::int64_t> &cents)
{
    return cents ? std::to_string(*cents) : std::string("unreachable");
}

// A target is either a euro amount per item or a profit share in percent, depending on form.
struct Target
{
    TWunschForm form;
    double value;
};

TEST(FindWunschPreis, AgreesWithEveryCentTriedOnAwkwardOffers)
{
    // The targets cover zero, one cent, negative values, a euro amount no offer can reach, and
    // percentages below 0 and above 100.
    const Target targets[] = {{wfEuro, 0.0},     {wfEuro, 0.01},   {wfEuro, 5.0},     {wfEuro, 17.5},
                              {wfEuro, 60.0},    {wfEuro, 1000.0}, {wfEuro, -3.0},    {wfEuro, 1e6},
                              {wfProzent, 0.0},  {wfProzent, 5.0}, {wfProzent, 25.5}, {wfProzent, 60.0},
                              {wfProzent, 83.0}, {wfProzent, -10}, {wfProzent, 101.0}};
    // Each offer is paired with each target, and every pair runs its own full brute force.
    for (const Offer &offer : AwkwardOffers()) {
        for (const Target &target : targets) {
            const std::optional<std::int64_t> expected = BruteForce(offer, target.form, target.value);
            const std::optional<std::int64_t> found =
                FindWunschPreis(offer.input, offer.profile, target.form, target.value, offer.maxCents);
            EXPECT_EQ(Describe(found), Describe(expected))
                << offer.name << ", target " << target.value << (target.form == wfEuro ? " EUR" : " %");
        }
    }
}

// Offers drawn at random over every input that moves the profit, each against every cent up to 150 €.
TEST(FindWunschPreis, AgreesWithEveryCentTriedOnRandomOffers)
{
    // The fixed seed makes every run draw the same 160 offers, so a failure can be reproduced by
    // its index.
    std::mt19937 generator(11);
    // One distribution serves several inputs through different divisors. Dividing by 1000 gives
    // 0–6 € of shipping cost, by 200 gives 0–30 € of ware, and by 400 gives 0–15 € of buyer
    // shipping. The euro target, taken as cents / 100 − 5, lies between −5 € and 55 €.
    std::uniform_int_distribution<int> cents(0, 6000);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> items(0, 4);
    std::uniform_int_distribution<int> methods(0, ShippingMethodCount - 1);
    std::uniform_int_distribution<int> shops(0, 4);
    std::uniform_int_distribution<int> growth(0, 80);
    std::uniform_int_distribution<int> percent(-20, 100);
    // Code 34 appears three times, so 3 of 11 draws land on the category with the rate step.
    const int codes[] = {0, 2, 4, 10, 13, 16, 19, 25, 34, 34, 34};
    std::uniform_int_distribution<std::size_t> code(0, std::size(codes) - 1);
    for (int i = 0; i < 160; ++i) {
        // The input starts empty and is filled in below through the reference in.
        Offer offer{"random",
                    {},
                    Profile(coin(generator) != 0 ? vtGewerblich : vtPrivat, static_cast<TShopType>(shops(generator)),
                            growth(generator)),
                    15000};
        TCalcInput &in = offer.input;
        in.KategorieTyp = codes[code(generator)];
        in.Festpreis = coin(generator) != 0;
        in.Startpreis = in.Festpreis ? 0.0 : 1.0;
        // Half the offers have no reserve; the other half get a reserve of up to 60 €.
        in.Mindestpreis = coin(generator) != 0 ? 0.0 : cents(generator) / 100.0;
        in.ArtikelEingestellt = 4;
        in.ArtikelVerkauft = items(generator);
        in.GaleriePlus = coin(generator) != 0;
        in.AnzeigeStandard = coin(generator) != 0;
        // Maps growth values 0–80 onto ad rates from 1 to 100 percent. For example, 0 gives 1, 40
        // gives 1 + 3960 / 80 = 50.5, and 80 gives 100.
        in.AnzeigeStandardSatz = 1 + growth(generator) * 99 / 80.0;
        in.Netto = coin(generator) != 0;
        // Every seventh offer, i = 0, 7, 14 and so on, runs without the final value fee.
        in.MitProvision = i % 7 != 0;
        in.ShippingMethod = static_cast<TShippingMethod>(methods(generator));
        // The coin is drawn only for letter methods because && stops early. The number of draws
        // therefore depends on the method, and reordering these lines would change every offer
        // that follows.
        in.Prio = IsLetter(in.ShippingMethod) && coin(generator) != 0;
        in.EinkaufVersand = cents(generator) / 1000.0;
        in.EinkaufWare = cents(generator) / 200.0;
        in.KaeuferVersand = cents(generator) / 400.0;
        in.KaeuferSonstiges = coin(generator) != 0 ? 0.0 : cents(generator) / 1000.0;
        const Target target = coin(generator) != 0 ? Target{wfEuro, cents(generator) / 100.0 - 5}
                                                   : Target{wfProzent, static_cast<double>(percent(generator))};
        EXPECT_EQ(Describe(FindWunschPreis(in, offer.profile, target.form, target.value, offer.maxCents)),
                  Describe(BruteForce(offer, target.form, target.value)))
            << "offer " << i << ", target " << target.value << (target.form == wfEuro ? " EUR" : " %");
    }
}

// The break-even price is the first cent that shows a euro target of 0.
TEST(FindBreakEvenPrice, AgreesWithEveryCentTried)
{
    for (const Offer &offer : AwkwardOffers()) {
        EXPECT_EQ(Describe(FindBreakEvenPrice(offer.input, offer.profile, offer.maxCents)),
                  Describe(BruteForce(offer, wfEuro, 0.0)))
            << offer.name;
    }
}

// Targets between two neighbouring shown values of every cent near the rate step: each must find the first cent
// that shows it, including cents whose profit jumps up at the step.
TEST(FindWunschPreis, FindsEveryShownProfitAroundTheRateStep)
{
    // Item prices from 90 € to 97 € with 4.99 € of buyer shipping cross the 100 € sum at 95.01 €,
    // where the rate drops from 12 to 7 percent. A step of 7 cents samples both sides of that
    // point.
    const Offer offer = AwkwardOffers()[1];
    for (std::int64_t cents = 9000; cents <= 9700; cents += 7) {
        const TCalcResult result = Calculate(WithOfferPrice(offer.input, cents / 100.0), offer.profile);
        // The value is taken without a check because this offer shows a profit at every cent in
        // the loop.
        const double shown = *ShownProfit(result, wfEuro);
        EXPECT_EQ(Describe(FindWunschPreis(offer.input, offer.profile, wfEuro, shown, offer.maxCents)),
                  Describe(BruteForce(offer, wfEuro, shown)))
            << "target " << shown;
    }
}

// Every value the main window shows, taken as the target: the search must find the first cent that shows it, also
// where the shown value is rounded up to the target from just below it.
TEST(FindWunschPreis, FindsEveryShownValueAsTarget)
{
    for (const Offer &offer : AwkwardOffers()) {
        for (const TWunschForm form : {wfEuro, wfProzent}) {
            // Up to 300 € every 2,93 €: the answers lie below the price the target was taken from.
            for (std::int64_t cents = 101; cents <= std::min<std::int64_t>(offer.maxCents, 30000); cents += 293) {
                const TCalcResult result = Calculate(WithOfferPrice(offer.input, cents / 100.0), offer.profile);
                const std::optional<double> shown = ShownProfit(result, form);
                // Cents where the window shows no value give no target to test.
                if (!shown) {
                    continue;
                }
                EXPECT_EQ(Describe(FindWunschPreis(offer.input, offer.profile, form, *shown, offer.maxCents)),
                          Describe(BruteForce(offer, form, *shown)))
                    << offer.name << ", target " << *shown << (form == wfEuro ? " EUR" : " %");
            }
        }
    }
}

// Over the whole range the answer is confirmed by Calculate and one cent less shows less.
TEST(FindWunschPreis, AnswerAtFullRangeShowsTheTargetAndOneCentLessDoesNot)
{
    const struct
    {
        TWunschForm form;
        double target;
    } cases[] = {{wfEuro, 10.0}, {wfEuro, 12345.67}, {wfEuro, 2500000.0}, {wfProzent, 40.0}, {wfProzent, 79.5}};
    for (const Offer &offer : AwkwardOffers()) {
        for (const auto &c : cases) {
            // The search runs without a limit here, so it may return any cent up to
            // PricingMaxCents, which the assertions below check.
            const std::optional<std::int64_t> found = FindWunschPreis(offer.input, offer.profile, c.form, c.target);
            if (!found) {
                continue;
            }
            // A target of 2500000 € needs a price far beyond every maxCents used above. A brute
            // force there would be too long, so only the answer's neighbourhood is checked.
            ASSERT_GE(*found, 1);
            ASSERT_LE(*found, PricingMaxCents);
            const auto showsAt = [&](std::int64_t cents) {
                return ShowsTarget(Calculate(WithOfferPrice(offer.input, cents / 100.0), offer.profile),
                                   offer.input.ArtikelVerkauft, c.form, c.target);
            };
            EXPECT_TRUE(showsAt(*found)) << offer.name << " at " << *found;
            // The cent below is checked only when the offer allows it, since below the start or
            // reserve price no bid counts.
            if (*found > FirstCentAllowed(offer.input)) {
                EXPECT_FALSE(showsAt(*found - 1)) << offer.name << " at " << *found - 1;
            }
        }
    }
}

TEST(FindWunschPreis, TargetBeyondEveryPriceIsUnreachable)
{
    // Private seller, ad rate 100 percent: whatever the price, the profit is minus the purchase price.
    TCalcInput in = FixedPrice(0.0, 1.0);
    in.AnzeigeStandard = true;
    in.AnzeigeStandardSatz = 100.0;
    // The break-even, a target of 0, is also out of reach, because the profit stays at −1 €.
    EXPECT_FALSE(FindWunschPreis(in, Profile(vtPrivat), wfEuro, 0.01).has_value());
    EXPECT_FALSE(FindBreakEvenPrice(in, Profile(vtPrivat)).has_value());
    // A profit share above 100 percent never shows.
    EXPECT_FALSE(FindWunschPreis(FixedPrice(0.0, 0.0), Profile(vtGewerblich), wfProzent, 100.01).has_value());
    // More profit than the largest price can bring.
    EXPECT_FALSE(FindWunschPreis(FixedPrice(0.0, 0.0), Profile(vtPrivat), wfEuro, 2e8).has_value());
}

// EXPECT_EQ compares the doubles exactly, so WithOfferPrice and OfferPrice must pass 12.34 through
// unchanged.
TEST(FindWunschPreis, PriceGoesIntoTheFieldOfTheOfferFormat)
{
    TCalcInput auction = Auction(3.0, 0.0, 0.0);
    auction.SofortKaufenPreis = 50.0;
    const TCalcInput bid = WithOfferPrice(auction, 12.34);
    // For an auction only the highest bid takes the price, while the buy-it-now and start prices
    // stay as they were.
    EXPECT_EQ(bid.Hoechstgebot, 12.34);
    EXPECT_EQ(bid.SofortKaufenPreis, 50.0);
    EXPECT_EQ(bid.Startpreis, 3.0);
    EXPECT_EQ(OfferPrice(bid), 12.34);

    const TCalcInput fixed = WithOfferPrice(FixedPrice(0.0, 0.0), 12.34);
    // For a fixed price both fields receive the price.
    EXPECT_EQ(fixed.SofortKaufenPreis, 12.34);
    EXPECT_EQ(fixed.Hoechstgebot, 12.34);
    EXPECT_EQ(OfferPrice(fixed), 12.34);
}

// Orders of several items and auctions with a start and a reserve price, on both bases: the euro target holds for
// the order as a whole, the break-even shows no loss anywhere, and no bid below the start or reserve price counts.
TEST(FindWunschPreis, OrderAsAWholeAndAuctionLimitsAgreeWithEveryCentTried)
{
    // At least one item stays listed even when none is sold.
    const auto items = [](TCalcInput in, int sold) {
        in.ArtikelEingestellt = std::max(sold, 1);
        in.ArtikelVerkauft = sold;
        return in;
    };
    // Sets the reserve price and the basis together, so each offer below shows both in its name.
    const auto limits = [](TCalcInput in, double reserve, bool netto) {
        in.Mindestpreis = reserve;
        in.Netto = netto;
        return in;
    };
    // The "start 80, reserve 50" offer starts at 8000, its start price. The last offer's reserve
    // of 250 € lies above its 200 € limit, so every answer there must be unreachable.
    const Offer offers[] = {
        {"3 items, fixed price, gross", items(FixedPrice(4.99, 100.0), 3), Profile(vtGewerblich), 30000},
        {"5 items, fixed price, net", limits(items(FixedPrice(0.0, 7.5), 5), 0, true), Profile(vtPrivat), 10000},
        {"7 items, auction, gross", items(Auction(1.0, 6.99, 3.33), 7), Profile(vtGewerblich, stBasis, 10), 10000},
        {"start 50, reserve 80", limits(Auction(50.0, 4.99, 20.0), 80.0, false), Profile(vtPrivat), 20000},
        {"start 50, reserve 80, net", limits(Auction(50.0, 4.99, 20.0), 80.0, true), Profile(vtGewerblich), 20000},
        {"start 80, reserve 50", limits(Auction(80.0, 0.0, 95.0), 50.0, false), Profile(vtGewerblich), 20000},
        {"start 50, no reserve, 2 items, net", limits(items(Auction(50.0, 4.99, 30.0), 2), 0, true),
         Profile(vtGewerblich, stTop), 20000},
        {"start 10, reserve 120,50, 4 items, net", limits(items(Auction(10.0, 5.0, 40.0), 4), 120.5, true),
         Profile(vtGewerblich, stPlatin, 40), 30000},
        {"reserve above every price tried", limits(Auction(1.0, 0.0, 5.0), 250.0, false), Profile(vtPrivat), 20000},
    };
    // Small negative targets such as −0.01 € and −2 € test the boundary just below the break-even.
    const Target targets[] = {{wfEuro, 0.0},  {wfEuro, 0.01},   {wfEuro, 0.33},   {wfEuro, 10.0},
                              {wfEuro, 25.5}, {wfEuro, -2.0},   {wfEuro, -0.01},  {wfEuro, 300.0},
                              {wfProzent, 0}, {wfProzent, 9.5}, {wfProzent, 30.0}};
    for (const Offer &offer : offers) {
        EXPECT_EQ(Describe(FindBreakEvenPrice(offer.input, offer.profile, offer.maxCents)),
                  Describe(BruteForce(offer, wfEuro, 0.0)))
            << offer.name << ", break-even";
        for (const Target &target : targets) {
            EXPECT_EQ(Describe(FindWunschPreis(offer.input, offer.profile, target.form, target.value, offer.maxCents)),
                      Describe(BruteForce(offer, target.form, target.value)))
                << offer.name << ", target " << target.value << (target.form == wfEuro ? " EUR" : " %");
        }
    }
}

// Each case gives the first cent an offer allows, as LowestOfferCents reports it. PricingMaxCents
// + 1 marks a start price beyond the whole search range.
TEST(FindWunschPreis, AuctionAnswersStartAtTheStartAndReservePrice)
{
    const struct
    {
        bool festpreis;
        double start;
        double reserve;
        std::int64_t lowest;
    } cases[] = {
        {true, 50.0, 80.0, 1}, // a fixed price has neither
        {false, 0.0, 0.0, 1},  // nothing typed
        {false, 50.0, 80.0, 8000},
        {false, 80.0, 50.0, 8000},
        {false, 0.29, 0.0, 29},
        {false, 12.345, 0.0, 1235}, // a bid of 12,34 € is below it
        {false, 2e9, 0.0, PricingMaxCents + 1},
    };
    for (const auto &c : cases) {
        TCalcInput in = c.festpreis ? FixedPrice(0.0, 0.0) : Auction(c.start, 0.0, 0.0);
        in.Startpreis = c.start;
        in.Mindestpreis = c.reserve;
        EXPECT_EQ(LowestOfferCents(in), c.lowest) << c.start << " / " << c.reserve;
        // Nothing to pay for: any target below the profit at the lowest bid is reached right there.
        EXPECT_EQ(Describe(FindWunschPreis(in, Profile(vtPrivat), wfEuro, -1e6)),
                  Describe(c.lowest <= PricingMaxCents ? std::optional<std::int64_t>(c.lowest) : std::nullopt));
    }
}

// --- shipping comparison ---

TEST(CompareShippingMethods, RowsEqualCalculateWithThatMethod)
{
    TCalcInput in = Auction(1.0, 5.99, 14.0);
    in.Hoechstgebot = 39.0;
    in.ShippingMethod = smPaketM;
    in.EinkaufVersand = 6.99; // what the window shows for Paket M; the free entry starts from it
    TComparisonOptions options;
    // With both boxes checked, each row decides Prio and Nachnahme by its own method, as the
    // expected values below spell out.
    options.PrioChecked = true;
    options.NachnahmeChecked = true;
    for (const bool netto : {false, true}) {
        in.Netto = netto;
        const TSellerProfile profile = Profile(vtGewerblich, stBasis, 10);
        const std::vector<TShippingComparisonRow> rows = CompareShippingMethods(in, profile, options);
        // There is one row per method, in the order of TShippingMethod. The parcel tests index
        // rows by method value and depend on this.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(ShippingMethodCount));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TShippingMethod method = static_cast<TShippingMethod>(i);
            EXPECT_EQ(rows[i].Method, method);
            TCalcInput expectedInput = in;
            expectedInput.ShippingMethod = method;
            // Prio applies only to letters. Cash on delivery applies to every method except
            // smNone, smFree and the Hermes methods.
            expectedInput.Prio = IsLetter(method);
            expectedInput.Nachnahme = method != smNone && method != smFree && !IsHermes(method);
            EXPECT_EQ(rows[i].Prio, expectedInput.Prio) << i;
            EXPECT_EQ(rows[i].Nachnahme, expectedInput.Nachnahme) << i;
            // The row's result must equal a separate Calculate with the same settings in every
            // field.
            EXPECT_EQ(rows[i].Result, Calculate(expectedInput, profile)) << i;
            EXPECT_EQ(rows[i].EinkaufVersand, rows[i].Result.EinkaufVersand.value_or(0.0)) << i;
        }
    }
}

TEST(CompareShippingMethods, ParcelRulesOutMethodsByTheSuggestionsLimits)
{
    TCalcInput in = FixedPrice(0.0, 5.0);
    in.SofortKaufenPreis = 30.0;
    const TSellerProfile profile = Profile(vtPrivat);
    const struct
    {
        std::int32_t l, b, h, g;
        TShippingMethod method;
        TFit fit;
        const char *reason;
    } cases[] = {
        {300, 200, 30, 700, smBriefMaxi, fitTooHeavy, "zu schwer (bis 500 g)"},
        {300, 200, 30, 700, smPaeckchenS, fitYes, ""},
        {200, 150, 150, 1500, smPaeckchenS, fitTooLarge, "zu groß (bis 350 × 250 × 100 mm)"},
        {200, 150, 150, 1500, smHermesPaeckchen, fitYes, ""},
        {400, 300, 100, 1500, smHermesPaeckchen, fitTooLarge, "zu groß (längste + kürzeste Seite bis 37 cm)"},
        {1100, 700, 50, 5000, smPaketXL, fitTooLarge, "zu groß (bis 1200 × 600 × 600 mm)"},
        {1100, 700, 50, 5000, smHermesL, fitYes, ""},
        {100, 100, 100, 31501, smPaketXL, fitTooHeavy, "zu schwer (bis 31.500 g)"},
        {100, 100, 100, 1000, smBriefMaxiPlus, fitNotSuggested, ""},
        {100, 100, 100, 1000, smNone, fitNotSuggested, ""},
        {0, 100, 100, 1000, smPaketM, fitUnknown, ""},
    };
    for (const auto &c : cases) {
        TComparisonOptions options;
        options.Laenge = c.l;
        options.Breite = c.b;
        options.Hoehe = c.h;
        options.Gewicht = c.g;
        const std::vector<TShippingComparisonRow> rows = CompareShippingMethods(in, profile, options);
        // Picks the row by its method value; RowsEqualCalculateWithThatMethod checks that this
        // index holds that method.
        const TShippingComparisonRow &row = rows[c.method];
        // The cases give the fit and reason for a few method and parcel pairs. A length of 0
        // leaves the fit unknown, and methods the suggestion does not offer get fitNotSuggested
        // with an empty reason.
        EXPECT_EQ(row.Fit, c.fit) << c.l << "x" << c.b << "x" << c.h << " " << c.g << " g, method " << c.method;
        EXPECT_EQ(row.Reason, c.reason) << c.method;
    }
}

TEST(CompareShippingMethods, MarksTheFittingMethodWithTheHighestProfitOnlyWhenAParcelWasChecked)
{
    const TSellerProfile profile = Profile(vtGewerblich);
    // Builds options for a parcel of the given measures and weight, with cash on delivery
    // optional.
    const auto parcel = [](std::int32_t l, std::int32_t b, std::int32_t h, std::int32_t g, bool nachnahme = false) {
        TComparisonOptions options;
        options.Laenge = l;
        options.Breite = b;
        options.Hoehe = h;
        options.Gewicht = g;
        options.NachnahmeChecked = nachnahme;
        return options;
    };
    const struct
    {
        const char *name;
        double price;
        TComparisonOptions options;
        std::vector<TShippingMethod> best;
    } cases[] = {
        // Without measures no method is checked, so none is marked (not even the cheapest letter).
        {"no parcel", 30.0, {}, {}},
        {"parcel without height", 30.0, parcel(200, 150, 0, 1500), {}},
        {"parcel", 30.0, parcel(200, 150, 150, 1500), {smHermesPaeckchen}},
        // With cash on delivery Hermes stays cheapest, as its box does not count there.
        {"cash on delivery", 30.0, parcel(200, 150, 150, 1500, true), {smHermesPaeckchen}},
        // A loss everywhere still has a least bad fitting method.
        {"loss", 1.0, parcel(200, 150, 150, 1500), {smHermesPaeckchen}},
        {"too heavy for every method", 30.0, parcel(100, 100, 100, 40000), {}},
        // Nothing is marked while the window shows no profit.
        {"no price", 0.0, parcel(200, 150, 150, 1500), {}},
    };
    for (const auto &c : cases) {
        TCalcInput in = FixedPrice(4.99, 5.0);
        in.SofortKaufenPreis = c.price;
        std::vector<TShippingMethod> best;
        // Collects every row marked Best in row order, and each marked row must also fit. The
        // vector then has to match exactly: either one method or none.
        for (const TShippingComparisonRow &row : CompareShippingMethods(in, profile, c.options)) {
            if (row.Best) {
                EXPECT_EQ(row.Fit, fitYes) << c.name;
                best.push_back(row.Method);
            }
        }
        EXPECT_EQ(best, c.best) << c.name;
    }
}

// --- money flow ---

TEST(MoneyFlow, PartsAddUpToWhatTheBuyerPays)
{
    for (const Offer &offer : AwkwardOffers()) {
        for (const bool netto : {false, true}) {
            // Each offer is priced at 123.45 € with 1.50 € of packaging, on the gross basis and on
            // the net one.
            TCalcInput in = WithOfferPrice(offer.input, 123.45);
            in.Netto = netto;
            in.EinkaufVerpackung = 1.5;
            const TCalcResult result = Calculate(in, offer.profile);
            const TMoneyFlow flow = MoneyFlow(in, offer.profile, result);
            // With no item sold there is nothing to split, and MoneyFlow marks its result as not
            // valid.
            if (in.ArtikelVerkauft == 0) {
                EXPECT_FALSE(flow.Valid);
                continue;
            }
            ASSERT_TRUE(flow.Valid) << offer.name;
            EXPECT_EQ(flow.KaeuferSumme, *result.KaeuferSumme);
            EXPECT_EQ(flow.Gewinn, *result.Gewinn);
            EXPECT_EQ(flow.Gebuehren, result.SummeGebuehren.value_or(0.0));
            EXPECT_EQ(flow.Versand, result.EinkaufVersand.value_or(0.0));
            // The seven parts must add up to what the buyer pays, within 1e-9 to allow for
            // rounding in the sum.
            const double sum = flow.Ware + flow.Versand + flow.Verpackung + flow.Sonstiges + flow.Gebuehren +
                               flow.Umsatzsteuer + flow.Gewinn;
            EXPECT_NEAR(sum, flow.KaeuferSumme, 1e-9) << offer.name << (netto ? " net" : " gross");
            // On a gross basis no VAT part is split off.
            if (!netto) {
                EXPECT_EQ(flow.Umsatzsteuer, 0.0);
            }
            // The shares relate to the same base as the main window's "Prozentuale …" fields.
            ASSERT_TRUE(result.GewinnPercent.has_value()) << offer.name;
            // EXPECT_EQ, not EXPECT_NEAR: the share computed from the flow must match the result's
            // percentage exactly.
            EXPECT_EQ(100 * DisplayedValue(flow.Gewinn) / flow.ShareBase, *result.GewinnPercent) << offer.name;
            if (result.GebuehrenPercent) {
                EXPECT_EQ(100 * DisplayedValue(flow.Gebuehren) / flow.ShareBase, *result.GebuehrenPercent)
                    << offer.name;
            }
        }
    }
}

TEST(MoneyFlow, NetBasisShowsTheValueAddedTaxOfWhatTheBuyerPays)
{
    // On a net basis a buyer's 119 € contains 19 € of VAT at 19 percent. A private seller pays no
    // final value fee, so 100 € minus 40 € of ware leaves a profit of 60 €.
    TCalcInput in = FixedPrice(0.0, 40.0);
    in.SofortKaufenPreis = 119.0;
    in.Netto = true;
    const TMoneyFlow flow = MoneyFlow(in, Profile(vtPrivat), Calculate(in, Profile(vtPrivat)));
    EXPECT_NEAR(flow.Umsatzsteuer, 19.0, 1e-9);
    EXPECT_NEAR(flow.Gewinn, 60.0, 1e-9);
}

TEST(MoneyFlow, LossIsANegativeProfit)
{
    // 30 € paid against 40 € of ware gives a profit of −10 €, which the flow reports as it is
    // rather than as zero.
    TCalcInput in = FixedPrice(0.0, 40.0);
    in.SofortKaufenPreis = 30.0;
    const TMoneyFlow flow = MoneyFlow(in, Profile(vtPrivat), Calculate(in, Profile(vtPrivat)));
    EXPECT_NEAR(flow.Gewinn, -10.0, 1e-9);
    // The same offer with no buy-it-now price set gives no valid flow.
    EXPECT_FALSE(
        MoneyFlow(FixedPrice(0.0, 40.0), Profile(vtPrivat), Calculate(FixedPrice(0.0, 40.0), Profile(vtPrivat))).Valid);
}

} // namespace
