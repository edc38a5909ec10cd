#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class IniFile;

// Routines shared by the windows, the settings files and the update check.

// The full path of the main settings file; set once at start-up by LocateMainIniFile().
extern QString MainIniFileName;

// APath with the platform's separator appended, unless APath is empty or already ends with one
// (on Windows a trailing "/" counts as well).
QString AppendBackslash(const QString &APath);

// The wait cursor over the whole application, and back.
void SetHourglassCursor();
void SetDefaultCursor();

// Applies "Pfad.ini" beside the executable to the default path of the main settings file.
QString RedirectIniFileName(const QString &AFileName);

// Special folders by their Windows numbers; 26 is the user's roaming settings folder. No trailing separator.
// Throws std::runtime_error when the folder cannot be named.
inline constexpr int CSIDL_APPDATA = 26;
QString GetSpecialFolderPath(int AFolder);

// One entry of the compiled-in version table ("ProductVersion" = "1.00"), or "Undefiniert".
QString GetVersionInfo(const QString &AKey);
// Tests: replaces an entry of the version table; std::nullopt removes the override.
void OverrideVersionInfo(const QString &AKey, const std::optional<QString> &AValue);

// True when the running system is not newer than AMajor.AMinor; otherwise reports and asks the program to end.
// On systems other than Windows the check passes.
bool CheckWindowsVersion(quint32 AMajor, quint32 AMinor, bool AShowMessage, bool ATerminate);

// The location procedure: default folder, "Pfad.ini", folder created, fallback beside the program.
// Sets MainIniFileName and returns it.
QString LocateMainIniFile();

// The folder of the program's executable, without a trailing separator.
QString ProgramFolder();
// Tests: the folder taken as the program's folder; std::nullopt restores the executable's.
void SetProgramFolderForTesting(const std::optional<QString> &AFolder);
// Tests: the folder GetSpecialFolderPath(CSIDL_APPDATA) names; an empty text makes the lookup fail as when the
// system cannot name it; std::nullopt restores the system's answer.
void SetAppDataFolderForTesting(const std::optional<QString> &AFolder);

// --- window placement ---

struct ScreenArea
{
    QRect bounds;   // the monitor's full geometry
    QRect workArea; // without task bars
};
using ScreenProvider = std::function<QList<ScreenArea>()>;
// Tests inject the monitor list; an empty function restores the real screens. Returns the previous provider.
ScreenProvider SetScreenProvider(ScreenProvider provider);
QList<ScreenArea> Screens();

// A window's place in its section as Left, Top, Width and Height of its outer frame (the Windows program's
// meaning), and WindowState. Reading keeps the window on the desktop; a second running copy of the program on
// the same settings file opens its windows a step further down and right.
void ReadWindowPlacement(QWidget *AForm, IniFile &AIniFile);
void WriteWindowPlacement(QWidget *AForm, IniFile &AIniFile);
// Puts the window's outer frame at AFrame (a fixed-size window keeps its size). A window not yet on screen is
// placed again once the window manager has framed it, since the frame's size is known only then; with AArea
// given, its frame is then kept inside AArea.
void SetFrameGeometry(QWidget *AForm, const QRect &AFrame, const QRect &AArea = QRect());
// The first place of a tool window: beside AOwner on AOwner's screen, fully inside its work area.
void PlaceBeside(QWidget *AForm, const QWidget *AOwner);
