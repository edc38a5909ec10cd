/*
 * Times the calculation core in-process with Google Benchmark: one Calculate call, the
 * wanted-price search, the shipping comparison, display rounding and the shipping suggestion. The
 * offer-based benchmarks share the 256 seeded offers from RealisticOffers and step an index
 * through them each iteration, so the timing covers a spread of branches rather than one input
 * repeated. Every benchmark reports items per second, one item being one iteration.
 */
#include "calc/Calculation.h"
#include "calc/NumberFormat.h"
#include "calc/Pricing.h"
#include "shipping/Shipping.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// A mix of offers as sellers type them: auctions and fixed prices, private and commercial sellers, shop levels
// and growth discounts, both bases, every shipping method, ad fees and listing upgrades.
std::vector<std::pair<TCalcInput, TSellerProfile>> RealisticOffers()
{
    // A fixed seed gives the same offer list on every run, so timings of different runs compare.
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> cents(0, 150000);
    std::uniform_int_distribution<int> smallCents(0, 1500);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> items(0, 5);
    std::uniform_int_distribution<int> methods(0, ShippingMethodCount - 1);
    std::uniform_int_distribution<int> shops(0, 4);
    std::uniform_int_distribution<int> growth(0, 80);
    // Only these 19 category codes are drawn, each equally likely through the index distribution
    // below.
    const std::array<int, 19> codes = {0, 2, 3, 4, 5, 6, 8, 9, 10, 13, 15, 16, 19, 20, 21, 25, 32, 33, 34};
    std::uniform_int_distribution<std::size_t> code(0, codes.size() - 1);

    std::vector<std::pair<TCalcInput, TSellerProfile>> offers;
    for (int i = 0; i < 256; ++i) {
        TCalcInput input;
        input.KategorieTyp = codes[code(generator)];
        input.Festpreis = coin(generator) != 0;
        // Fixed-price offers get no start price; auctions start at 1,00 half the time, otherwise
        // at 0,00 to 15,00.
        input.Startpreis = input.Festpreis ? 0.0 : (coin(generator) != 0 ? 1.0 : smallCents(generator) / 100.0);
        input.SofortKaufenPreis = cents(generator) / 100.0;
        // For a fixed price the highest bid equals the immediate price; otherwise it is drawn
        // separately, from 0,00 to 1500,00.
        input.Hoechstgebot = input.Festpreis ? input.SofortKaufenPreis : cents(generator) / 100.0;
        input.Mindestpreis = coin(generator) != 0 ? 0.0 : cents(generator) / 100.0;
        input.ArtikelEingestellt = 5;
        // With five listed and zero to five sold, some offers sell nothing and some sell out.
        input.ArtikelVerkauft = items(generator);
        input.GaleriePlus = coin(generator) != 0;
        input.Untertitel = coin(generator) != 0;
        input.AnzeigeStandard = coin(generator) != 0;
        input.AnzeigeStandardSatz = 2 + growth(generator) / 10.0;
        input.Netto = coin(generator) != 0;
        input.ShippingMethod = static_cast<TShippingMethod>(methods(generator));
        // The coin is drawn only when the method is a letter (and below, only for non-Hermes
        // methods), so later draws shift with the chosen method; reordering these lines changes
        // every offer after it.
        input.Prio = IsLetter(input.ShippingMethod) && coin(generator) != 0;
        input.Nachnahme = !IsHermes(input.ShippingMethod) && coin(generator) != 0;
        input.EinkaufVersand = smallCents(generator) / 100.0;
        // cents / 200 gives 0,00 to 750,00; packaging below uses / 1000, so at most 1,50.
        input.EinkaufWare = cents(generator) / 200.0;
        input.EinkaufVerpackung = smallCents(generator) / 1000.0;
        input.KaeuferVersand = smallCents(generator) / 100.0;
        input.KaeuferSonstiges = coin(generator) != 0 ? 0.0 : smallCents(generator) / 100.0;

        TSellerProfile profile = MakeSellerProfile(coin(generator) != 0 ? vtGewerblich : vtPrivat,
                                                   static_cast<TShopType>(shops(generator)), growth(generator));
        // Every VAT rate is set to 19 after the profile is built, whatever MakeSellerProfile
        // chose.
        profile.UStSatzEinkaufVersandEbay = 19;
        profile.UStSatzEinkaufVersandDHL = 19;
        profile.UStSatzEinkaufVersandHermes = 19;
        profile.UStSatzVerkaufArtikel = 19;
        profile.UStSatzVerkaufVersand = 19;
        offers.emplace_back(input, profile);
    }
    return offers;
}

