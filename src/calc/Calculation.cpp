#include "calc/Calculation.h"

#include "calc/NumberFormat.h"
#include "shipping/Shipping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double reservePriceFeeRate = 0.03;
constexpr double reservePriceFeeMax = 150.00;
constexpr double fixedFeePerSale = 0.35;

bool isVehicle(int kategorieTyp)
{
    return kategorieTyp == 2 || kategorieTyp == 10;
}

// 3 percent of the reserve price, at most 150.00.
double reservePriceFee(double mindestpreis)
{
    return std::min(mindestpreis * reservePriceFeeRate, reservePriceFeeMax);
}

struct TFeeScale
{
    double Rate1;
    int ThresholdWithoutShop;
    int ThresholdWithShop;
    double Rate2;
};

// The scale of a commercial seller's fee per sale by fee class; code 34 takes its first rate from B itself.
TFeeScale feeScale(int kategorieTyp, double B)
{
    switch (kategorieTyp) {
    case 4:
        return {6.5, 990, 400, 2};
    case 5:
        return {12, 990, 990, 2};
    case 6:
        return {9, 990, 990, 2};
    case 8:
        return {12, 990, 990, 2};
    case 9:
        return {6.5, 990, 990, 2};
    case 13:
        return {14, 990, 400, 2};
    case 15:
        return {12, 990, 400, 2};
    case 16:
        return {11, 990, 990, 2};
    case 19:
        return {6.5, 990, 300, 2};
    case 20:
        return {11, 990, 990, 2};
    case 21:
        return {11, 990, 400, 2};
    case 25:
        return {11, 990, 200, 2};
    case 32:
        return {11, 990, 300, 2};
    case 33:
        return {6.5, 990, 990, 2};
    case 34:
        return {B < 100 ? 12.0 : 7.0, 990, 990, 2};
    default:
        return {11, 990, 990, 2};
    }
}

// Vehicles: 17.00 plus 4.5 percent of B, at most 89.00, without the fixed fee per sale.
double vehicleProvision(double B)
{
    return std::min(17.00 + B * 4.5 / 100, 89.00);
}

// A result field holds an amount only while it is finite; -0 is shown and held as 0.
TResultField amount(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value + 0.0;
}

// numerator / denominator as a percentage share, or empty when the denominator is 0 or anything is not finite.
TResultField share(double numerator, double denominator)
{
    if (denominator == 0 || !std::isfinite(denominator) || !std::isfinite(numerator)) {
        return std::nullopt;
    }
    return amount(100 * numerator / denominator);
}

} // namespace

double CalcAngebotsgebuehr(const TCalcInput &Input, const TSellerProfile &Profile)
{
    const double A0 = Input.Festpreis ? Input.SofortKaufenPreis : Input.Startpreis;
    const double R = Input.Mindestpreis;
    const bool auktion = !Input.Festpreis;

    if (Profile.Verkaeufertyp != vtGewerblich) {
        double fee = 0.00;
        if (Input.GaleriePlus) {
            fee += 0.75;
        }
        if (Input.Untertitel) {
            fee += 0.50;
        }
        if (R > 0 && auktion) {
            fee += Input.KategorieTyp == 16 ? 10.00 : reservePriceFee(R);
        }
        if (Input.HiddenList) {
            fee += 0.50;
        }
        if (Input.TwoCat) {
            fee += 0.50;
        }
        return fee;
    }

    double fee = 0.0;
    if (isVehicle(Input.KategorieTyp)) {
        fee = Input.Festpreis ? 10.00 : (A0 == 1 ? 1.00 : 10.00);
    } else {
        fee = Input.Festpreis ? 0.35 : 0.50;
    }
    if (Input.GaleriePlus) {
        fee += auktion ? 1.00 : 2.75;
    }
    if (Input.Untertitel) {
        fee += 1.50;
    }
    if (Input.HiddenList) {
        fee += 0.35;
    }
    if (R > 0 && auktion) {
        fee += Input.KategorieTyp == 16 ? 9.00 : reservePriceFee(R);
    }
    if (Input.TwoCat) {
        // two categories double everything: base fee, upgrades and reserve-price fee
        fee *= 2;
    }
    return fee;
}

double StaffelProvision(double B, int T, double Rate1, double Rate2)
{
    double fee = 0.0;
    if (B <= T) {
        fee = B * Rate1 / 100;
    } else {
        fee = T * Rate1 / 100 + (B - T) * Rate2 / 100;
    }
    return fee + fixedFeePerSale;
}

double ProvisionBeforeDiscounts(const TCalcInput &Input, const TSellerProfile &Profile)
{
    const double P = Input.Festpreis ? Input.SofortKaufenPreis : Input.Hoechstgebot;
    const double S = Input.KaeuferVersand;
    const int n = Input.ArtikelVerkauft;

    double F1 = 0.0;
    if (Profile.Verkaeufertyp == vtGewerblich && P > 0) {
        const double B = P + S;
        if (isVehicle(Input.KategorieTyp)) {
            F1 = vehicleProvision(B);
        } else {
            const TFeeScale scale = feeScale(Input.KategorieTyp, B);
            const int T = Profile.ShopType != stNone ? scale.ThresholdWithShop : scale.ThresholdWithoutShop;
            F1 = StaffelProvision(B, T, scale.Rate1, scale.Rate2);
        }
    }

    double F = F1 * n;

    // The ad fee is charged once, on the price alone, for both seller types.
    if (Input.AnzeigeStandard && Input.AnzeigeStandardSatz > 0 && P > 0) {
        F += P * Input.AnzeigeStandardSatz / 100;
    }
    return F;
}

