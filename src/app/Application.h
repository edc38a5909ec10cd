#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TFrmMain;

// What the program's command line asks for: a scenario file to open, or a text to print and an exit status
// (--help, --version, an unknown option).
struct TStartupArguments
{
    QString ScenarioFile;        // absolute path, empty when none was given
    std::optional<int> ExitCode; // set: print Message and end with this status instead of opening the window
    QString Message;             // for standard output when ExitCode is 0, else for standard error
};

// Reads the command line (the program's name first) with Qt's parser and German texts.
TStartupArguments ParseStartupArguments(const QStringList &arguments);

// Shows the main window; once it is on screen, a scenario file given at start is loaded as the command
// "Einstellungen laden" loads it (after the main settings file, which stays the one written at close).
void ShowMainWindow(TFrmMain &window, const QString &scenarioFile);

// Sets up the application object: name, icon, look and German standard buttons. No display name is
// set: the desktop would append it to every window title ("Fehler — Marvento"), and the titles are the
// program's own words.
void ConfigureApplication();

// Sets up the application object, reads the command line, creates the main window and runs the message loop until the
// window is closed.
int RunMarvento(int argc, char **argv);