void BM_Calculate(benchmark::State &state)
{
    const auto offers = RealisticOffers();
    std::size_t i = 0;
    for (auto _ : state) {
        // The binding refers to the stored pair in place; the index wraps at 256, so each offer
        // recurs every 256 iterations.
        const auto &[input, profile] = offers[i];
        TCalcResult result = Calculate(input, profile);
        // Keeps the result observable so the call cannot be optimised away.
        benchmark::DoNotOptimize(result);
        i = (i + 1) % offers.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calculate);

// The worked example of a commercial auction on the gross basis: every field is filled.
void BM_CalculateAllFieldsFilled(benchmark::State &state)
{
    // Unnamed fields keep the defaults of TCalcInput; the input never changes, so this times a
    // single path with no branch variation.
    const TCalcInput input{
        .Startpreis = 1.0, .Hoechstgebot = 100.0, .EinkaufWare = 40.0, .EinkaufVerpackung = 1.0, .KaeuferVersand = 5.0};
    const TSellerProfile profile = MakeSellerProfile(vtGewerblich, stNone, 0);
    for (auto _ : state) {
        TCalcResult result = Calculate(input, profile);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateAllFieldsFilled);

// One target search of the tool window: the lowest price for a wanted profit of 10 € per item (or 20 percent),
// over the whole range of prices, on the mix of offers. Calls counts how often Calculate ran per search.
void BM_FindWunschPreis(benchmark::State &state)
{
    const auto offers = RealisticOffers();
    // Argument 0 selects a euro target of 10, argument 1 a percent target of 20.
    const TWunschForm form = state.range(0) == 0 ? wfEuro : wfProzent;
    const double target = form == wfEuro ? 10.0 : 20.0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &[input, profile] = offers[i];
        benchmark::DoNotOptimize(FindWunschPreis(input, profile, form, target));
        i = (i + 1) % offers.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindWunschPreis)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The shipping comparison: Calculate once per method.
void BM_CompareShippingMethods(benchmark::State &state)
{
    const auto offers = RealisticOffers();
    TComparisonOptions options;
    // One parcel size and weight for all offers, so only the offer varies between iterations.
    options.Laenge = 300;
    options.Breite = 200;
    options.Hoehe = 100;
    options.Gewicht = 1500;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &[input, profile] = offers[i];
        benchmark::DoNotOptimize(CompareShippingMethods(input, profile, options));
        i = (i + 1) % offers.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompareShippingMethods)->Unit(benchmark::kMicrosecond);

void BM_DisplayedValue(benchmark::State &state)
{
    std::mt19937 generator(1);
    // 1024 amounts between -5000 and 5000, negatives included, cycled like the offers.
    std::uniform_real_distribution<double> amounts(-5000.0, 5000.0);
    std::vector<double> values(1024);
    for (double &value : values) {
        value = amounts(generator);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayedValue(values[i]));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DisplayedValue);

void BM_SuggestShippingMethod(benchmark::State &state)
{
    std::mt19937 generator(3);
    std::uniform_int_distribution<std::int32_t> side(1, 1300);
    std::uniform_int_distribution<std::int32_t> weight(1, 33000);
    std::vector<std::array<std::int32_t, 4>> parcels(1024);
    for (auto &parcel : parcels) {
        // Sides are drawn independently, then halved and quartered; the weight is divided by 1 to
        // 8 from a further side draw, skewing toward light parcels, e.g. 24000 with side % 8 == 3
        // becomes 6000.
        parcel = {side(generator), side(generator) / 2, side(generator) / 4,
                  weight(generator) / (1 + side(generator) % 8)};
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &p = parcels[i];
        benchmark::DoNotOptimize(SuggestShippingMethod(p[0], p[1], p[2], p[3]));
        i = (i + 1) % parcels.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SuggestShippingMethod);

} // namespace

// Supplies main, which parses the benchmark flags such as --benchmark_filter and runs all
// registered benchmarks.
BENCHMARK_MAIN();
