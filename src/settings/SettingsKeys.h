#pragma once

// The keys of the main settings file that the main window and the settings dialog keep, in one table: where each
// key stands, what it holds and what a missing or unreadable value gives. Window placement (Left, Top, Width,
// Height, WindowState) and the Preisrechner's own section are written by their windows and are not listed here.

#include <array>
#include <optional>
#include <string_view>

enum class TSettingType
{
    Bool,   // "1" or "0"; any whole number other than 0 reads as true
    Index,  // a combo box's item index, -1 for no selection
    Number, // a decimal number, written with the writer's decimal separator, read with a comma or a point
    Text,   // a text as it is (for the two article counts the spin edit's text)
    Date    // date and time in the writer's locale
};

enum class TSettingOwner
{
    MainWindow, // an input of the main window, also in saved settings files
    Dialog,     // a value of the settings dialog, in the main file only
    Program     // kept by the program itself, in the main file only
};

struct TSettingKey
{
    std::string_view Section;
    std::string_view Name; // for inputs and dialog values also the control's object name
    TSettingType Type;
    TSettingOwner Owner;
    // What a missing or unreadable value gives, in the file's form; for an Index also an item's text (the place
    // of "Sonstige Kategorien" depends on the sorted list), for the Date "" is the time of reading. Nothing: the
    // value stays as it is.
    std::optional<std::string_view> Default = std::nullopt;
};

