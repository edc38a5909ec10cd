#pragma once

#include "calc/SellerProfile.h"

#include <cstdint>
#include <span>
#include <string_view>

// The shipping choices in the order of the radio buttons from top to bottom.
enum TShippingMethod
{
    smNone,
    smFree,
    smBriefStd,
    smBriefKompakt,
    smBriefGross,
    smBriefMaxi,
    smBriefMaxiPlus,
    smWaBue500,
    smWaBue1000,
    smPaeckchenS,
    smPaeckchenM,
    smPlusPaeckchen,
    smPaketM,
    smPaketL,
    smPaketXL,
    smHermesPaeckchen,
    smHermesS,
    smHermesM,
    smHermesL
};

inline constexpr int ShippingMethodCount = 19;

enum TCarrier
{
    crNone,
    crDeutschePost,
    crDHL,
    crHermes
};

struct TShippingMethodInfo
{
    TShippingMethod Method;
    std::string_view RadioName; // object name of the radio button (a letter size for letters)
    std::string_view Caption;   // radio caption; "&&" shows one ampersand
    TCarrier Carrier;
    double Rate;                     // gross euro; 0 for smNone and smFree
    std::string_view PriceLabelName; // object name of the price label, empty for smNone/smFree
    std::string_view PriceLabel;     // fixed caption, e.g. "16,08 €" for DHL Paket XL
    std::string_view Info;           // lines of the info box, separated by "\r\n"
};

inline constexpr double PrioSurcharge = 1.10;
inline constexpr double NachnahmeSurchargeDhl = 6.90;
inline constexpr double NachnahmeSurchargeOther = 4.40;

// All 19 methods in enumeration order.
std::span<const TShippingMethodInfo> ShippingMethods();
const TShippingMethodInfo &ShippingMethodInfo(TShippingMethod method);

std::string_view CarrierName(TCarrier carrier); // "Deutsche Post", "DHL", "Hermes", "" for none
bool IsLetter(TShippingMethod method);          // the five letter sizes
bool IsDhl(TShippingMethod method);
bool IsHermes(TShippingMethod method);
// The cash-on-delivery surcharge of the method's carrier: DHL's, or Deutsche Post's for every other method.
inline double NachnahmeSurcharge(TShippingMethod method)
{
    return IsDhl(method) ? NachnahmeSurchargeDhl : NachnahmeSurchargeOther;
}

// VAT rate in percent that the carrier's postage contains; 0 for no carrier.
double CarrierVatRate(TCarrier carrier, const TSellerProfile &profile);

// The seller's purchase shipping amount. APrio and ANachnahme are true when the box is checked and enabled.
double PurchaseShippingCost(TShippingMethod AMethod, double AFreeAmount, bool APrio, bool ANachnahme, bool ANetto,
                            const TSellerProfile &AProfile);

// --- Shipping suggestion ---

enum TSuggestionRefusal
{
    srNone,
    srIncompleteInput,
    srWeightExceeded,
    srDimensionsExceeded
};

struct TSuggestion
{
    TSuggestionRefusal Refusal = srNone; // srNone: Method holds the suggestion
    TShippingMethod Method = smNone;
};

// Limits of one candidate; 0 means the measure is not tested. Millimetres and grams.
struct TSuggestionCandidate
{
    TShippingMethod Method;
    std::int32_t MaxWeight;
    std::int32_t MaxLaenge;
    std::int32_t MaxBreite;
    std::int32_t MaxHoehe;
    std::int32_t MaxSumme; // shortest plus longest side
};

inline constexpr std::int32_t SuggestionMaxWeight = 31500;

// The candidates in the order they are tried (rising rate).
std::span<const TSuggestionCandidate> SuggestionCandidates();

// The cheapest method whose limits the parcel meets, or a refusal. The parcel is never turned.
TSuggestion SuggestShippingMethod(std::int32_t ALaenge, std::int32_t ABreite, std::int32_t AHoehe,
                                  std::int32_t AGewicht);

struct TRefusalText
{
    std::string_view Instruction;
    std::string_view Content;
};
// The German texts of the error message for a refusal.
TRefusalText SuggestionRefusalText(TSuggestionRefusal refusal);
