/*
 * Holds the fixed data of each shipping method and the seller-side postage derived from it.
 * methodTable rows must stay in enumeration order, because ShippingMethodInfo indexes the table by
 * the enum value. PurchaseShippingCost adds surcharges to a row's gross rate, or to a free amount,
 * and can strip the carrier's VAT from the total. SuggestShippingMethod first checks the input
 * against overall limits. It then walks candidateTable, whose order encodes rising price, and
 * returns the first method the parcel fits.
 */
#include "shipping/Shipping.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// One row per method in enumeration order. The price labels are fixed captions; only the rates are calculated
// with, which is why DHL Paket XL reads "16,08 €" beside a rate of 16.49.
constexpr std::array<TShippingMethodInfo, ShippingMethodCount> methodTable{{
    {smNone, "RadNoPorto", "keine Versandkosten", crNone, 0.0, "", "", ""},
    {smFree, "RadPortoAndere", "Freie Eingabe", crNone, 0.0, "", "", "Versandkosten bitte rechts von Hand eingeben."},
    {smBriefStd, "RadBriefStd", "Standard", crDeutschePost, 0.85, "LblBriefStd", "0,85 €",
     "Maße: 235 x 125 x 5 mm\r\nGewicht: 20 g"},
    {smBriefKompakt, "RadBriefKompakt", "Kompakt", crDeutschePost, 1.00, "LblBriefKompakt", "1,00 €",
     "Maße: 235 x 125 x 10 mm\r\nGewicht: 50 g"},
    {smBriefGross, "RadBriefGross", "Groß", crDeutschePost, 1.60, "LblBriefGross", "1,60 €",
     "Maße: 353 x 250 x 20 mm\r\nGewicht: 500 g"},
    {smBriefMaxi, "RadBriefMaxi", "Maxi", crDeutschePost, 2.75, "LblBriefMaxi", "2,75 €",
     "Maße: 353 x 250 x 50 mm\r\nGewicht: 1.000 g"},
    {smBriefMaxiPlus, "RadBriefMaxiPlus", "Maxi Plus", crDeutschePost, 4.95, "LblBriefMaxiPlus", "4,95 €",
     "Maße: 60 x 30 x 15 cm\r\noder L+B+H max. 90 cm\r\nGewicht: 2.000 g"},
    {smWaBue500, "RadDPWaBue500", "Waren- && Bücher 500", crDeutschePost, 2.25, "Label56", "2,25 €",
     "Maße: 353 x 250 x 500 mm\r\nGewicht: 500 g"},
    {smWaBue1000, "RadDPWaBue1000", "Waren- && Bücher 1000", crDeutschePost, 2.55, "Label59", "2,55 €",
     "Maße: 353 x 250 x 500 mm\r\nGewicht: 1.000 g"},
    {smPaeckchenS, "RadPaeckchenS", "DHL Päckchen S", crDHL, 3.99, "Label19", "3,99 €",
     "Maße: 35 x 25 x 10 cm\r\nGewicht: 2 kg"},
    {smPaeckchenM, "RadPaeckchenM", "DHL Päckchen M", crDHL, 4.79, "Label42", "4,79 €",
     "Maße: 60 x 30 x 15 cm\r\nGewicht: 2 kg"},
    {smPlusPaeckchen, "RadPlusPaeckchen", "DHL Pluspäckchen", crDHL, 6.99, "Label43", "6,99 €",
     "Maße: 375 x 300 x 135 mm\r\nGewicht: 10 kg"},
    {smPaketM, "RadPaketM", "DHL Paket M", crDHL, 6.99, "LblPaket10", "6,99 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 5 kg"},
    {smPaketL, "RadPaketL", "DHL Paket L", crDHL, 10.49, "LblPaket20", "10,49 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 10 kg"},
    {smPaketXL, "RadPaketXL", "DHL Paket XL", crDHL, 16.49, "Label13", "16,08 €",
     "Maße: 120 x 60 x 60 cm\r\nGewicht: 31,5 kg"},
    {smHermesPaeckchen, "RadHermesPaeckchen", "Hermes Päckchen", crHermes, 4.50, "Label25", "4,50 €",
     "Summe längste und kürzeste\r\nSeite: 0 bis 37 cm\r\nGewicht: 25 kg"},
    {smHermesS, "RadHermesS", "Hermes S-Paket", crHermes, 5.95, "Label60", "5,95 €",
     "Summe längste und kürzeste\r\nSeite: 0 bis 50 cm\r\nGewicht: 25 kg"},
    {smHermesM, "RadHermesM", "Hermes M-Paket", crHermes, 6.95, "Label61", "6,95 €",
     "Summe längste und kürzeste\r\nSeite: 50 bis 80 cm\r\nGewicht: 25 kg"},
    {smHermesL, "RadHermesL", "Hermes L-Paket", crHermes, 11.95, "Label62", "11,95 €",
     "Summe längste und kürzeste\r\nSeite: 80 bis 120 cm\r\nGewicht: 25 kg"},
}};

