#pragma once

#include "calc/SellerProfile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The few settings the command-line tools need, read from the program's main settings file without Qt.
// The reader follows the program's INI rules: sections and keys without regard to letter case, the first
// matching key counts, values trimmed and one pair of surrounding quotes dropped, lines starting with ";" are
// comments, a missing or unreadable file reads as empty. Files come in UTF-8 (with or without byte order mark),
// UTF-16 with byte order mark, or cp1252 (any file that is not valid UTF-8); values are returned in UTF-8.
class TIniValues
{
public:
    static TIniValues FromText(std::string_view bytes);
    static TIniValues FromFile(const std::string &path);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

private:
    // Keys are section and key folded to lower case (ASCII letters).
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

// The text in UTF-8: UTF-8 stays, UTF-16 with byte order mark and cp1252 are converted; a UTF-8 byte order
// mark is dropped.
std::string DecodeSettingsText(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The folder of the running executable, without a trailing separator; empty when it cannot be named.
std::string ExecutableFolder();

// The default path of the main settings file: the folder "Marvento" in the user's settings folder
// ($XDG_CONFIG_HOME or ~/.config, %APPDATA% on Windows), file "Marvento.ini". Empty when no folder is known.
std::string DefaultMainIniPath();

// Applies "Pfad.ini" in programFolder to the default path, as the program does at start-up.
std::string RedirectMainIniPath(const std::string &defaultPath, const std::string &programFolder);

// The main settings file as the program finds it: default folder, "Pfad.ini" beside the program, and beside
// the program when the settings folder is unknown. Nothing is created.
std::string LocateMainIniPath(const std::string &programFolder);

// The seller profile stored in a settings file: seller type, shop level and growth in the section "FrmMain",
// the six VAT rates in "FrmInfo". A missing or unreadable value keeps the settings dialog's initial value.
TSellerProfile SellerProfileFromSettings(const TIniValues &ini);
