#pragma once

#include <QString>

// The program's help: HTML pages beside the executable, one page per help context, opened in the browser.
namespace Help {

inline constexpr int MainWindowContext = 3;
inline constexpr int SettingsDialogContext = 5;
inline constexpr int PreisrechnerContext = 6;

// Folder of the help pages: "hilfe" beside the executable.
QString helpFolder();
// The page of a context number; unknown numbers open the start page.
QString pageForContext(int context);
// Opens the page of the context through the shell.
void showContext(int context);

} // namespace Help