// The suggestion's own limits (they differ in places from the info texts), in the order of rising rate; at the
// equal rate of 6.99 DHL Paket M comes before DHL Pluspäckchen. 0: the measure is not tested.
constexpr std::array<TSuggestionCandidate, 14> candidateTable{{
    {smBriefStd, 20, 235, 125, 5, 0},
    {smBriefKompakt, 50, 235, 125, 10, 0},
    {smBriefGross, 500, 353, 250, 20, 0},
    {smBriefMaxi, 500, 353, 250, 50, 0},
    {smPaeckchenS, 2000, 350, 250, 100, 0},
    {smHermesPaeckchen, 25000, 0, 0, 0, 370},
    {smPaeckchenM, 2000, 600, 300, 150, 0},
    {smHermesS, 31500, 0, 0, 0, 500},
    {smHermesM, 31500, 0, 0, 0, 800},
    {smPaketM, 5000, 1200, 600, 600, 0},
    {smPlusPaeckchen, 10000, 375, 300, 135, 0},
    {smPaketL, 10000, 1200, 600, 600, 0},
    {smHermesL, 31500, 0, 0, 0, 1200},
    {smPaketXL, 31500, 1200, 600, 600, 0},
}};

// Overall limits: either every side within the parcel limits or the shortest plus the longest side within S.
constexpr std::int64_t overallMaxLaenge = 1200;
constexpr std::int64_t overallMaxBreite = 600;
constexpr std::int64_t overallMaxHoehe = 600;
// The sum limit equals Hermes L-Paket's, the candidate with the largest shortest-plus-longest
// limit.
constexpr std::int64_t overallMaxSumme = 1200;

bool withinLimit(std::int64_t value, std::int32_t limit)
{
    // A zero limit in a candidate row means that measure is ignored.
    return limit == 0 || value <= limit;
}

} // namespace

std::span<const TShippingMethodInfo> ShippingMethods()
{
    return methodTable;
}

const TShippingMethodInfo &ShippingMethodInfo(TShippingMethod method)
{
    const auto index = static_cast<int>(method);
    // Guards against integers cast into the enum, such as a stored index from an older or edited
    // file; they get the smNone row.
    if (index < 0 || index >= ShippingMethodCount) {
        return methodTable[smNone];
    }
    return methodTable[static_cast<std::size_t>(index)];
}

std::string_view CarrierName(TCarrier carrier)
{
    switch (carrier) {
    case crDeutschePost:
        return "Deutsche Post";
    case crDHL:
        return "DHL";
    case crHermes:
        return "Hermes";
    case crNone:
        break;
    }
    return "";
}

bool IsLetter(TShippingMethod method)
{
    // Relies on enumeration order: the two Waren- und Bücher methods come after smBriefMaxiPlus,
    // so they do not count as letters.
    return method >= smBriefStd && method <= smBriefMaxiPlus;
}

bool IsDhl(TShippingMethod method)
{
    return method >= smPaeckchenS && method <= smPaketXL;
}

bool IsHermes(TShippingMethod method)
{
    return method >= smHermesPaeckchen && method <= smHermesL;
}

double CarrierVatRate(TCarrier carrier, const TSellerProfile &profile)
{
    switch (carrier) {
    case crDeutschePost:
        return profile.UStSatzEinkaufVersandDP;
    case crDHL:
        return profile.UStSatzEinkaufVersandDHL;
    case crHermes:
        return profile.UStSatzEinkaufVersandHermes;
    case crNone:
        break;
    }
    return 0.0;
}

