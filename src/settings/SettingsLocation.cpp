/*
 * Finds the path of the main settings file from the folders the system names. ExecutableFolder and
 * RoamingSettingsFolder supply the two starting folders. LocateMainIniPath joins them into a path
 * and passes it through RedirectIniPath, which lets a "Pfad.ini" beside the program point to
 * another folder. The helpers in the anonymous namespace handle separators and normalize folders,
 * and paths cross between UTF-8 strings and std::filesystem::path through Utf8FromPath and
 * PathFromUtf8.
 */
#include "settings/SettingsLocation.h"

#include "settings/IniDocument.h"
#include "settings/SafeReplace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <shlobj.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

bool isSeparator(char c)
{
#ifdef _WIN32
    // The ':' counts so that the folder part of a drive-relative path such as "C:file" is "C:".
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

#ifdef _WIN32
// A wide text from the system, such as a folder the shell names; empty for none.
std::string utf8FromWide(const wchar_t *text)
{
    return text ? Utf8FromPath(std::filesystem::path(text)) : std::string();
}
#endif

#ifndef _WIN32
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
#endif

// The folder without "." and ".." steps, doubled and trailing separators; the platform's separators.
std::string cleanFolder(const std::string &folder)
{
    if (folder.empty())
        return folder;
    // lexically_normal drops "." and ".." steps textually, without touching the disk, and
    // make_preferred turns '/' into '\' on Windows.
    std::string clean = Utf8FromPath(PathFromUtf8(folder).lexically_normal().make_preferred());
    // Trailing separators go, but a root stays: "/" has size 1, and in "C:\" the character before
    // the separator is ':'; "/home/x//" becomes "/home/x".
    while (clean.size() > 1 && clean.back() == Separator && clean[clean.size() - 2] != ':')
        clean.pop_back();
    return clean;
}

void replaceAll(std::string &text, std::string_view what, std::string_view with)
{
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Moving past the inserted text keeps a replacement that itself contains the searched text
        // from being replaced again endlessly.
        at += with.size();
    }
}

} // namespace

std::string ExecutableFolder()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    // A result equal to the buffer size means the name was cut off, so nothing is returned rather
    // than a wrong folder.
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (length == 0 || length >= std::size(buffer))
        return {};
    const std::string path = Utf8FromPath(std::filesystem::path(std::wstring(buffer, length)));
#else
    char buffer[PATH_MAX];
    // readlink writes no terminator, and a length that fills the buffer may be a cut-off name.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
#endif
    // FolderPart keeps the last separator: "/usr/bin/app" gives "/usr/bin/", popped to "/usr/bin",
    // while "/app" gives "/" and "C:\app.exe" gives "C:\", both kept.
    std::string folder = FolderPart(path);
    // A root folder keeps its separator.
    if (folder.size() > 1 && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

std::string RoamingSettingsFolder()
{
#ifdef _WIN32
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = utf8FromWide(path);
    // Freed on success and failure alike; a null pointer is accepted.
    CoTaskMemFree(path);
    if (folder.empty())
        folder = utf8FromWide(_wgetenv(L"APPDATA")); // the wide environment holds every character
#else
    // The XDG base directory rules: a relative path in the variable is ignored.
    std::string folder = environment("XDG_CONFIG_HOME");
    // An empty or unset variable also fails this test and falls back to HOME.
    if (!folder.starts_with('/')) {
        const std::string home = environment("HOME");
        folder = home.empty() ? std::string() : AppendSeparator(home) + ".config";
    }
#endif
    return cleanFolder(folder);
}

std::string AppendSeparator(std::string APath)
{
    if (!APath.empty() && APath.back() != Separator && APath.back() != '/')
        APath.push_back(Separator);
    return APath;
}

std::string FolderPart(std::string_view APath)
{
    std::size_t end = APath.size();
    while (end > 0 && !isSeparator(APath[end - 1]))
        --end;
    return std::string(APath.substr(0, end));
}

std::string RedirectIniPath(const std::string &APath, const std::string &AProgramFolder)
{
    const std::string programFolder = AppendSeparator(AProgramFolder);
    const std::string redirectionFile = programFolder + "Pfad.ini";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(redirectionFile), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return APath;

    const std::string folderPart = FolderPart(APath);
    // A missing key yields the path's own folder, so the file stays where it was.
    std::string folder = TIniDocument::Load(redirectionFile).Value("Pfad", "Ini").value_or(folderPart);
#ifndef _WIN32
    // The file usually comes from Windows, where "\" separates folders: "*\Daten" means the folder Daten here too.
    std::replace(folder.begin(), folder.end(), '\\', Separator);
#endif
    // An empty value names the root folder.
    folder = folder.empty() ? std::string(1, Separator) : AppendSeparator(folder);
    if (folder.starts_with('*')) {
        // The program folder already ends with a separator, so "*\" collapses first: "*\Daten"
        // with program folder "C:\Prog" becomes "*Daten\", then "C:\Prog\Daten\".
        replaceAll(folder, std::string{'*', Separator}, "*");
#ifdef _WIN32
        replaceAll(folder, "*/", "*");
#endif
        replaceAll(folder, "*", programFolder);
    }
    // Keeps the file name after the folder part, for example "Marvento.ini".
    return folder + APath.substr(folderPart.size());
}

std::string LocateMainIniPath(const std::string &AProgramFolder, const std::string &ASettingsFolder)
{
    if (ASettingsFolder.empty())
        return AppendSeparator(AProgramFolder) + "Marvento.ini";
    return RedirectIniPath(AppendSeparator(ASettingsFolder) + "Marvento" + Separator + "Marvento.ini", AProgramFolder);
}
