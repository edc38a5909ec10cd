/*
 * Reads the main program's settings and builds a seller profile from them. Settings bytes are
 * decoded to UTF-8, accepting UTF-8 with or without BOM, UTF-16 in either byte order, and CP1252
 * as the fallback. The INI text is parsed into a map keyed by lowercased section and key. The main
 * INI path is found from the per-user config folder, which a "Pfad.ini" beside the executable can
 * redirect, or from the program folder when no user folder is known. Data flows from
 * ExecutableFolder through LocateMainIniPath and TIniValues::FromFile into
 * SellerProfileFromSettings, with the namespace helpers doing the decoding, trimming, path joining
 * and number parsing.
 */
#include "cli/MainSettings.h"

#include "calc/NumberFormat.h"
#include "text/Cp1252Table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
// Only used when this file appends a separator; both kinds are still recognised when splitting
// paths.
constexpr char PathSeparator = '/';
#endif

bool isPathSeparator(char c)
{
    // "Pfad.ini" files written on Windows use the backslash; both separate folders here.
    return c == '/' || c == '\\';
}

// Only A to Z are folded; bytes of multi-byte UTF-8 characters pass unchanged, so non-ASCII
// letters in keys must match in exact case.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Only space, tab, CR and LF count as blanks.
std::string_view trim(std::string_view text)
{
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Encodes one code point as 1 to 4 bytes, e.g. 0xE4 gives 0xC0|3 = C3 and 0x80|0x24 = A4; it does
// no range check of its own, so callers pass only code points they have already vetted.
void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Rejects stray continuation bytes, lead bytes from 0xF8 up, truncated sequences, overlong forms
// (code below the minimum for its length), surrogates and anything above 0x10FFFF.
bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        std::uint32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Bytes 0x80 to 0x9F come from the table; every other byte is taken as the code point of the same
// value. Reserving an eighth more room allows for high bytes growing to two UTF-8 bytes.
std::string fromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t code = byte;
        if (byte >= 0x80 && byte < 0xA0)
            code = Cp1252HighCharacters[byte - 0x80];
        appendUtf8(out, code);
    }
    return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // A trailing odd byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t code = unitAt(i);
        // A high surrogate joins the following low one, e.g. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Surrogates left unpaired become U+FFFD, so appendUtf8 never emits them.
        if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        appendUtf8(out, code);
    }
    return out;
}

// The integer rule of the settings files: decimal with an optional sign, or hexadecimal after "0x".
std::optional<long long> parseSettingsInteger(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // "0x" needs at least one digit after it; a bare "0x" stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // At most 12 digits keeps the value far inside long long (16^12 is about 2.8e14). The sign
    // must touch the digits, so "- 5" fails.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

// A number as the settings dialog wrote it in the user's locale: a decimal comma or a decimal point.
std::optional<double> parseSettingsNumber(std::string_view text)
{
    if (auto value = ParseNumber(text, ","))
        return value;
    return ParseNumber(text, ".");
}

// Keeps the trailing separator, e.g. "C:\a\b.ini" gives "C:\a\"; a path with no separator gives
// "".
std::string folderPartOf(const std::string &path)
{
    std::size_t i = path.size();
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    return path.substr(0, i);
}

// An empty path stays empty rather than becoming a root.
std::string withSeparator(std::string path)
{
    if (!path.empty() && !isPathSeparator(path.back()))
        path.push_back(PathSeparator);
    return path;
}

void replaceAll(std::string &text, std::string_view what, std::string_view with)
{
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Continuing after the inserted text keeps a replacement that contains the searched text
        // from being matched again.
        at += with.size();
    }
}

// An unset variable and an empty one both give "".
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    return validUtf8(text);
}

// The checks go from the most specific to the least specific. Pure ASCII passes the UTF-8 check
// unchanged, and only text that is not valid UTF-8 is read as CP1252.
std::string DecodeSettingsText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return fromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return fromUtf16(bytes.substr(2), true);
    if (validUtf8(bytes))
        return std::string(bytes);
    return fromCp1252(bytes);
}

TIniValues TIniValues::FromText(std::string_view bytes)
{
    TIniValues ini;
    const std::string text = DecodeSettingsText(bytes);
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    // Using <= lets a last line without a line end still be read; CR, LF and CRLF each end one
    // line.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        // Skips the LF of a CRLF so it does not yield an extra empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++start;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A "[" without "]" is ignored, and later keys stay in the previous section.
            if (close == std::string_view::npos)
                continue;
            section = lowerAscii(trim(line.substr(1, close - 1)));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Keys before the first section header are dropped.
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, equals));
        if (key.empty())
            continue;
        std::string_view value = trim(line.substr(equals + 1));
        // One pair of matching quotes is removed, e.g. 'a b' gives a b.
        if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        // With a repeated key, emplace keeps the first value.
        ini.m_values.emplace(std::make_pair(section, lowerAscii(key)), std::string(value));
        if (end >= text.size())
            break;
    }
    return ini;
}

// A file that cannot be opened gives empty values, so every lookup falls back to its default.
// Binary mode hands the raw bytes to the decoder.
TIniValues TIniValues::FromFile(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string bytes;
    char buffer[8192];
    std::size_t length = 0;
    while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, length);
    std::fclose(file);
    return FromText(bytes);
}

