#include "calc/Pricing.h"

#include "calc/NumberFormat.h"
#include "calc/OfferRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int categoryWithRateStep = 34; // its fee rate drops where item plus shipping reach 100 €
constexpr double rateStepAt = 100.0;

double priceOfCents(std::int64_t cents)
{
    // The same double as reading the two-decimal text of the amount back.
    return static_cast<double>(cents) / 100.0;
}

// The smallest cents value in [lo, hi] for which a condition that stays true once true holds; hi + 1 when none.
template <typename Condition>
std::int64_t firstWhere(std::int64_t lo, std::int64_t hi, Condition condition)
{
    std::int64_t first = hi + 1;
    while (lo <= hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (condition(mid)) {
            first = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return first;
}

// The base of the main window's shares, as Calculate takes it: what the buyer pays as shown; on the net basis the
// shown goods and the buyer's costs without the value-added tax.
double shareBase(const TCalcInput &input, const TSellerProfile &profile)
{
    const double kaeuferWare = input.ArtikelVerkauft * OfferPrice(input);
    if (input.Netto) {
        const double artikelVatFactor = 1 + profile.UStSatzVerkaufArtikel / 100;
        return DisplayedValue(kaeuferWare) / artikelVatFactor +
               input.KaeuferVersand / (1 + profile.UStSatzVerkaufVersand / 100) +
               input.KaeuferSonstiges / artikelVatFactor;
    }
    return DisplayedValue(kaeuferWare + input.KaeuferVersand + input.KaeuferSonstiges);
}

// Everything a range bound needs of one price.
struct TProbe
{
    double Price = 0.0;
    bool Pass = false;      // the main window shows at least the target (in euro: per item and in all)
    bool HasProfit = false; // the profit field holds an amount
    double Gewinn = 0.0;    // unrounded profit
    double FeeBase = 0.0;   // final value fee before discounts
    double Weight = 1.0;    // the discounts' weight
    double Fee = 0.0;       // final value fee after discounts, as Calculate has it before the basis
    double ShareBase = 0.0; // denominator of the profit share
};

// The search for the lowest price whose shown profit reaches a target.
//
// Between the prices where a fee rule jumps (the rate step of one category, and the buyer's shipping equal to
// minus the price, where the discounts' weight has a pole) the profit is
//     G(P) = g × P − v × FeeBase(P) × Discount(P) − K
// with the price's coefficient g ≥ 0, the fee's basis factor v ≥ 0 and everything else constant: the insertion
// fee, purchase costs and buyer's costs do not move with the price. FeeBase never falls as the price rises
// (scales, caps and the ad fee only grow), and the discount factor is a product of two linear functions of the
// weight P / (P + S), which is monotonic between the jumps. FeeBase is also concave there (a scale's second rate
// and the vehicles' cap only lower the rate), so over a range of prices it lies between its chord and its value
// at the high end, and Discount lies between its values at the ends (and its vertex, should it fall inside).
// That gives an upper bound of the profit that is convex in the price and therefore largest at one of the ends.
// Rounding to cents for the display is monotonic, so a range whose bound shows less than the target holds no
// answer and is skipped; every other range is halved until it is short enough to try price by price.
class TTargetSearch
{
    static constexpr std::int64_t initialWidth = 32;

public:
    TTargetSearch(const TCalcInput &input, const TSellerProfile &profile, TWunschForm form, double target)
        : m_input(input), m_profile(profile), m_form(form), m_target(target)
    {
        m_n = input.ArtikelVerkauft;
        // "Gesamt" shows whole cents; a target typed in whole cents makes n × target exact in cents.
        const double targetCents = target * 100;
        m_gesamtCents =
            m_n * (std::abs(targetCents - std::round(targetCents)) < 1e-6 ? std::round(targetCents) : targetCents);
        m_artikelVatFactor = 1 + profile.UStSatzVerkaufArtikel / 100;
        m_versandVatFactor = 1 + profile.UStSatzVerkaufVersand / 100;
        m_g = input.Netto ? m_n / m_artikelVatFactor : m_n;
        const double ebayVatFactor = 1 + profile.UStSatzEinkaufVersandEbay / 100;
        const bool gewerblich = profile.Verkaeufertyp == vtGewerblich;
        m_v = 1.0;
        if (input.Netto && !gewerblich) {
            m_v = 1 / ebayVatFactor;
        } else if (!input.Netto && gewerblich) {
            m_v = ebayVatFactor;
        }
        if (!input.MitProvision) {
            m_v = 0.0;
        }
        m_shopRate = input.Festpreis ? profile.ShopRabatt / 100.0 : 0.0;
        m_growthRate = profile.Wachstumsrabatt / 100.0;
        // The size of the other terms of the profit, for the allowance on rounding errors of the bound.
        m_magnitude = std::abs(m_n * input.EinkaufWare) + std::abs(input.EinkaufVerpackung) +
                      std::abs(input.EinkaufSonstiges) + std::abs(input.EinkaufVersand) +
                      std::abs(input.KaeuferVersand) + std::abs(input.KaeuferSonstiges) + std::abs(input.Mindestpreis) +
                      std::abs(input.Startpreis) + 1000.0;
    }

    std::optional<std::int64_t> run(std::int64_t minCents, std::int64_t maxCents)
    {
        if (m_n <= 0 || maxCents < minCents || !std::isfinite(m_target)) {
            return std::nullopt;
        }
        for (const auto &[first, last] : pieces(minCents, maxCents)) {
            // Ranges that double in width from the low end: the answer is usually a modest price, and every
            // range below it is ruled out by its bound after a single probe.
            TProbe low = probe(first);
            std::int64_t start = first;
            std::int64_t width = initialWidth;
            while (true) {
                if (low.Pass) {
                    return start;
                }
                if (start >= last) {
                    break;
                }
                const std::int64_t end = last - start > width ? start + width : last;
                const TProbe high = probe(end);
                if (const std::optional<std::int64_t> found = findIn(start, end, low, high)) {
                    return found;
                }
                start = end;
                low = high;
                width *= 2;
            }
        }
        return std::nullopt;
    }

private:
    // Ranges of cents from minCents on inside which no fee rule jumps.
    std::vector<std::pair<std::int64_t, std::int64_t>> pieces(std::int64_t minCents, std::int64_t maxCents) const
    {
        const double S = m_input.KaeuferVersand;
        std::vector<std::int64_t> starts{minCents};
        auto addStart = [&starts, minCents, maxCents](std::int64_t start) {
            if (start > minCents && start <= maxCents) {
                starts.push_back(start);
            }
        };
        if (m_profile.Verkaeufertyp == vtGewerblich && m_input.KategorieTyp == categoryWithRateStep) {
            addStart(firstWhere(1, maxCents, [S](std::int64_t c) { return !(priceOfCents(c) + S < rateStepAt); }));
        }
        if (S < 0) {
            const std::int64_t pole = firstWhere(1, maxCents, [S](std::int64_t c) { return priceOfCents(c) + S >= 0; });
            addStart(pole);
            if (pole <= maxCents && priceOfCents(pole) + S == 0) {
                addStart(pole + 1);
            }
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        std::vector<std::pair<std::int64_t, std::int64_t>> result;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int64_t last = i + 1 < starts.size() ? starts[i + 1] - 1 : maxCents;
            result.emplace_back(starts[i], last);
        }
        return result;
    }

    TProbe probe(std::int64_t cents) const
    {
        TProbe probe;
        probe.Price = priceOfCents(cents);
        const TCalcInput input = WithOfferPrice(m_input, probe.Price);
        const TCalcResult result = Calculate(input, m_profile);
        const std::optional<double> shown = ShownProfit(result, m_form);
        probe.Pass = shown && *shown >= m_target && (m_form != wfEuro || gesamtReaches(*result.Gewinn));
        probe.HasProfit = result.Gewinn.has_value();
        probe.Gewinn = result.Gewinn.value_or(0.0);
        probe.FeeBase = ProvisionBeforeDiscounts(input, m_profile);
        probe.Weight = ProvisionDiscountWeight(probe.Price, input.KaeuferVersand);
        probe.Fee = ApplyProvisionDiscounts(probe.FeeBase, probe.Weight, input.Festpreis, m_profile);
        if (m_form == wfProzent) {
            probe.ShareBase = shareBase(input, m_profile);
        }
        return probe;
    }

    // "Gesamt", showing `gewinn`, reads at least n × the target.
    bool gesamtReaches(double gewinn) const { return std::round(DisplayedValue(gewinn) * 100) >= m_gesamtCents; }

    double discount(double weight) const { return ApplyProvisionDiscounts(1.0, weight, m_input.Festpreis, m_profile); }

    // True when no price between the two probes can show the target.
    bool ruledOut(const TProbe &low, const TProbe &high) const
    {
        if (!low.HasProfit || !high.HasProfit) {
            return false;
        }
        double discountMin = std::min(discount(low.Weight), discount(high.Weight));
        double discountMax = std::max(discount(low.Weight), discount(high.Weight));
        if (m_shopRate > 0 && m_growthRate > 0) {
            const double vertex = (m_shopRate + m_growthRate) / (2 * m_shopRate * m_growthRate);
            if (vertex > std::min(low.Weight, high.Weight) && vertex < std::max(low.Weight, high.Weight)) {
                discountMin = std::min(discountMin, discount(vertex));
                discountMax = std::max(discountMax, discount(vertex));
            }
        }
        // The fee before discounts never falls and grows ever more slowly (scales and caps only lower the rate),
        // so between the probes it lies between the chord through its two ends and its value at the high end.
        const double baseMax = std::max(low.FeeBase, high.FeeBase);
        const auto feeMinAbove = [&](double chord) {
            return std::min({chord * discountMin, chord * discountMax, baseMax * discountMin, baseMax * discountMax});
        };
        const double width = high.Price - low.Price;
        const double allowance = 1e-9 * (std::abs(low.Gewinn) + std::abs(high.Gewinn) + m_g * high.Price +
                                         m_v * std::abs(baseMax) + std::abs(low.Fee) + m_magnitude);
        // An upper bound of the profit that is convex in the price: its largest value is at one of the ends.
        const double gewinnMaxLow = low.Gewinn + m_v * (low.Fee - feeMinAbove(low.FeeBase)) + allowance;
        const double gewinnMaxHigh = low.Gewinn + m_g * width + m_v * (low.Fee - feeMinAbove(high.FeeBase)) + allowance;

        if (m_form == wfEuro) {
            const double gewinnMax = std::max(gewinnMaxLow, gewinnMaxHigh);
            return DisplayedValue(DisplayedValue(gewinnMax) / m_n) < m_target || !gesamtReaches(gewinnMax);
        }

        if (low.ShareBase > 0) {
            // The share shows less than the target wherever 100 × (G + 0,005) < t' × share base with t' half a
            // hundredth below the target; the share base is linear in the price apart from its rounding to cents.
            const double t = m_target - 0.005 - 1e-9 * (std::abs(m_target) + 1);
            const double S = m_input.KaeuferVersand;
            const double O = m_input.KaeuferSonstiges;
            double slope = m_n;
            double offset = S + O;
            double rounding = 0.005;
            if (m_input.Netto) {
                slope = m_n / m_artikelVatFactor;
                offset = S / m_versandVatFactor + O / m_artikelVatFactor;
                rounding = 0.005 / m_artikelVatFactor;
            }
            const auto excess = [&](double price, double gewinnMax) {
                const double shareBase = slope * price + offset + (t >= 0 ? -rounding : rounding);
                return 100 * gewinnMax + 0.5 - t * shareBase + 1e-9 * (std::abs(t * shareBase) + 1);
            };
            return std::max(excess(low.Price, gewinnMaxLow), excess(high.Price, gewinnMaxHigh)) < 0;
        }

        // A share base that is not positive throughout (negative buyer's costs pasted): bound the quotient.
        const double baseMin = std::min(low.FeeBase, high.FeeBase);
        const std::array<double, 4> corners{baseMin * discountMin, baseMin * discountMax, baseMax * discountMin,
                                            baseMax * discountMax};
        const double feeMax = *std::max_element(corners.begin(), corners.end());
        const double gewinnMax = std::max(gewinnMaxLow, gewinnMaxHigh);
        const double gewinnMin =
            std::max(low.Gewinn - m_v * (feeMax - low.Fee), high.Gewinn - m_g * width - m_v * (feeMax - high.Fee)) -
            allowance;
        const double shareBaseMin = std::min(low.ShareBase, high.ShareBase);
        const double shareBaseMax = std::max(low.ShareBase, high.ShareBase);
        if (!(shareBaseMin > 0 || shareBaseMax < 0)) {
            return false;
        }
        const double shownMin = DisplayedValue(gewinnMin);
        const double shownMax = DisplayedValue(gewinnMax);
        const std::array<double, 4> shares{100 * shownMin / shareBaseMin, 100 * shownMin / shareBaseMax,
                                           100 * shownMax / shareBaseMin, 100 * shownMax / shareBaseMax};
        double shareMax = *std::max_element(shares.begin(), shares.end());
        shareMax += 1e-9 * (std::abs(shareMax) + 1);
        return DisplayedValue(shareMax) < m_target;
    }

    // The lowest passing price in [first, last], whose ends have been probed.
    std::optional<std::int64_t> findIn(std::int64_t first, std::int64_t last, const TProbe &low,
                                       const TProbe &high) const
    {
        constexpr std::int64_t tryEachBelow = 8;
        if (low.Pass) {
            return first;
        }
        if (last - first > 1 && ruledOut(low, high)) {
            return std::nullopt;
        }
        if (last - first <= tryEachBelow) {
            for (std::int64_t cents = first + 1; cents < last; ++cents) {
                if (probe(cents).Pass) {
                    return cents;
                }
            }
            return high.Pass && last > first ? std::optional<std::int64_t>(last) : std::nullopt;
        }
        const std::int64_t mid = first + (last - first) / 2;
        const TProbe middle = probe(mid);
        if (const std::optional<std::int64_t> found = findIn(first, mid, low, middle)) {
            return found;
        }
        return findIn(mid, last, middle, high);
    }

    const TCalcInput &m_input;
    const TSellerProfile &m_profile;
    TWunschForm m_form;
    double m_target;
    int m_n = 1;
    double m_gesamtCents = 0.0; // what "Gesamt" must show at least, in cents
    double m_artikelVatFactor = 1.0;
    double m_versandVatFactor = 1.0;
    double m_g = 1.0;
    double m_v = 1.0;
    double m_shopRate = 0.0;
    double m_growthRate = 0.0;
    double m_magnitude = 0.0;
};

std::string groupedThousands(std::int32_t value)
{
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    // Built front to back: inserting into the string trips GCC 12's false -Wrestrict warning at -O3.
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += '.';
        text += digits[i];
    }
    return text;
}

std::string millimetresAsCentimetres(std::int32_t value)
{
    return value % 10 == 0 ? std::to_string(value / 10) : std::to_string(value / 10) + "," + std::to_string(value % 10);
}

bool withinLimit(std::int64_t value, std::int32_t limit)
{
    return limit == 0 || value <= limit;
}

const TSuggestionCandidate *candidateFor(TShippingMethod method)
{
    for (const TSuggestionCandidate &candidate : SuggestionCandidates()) {
        if (candidate.Method == method) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

double OfferPrice(const TCalcInput &input)
{
    return input.Festpreis ? input.SofortKaufenPreis : input.Hoechstgebot;
}

TCalcInput WithOfferPrice(const TCalcInput &input, double price)
{
    TCalcInput result = input;
    (input.Festpreis ? result.SofortKaufenPreis : result.Hoechstgebot) = price;
    ApplyOfferFormat(result);
    return result;
}

std::optional<double> ShownProfit(const TCalcResult &result, TWunschForm form)
{
    const TResultField &field = form == wfEuro ? result.GewinnProArtikel : result.GewinnPercent;
    if (!field) {
        return std::nullopt;
    }
    return DisplayedValue(*field);
}

std::int64_t LowestOfferCents(const TCalcInput &input)
{
    std::int64_t lowest = 1;
    if (!input.Festpreis) {
        for (const double price : {input.Startpreis, input.Mindestpreis}) {
            // Up to the cent: a price of 50,004 € lets no bid of 50,00 € through.
            const double cents = std::ceil(price * 100 - 1e-6);
            if (cents > static_cast<double>(lowest)) {
                lowest = cents > static_cast<double>(PricingMaxCents) ? PricingMaxCents + 1
                                                                      : static_cast<std::int64_t>(cents);
            }
        }
    }
    return lowest;
}

std::optional<std::int64_t> FindWunschPreis(const TCalcInput &input, const TSellerProfile &profile, TWunschForm form,
                                            double target, std::int64_t maxCents)
{
    return TTargetSearch(input, profile, form, target).run(LowestOfferCents(input), maxCents);
}

std::optional<std::int64_t> FindBreakEvenPrice(const TCalcInput &input, const TSellerProfile &profile,
                                               std::int64_t maxCents)
{
    return FindWunschPreis(input, profile, wfEuro, 0.0, maxCents);
}

TCalcInput WithShippingMethod(const TCalcInput &input, TShippingMethod method, const TComparisonOptions &options)
{
    TCalcInput result = input;
    result.ShippingMethod = method;
    result.Prio = options.PrioChecked && PrioCounts(method);
    result.Nachnahme = options.NachnahmeChecked && NachnahmeCounts(method);
    result.EinkaufVersand = FreeEntryAmount(method, input.EinkaufVersand);
    return result;
}

std::vector<TShippingComparisonRow> CompareShippingMethods(const TCalcInput &input, const TSellerProfile &profile,
                                                           const TComparisonOptions &options)
{
    const bool parcelTyped = options.Laenge != 0 && options.Breite != 0 && options.Hoehe != 0 && options.Gewicht != 0;
    const std::int64_t laenge = options.Laenge;
    const std::int64_t breite = options.Breite;
    const std::int64_t hoehe = options.Hoehe;
    const std::int64_t summe = std::min({laenge, breite, hoehe}) + std::max({laenge, breite, hoehe});

    std::vector<TShippingComparisonRow> rows;
    rows.reserve(ShippingMethodCount);
    TShippingComparisonRow *best = nullptr;
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        TShippingComparisonRow row;
        row.Method = info.Method;
        const TCalcInput methodInput = WithShippingMethod(input, info.Method, options);
        row.Prio = methodInput.Prio;
        row.Nachnahme = methodInput.Nachnahme;
        row.EinkaufVersand = PurchaseShippingCost(info.Method, methodInput.EinkaufVersand, methodInput.Prio,
                                                  methodInput.Nachnahme, methodInput.Netto, profile);
        row.Result = Calculate(methodInput, profile);

        const TSuggestionCandidate *candidate = candidateFor(info.Method);
        if (candidate == nullptr) {
            row.Fit = fitNotSuggested;
        } else if (!parcelTyped) {
            row.Fit = fitUnknown;
        } else if (options.Gewicht > candidate->MaxWeight) {
            row.Fit = fitTooHeavy;
            row.Reason = "zu schwer (bis " + groupedThousands(candidate->MaxWeight) + " g)";
        } else if (!withinLimit(laenge, candidate->MaxLaenge) || !withinLimit(breite, candidate->MaxBreite) ||
                   !withinLimit(hoehe, candidate->MaxHoehe) || !withinLimit(summe, candidate->MaxSumme)) {
            row.Fit = fitTooLarge;
            if (candidate->MaxSumme != 0) {
                row.Reason =
                    "zu groß (längste + kürzeste Seite bis " + millimetresAsCentimetres(candidate->MaxSumme) + " cm)";
            } else {
                row.Reason = "zu groß (bis " + std::to_string(candidate->MaxLaenge) + " × " +
                             std::to_string(candidate->MaxBreite) + " × " + std::to_string(candidate->MaxHoehe) +
                             " mm)";
            }
        } else {
            row.Fit = fitYes;
        }
        rows.push_back(std::move(row));
    }
    // Only a method checked against the parcel can be best: without measures nothing is marked. Profits compare
    // as shown, so among equal amounts the first in order wins.
    for (TShippingComparisonRow &row : rows) {
        if (row.Fit == fitYes && row.Result.Gewinn &&
            (best == nullptr || DisplayedValue(*row.Result.Gewinn) > DisplayedValue(*best->Result.Gewinn))) {
            best = &row;
        }
    }
    if (best != nullptr) {
        best->Best = true;
    }
    return rows;
}

TMoneyFlow MoneyFlow(const TCalcInput &input, const TSellerProfile &profile, const TCalcResult &result)
{
    TMoneyFlow flow;
    if (!result.Gewinn || !result.KaeuferSumme) {
        return flow;
    }
    const int n = input.ArtikelVerkauft;
    const double P = OfferPrice(input);
    flow.Valid = true;
    flow.KaeuferSumme = *result.KaeuferSumme;
    flow.Ware = n * input.EinkaufWare;
    flow.Versand = result.EinkaufVersand.value_or(0.0);
    flow.Verpackung = input.EinkaufVerpackung;
    flow.Sonstiges = input.EinkaufSonstiges;
    flow.Gebuehren = result.SummeGebuehren.value_or(0.0);
    flow.Gewinn = *result.Gewinn;
    flow.ShareBase = shareBase(input, profile);
    if (input.Netto) {
        const double artikelVatFactor = 1 + profile.UStSatzVerkaufArtikel / 100;
        const double versandVatFactor = 1 + profile.UStSatzVerkaufVersand / 100;
        const double netBuyer = n * P / artikelVatFactor + input.KaeuferVersand / versandVatFactor +
                                input.KaeuferSonstiges / artikelVatFactor;
        flow.Umsatzsteuer = flow.KaeuferSumme - netBuyer;
    }
    return flow;
}