// In the order the keys are written: keys 7 to 54 are the main window's inputs, 55 to 65 the dialog's values
// (keys 1 to 6 are the placement and DatLastUpdateCheck). RadTouchMode is the dialog's display mode index.
inline constexpr TSettingKey SettingsKeys[] = {
    {"FrmMain", "DatLastUpdateCheck", TSettingType::Date, TSettingOwner::Program, ""},

    {"FrmMain", "RadAuktion", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadFestpreis", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "CbxLaufzeit", TSettingType::Index, TSettingOwner::MainWindow, "0"},
    {"FrmMain", "CbxKategorie", TSettingType::Index, TSettingOwner::MainWindow, "Sonstige Kategorien"},
    {"FrmMain", "EdtStart", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtSofortKaufen", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtArtikelEingestellt", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtArtikelVerkauft", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtEnd", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtMindestpreis", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "ChkUntertitel", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkGaleriePlus", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkHiddenList", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkTwoCat", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkAnzeigeStandard", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "EdtAnzeigeStandard", TSettingType::Number, TSettingOwner::MainWindow},
    {"FrmMain", "EdtEinkaufWare", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtEinkaufVersand", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtEinkaufVerpackung", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtEinkaufSonstiges", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtKaeuferVersand", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "EdtKaeuferSonstiges", TSettingType::Text, TSettingOwner::MainWindow},
    {"FrmMain", "RadNetto", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBrutto", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkAngebotsgebuehr", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkProvision", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadNoPorto", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBrief", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadDPWaBue500", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadDPWaBue1000", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBriefStd", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBriefKompakt", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBriefGross", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBriefMaxi", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadBriefMaxiPlus", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPaeckchenS", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPaeckchenM", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPlusPaeckchen", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPaketM", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPaketL", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPaketXL", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadPortoAndere", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkPrio", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "ChkNachnahme", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadHermesPaeckchen", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadHermesS", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadHermesM", TSettingType::Bool, TSettingOwner::MainWindow},
    {"FrmMain", "RadHermesL", TSettingType::Bool, TSettingOwner::MainWindow},

    {"FrmInfo", "ChkAutoCheckUpdates", TSettingType::Bool, TSettingOwner::Dialog},
    {"FrmInfo", "RadTouchMode", TSettingType::Index, TSettingOwner::Dialog},
    {"FrmMain", "CbxShopType", TSettingType::Index, TSettingOwner::Dialog, "0"},
    {"FrmMain", "CbxVerkaeufertyp", TSettingType::Index, TSettingOwner::Dialog, "0"},
    {"FrmMain", "EdtWachstum", TSettingType::Number, TSettingOwner::Dialog, "0"},
    {"FrmInfo", "CbxUStSatzEinkaufVersandEbay", TSettingType::Text, TSettingOwner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandDP", TSettingType::Text, TSettingOwner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandDHL", TSettingType::Text, TSettingOwner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandHermes", TSettingType::Text, TSettingOwner::Dialog},
    {"FrmInfo", "CbxUStSatzVerkaufArtikel", TSettingType::Text, TSettingOwner::Dialog},
    {"FrmInfo", "CbxUStSatzVerkaufVersand", TSettingType::Text, TSettingOwner::Dialog},
};

// The key of that name, or nullptr.
constexpr const TSettingKey *FindSettingKey(std::string_view name)
{
    for (const TSettingKey &key : SettingsKeys)
        if (key.Name == name)
            return &key;
    return nullptr;
}

// The key of that name; a name that is not in the table does not compile.
consteval const TSettingKey &SettingKey(std::string_view name)
{
    if (const TSettingKey *key = FindSettingKey(name))
        return *key;
    throw "no such settings key";
}

// The order in which the main window's inputs are read and set.
inline constexpr std::array<const TSettingKey *, 48> InputReadOrder = {
    &SettingKey("RadPortoAndere"),
    &SettingKey("RadAuktion"),
    &SettingKey("RadFestpreis"),
    &SettingKey("CbxLaufzeit"),
    &SettingKey("CbxKategorie"),
    &SettingKey("EdtStart"),
    &SettingKey("EdtSofortKaufen"),
    &SettingKey("EdtArtikelEingestellt"),
    &SettingKey("EdtArtikelVerkauft"),
    &SettingKey("EdtEnd"),
    &SettingKey("EdtMindestpreis"),
    &SettingKey("ChkUntertitel"),
    &SettingKey("ChkGaleriePlus"),
    &SettingKey("ChkHiddenList"),
    &SettingKey("ChkTwoCat"),
    &SettingKey("ChkAnzeigeStandard"),
    &SettingKey("EdtAnzeigeStandard"),
    &SettingKey("EdtEinkaufWare"),
    &SettingKey("EdtEinkaufVersand"),
    &SettingKey("EdtKaeuferVersand"),
    &SettingKey("EdtKaeuferSonstiges"),
    &SettingKey("RadNetto"),
    &SettingKey("RadBrutto"),
    &SettingKey("ChkAngebotsgebuehr"),
    &SettingKey("ChkProvision"),
    &SettingKey("EdtEinkaufVerpackung"),
    &SettingKey("EdtEinkaufSonstiges"),
    &SettingKey("RadNoPorto"),
    &SettingKey("RadBrief"),
    &SettingKey("RadDPWaBue500"),
    &SettingKey("RadDPWaBue1000"),
    &SettingKey("RadBriefStd"),
    &SettingKey("RadBriefKompakt"),
    &SettingKey("RadBriefGross"),
    &SettingKey("RadBriefMaxi"),
    &SettingKey("RadBriefMaxiPlus"),
    &SettingKey("RadPaeckchenS"),
    &SettingKey("RadPaeckchenM"),
    &SettingKey("RadPlusPaeckchen"),
    &SettingKey("RadPaketM"),
    &SettingKey("RadPaketL"),
    &SettingKey("RadPaketXL"),
    &SettingKey("RadHermesPaeckchen"),
    &SettingKey("RadHermesS"),
    &SettingKey("RadHermesM"),
    &SettingKey("RadHermesL"),
    &SettingKey("ChkPrio"),
    &SettingKey("ChkNachnahme"),
};

// The order in which the dialog's values are read and set (TFrmInfo::SetSettings sets its controls in it).
inline constexpr std::array<const TSettingKey *, 11> DialogReadOrder = {
    &SettingKey("ChkAutoCheckUpdates"),
    &SettingKey("RadTouchMode"),
    &SettingKey("CbxVerkaeufertyp"),
    &SettingKey("CbxShopType"),
    &SettingKey("EdtWachstum"),
    &SettingKey("CbxUStSatzEinkaufVersandEbay"),
    &SettingKey("CbxUStSatzEinkaufVersandDP"),
    &SettingKey("CbxUStSatzEinkaufVersandDHL"),
    &SettingKey("CbxUStSatzEinkaufVersandHermes"),
    &SettingKey("CbxUStSatzVerkaufArtikel"),
    &SettingKey("CbxUStSatzVerkaufVersand"),
};

// Every input and every dialog value is read exactly once.
static_assert([] {
    for (const TSettingKey &key : SettingsKeys) {
        int reads = 0;
        for (const TSettingKey *read : InputReadOrder)
            reads += read == &key;
        for (const TSettingKey *read : DialogReadOrder)
            reads += read == &key;
        if (reads != (key.Owner == TSettingOwner::Program ? 0 : 1))
            return false;
    }
    return true;
}());