double PurchaseShippingCost(TShippingMethod AMethod, double AFreeAmount, bool APrio, bool ANachnahme, bool ANetto,
                            const TSellerProfile &AProfile)
{
    const TShippingMethodInfo &info = ShippingMethodInfo(AMethod);
    // Only smFree takes the typed amount; smNone has rate 0, so it gets no surcharges and stays 0.
    double p = AMethod == smFree ? AFreeAmount : info.Rate;
    // The surcharges are gross like the rates; the caller passes the options only while their boxes are enabled.
    if (p > 0 && APrio) {
        p += PrioSurcharge;
    }
    if (p > 0 && ANachnahme) {
        // smFree is not a DHL method, so it gets the 4.40 surcharge.
        p += NachnahmeSurcharge(AMethod);
    }
    if (ANetto) {
        // The surcharges are divided along with the rate; for example DHL Paket XL 16.49 with a
        // DHL rate of 19 gives 16.49 / 1.19, about 13.86. smFree has no carrier, so the divisor is
        // 1 and the amount is unchanged.
        p /= 1.0 + CarrierVatRate(info.Carrier, AProfile) / 100.0;
    }
    return p;
}

std::span<const TSuggestionCandidate> SuggestionCandidates()
{
    return candidateTable;
}

TSuggestion SuggestShippingMethod(std::int32_t ALaenge, std::int32_t ABreite, std::int32_t AHoehe,
                                  std::int32_t AGewicht)
{
    // A zero in any measure counts as missing input and is checked before the weight.
    if (ALaenge == 0 || ABreite == 0 || AHoehe == 0 || AGewicht == 0) {
        return {srIncompleteInput, smNone};
    }
    if (AGewicht > SuggestionMaxWeight) {
        return {srWeightExceeded, smNone};
    }
    // The shortest plus the longest side, in 64 bits so that even the largest entries cannot wrap around.
    const std::int64_t laenge = ALaenge;
    const std::int64_t breite = ABreite;
    const std::int64_t hoehe = AHoehe;
    // For example 300 x 200 x 100 mm gives 100 + 300 = 400.
    const std::int64_t summe = std::min({laenge, breite, hoehe}) + std::max({laenge, breite, hoehe});
    const bool sidesTooLarge = laenge > overallMaxLaenge || breite > overallMaxBreite || hoehe > overallMaxHoehe;
    // The parcel is refused only when a side is too long and the sum is too large as well. For
    // example 700 x 650 x 50 passes with a sum of 750 and fits Hermes M-Paket, while 1300 x 100 x
    // 100 with a sum of 1400 is refused.
    if (sidesTooLarge && summe > overallMaxSumme) {
        return {srDimensionsExceeded, smNone};
    }
    for (const TSuggestionCandidate &candidate : candidateTable) {
        // The first fit is the cheapest. For example 300 x 200 x 100 mm at 1500 g fails the four
        // letters on length or height, then fits DHL Päckchen S.
        if (AGewicht <= candidate.MaxWeight && withinLimit(laenge, candidate.MaxLaenge) &&
            withinLimit(breite, candidate.MaxBreite) && withinLimit(hoehe, candidate.MaxHoehe) &&
            withinLimit(summe, candidate.MaxSumme)) {
            return {srNone, candidate.Method};
        }
    }
    // Not reached: after the overall limits Hermes L-Paket or DHL Paket XL always fits.
    return {srDimensionsExceeded, smNone};
}

TRefusalText SuggestionRefusalText(TSuggestionRefusal refusal)
{
    switch (refusal) {
    case srIncompleteInput:
        return {"Unvollständige Eingabe", "Es müssen Länge, Breite, Höhe und Gewicht eingeben werden."};
    case srWeightExceeded:
        return {"Maximales Gewicht überschritten",
                "Das Maximalgewicht für die unterstützten Versandarten beträgt 31,5 kg."};
    case srDimensionsExceeded:
        return {"Maximalmaße überschritten",
                "Die Maximalmaße betragen Länge=120cm, Breite=60cm, Höhe=60cm oder Länge+Breite+Höhe=120cm."};
    case srNone:
        break;
    }
    // srNone has no message, so both texts are empty.
    return {};
}
