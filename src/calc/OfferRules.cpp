#include "calc/OfferRules.h"

#include "calc/NumberFormat.h"

#include <algorithm>
#include <cmath>

TCalcInput OfferCalcInput(const TOfferEntry &entry)
{
    TCalcInput input;
    input.KategorieTyp = entry.KategorieTyp;
    input.Festpreis = entry.Festpreis;
    input.Startpreis = entry.Startpreis;
    input.SofortKaufenPreis = entry.SofortKaufenPreis;
    input.Hoechstgebot = entry.Hoechstgebot;
    input.Mindestpreis = entry.Mindestpreis;
    ApplyOfferFormat(input);
    input.ArtikelEingestellt = entry.ArtikelEingestellt;
    input.ArtikelVerkauft = ItemsSold(entry.ArtikelVerkauft, entry.ArtikelEingestellt);
    input.GaleriePlus = entry.GaleriePlus;
    input.Untertitel = entry.Untertitel;
    input.HiddenList = entry.HiddenList;
    input.TwoCat = entry.TwoCat;
    input.AnzeigeStandard = entry.AnzeigeStandard;
    input.AnzeigeStandardSatz = AdRate(entry.AnzeigeStandardSatz);
    input.MitAngebotsgebuehr = entry.MitAngebotsgebuehr;
    input.MitProvision = entry.MitProvision;
    input.Netto = entry.Netto;
    input.ShippingMethod = entry.ShippingMethod;
    input.Prio = entry.PrioChecked && PrioCounts(entry.ShippingMethod);
    input.Nachnahme = entry.NachnahmeChecked && NachnahmeCounts(entry.ShippingMethod);
    input.EinkaufVersand = FreeEntryAmount(entry.ShippingMethod, entry.EinkaufVersand);
    input.EinkaufWare = entry.EinkaufWare;
    input.EinkaufVerpackung = entry.EinkaufVerpackung;
    input.EinkaufSonstiges = entry.EinkaufSonstiges;
    input.KaeuferVersand = entry.KaeuferVersand;
    input.KaeuferSonstiges = entry.KaeuferSonstiges;
    return input;
}

int ItemsSold(int sold, int listed)
{
    return std::max(0, std::min(sold, listed));
}

double AdRate(double percent)
{
    // The spin box holds a value within its range, rounded to its decimals by way of the value's text: the same
    // text read back here gives the same double.
    const double bounded = std::clamp(percent, AdRateMinimum, AdRateMaximum);
    // The usual rate in whole hundredths is already the double its text reads back as; no text needed.
    if (std::round(bounded * 100.0) / 100.0 == bounded)
        return bounded;
    return RoundedAsShown(bounded, AdRateDecimals);
}
