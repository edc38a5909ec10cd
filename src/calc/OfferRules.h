#pragma once

#include "calc/Calculation.h"
#include "shipping/Shipping.h"

// The rules that turn an offer as the main window holds it into what Calculate reads. The window, marvento-rechner
// and the pricing tools all go through them, so an offer gives the same figures wherever it is entered.

// The main window's inputs as they stand: every price field, the counts, the ad rate and the option boxes as typed
// or checked, before the offer format and the shipping method decide what counts.
struct TOfferEntry
{
    int KategorieTyp = 0;
    bool Festpreis = false;
    double Startpreis = 0.0;
    double SofortKaufenPreis = 0.0;
    double Hoechstgebot = 0.0;
    double Mindestpreis = 0.0;
    int ArtikelEingestellt = 1;
    int ArtikelVerkauft = 1;
    bool GaleriePlus = false;
    bool Untertitel = false;
    bool HiddenList = false;
    bool TwoCat = false;
    bool AnzeigeStandard = false;
    double AnzeigeStandardSatz = 100.0;
    bool MitAngebotsgebuehr = true;
    bool MitProvision = true;
    bool Netto = false;
    TShippingMethod ShippingMethod = smNone;
    bool PrioChecked = false;
    bool NachnahmeChecked = false;
    double EinkaufVersand = 0.0; // the purchase shipping field
    double EinkaufWare = 0.0;
    double EinkaufVerpackung = 0.0;
    double EinkaufSonstiges = 0.0;
    double KaeuferVersand = 0.0;
    double KaeuferSonstiges = 0.0;
};

// Every rule below applied: the input the recalculation works with.
TCalcInput OfferCalcInput(const TOfferEntry &entry);

// The rules the price finder applies to every price and method it tries are inline.

// A fixed price has no start price, and its price is also the final price (the highest bid).
inline void ApplyOfferFormat(TCalcInput &input)
{
    if (input.Festpreis) {
        input.Startpreis = 0.0;
        input.Hoechstgebot = input.SofortKaufenPreis;
    }
}

// Items sold are never below 0 nor above the items listed.
int ItemsSold(int sold, int listed);

// The ad rate's field: 1 to 100 percent with up to 13 decimals.
inline constexpr double AdRateMinimum = 1.0;
inline constexpr double AdRateMaximum = 100.0;
inline constexpr int AdRateDecimals = 13;

// The ad rate as the window's spin box keeps it: within its range, rounded to its decimals, so 7,555 stays 7,555.
double AdRate(double percent);

// PRIO counts for letters only.
inline bool PrioCounts(TShippingMethod method)
{
    return IsLetter(method);
}

// Cash on delivery counts for Deutsche Post and DHL; not for Hermes, nor without shipping or with the free entry.
inline bool NachnahmeCounts(TShippingMethod method)
{
    return method != smNone && method != smFree && !IsHermes(method);
}

// The purchase shipping amount typed into its field counts only with "Freie Eingabe"; every other method brings
// its own rate.
inline bool PurchaseShippingIsTyped(TShippingMethod method)
{
    return method == smFree;
}
inline double FreeEntryAmount(TShippingMethod method, double typed)
{
    return PurchaseShippingIsTyped(method) ? typed : 0.0;
}
// There the result shows the amount as it was typed, not as the calculation formats it.
