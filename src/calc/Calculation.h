#pragma once

#include "calc/SellerProfile.h"
#include "shipping/Shipping.h"

#include <optional>

// An amount in euro, or a percentage; a result field is either empty or an amount.
using TResultField = std::optional<double>;

// Every value the recalculation reads from the main window; defaults are the window's initial state.
struct TCalcInput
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
    bool Prio = false;      // checked and enabled
    bool Nachnahme = false; // checked and enabled
    double EinkaufVersand = 0.0;
    double EinkaufWare = 0.0;
    double EinkaufVerpackung = 0.0;
    double EinkaufSonstiges = 0.0;
    double KaeuferVersand = 0.0;
    double KaeuferSonstiges = 0.0;
};

// Every value the recalculation writes, one per result field.
struct TCalcResult
{
    TResultField Angebot;
    TResultField Provision;
    TResultField SummeGebuehren;
    TResultField GebuehrenPercent;
    TResultField KaeuferWare;
    TResultField KaeuferSumme;
    TResultField EinkaufVersand;
    TResultField EinkaufSumme;
    TResultField Gewinn;
    TResultField GewinnProArtikel;
    TResultField GewinnPercent;

    bool operator==(const TCalcResult &) const = default;
};

// Insertion fee with listing upgrades for one listing, on the basis eBay charges this seller type.
double CalcAngebotsgebuehr(const TCalcInput &Input, const TSellerProfile &Profile);

// The scale of one sale: B up to T at Rate1 percent, the rest at Rate2 percent, plus 0.35.
double StaffelProvision(double B, int T, double Rate1, double Rate2);

// Final value fee for the items sold with ad fee and discounts, on the basis eBay charges this seller type.
// It is ApplyProvisionDiscounts(ProvisionBeforeDiscounts(...), ProvisionDiscountWeight(P, S), ...).
double CalcProvision(const TCalcInput &Input, const TSellerProfile &Profile);

// The final value fee's parts, for callers that need to know how it moves with the price: the fee for the
// items sold plus the ad fee before any discount; the price's weight P / (P + S) in what the buyer pays for
// item and shipping (1 where there is none); and the shop and growth discounts applied with that weight.
double ProvisionBeforeDiscounts(const TCalcInput &Input, const TSellerProfile &Profile);
double ProvisionDiscountWeight(double P, double S);
double ApplyProvisionDiscounts(double F, double w, bool Festpreis, const TSellerProfile &Profile);

// The whole calculation: fees, purchase shipping, totals and profit on the chosen basis. No field is ever
// inf or nan; a share whose denominator is 0 stays empty.
TCalcResult Calculate(const TCalcInput &Input, const TSellerProfile &Profile);
