/*
 * Translates between the main settings file and TInfoSettings, keeping every value as the settings
 * dialog's control would hold it. ReadInfoSettings walks DialogReadOrder and sends each key to a
 * parser chosen by its type and name. Each parsed value then passes through the matching ...From
 * rule. WriteInfoSettings goes the other way: it writes every dialog-owned key of the key table as
 * the text InfoSettingText makes. The Info... accessors turn the stored indices, growth and VAT
 * texts into seller types and a TSellerProfile for the calculator.
 */
#include "settings/InfoSettings.h"

#include "calc/NumberFormat.h"

#include "settings/IniDocument.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// QLineEdit's default maximum length in UTF-16 units, which also limits text set by the program.
constexpr std::size_t LineEditMaxLength = 32767;

// The VAT boxes' keys, in the order of TInfoSettings::UStSaetze.
constexpr std::array<const TSettingKey *, TInfoSettings::UStSatzCount> UStSatzKeys = [] {
    // Built at compile time from UStSatzBoxNames, so the index of a key here equals its index in
    // TInfoSettings::UStSaetze; the static_assert below stops the build if any box name has no
    // key.
    std::array<const TSettingKey *, TInfoSettings::UStSatzCount> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = FindSettingKey(UStSatzBoxNames[i]);
    return keys;
}();
static_assert(std::ranges::find(UStSatzKeys, nullptr) == UStSatzKeys.end(), "every VAT box has its key");

// The place of a VAT box's key in TInfoSettings::UStSaetze.
std::size_t uStSatzIndex(const TSettingKey &key)
{
    // Callers pass only a VAT box's key; for any other key the search ends at UStSatzKeys.end()
    // and the result is UStSatzCount (6).
    return static_cast<std::size_t>(std::ranges::find(UStSatzKeys, &key) - UStSatzKeys.begin());
}

// A value stored under the key, read by the rule of its type; else the key's default by the same rule; nothing
// where the key has no default.
std::optional<int> integerOf(const TIniDocument &ini, const TSettingKey &key)
{
    // A stored text that does not parse falls back to the default, not to the current value. For
    // example, "abc" stored under an integer key gives the parsed default.
    if (const std::optional<std::string> text = ini.Value(key.Section, key.Name))
        if (const std::optional<int> value = ParseSettingsInteger(*text))
            return value;
    // Nothing is returned only when the key has no default or its default does not parse, and then
    // the caller keeps ACurrent's value.
    return key.Default ? ParseSettingsInteger(*key.Default) : std::nullopt;
}

std::optional<double> numberOf(const TIniDocument &ini, const TSettingKey &key)
{
    if (const std::optional<std::string> text = ini.Value(key.Section, key.Name))
        if (const std::optional<double> value = ParseSettingsNumber(*text))
            return value;
    return key.Default ? ParseSettingsNumber(*key.Default) : std::nullopt;
}

std::optional<std::string> textOf(const TIniDocument &ini, const TSettingKey &key)
{
    // Text keys take any stored text as it stands, an empty one included; nothing is parsed here.
    if (std::optional<std::string> text = ini.Value(key.Section, key.Name))
        return text;
    return key.Default ? std::optional<std::string>(*key.Default) : std::nullopt;
}

} // namespace

int TouchModeIndexFrom(int AIndex)
{
    // For example, 2 gives -1, so a stored 2 leaves no display mode chosen.
    return AIndex == 0 || AIndex == 1 ? AIndex : -1;
}

int ComboIndexFrom(int AIndex, int ACount)
{
    // With ACount 5, index 4 stays 4 while 5 or -2 give -1.
    return AIndex >= 0 && AIndex < ACount ? AIndex : -1;
}

double WachstumFrom(double AValue)
{
    // The spin box rounds through its decimal text and then keeps the value within its range.
    const double rounded = RoundedAsShown(AValue, WachstumDecimals);
    // For example, 250 becomes 100 and -3.5 passes the clamp as -3.5 and then becomes 0.0, so the
    // result is always within 0..WachstumMaximum.
    const double bounded = std::clamp(rounded, -WachstumMaximum, WachstumMaximum);
    return bounded < 0 ? 0.0 : bounded;
}

