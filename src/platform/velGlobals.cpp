#include "platform/velGlobals.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/OsVersion.h"
#include "platform/Shell.h"
#include "platform/TaskDialog.h"
#include "settings/SettingsLocation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimerEvent>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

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

// The frame around a shown window's content, as far as the window system has told it.
QMargins shownFrameMargins(const QWidget *form)
{
    const QRect frame = form->frameGeometry();
    const QRect inner = form->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame a window gets: its own once on screen; before that the frame of the window it belongs to, which the
// same window manager draws, or none.
QMargins expectedFrameMargins(const QWidget *form)
{
    if (form->isVisible())
        return shownFrameMargins(form);
    const QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? shownFrameMargins(owner) : QMargins();
}

// Puts the window's frame at the rectangle as far as the frame is known yet; on a window, move() places its frame.
void applyFrameGeometry(QWidget *form, const QRect &frame)
{
    if (form->minimumSize() != form->maximumSize())
        form->resize(frame.size().shrunkBy(expectedFrameMargins(form)));
    form->move(frame.topLeft());
}

// Places a window's frame again once the window manager has framed it: until then the frame's size is a guess,
// and some window managers put the content rather than the frame at the position asked for. The frame becomes
// known a moment after the window is shown, without an event of its own; without a window manager it never does.
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget *form, const QRect &frame, const QRect &area)
        : QObject(form), m_form(form), m_frame(frame), m_area(area)
    {
        setObjectName(QLatin1StringView(Name));
        form->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_timer == 0)
            m_timer = startTimer(FrameCheckInterval);
        return false;
    }

    void timerEvent(QTimerEvent *) override
    {
        const QMargins margins = shownFrameMargins(m_form);
        const bool framed = !margins.isNull();
        const QRect now = m_form->frameGeometry();
        const bool sizeable = m_form->minimumSize() != m_form->maximumSize();
        // The frame the window can have: no smaller than its content allows with the frame now known, and still
        // inside the area it was to be kept in.
        QRect wanted(m_frame.topLeft(),
                     sizeable ? m_frame.size().expandedTo(m_form->minimumSize().grownBy(margins)) : now.size());
        if (m_area.isValid())
            wanted.moveTopLeft(
                QPoint(std::max(m_area.left(), std::min(wanted.left(), outerRight(m_area) - wanted.width())),
                       std::max(m_area.top(), std::min(wanted.top(), outerBottom(m_area) - wanted.height()))));
        // A window manager may still be busy mapping the window and pass over the first request: asked again
        // until the frame is where it belongs.
        if (framed && now != wanted && m_form->windowState() == Qt::WindowNoState && m_requests < FrameRequests) {
            ++m_requests;
            applyFrameGeometry(m_form, wanted);
            return;
        }
        if (!framed && ++m_checks < FrameChecks)
            return;
        killTimer(m_timer);
        deleteLater();
    }

    static constexpr const char *Name = "FramePlacer";

private:
    static constexpr int FrameCheckInterval = 50; // ms
    static constexpr int FrameChecks = 40;
    static constexpr int FrameRequests = 5;

    QWidget *m_form;
    QRect m_frame;
    QRect m_area;
    int m_timer = 0;
    int m_checks = 0;
    int m_requests = 0;
};

constexpr int CascadeStep = 30;
constexpr int CascadeSlots = 10;

// The place of this process among the copies of the program running on one settings file: 0 for the first.
// Each copy holds a lock file of its own for as long as it runs; one left by a copy that died is taken over.
int cascadeIndex(const QString &iniPath)
{
    static QHash<QString, int> claimed;
    const QString key = QFileInfo(iniPath).absoluteFilePath();
    if (const auto found = claimed.constFind(key); found != claimed.constEnd())
        return *found;
    const QString stem =
        QDir(QDir::tempPath())
            .filePath(
                u"Marvento-"_s +
                QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()).left(16));
    static std::vector<std::unique_ptr<QLockFile>> held;
    // With every place taken the window opens where the first copy's does.
    int index = 0;
    for (int slot = 0; slot < CascadeSlots; ++slot) {
        auto lock = std::make_unique<QLockFile>(stem + u"-%1.lock"_s.arg(slot));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            index = slot;
            held.push_back(std::move(lock));
            break;
        }
    }
    claimed.insert(key, index);
    return index;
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

    // Left, Top, Width and Height are the frame's; moving a window clears its maximized state, so the current
    // state is taken first.
    const int currentState = windowStateValue(AForm);
    const QMargins margins = expectedFrameMargins(AForm);
    const QSize originalSize = AForm->size().grownBy(margins);
    // Another running copy of the program on the same settings opens its windows a step further down and right.
    const int offset = cascadeIndex(AIniFile.path()) * CascadeStep;
    int left = AIniFile.readInteger(section, u"Left"_s, 0) + offset;
    int top = AIniFile.readInteger(section, u"Top"_s, 0) + offset;
    QSize size = originalSize;
    if (AForm->minimumSize() != AForm->maximumSize())
        size = QSize(AIniFile.readInteger(section, u"Width"_s, originalSize.width()),
                     AIniFile.readInteger(section, u"Height"_s, originalSize.height()))
                   .expandedTo(AForm->minimumSize().grownBy(margins))
                   .boundedTo(AForm->maximumSize().grownBy(margins));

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
    // A window larger than the desktop keeps its title bar on it.
    left = std::max(left, minLeft);
    top = std::max(top, minTop);
    SetFrameGeometry(AForm, QRect(QPoint(left, top), size));

    const int state = AIniFile.readInteger(section, u"WindowState"_s, currentState);
    // A window closed while minimized opens in the normal state.
    if (state != 1)
        applyWindowStateValue(AForm, state);
}

void SetFrameGeometry(QWidget *AForm, const QRect &AFrame, const QRect &AArea)
{
    applyFrameGeometry(AForm, AFrame);
    delete AForm->findChild<QObject *>(QLatin1StringView(FramePlacer::Name), Qt::FindDirectChildrenOnly);
    if (!AForm->isVisible())
        new FramePlacer(AForm, AFrame, AArea);
}

void PlaceBeside(QWidget *AForm, const QWidget *AOwner)
{
    const QRect owner = AOwner->frameGeometry();
    const QList<ScreenArea> screens = Screens();
    QRect work = screens.isEmpty() ? owner : screens.constFirst().workArea;
    for (const ScreenArea &screen : screens)
        if (screen.bounds.contains(owner.center()))
            work = screen.workArea;
    // Too large for the screen: as small as the screen, as far as the window's content allows.
    const QMargins margins = expectedFrameMargins(AForm);
    QSize size = AForm->size().grownBy(margins);
    if (AForm->minimumSize() != AForm->maximumSize())
        size = size.boundedTo(work.size()).expandedTo(AForm->minimumSize().grownBy(margins));
    // Right of the owner, else left of it, else where the screen has the most room beside it.
    int left = outerRight(owner);
    if (left + size.width() > outerRight(work)) {
        const int leftOfOwner = owner.left() - size.width();
        if (leftOfOwner >= work.left() || owner.left() - work.left() > outerRight(work) - outerRight(owner))
            left = leftOfOwner;
    }
    left = std::clamp(left, work.left(), std::max(work.left(), outerRight(work) - size.width()));
    const int top = std::clamp(owner.top(), work.top(), std::max(work.top(), outerBottom(work) - size.height()));
    SetFrameGeometry(AForm, QRect(QPoint(left, top), size), work);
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
