#include "platform/velGlobals.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/OsVersion.h"
#include "platform/Shell.h"
#include "platform/TaskDialog.h"
#include "settings/SettingsLocation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <stdexcept>

using namespace Qt::StringLiterals;

QString MainIniFileName;

namespace {

QHash<QString, QString> &versionOverrides()
{
    static QHash<QString, QString> overrides;
    return overrides;
}

std::optional<QString> &programFolderForTesting()
{
    static std::optional<QString> folder;
    return folder;
}

std::optional<QString> &appDataFolderForTesting()
{
    static std::optional<QString> folder;
    return folder;
}

ScreenProvider &screenProviderSlot()
{
    static ScreenProvider provider;
    return provider;
}

// The user's roaming settings folder as marvento-rechner finds it too; under Qt's test mode the isolated test
// folder everywhere.
QString roamingSettingsFolder()
{
    if (QStandardPaths::isTestModeEnabled())
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QString::fromStdString(RoamingSettingsFolder());
}

// Rectangles by their outer edges: right and bottom are one past the last pixel, as the monitors report them.
int outerRight(const QRect &rect)
{
    return rect.x() + rect.width();
}

int outerBottom(const QRect &rect)
{
    return rect.y() + rect.height();
}

// WindowState as stored: 0 normal, 1 minimized, 2 maximized.
int windowStateValue(const QWidget *form)
{
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

void applyWindowStateValue(QWidget *form, int value)
{
    const Qt::WindowStates others =
        form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (value == 0)
        form->setWindowState(others);
    else if (value == 2)
        form->setWindowState(others | Qt::WindowMaximized);
}

} // namespace

QString AppendBackslash(const QString &APath)
{
    return QString::fromStdString(AppendSeparator(APath.toStdString()));
}

void SetHourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetDefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString GetVersionInfo(const QString &AKey)
{
    const auto found = versionOverrides().constFind(AKey);
    if (found != versionOverrides().constEnd())
        return *found;
    if (AKey == u"ProductVersion")
        return QStringLiteral(MARVENTO_PRODUCT_VERSION);
    if (AKey == u"ProductName")
        return QStringLiteral("Marvento");
    return QStringLiteral("Undefiniert");
}

void OverrideVersionInfo(const QString &AKey, const std::optional<QString> &AValue)
{
    if (AValue)
        versionOverrides().insert(AKey, *AValue);
    else
        versionOverrides().remove(AKey);
}

QString ProgramFolder()
{
    if (programFolderForTesting())
        return *programFolderForTesting();
    return QString::fromStdString(ExecutableFolder());
}

void SetProgramFolderForTesting(const std::optional<QString> &AFolder)
{
    programFolderForTesting() = AFolder;
}

void SetAppDataFolderForTesting(const std::optional<QString> &AFolder)
{
    appDataFolderForTesting() = AFolder;
}

QString RedirectIniFileName(const QString &AFileName)
{
    return QString::fromStdString(RedirectIniPath(AFileName.toStdString(), ProgramFolder().toStdString()));
}

QString GetSpecialFolderPath(int AFolder)
{
    if (AFolder != CSIDL_APPDATA)
        throw std::runtime_error(QStringLiteral("Der Sonderordner %1 ist unbekannt").arg(AFolder).toStdString());
    const QString folder = appDataFolderForTesting() ? *appDataFolderForTesting() : roamingSettingsFolder();
    if (folder.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Der Sonderordner %1 kann nicht ermittelt werden").arg(AFolder).toStdString());
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString LocateMainIniFile()
{
    QString settingsFolder; // empty: the file beside the program
    try {
        settingsFolder = GetSpecialFolderPath(CSIDL_APPDATA);
    } catch (const std::exception &) {
    }
    MainIniFileName =
        QString::fromStdString(LocateMainIniPath(ProgramFolder().toStdString(), settingsFolder.toStdString()));
    // A folder that cannot be created is noticed when the settings are written at the end of the run.
    const QString folder = QString::fromStdString(FolderPart(MainIniFileName.toStdString()));
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return MainIniFileName;
}

bool CheckWindowsVersion(quint32 AMajor, quint32 AMinor, bool AShowMessage, bool ATerminate)
{
    const OsVersion version = currentOsVersion();
    if (version.major < AMajor || (version.major == AMajor && version.minor <= AMinor))
        return true;

    if (AShowMessage) {
        const QString webAddress = QStringLiteral(MARVENTO_WEB_URL);
        TaskDialogRequest request;
        request.kind = TaskDialogKind::Error;
        request.icon = TaskDialogIcon::Error;
        // Qt's message boxes break lines at "\n" only; the blank lines are the ones of the message.
        request.content =
            QStringLiteral("Diese Programmversion ist nicht für den Betrieb unter dem von Ihnen eingesetzten "
                           "Betriebssystem geeignet.\n\nBitte wenden Sie sich an den Hersteller, um eine "
                           "aktualisierte Programmversion zu beziehen.\n\nMöchten Sie nun die Homepage des "
                           "Herstellers (%1) aufrufen, um nach einer neuen Version zu suchen?")
                .arg(webAddress);
        request.buttons = {TaskDialogButton::Yes, TaskDialogButton::No};
        request.defaultButton = TaskDialogButton::Yes;
        if (TaskDialogs::show(QApplication::activeWindow(), request) == TaskDialogButton::Yes)
            Shell::openUrl(QUrl(webAddress));
    }
    if (ATerminate) {
        // Like a posted quit message: the event loop ends when it next runs, the caller goes on until it returns.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    return false;
}

ScreenProvider SetScreenProvider(ScreenProvider provider)
{
    ScreenProvider previous = std::move(screenProviderSlot());
    screenProviderSlot() = std::move(provider);
    return previous;
}

QList<ScreenArea> Screens()
{
    if (screenProviderSlot())
        return screenProviderSlot()();
    QList<ScreenArea> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(ScreenArea{screen->geometry(), screen->availableGeometry()});
    return areas;
}

void ReadWindowPlacement(QWidget *AForm, IniFile &AIniFile)
{
    const QString section = AForm->objectName();

    // The desktop's outer edges: a monitor further out by its full bounds contributes its work area's edge.
    int minLeft = 0;
    int minTop = 0;
    int maxRight = 0;
    int maxBottom = 0;
    for (const ScreenArea &screen : Screens()) {
        if (screen.bounds.left() < minLeft)
            minLeft = screen.workArea.left();
        if (outerRight(screen.bounds) > maxRight)
            maxRight = outerRight(screen.workArea);
        if (screen.bounds.top() < minTop)
            minTop = screen.workArea.top();
        if (outerBottom(screen.bounds) > maxBottom)
            maxBottom = outerBottom(screen.workArea);
    }

    // Moving a window clears its maximized state, so the current state is taken first.
    const int currentState = windowStateValue(AForm);
    const QSize originalSize = AForm->frameGeometry().size();
    int left = AIniFile.readInteger(section, u"Left"_s, 0);
    int top = AIniFile.readInteger(section, u"Top"_s, 0);
    AForm->move(left, top);
    if (AForm->minimumSize() != AForm->maximumSize()) {
        const int width = AIniFile.readInteger(section, u"Width"_s, originalSize.width());
        const int height = AIniFile.readInteger(section, u"Height"_s, originalSize.height());
        // Width and Height are outer sizes; resize() takes the size inside the frame.
        AForm->resize(AForm->size() + QSize(width, height) - originalSize);
    }
    QSize size = AForm->frameGeometry().size();

    if (left < minLeft)
        left = minLeft;
    if (top < minTop)
        top = minTop;
    if (left + size.width() > maxRight) {
        left = maxRight - originalSize.width();
        size.setWidth(originalSize.width());
    }
    if (top + size.height() > maxBottom) {
        top = maxBottom - originalSize.height();
        size.setHeight(originalSize.height());
    }
    AForm->move(left, top);
    if (size != AForm->frameGeometry().size())
        AForm->resize(AForm->size() + size - AForm->frameGeometry().size());

    const int state = AIniFile.readInteger(section, u"WindowState"_s, currentState);
    // A window closed while minimized opens in the normal state.
    if (state != 1)
        applyWindowStateValue(AForm, state);
}

void WriteWindowPlacement(QWidget *AForm, IniFile &AIniFile)
{
    const QString section = AForm->objectName();
    const int state = windowStateValue(AForm);
    AIniFile.writeInteger(section, u"WindowState"_s, state);
    // In any other state the last normal placement stays in the file.
    if (state != 0)
        return;
    const QRect frame = AForm->frameGeometry();
    AIniFile.writeInteger(section, u"Left"_s, frame.x());
    AIniFile.writeInteger(section, u"Top"_s, frame.y());
    AIniFile.writeInteger(section, u"Width"_s, frame.width());
    AIniFile.writeInteger(section, u"Height"_s, frame.height());
}
