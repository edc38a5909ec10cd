/*
 * Turns the seller dialog's combo box indexes into enumerations and back into item texts, derives
 * the growth and shop discounts from seller type, shop level and growth, and builds the label and
 * summary texts for them. MakeSellerProfile fills both derived discounts, so a profile built
 * through it keeps them in step with its type, level and growth; the VAT rates keep their
 * defaults.
 */
#include "calc/SellerProfile.h"

#include <string>

// Any index other than the commercial one, -1 and out-of-range values included, reads as private.
TVerkaeufertyp VerkaeufertypFromIndex(int itemIndex)
{
    return itemIndex == vtGewerblich ? vtGewerblich : vtPrivat;
}

TShopType ShopTypeFromIndex(int itemIndex)
{
    // The ordinals run without gaps from stNone to stPlatin, so a range check is enough before the
    // cast; -1 or 7 gives stNone.
    if (itemIndex < stNone || itemIndex > stPlatin) {
        return stNone;
    }
    return static_cast<TShopType>(itemIndex);
}

std::string_view VerkaeufertypName(TVerkaeufertyp value)
{
    return value == vtGewerblich ? std::string_view("Gewerblich") : std::string_view("Privat");
}

std::string_view ShopTypeName(TShopType value)
{
    switch (value) {
    case stBasis:
        return "Basis";
    case stTop:
        return "Top";
    case stPremium:
        return "Premium";
    case stPlatin:
        return "Platin";
    case stNone:
        break;
    }
    return "Kein Shop";
}

int CalcWachstumsrabatt(TVerkaeufertyp verkaeufertyp, TShopType shopType, double wachstum)
{
    // Private sellers get no growth discount, whatever shop level the profile holds.
    if (verkaeufertyp != vtGewerblich) {
        return 0;
    }
    // Tested from the top step down, so a growth that is no number gets no discount.
    switch (shopType) {
    // Premium steps: a growth of 20 fails 60 and 30 and passes 15, giving 5.
    case stPremium:
        if (wachstum >= 60.0) {
            return 15;
        }
        if (wachstum >= 30.0) {
            return 10;
        }
        if (wachstum >= 15.0) {
            return 5;
        }
        return 0;
    case stPlatin:
        // Platin steps: a growth of 25 fails 40 and passes 20, giving 10.
        if (wachstum >= 40.0) {
            return 20;
        }
        if (wachstum >= 20.0) {
            return 10;
        }
        if (wachstum >= 10.0) {
            return 5;
        }
        return 0;
    case stNone:
    case stBasis:
    case stTop:
        break;
    }
    return 0;
}

int CalcShopRabatt(TVerkaeufertyp verkaeufertyp, TShopType shopType)
{
    return verkaeufertyp == vtGewerblich && shopType == stPlatin ? 10 : 0;
}

TSellerProfile MakeSellerProfile(TVerkaeufertyp verkaeufertyp, TShopType shopType, double wachstum)
{
    TSellerProfile profile;
    profile.Verkaeufertyp = verkaeufertyp;
    profile.ShopType = shopType;
    profile.Wachstum = wachstum;
    profile.Wachstumsrabatt = CalcWachstumsrabatt(verkaeufertyp, shopType, wachstum);
    profile.ShopRabatt = CalcShopRabatt(verkaeufertyp, shopType);
    return profile;
}

std::string WachstumsrabattLabelText(int wachstumsrabatt)
{
    // A discount of 0 shows as a dash, not as "0%".
    if (wachstumsrabatt == 0) {
        return "-";
    }
    return std::to_string(wachstumsrabatt) + "%";
}

std::string ShopRabattLabelText(int shopRabatt)
{
    // Any value other than 10 shows a dash, as CalcShopRabatt yields only 10 or 0.
    return shopRabatt == 10 ? "10%" : "-";
}

std::string SellerRabatteText(TVerkaeufertyp verkaeufertyp, TShopType shopType, int wachstumsrabatt, bool festpreis)
{
    std::string text;
    // The Platin part is listed only for a fixed price, the growth part for any format: a
    // commercial Platin seller with an auction and growth 45 gets "Wachstum 20%".
    if (verkaeufertyp == vtGewerblich && shopType == stPlatin && festpreis) {
        text += "Platin 10%";
    }
    if (wachstumsrabatt > 0) {
        if (!text.empty()) {
            text += ", ";
        }
        text += "Wachstum " + std::to_string(wachstumsrabatt) + "%";
    }
    return text.empty() ? "-" : text;
}