// Lowercasing both parts makes the lookup case-insensitive for ASCII, matching how FromText stored
// them.
std::optional<std::string> TIniValues::Value(std::string_view section, std::string_view key) const
{
    const auto found = m_values.find(std::make_pair(lowerAscii(section), lowerAscii(key)));
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

std::string ExecutableFolder()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A length that fills the buffer means the path was truncated, so no folder is returned.
    if (length == 0 || length >= std::size(buffer))
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), path.data(), size, nullptr, nullptr);
#else
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
#endif
    std::string folder = folderPartOf(path);
    // Strips the trailing separator, but a root "/" of size 1 is kept.
    if (folder.size() > 1)
        folder.pop_back();
    return folder;
}

// Gives APPDATA on Windows; elsewhere XDG_CONFIG_HOME when it is absolute, else HOME plus
// ".config". For example, HOME=/home/u gives /home/u/.config/Marvento/Marvento.ini. It returns ""
// when no folder is known.
std::string DefaultMainIniPath()
{
#ifdef _WIN32
    std::string folder = environment("APPDATA");
#else
    std::string folder = environment("XDG_CONFIG_HOME");
    if (folder.empty() || folder.front() != '/') {
        const std::string home = environment("HOME");
        folder = home.empty() ? std::string() : withSeparator(home) + ".config";
    }
#endif
    if (folder.empty())
        return {};
    return withSeparator(folder) + "Marvento" + PathSeparator + "Marvento.ini";
}

// Without a Pfad.ini the default stays. The [Pfad] Ini value replaces the default's folder, and a
// missing key keeps that folder.
std::string RedirectMainIniPath(const std::string &defaultPath, const std::string &programFolder)
{
    const std::string programPrefix = withSeparator(programFolder);
    const std::string redirectionFile = programPrefix + "Pfad.ini";
    std::FILE *probe = std::fopen(redirectionFile.c_str(), "rb");
    if (!probe)
        return defaultPath;
    std::fclose(probe);
    const std::string folderPart = folderPartOf(defaultPath);
    std::string folder = TIniValues::FromFile(redirectionFile).Value("Pfad", "Ini").value_or(folderPart);
    // An empty value means the root folder.
    folder = folder.empty() ? std::string(1, PathSeparator) : withSeparator(folder);
    // A leading "*" stands for the program folder. With folder "/opt/m" and Ini=*\cfg: "*\cfg/"
    // becomes "*cfg/", then "/opt/m/cfg/", giving "/opt/m/cfg/Marvento.ini".
    if (folder.front() == '*') {
        replaceAll(folder, "*/", "*");
        replaceAll(folder, "*\\", "*");
        replaceAll(folder, "*", programPrefix);
    }
#ifndef _WIN32
    std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
    // Appends the default's file part, i.e. what follows its folder.
    return folder + defaultPath.substr(folderPart.size());
}

std::string LocateMainIniPath(const std::string &programFolder)
{
    const std::string defaultPath = DefaultMainIniPath();
    if (defaultPath.empty())
        return withSeparator(programFolder) + "Marvento.ini";
    return RedirectMainIniPath(defaultPath, programFolder);
}

TSellerProfile SellerProfileFromSettings(const TIniValues &ini)
{
    const TSellerProfile initial;
    auto integer = [&ini](std::string_view key, int fallback) {
        const std::optional<std::string> text = ini.Value("FrmMain", key);
        const std::optional<long long> value = text ? parseSettingsInteger(*text) : std::nullopt;
        // A missing or unparsable index counts as the fallback; the value is narrowed to int by
        // the cast.
        return value ? static_cast<int>(*value) : fallback;
    };
    const TVerkaeufertyp type = VerkaeufertypFromIndex(integer("CbxVerkaeufertyp", 0));
    const TShopType shop = ShopTypeFromIndex(integer("CbxShopType", 0));
    double growth = 0.0;
    if (const std::optional<std::string> text = ini.Value("FrmMain", "EdtWachstum"))
        growth = parseSettingsNumber(*text).value_or(0.0);
    // The dialog's spin edit holds 0 to 100 with two decimals.
    growth = std::round(std::clamp(growth, 0.0, 100.0) * 100.0) / 100.0;

    TSellerProfile profile = MakeSellerProfile(type, shop, growth);
    // The VAT boxes take at most two characters; what is no number counts as 0 percent.
    auto rate = [&ini](std::string_view key, double fallback) {
        const std::optional<std::string> text = ini.Value("FrmInfo", key);
        if (!text)
            return fallback;
        std::string shown;
        std::size_t characters = 0;
        for (char c : *text) {
            // Only bytes that are not continuation bytes are counted, so a multi-byte character
            // counts once, e.g. "19%" keeps "19".
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > 2)
                break;
            shown.push_back(c);
        }
        return parseSettingsNumber(shown).value_or(0.0);
    };
    // Each rate missing from the file keeps the value of a default-constructed profile.
    profile.UStSatzEinkaufVersandEbay = rate("CbxUStSatzEinkaufVersandEbay", initial.UStSatzEinkaufVersandEbay);
    profile.UStSatzEinkaufVersandDP = rate("CbxUStSatzEinkaufVersandDP", initial.UStSatzEinkaufVersandDP);
    profile.UStSatzEinkaufVersandDHL = rate("CbxUStSatzEinkaufVersandDHL", initial.UStSatzEinkaufVersandDHL);
    profile.UStSatzEinkaufVersandHermes = rate("CbxUStSatzEinkaufVersandHermes", initial.UStSatzEinkaufVersandHermes);
    profile.UStSatzVerkaufArtikel = rate("CbxUStSatzVerkaufArtikel", initial.UStSatzVerkaufArtikel);
    profile.UStSatzVerkaufVersand = rate("CbxUStSatzVerkaufVersand", initial.UStSatzVerkaufVersand);
    return profile;
}