double ProvisionDiscountWeight(double P, double S)
{
    // The discounts count only for the price's share of what the buyer pays for item and shipping. A buyer's
    // shipping of exactly minus the price leaves no share to weigh by; the discounts then count in full.
    double w = 1.0;
    if (P > 0 && P + S != 0) {
        w = P / (P + S);
    }
    return w;
}

double ApplyProvisionDiscounts(double F, double w, bool Festpreis, const TSellerProfile &Profile)
{
    if (Festpreis) {
        F = F * (1 - Profile.ShopRabatt / 100.0 * w);
    }
    F = F * (100 - Profile.Wachstumsrabatt * w) / 100;
    return F;
}

double CalcProvision(const TCalcInput &Input, const TSellerProfile &Profile)
{
    const double P = Input.Festpreis ? Input.SofortKaufenPreis : Input.Hoechstgebot;
    return ApplyProvisionDiscounts(ProvisionBeforeDiscounts(Input, Profile),
                                   ProvisionDiscountWeight(P, Input.KaeuferVersand), Input.Festpreis, Profile);
}

TCalcResult Calculate(const TCalcInput &Input, const TSellerProfile &Profile)
{
    TCalcResult result;

    const int n = Input.ArtikelVerkauft;
    const double A0 = Input.Festpreis ? Input.SofortKaufenPreis : Input.Startpreis;
    const double P = Input.Festpreis ? Input.SofortKaufenPreis : Input.Hoechstgebot;
    const double S = Input.KaeuferVersand;
    const double O = Input.KaeuferSonstiges;
    const double W = Input.EinkaufWare;
    const double V = Input.EinkaufVerpackung;
    const double X = Input.EinkaufSonstiges;
    const double e = Profile.UStSatzEinkaufVersandEbay;
    const double a = Profile.UStSatzVerkaufArtikel;
    const double v = Profile.UStSatzVerkaufVersand;
    const bool gewerblich = Profile.Verkaeufertyp == vtGewerblich;

    double I = A0 > 0 ? CalcAngebotsgebuehr(Input, Profile) : 0.0;
    double F = CalcProvision(Input, Profile);
    const double p = PurchaseShippingCost(Input.ShippingMethod, Input.EinkaufVersand, Input.Prio, Input.Nachnahme,
                                          Input.Netto, Profile);

    // Purchase total: the purchase price counts per item sold, shipping, packaging and other costs once.
    if (!(W == 0 && p == 0 && V == 0 && X == 0)) {
        result.EinkaufSumme = amount(n * W + p + V + X);
    }

    // eBay charges private sellers with VAT and commercial sellers without; bring both fees to the chosen basis.
    const double ebayVatFactor = 1 + e / 100;
    if (Input.Netto && !gewerblich) {
        I /= ebayVatFactor;
        F /= ebayVatFactor;
    } else if (!Input.Netto && gewerblich) {
        I *= ebayVatFactor;
        F *= ebayVatFactor;
    }

    const double kaeuferWare = n * P;
    result.KaeuferWare = amount(kaeuferWare);

    if (Input.MitAngebotsgebuehr) {
        result.Angebot = amount(I);
    } else {
        I = 0;
    }

    if (p != 0) {
        result.EinkaufVersand = amount(p);
    }

    // Kept apart from the field: a share must tell an empty sum (read as 1) from one that is not finite.
    double kaeuferSumme = 1;
    const bool hasKaeuferSumme = P != 0;
    if (hasKaeuferSumme) {
        kaeuferSumme = n * P + S + O;
        result.KaeuferSumme = amount(kaeuferSumme);
    }

    if (Input.MitProvision) {
        if (F != 0) {
            result.Provision = amount(F);
        }
    } else {
        F = 0;
    }

    const bool hasFees = !(I == 0 && F == 0);
    const double summeGebuehren = I + F;
    if (hasFees) {
        result.SummeGebuehren = amount(summeGebuehren);
    }

    // The shares and the profit per item are taken from the rounded amounts the user sees. Both shares relate
    // to what the buyer pays: on the net basis the shown goods and the buyer's costs without VAT, on the gross
    // basis the shown buyer's sum (read as 1 while it is empty). Worked out once, when a share needs it.
    const double artikelVatFactor = 1 + a / 100;
    const double versandVatFactor = 1 + v / 100;
    std::optional<double> buyerShareBase;
    const auto shareBase = [&] {
        if (!buyerShareBase) {
            if (Input.Netto) {
                buyerShareBase =
                    DisplayedValue(kaeuferWare) / artikelVatFactor + S / versandVatFactor + O / artikelVatFactor;
            } else {
                buyerShareBase = hasKaeuferSumme ? DisplayedValue(kaeuferSumme) : kaeuferSumme;
            }
        }
        return *buyerShareBase;
    };

    if (hasFees && !(kaeuferWare == 0 && S == 0 && O == 0)) {
        result.GebuehrenPercent = share(DisplayedValue(summeGebuehren), shareBase());
    }

    if (P != 0 && n != 0) {
        double gewinn = 0.0;
        if (Input.Netto) {
            gewinn = n * P / artikelVatFactor - n * W - I - F - p - V - X + S / versandVatFactor + O / artikelVatFactor;
        } else {
            gewinn = n * P - n * W - I - F - p - V - X + S + O;
        }
        result.Gewinn = amount(gewinn);
        if (result.Gewinn) {
            const double shownGewinn = DisplayedValue(gewinn);
            result.GewinnProArtikel = amount(shownGewinn / n);
            if (result.KaeuferSumme) {
                result.GewinnPercent = share(shownGewinn, shareBase());
            }
        }
    }

    return result;
}
