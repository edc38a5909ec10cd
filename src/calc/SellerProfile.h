#pragma once

#include <string>
#include <string_view>

// Seller type; the ordinal is the item index of the dialog's combo box and what the settings file stores.
enum TVerkaeufertyp
{
    vtPrivat = 0,
    vtGewerblich = 1
};

// Shop subscription level; the ordinal is the item index of the dialog's combo box.
enum TShopType
{
    stNone = 0,
    stBasis = 1,
    stTop = 2,
    stPremium = 3,
    stPlatin = 4
};

// The seller settings a calculation needs besides the offer. VAT rates are percent (19 means 19 %).
struct TSellerProfile
{
    TVerkaeufertyp Verkaeufertyp = vtPrivat;
    TShopType ShopType = stNone; // kept for private sellers too; readers test Verkaeufertyp themselves
    double Wachstum = 0.0;
    int Wachstumsrabatt = 0;
    int ShopRabatt = 0;
    double UStSatzEinkaufVersandEbay = 16.0;
    double UStSatzEinkaufVersandDP = 0.0;
    double UStSatzEinkaufVersandDHL = 0.0;
    double UStSatzEinkaufVersandHermes = 16.0;
    double UStSatzVerkaufArtikel = 16.0;
    double UStSatzVerkaufVersand = 16.0;
};

// Item index of a combo box (-1 for no selection) as enumeration; out-of-range reads as the first member.
TVerkaeufertyp VerkaeufertypFromIndex(int itemIndex);
TShopType ShopTypeFromIndex(int itemIndex);

// Combo box item texts.
std::string_view VerkaeufertypName(TVerkaeufertyp value); // "Privat", "Gewerblich"
std::string_view ShopTypeName(TShopType value);           // "Kein Shop", "Basis", "Top", "Premium", "Platin"

// Growth discount in whole percent (0, 5, 10, 15, 20); lower bounds inclusive, upper bounds exclusive.
int CalcWachstumsrabatt(TVerkaeufertyp verkaeufertyp, TShopType shopType, double wachstum);
// Shop discount: 10 for a commercial seller with the Platin level, else 0.
int CalcShopRabatt(TVerkaeufertyp verkaeufertyp, TShopType shopType);

// A profile with both derived discounts filled in from type, level and growth.
TSellerProfile MakeSellerProfile(TVerkaeufertyp verkaeufertyp, TShopType shopType, double wachstum);

// Dialog label texts: the discount followed by "%" ("15%"), or "-" when it is 0 / not 10.
std::string WachstumsrabattLabelText(int wachstumsrabatt);
std::string ShopRabattLabelText(int shopRabatt);

// The main window's "Rabatte:" line: "Platin 10%", "Wachstum 20%", both joined by ", ", or "-".
std::string SellerRabatteText(TVerkaeufertyp verkaeufertyp, TShopType shopType, int wachstumsrabatt, bool festpreis);