std::string UStSatzTextFrom(std::string_view AText)
{
    // Counts UTF-16 units from the UTF-8 lead bytes. A lead byte of 0xF0 or above starts a
    // four-byte sequence, which needs a surrogate pair of 2 units. The cut falls before the lead
    // byte that would pass the limit, so no character is split. For example, 32766 ASCII bytes
    // followed by one four-byte character reach 32768 units, and the result keeps just the 32766
    // bytes.
    std::size_t units = 0;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const auto byte = static_cast<unsigned char>(AText[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        units += byte >= 0xF0 ? 2 : 1;
        if (units > LineEditMaxLength)
            return std::string(AText.substr(0, i));
    }
    return std::string(AText);
}

double UStSatzValue(std::string_view AText)
{
    // For example, "abc" or an empty text counts as 0 percent.
    return ParseSettingsNumber(AText).value_or(0.0);
}

TVerkaeufertyp InfoVerkaeufertyp(const TInfoSettings &ASettings)
{
    return VerkaeufertypFromIndex(ASettings.VerkaeufertypIndex);
}

TShopType InfoShopType(const TInfoSettings &ASettings)
{
    return ShopTypeFromIndex(ASettings.ShopTypeIndex);
}

int InfoWachstumsrabatt(const TInfoSettings &ASettings)
{
    return CalcWachstumsrabatt(InfoVerkaeufertyp(ASettings), InfoShopType(ASettings), ASettings.Wachstum);
}

TSellerProfile InfoSellerProfile(const TInfoSettings &ASettings)
{
    TSellerProfile profile =
        MakeSellerProfile(InfoVerkaeufertyp(ASettings), InfoShopType(ASettings), ASettings.Wachstum);
    // The indices follow UStSatzBoxNames: 0 to 3 are the shipping purchase rates (eBay, DP, DHL,
    // Hermes), 4 the article sale and 5 the shipping sale.
    profile.UStSatzEinkaufVersandEbay = UStSatzValue(ASettings.UStSaetze[0]);
    profile.UStSatzEinkaufVersandDP = UStSatzValue(ASettings.UStSaetze[1]);
    profile.UStSatzEinkaufVersandDHL = UStSatzValue(ASettings.UStSaetze[2]);
    profile.UStSatzEinkaufVersandHermes = UStSatzValue(ASettings.UStSaetze[3]);
    profile.UStSatzVerkaufArtikel = UStSatzValue(ASettings.UStSaetze[4]);
    profile.UStSatzVerkaufVersand = UStSatzValue(ASettings.UStSaetze[5]);
    return profile;
}

std::string_view InfoVerkaeufertypName(const TInfoSettings &ASettings)
{
    // A stored -1 or an index past the box's items gives an empty name rather than a looked-up
    // one.
    if (ComboIndexFrom(ASettings.VerkaeufertypIndex, TInfoSettings::VerkaeufertypCount) < 0)
        return {};
    return VerkaeufertypName(InfoVerkaeufertyp(ASettings));
}

std::string_view InfoShopTypeName(const TInfoSettings &ASettings)
{
    if (ComboIndexFrom(ASettings.ShopTypeIndex, TInfoSettings::ShopTypeCount) < 0)
        return {};
    return ShopTypeName(InfoShopType(ASettings));
}

TInfoSettings ReadInfoSettings(const TIniDocument &AIni, TInfoSettings ACurrent)
{
    // ACurrent is taken by value, so the caller's object is untouched. Any key that has neither a
    // stored value nor a default keeps ACurrent's value in the returned copy.
    TInfoSettings &settings = ACurrent;
    for (const TSettingKey *key : DialogReadOrder) {
        // Every text key is treated as a VAT box; uStSatzIndex places it.
        if (key->Type == TSettingType::Text) {
            if (const std::optional<std::string> text = textOf(AIni, *key))
                settings.UStSaetze[uStSatzIndex(*key)] = UStSatzTextFrom(*text);
        } else if (key->Name == "EdtWachstum") {
            if (const std::optional<double> value = numberOf(AIni, *key))
                settings.Wachstum = WachstumFrom(*value);
        } else if (const std::optional<int> value = integerOf(AIni, *key)) {
            if (key->Name == "ChkAutoCheckUpdates")
                settings.AutoCheckUpdates = *value != 0;
            else if (key->Name == "RadTouchMode")
                settings.TouchModeIndex = TouchModeIndexFrom(*value);
            else if (key->Name == "CbxVerkaeufertyp")
                settings.VerkaeufertypIndex = ComboIndexFrom(*value, TInfoSettings::VerkaeufertypCount);
            else if (key->Name == "CbxShopType")
                settings.ShopTypeIndex = ComboIndexFrom(*value, TInfoSettings::ShopTypeCount);
        }
    }
    return settings;
}

std::string InfoSettingText(const TSettingKey &AKey, const TInfoSettings &ASettings, std::string_view ADecimalSeparator)
{
    // The counterpart of ReadInfoSettings, so a value written and read back is unchanged. Indices
    // without a selection are written as "-1".
    if (AKey.Name == "ChkAutoCheckUpdates")
        return ASettings.AutoCheckUpdates ? "1" : "0";
    if (AKey.Name == "RadTouchMode")
        return std::to_string(ASettings.TouchModeIndex);
    if (AKey.Name == "CbxShopType")
        return std::to_string(ASettings.ShopTypeIndex);
    if (AKey.Name == "CbxVerkaeufertyp")
        return std::to_string(ASettings.VerkaeufertypIndex);
    if (AKey.Name == "EdtWachstum")
        return FormatSettingsNumber(ASettings.Wachstum, ADecimalSeparator);
    // Every key not named above is taken to be a VAT box, and its text is written as held.
    return ASettings.UStSaetze[uStSatzIndex(AKey)];
}

void WriteInfoSettings(TIniDocument &AIni, const TInfoSettings &ASettings, std::string_view ADecimalSeparator)
{
    // Walks the whole key table in its own order, not DialogReadOrder, and writes only the
    // dialog-owned keys.
    for (const TSettingKey &key : SettingsKeys)
        if (key.Owner == TSettingOwner::Dialog)
            AIni.Write(key.Section, key.Name, InfoSettingText(key, ASettings, ADecimalSeparator));
}

TSellerProfile SellerProfileFromSettings(const TIniDocument &AIni)
{
    // Reads over a default TInfoSettings, so a key that is absent and has no default keeps the
    // struct's initial value, such as "16" for the first VAT box.
    return InfoSellerProfile(ReadInfoSettings(AIni));
}
