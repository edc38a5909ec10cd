#pragma once

#include "calc/Calculation.h"
#include "calc/SellerProfile.h"
#include "shipping/Shipping.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Pricing tools on top of Calculate: the price for a wanted profit, the break-even price, every shipping method
// side by side and where the buyer's money goes. Every figure comes from Calculate itself, so the main window
// shows exactly what these functions promise.

// The two forms of a wanted profit, as in the main window's profit group: euro per item, or percent of what the
// buyer pays.
enum TWunschForm
{
    wfEuro,
    wfProzent
};

// The largest price the target search tries, in cents: 99 999 999,99 €, the largest amount the price fields show
// in full.
inline constexpr std::int64_t PricingMaxCents = 9'999'999'999;

// The price the main window calculates with: the fixed price, or the highest bid of an auction.
double OfferPrice(const TCalcInput &input);

// The input as the main window reads it after `price` was typed into its price field: the fixed price (which the
// window copies into the highest bid) or the highest bid of an auction.
TCalcInput WithOfferPrice(const TCalcInput &input, double price);

// The value the main window's field of that form reads back: the shown profit per item ("Pro Artikel") or the
// shown profit share ("Prozentualer Gewinn"); nothing while the field is empty.
std::optional<double> ShownProfit(const TCalcResult &result, TWunschForm form);

// The lowest price the offer allows, in cents: 0,01 € for a fixed price; for an auction its start price and its
// reserve price, as a lower highest bid cannot happen or does not sell.
std::int64_t LowestOfferCents(const TCalcInput &input);

// The lowest price in whole cents, from LowestOfferCents up to maxCents, at which the main window shows at least
// `target` in the given form; nothing when no such price exists. In euro that is the order as a whole: "Pro
// Artikel" shows at least the target and "Gesamt" at least the items sold times the target. Exact: every answer is
// confirmed by Calculate, and every price below it is ruled out either by Calculate or by a bound that holds for
// every price of a range (fee rules that drop at a threshold, capped fees and discounts that grow with the price
// included).
std::optional<std::int64_t> FindWunschPreis(const TCalcInput &input, const TSellerProfile &profile, TWunschForm form,
                                            double target, std::int64_t maxCents = PricingMaxCents);

// The break-even price: the lowest price in whole cents at which neither "Pro Artikel" nor "Gesamt" shows a loss.
std::optional<std::int64_t> FindBreakEvenPrice(const TCalcInput &input, const TSellerProfile &profile,
                                               std::int64_t maxCents = PricingMaxCents);

// --- shipping comparison ---

// The main window's state beyond TCalcInput that the comparison needs: the two option boxes as checked (whether
// or not enabled for the current method) and the parcel typed into the suggestion box.
struct TComparisonOptions
{
    bool PrioChecked = false;
    bool NachnahmeChecked = false;
    std::int32_t Laenge = 0;
    std::int32_t Breite = 0;
    std::int32_t Hoehe = 0;
    std::int32_t Gewicht = 0;
};

enum TFit
{
    fitUnknown,     // no complete parcel typed: nothing is ruled out
    fitYes,         // the parcel meets the method's limits
    fitTooHeavy,    // over the method's weight limit
    fitTooLarge,    // over one of its measures
    fitNotSuggested // the suggestion never picks this method (no carrier, Maxi Plus, goods and book mail)
};

struct TShippingComparisonRow
{
    TShippingMethod Method = smNone;
    bool Prio = false;      // the PRIO surcharge counts for this method
    bool Nachnahme = false; // the cash-on-delivery surcharge counts for this method
    double EinkaufVersand = 0.0;
    TCalcResult Result; // Calculate with this method
    TFit Fit = fitUnknown;
    std::string Reason; // why the parcel does not fit (German, UTF-8); empty when it does
    bool Best = false;  // the highest profit among the methods the typed parcel fits
};

// One row per shipping method in the main window's order. Only a method checked against a complete parcel that
// fits it (fitYes) competes for Best; among equal profits as shown the first in order wins.
std::vector<TShippingComparisonRow> CompareShippingMethods(const TCalcInput &input, const TSellerProfile &profile,
                                                           const TComparisonOptions &options);

// The input for one method with the option boxes and the typed purchase shipping as the main window would count
// them for it.
TCalcInput WithShippingMethod(const TCalcInput &input, TShippingMethod method, const TComparisonOptions &options);

// --- where the buyer's money goes ---

// What the buyer pays, split up. On the net basis the purchase costs, fees and profit are net amounts, and the
// value-added tax in what the buyer pays is a part of its own; on the gross basis that part is 0. The parts add up
// to KaeuferSumme (a loss is a negative profit).
struct TMoneyFlow
{
    bool Valid = false; // false while the main window shows no profit
    double KaeuferSumme = 0.0;
    // The base of the main window's "Prozentuale …" fields: what the buyer pays as shown, on the net basis without
    // the value-added tax.
    double ShareBase = 0.0;
    double Ware = 0.0;
    double Versand = 0.0;
    double Verpackung = 0.0;
    double Sonstiges = 0.0;
    double Gebuehren = 0.0;
    double Umsatzsteuer = 0.0;
    double Gewinn = 0.0;
};

TMoneyFlow MoneyFlow(const TCalcInput &input, const TSellerProfile &profile, const TCalcResult &result);
