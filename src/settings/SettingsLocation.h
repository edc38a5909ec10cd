#pragma once

#include <string>
#include <string_view>

// Where the program and marvento-rechner find the main settings file. Paths are UTF-8; folders are named without
// a trailing separator. Nothing here creates a folder or a file.

// The folder of the running executable; empty when it cannot be named.
std::string ExecutableFolder();

// The user's roaming settings folder: on Windows the shell's Roaming AppData folder (%APPDATA% when the shell
// cannot name it); elsewhere $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config. Empty when no
// folder is known.
std::string RoamingSettingsFolder();

// The path with the platform's separator appended, unless it is empty or already ends with one ("/" counts on
// every platform).
std::string AppendSeparator(std::string APath);

// The folder part of a path up to and including its last separator ("/", on Windows also "\" and a drive's
// ":"); empty for a bare file name.
std::string FolderPart(std::string_view APath);

// Applies "Pfad.ini" in AProgramFolder to the path of the main settings file: its key Ini in the section Pfad
// names the folder instead of the path's one; a leading "*" stands for the program's folder. A file written on
// Windows works elsewhere too: a backslash there separates folders.
std::string RedirectIniPath(const std::string &APath, const std::string &AProgramFolder);

// The main settings file: "Marvento\Marvento.ini" in the settings folder, redirected by "Pfad.ini" beside the
// program; beside the program when no settings folder is known.
std::string LocateMainIniPath(const std::string &AProgramFolder,
                              const std::string &ASettingsFolder = RoamingSettingsFolder());
