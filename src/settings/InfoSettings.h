#pragma once

#include "calc/SellerProfile.h"

#include <array>
#include <string>
#include <string_view>

class TIniDocument;
struct TSettingKey;

// The values of the settings dialog's controls as plain values: the seller profile, the VAT rates and the
// general options. The main window keeps them here until the dialog is first needed; from then on the dialog
// holds them. Every value is kept as the dialog's control would hold it (see the ...From functions), so the
// values shown, computed and written back are the same whether or not the dialog was ever built, and
// marvento-rechner computes with what the window would.
struct TInfoSettings
{
    static constexpr int VerkaeufertypCount = 2; // items of the seller type box
    static constexpr int ShopTypeCount = 5;      // items of the shop level box
    static constexpr int UStSatzCount = 6;

    bool AutoCheckUpdates = true;
    int TouchModeIndex = 0;     // "Darstellungsmodus": 0 Desktop, 1 Touch, -1 nothing chosen
    int VerkaeufertypIndex = 0; // the seller type box's item index, -1 for no selection
    int ShopTypeIndex = 0;      // the shop level box's item index, -1 for no selection
    double Wachstum = 0.0;
    // The VAT boxes' texts (UTF-8), in the order of UStSatzBoxNames.
    std::array<std::string, UStSatzCount> UStSaetze = {"16", "0", "0", "16", "16", "16"};

    bool operator==(const TInfoSettings &) const = default;
};

// Object names of the dialog's VAT boxes (also their settings keys), in the order of TInfoSettings::UStSaetze.
inline constexpr std::array<const char *, TInfoSettings::UStSatzCount> UStSatzBoxNames = {
    "CbxUStSatzEinkaufVersandEbay",   "CbxUStSatzEinkaufVersandDP", "CbxUStSatzEinkaufVersandDHL",
    "CbxUStSatzEinkaufVersandHermes", "CbxUStSatzVerkaufArtikel",   "CbxUStSatzVerkaufVersand"};

// Growth edit: the value range and the decimals it keeps.
inline constexpr double WachstumMaximum = 100.0;
inline constexpr int WachstumDecimals = 13;

// A value as the dialog's control keeps it when it is set:
// the display mode: 0 or 1, anything else chooses nothing (-1);
int TouchModeIndexFrom(int AIndex);
// a combo box's item index: outside the list there is no selection (-1);
int ComboIndexFrom(int AIndex, int ACount);
// the growth: rounded to its decimals, within -maximum..maximum, and a negative growth becomes 0;
double WachstumFrom(double AValue);
// a VAT box's text: whole, up to a line edit's maximum length (32767 UTF-16 units).
std::string UStSatzTextFrom(std::string_view AText);

// The number in a VAT text, with a decimal comma or a decimal point; anything else counts as 0 percent.
double UStSatzValue(std::string_view AText);

TVerkaeufertyp InfoVerkaeufertyp(const TInfoSettings &ASettings);
TShopType InfoShopType(const TInfoSettings &ASettings);
int InfoWachstumsrabatt(const TInfoSettings &ASettings);
TSellerProfile InfoSellerProfile(const TInfoSettings &ASettings);
// The chosen item texts of the two boxes ("Privat", "Kein Shop"), empty without a selection.
std::string_view InfoVerkaeufertypName(const TInfoSettings &ASettings);
std::string_view InfoShopTypeName(const TInfoSettings &ASettings);

// The dialog's values read from the main settings file over ACurrent, as its controls take them: a missing or
// unreadable value gives the key's default, or leaves the value as it is where the key has none.
TInfoSettings ReadInfoSettings(const TIniDocument &AIni, TInfoSettings ACurrent = {});
// The text of a dialog value as its control writes it; the growth with the given decimal separator.
std::string InfoSettingText(const TSettingKey &AKey, const TInfoSettings &ASettings,
                            std::string_view ADecimalSeparator);
// Writes the dialog's values by InfoSettingText, in the order of the key table.
void WriteInfoSettings(TIniDocument &AIni, const TInfoSettings &ASettings, std::string_view ADecimalSeparator);

// The seller profile a settings file holds, as a window started on that file computes with.
TSellerProfile SellerProfileFromSettings(const TIniDocument &AIni);
