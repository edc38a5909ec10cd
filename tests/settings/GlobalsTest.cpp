/*
 * Tests the global helpers for paths, for finding the main settings file, for version information
 * and the operating-system check, and for saving and restoring a window's placement. The fixtures
 * set the program folder, the roaming folder, the OS version and the screen list through testing
 * hooks in SetUp and reset them in TearDown, so each test sees a fresh temporary tree.
 * MainIniFileName is a global that locating sets and that the tests clear. Dialogs and shell calls
 * go to recorder objects whose answers the tests choose, and the window tests compare frame
 * geometry with INI text written by hand.
 */
#include "BuildConfig.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/OsVersion.h"
#include "platform/velGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The native separator as a string, so the expectations hold on Windows and elsewhere.
const QString separator(QDir::separator());

// Returns an empty array when the file cannot be opened, which the comparisons then report as a
// mismatch.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// An ASSERT inside a void helper ends only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// --- paths ---

TEST(AppendBackslash, AppendsTheSeparatorOnlyWhereOneIsMissing)
{
    // An empty path stays empty, and a path already ending in a separator is left as it is. The
    // last row checks that a forward slash also counts as one, which matters where the native
    // separator is a backslash.
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"Daten"_s, u"Daten"_s + separator},
        {separator + u"srv"_s + separator + u"Daten"_s, separator + u"srv"_s + separator + u"Daten"_s + separator},
        {u"Daten"_s + separator, u"Daten"_s + separator},
        {separator, separator},
        {u"Daten/"_s, u"Daten/"_s},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(AppendBackslash(path), expected);
    }
}

// A program folder and a roaming folder of its own for every test; "Pfad.ini" goes beside the program.
class DataLocationTest : public ::testing::Test
{
protected:
    // Only Programm is created. The roaming folder is left missing so that the tests can see
    // locating create it together with its parents.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"Programm"_s));
        SetProgramFolderForTesting(programFolder());
        SetAppDataFolderForTesting(roamingFolder());
    }

    // Resetting to nullopt puts the real folders back, and clearing the global name lets the next
    // test start unlocated.
    void TearDown() override
    {
        SetProgramFolderForTesting(std::nullopt);
        SetAppDataFolderForTesting(std::nullopt);
        MainIniFileName.clear();
    }

    QString programFolder() const { return QDir::toNativeSeparators(m_dir.filePath(u"Programm"_s)); }
    QString roamingFolder() const { return QDir::toNativeSeparators(m_dir.filePath(u"Roaming"_s)); }
    // The default location: the program's own subfolder of the roaming folder, holding the ini
    // file.
    QString defaultIniFile() const
    {
        return roamingFolder() + separator + u"Marvento"_s + separator + u"Marvento.ini"_s;
    }
    void writeRedirection(const QByteArray &content) const
    {
        writeFile(programFolder() + separator + u"Pfad.ini"_s, content);
    }

    // Removed with its contents when the fixture ends, which takes the program and roaming folders
    // with it.
    QTemporaryDir m_dir;
};

TEST_F(DataLocationTest, RedirectionFileMovesTheMainSettingsFile)
{
    const QString program = programFolder() + separator;
    // A folder that starts with the separator, so it is rooted rather than relative.
    const QString root = separator + u"srv"_s + separator + u"Daten"_s;
    struct Case
    {
        const char *name;
        std::optional<QByteArray> redirection;
        QString expected;
    };
    // Rules read from the rows. The Ini key of the Pfad section names a folder; section and key
    // names ignore case, and quotes around the value are dropped. A leading asterisk becomes the
    // program folder with its separator, and every later asterisk is replaced too, so *a*b gives
    // programa then programb. Without a leading asterisk the value is used as written, whether
    // relative or absolute. An empty value leaves just the separator before the file name.
    const std::vector<Case> cases = {
        {"no Pfad.ini", std::nullopt, defaultIniFile()},
        {"key missing", QByteArray("[Pfad]\nAnders=1\n"), defaultIniFile()},
        {"other sections only", QByteArray("[Andere]\nIni=*\n"), defaultIniFile()},
        {"lone asterisk", QByteArray("[Pfad]\nIni=*\n"), program + u"Marvento.ini"_s},
        {"asterisk, separator, Daten", "[Pfad]\nIni=*" + separator.toUtf8() + "Daten\n",
         program + u"Daten"_s + separator + u"Marvento.ini"_s},
        {"asterisk and Daten", QByteArray("[Pfad]\nIni=*Daten\n"),
         program + u"Daten"_s + separator + u"Marvento.ini"_s},
        {"absolute folder", "[Pfad]\nIni=" + root.toUtf8() + "\n", root + separator + u"Marvento.ini"_s},
        {"absolute folder with separator", "[Pfad]\nIni=" + root.toUtf8() + separator.toUtf8() + "\n",
         root + separator + u"Marvento.ini"_s},
        {"empty value: the root folder", QByteArray("[Pfad]\nIni=\n"), separator + u"Marvento.ini"_s},
        {"relative folder stays relative", QByteArray("[Pfad]\nIni=Daten\n"),
         u"Daten"_s + separator + u"Marvento.ini"_s},
        {"asterisk not at the beginning is kept", "[Pfad]\nIni=" + root.toUtf8() + "*\n",
         root + u"*"_s + separator + u"Marvento.ini"_s},
        {"every asterisk is replaced once one leads", QByteArray("[Pfad]\nIni=*a*b\n"),
         program + u"a"_s + program + u"b"_s + separator + u"Marvento.ini"_s},
        {"names without regard to case, value in quotes", "[pfad]\nINI = \"*" + separator.toUtf8() + "Daten\"\n",
         program + u"Daten"_s + separator + u"Marvento.ini"_s},
    };
    const QString redirectionFile = programFolder() + separator + u"Pfad.ini"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a redirection file, since a file left by the previous row would
        // otherwise apply.
        QFile::remove(redirectionFile);
        if (c.redirection)
            writeRedirection(*c.redirection);
        // Given the default path, it is returned unchanged when there is no usable redirection, as
        // the first three rows show.
        EXPECT_EQ(RedirectIniFileName(defaultIniFile()), c.expected);
    }
}

TEST_F(DataLocationTest, RedirectionFileWrittenOnWindowsIsUnderstood)
{
    const QString program = programFolder() + separator;
    struct Case
    {
        const char *name;
        QByteArray redirection;
        QString expected;
    };
    // Files written with CRLF line ends and backslashes as separators. Each backslash must become
    // the native separator, and a trailing one is dropped like any final separator. The
    // single-byte Windows code page and UTF-16 with a byte order mark must both be decoded.
    const std::vector<Case> cases = {
        {"backslash after the asterisk", QByteArray("[Pfad]\r\nIni=*\\Daten\r\n"),
         program + u"Daten"_s + separator + u"Marvento.ini"_s},
        {"backslashes inside and at the end", QByteArray("[Pfad]\r\nIni=*\\Daten\\Neu\\\r\n"),
         program + u"Daten"_s + separator + u"Neu"_s + separator + u"Marvento.ini"_s},
        {"umlauts in code page 1252",
         QByteArray("[Pfad]\r\nIni=*\\Gr\xF6\xDF"
                    "e \x80\r\n"),
         program + u"Gr\u00f6\u00dfe \u20ac"_s + separator + u"Marvento.ini"_s},
        {"UTF-16 with byte order mark",
         "\xFF\xFE" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(u"[Pfad]\r\nIni=*\\\u00c4ra\r\n"_s)),
         program + u"\u00c4ra"_s + separator + u"Marvento.ini"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // There is no removal between rows, since each row overwrites the whole file.
        writeRedirection(c.redirection);
#ifdef Q_OS_WIN
        // On Windows both sides go through fromNativeSeparators, so a result that mixes slashes
        // and backslashes still compares equal.
        EXPECT_EQ(QDir::fromNativeSeparators(RedirectIniFileName(defaultIniFile())),
                  QDir::fromNativeSeparators(c.expected));
#else
        EXPECT_EQ(RedirectIniFileName(defaultIniFile()), c.expected);
#endif
    }

    // The folder is created where the user meant it, not as a name with backslashes in it.
    writeRedirection("[Pfad]\r\nIni=*\\Daten\\Neu\r\n");
    // Locating creates the folder. The entry list then shows that only Daten was made in the
    // program folder, with Neu inside it.
    LocateMainIniFile();
    EXPECT_TRUE(QFileInfo(program + u"Daten"_s + separator + u"Neu"_s).isDir());
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"Daten"_s});
}

TEST_F(DataLocationTest, LocatingCreatesTheFolderWithItsParents)
{
    // Without Pfad.ini the default path is returned and also stored in MainIniFileName.
    EXPECT_EQ(LocateMainIniFile(), defaultIniFile());
    EXPECT_EQ(MainIniFileName, defaultIniFile());
    // The roaming folder did not exist before, so this shows that the parents are created as well.
    EXPECT_TRUE(QFileInfo(roamingFolder() + separator + u"Marvento"_s).isDir());
    EXPECT_FALSE(QFile::exists(defaultIniFile())) << "the file itself is written when the program ends";

    // A redirection written after the first call still takes effect, so each call reads the file
    // again.
    writeRedirection("[Pfad]\nIni=*" + separator.toUtf8() + "Daten" + separator.toUtf8() + "Neu\n");
    const QString redirected =
        programFolder() + separator + u"Daten"_s + separator + u"Neu"_s + separator + u"Marvento.ini"_s;
    EXPECT_EQ(LocateMainIniFile(), redirected);
    EXPECT_TRUE(QFileInfo(programFolder() + separator + u"Daten"_s + separator + u"Neu"_s).isDir());
}

TEST_F(DataLocationTest, FolderThatCannotBeCreatedShowsOnlyWhenWriting)
{
    // A regular file sits where the redirection wants a folder, so no folder can be created
    // beneath it.
    const QString plainFile = m_dir.filePath(u"Datei"_s);
    writeFile(plainFile, "kein Ordner");
    writeRedirection("[Pfad]\nIni=" + QDir::toNativeSeparators(plainFile).toUtf8() + separator.toUtf8() + "Daten\n");
    const QString expected =
        QDir::toNativeSeparators(plainFile) + separator + u"Daten"_s + separator + u"Marvento.ini"_s;
    // Locating still returns the unusable path; the failure appears only when the settings are
    // written.
    EXPECT_EQ(LocateMainIniFile(), expected);

    IniFile ini(MainIniFileName);
    ini.writeInteger(u"FrmMain"_s, u"Left"_s, 1);
    // save throws IniWriteError when the folder cannot hold the file.
    EXPECT_THROW(ini.save(), IniWriteError);
}

TEST_F(DataLocationTest, FallsBackBesideTheProgramWhenTheSpecialFolderCannotBeNamed)
{
    // An empty string, unlike nullopt, leaves the roaming folder without a name, so
    // GetSpecialFolderPath throws.
    SetAppDataFolderForTesting(QString());
    EXPECT_THROW(GetSpecialFolderPath(CSIDL_APPDATA), std::runtime_error);
    writeRedirection("[Pfad]\nIni=*Daten\n"); // not reached: the default path already failed
    // The fallback puts the file directly in the program folder, without the program's subfolder.
    EXPECT_EQ(LocateMainIniFile(), programFolder() + separator + u"Marvento.ini"_s);
    EXPECT_EQ(MainIniFileName, programFolder() + separator + u"Marvento.ini"_s);
}

TEST(SpecialFolder, RoamingSettingsFolderIsTheConfigLocation)
{
    // Real folders are used here, since this test sets no hooks.
    const QString folder = GetSpecialFolderPath(CSIDL_APPDATA);
    EXPECT_FALSE(folder.isEmpty());
    // The folder comes back without a trailing separator; callers add their own.
    EXPECT_FALSE(folder.endsWith(separator));
#ifndef Q_OS_WIN
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
    // An id other than CSIDL_APPDATA, here 5, throws std::runtime_error.
    EXPECT_THROW(GetSpecialFolderPath(5), std::runtime_error);

    // The real procedure in Qt's test folder: no redirection file beside the test program.
    const QString expected = folder + separator + u"Marvento"_s + separator + u"Marvento.ini"_s;
    EXPECT_EQ(LocateMainIniFile(), expected);
    EXPECT_TRUE(QFileInfo(folder + separator + u"Marvento"_s).isDir());
    // Cleared by hand, because no fixture TearDown runs for this test.
    MainIniFileName.clear();
}

// --- version information and version check ---

TEST(VersionInfo, ReadsTheCompiledInTableOrUndefiniert)
{
    // The product version comes from the build configuration and has the form digits, dot, two
    // digits, for example 9.20.
    EXPECT_EQ(GetVersionInfo(u"ProductVersion"_s), QStringLiteral(MARVENTO_PRODUCT_VERSION));
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d\\d$"_s).match(GetVersionInfo(u"ProductVersion"_s)).hasMatch());
    // An unknown key yields Undefiniert rather than an empty string or an error.
    EXPECT_EQ(GetVersionInfo(u"Kommentar"_s), u"Undefiniert"_s);

    // The override replaces the compiled-in value until it is reset with nullopt; the reset keeps
    // later tests on the real version.
    OverrideVersionInfo(u"ProductVersion"_s, u"9.20"_s);
    EXPECT_EQ(GetVersionInfo(u"ProductVersion"_s), u"9.20"_s);
    OverrideVersionInfo(u"ProductVersion"_s, std::nullopt);
    EXPECT_EQ(GetVersionInfo(u"ProductVersion"_s), QStringLiteral(MARVENTO_PRODUCT_VERSION));
}

class VersionCheckTest : public ::testing::Test
{
protected:
    // The OS version override is process-wide, so it is reset after every test.
    void TearDown() override { setOsVersionForTesting(std::nullopt); }

    TaskDialogRecorder m_dialogs;
    ShellRecorder m_shell;
};

TEST_F(VersionCheckTest, SystemsUpToTheGivenVersionPass)
{
    struct Case
    {
        OsVersion system;
        bool passes;
    };
    // A system passes when its major.minor is not above 10.0. 9.99 passes because major 9 is
    // lower, 10.1 fails on the minor, and 11.0 fails on the major.
    const Case cases[] = {{{6, 1}, true}, {{10, 0}, true}, {{9, 99}, true}, {{10, 1}, false}, {{11, 0}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.system.major) + "." + std::to_string(c.system.minor));
        setOsVersionForTesting(c.system);
        const qsizetype dialogsBefore = m_dialogs.requests().size();
        // The third argument asks for a message on failure and the fourth for ending the
        // application, as the later tests show; here each failure adds exactly one dialog request.
        EXPECT_EQ(CheckWindowsVersion(10, 0, true, false), c.passes);
        EXPECT_EQ(m_dialogs.requests().size() - dialogsBefore, c.passes ? 0 : 1);
    }
#ifndef Q_OS_WIN
    setOsVersionForTesting(std::nullopt);
    // With no override on a non-Windows system, the check has no version to compare and passes.
    EXPECT_TRUE(CheckWindowsVersion(10, 0, true, false)) << "other systems count as a supported one";
#endif
}

TEST_F(VersionCheckTest, NewerSystemAsksWhetherToOpenTheMakersPage)
{
    setOsVersionForTesting(OsVersion{10, 1});
    EXPECT_FALSE(CheckWindowsVersion(10, 0, true, false));
    ASSERT_EQ(m_dialogs.requests().size(), 1);
    const TaskDialogRequest &request = m_dialogs.requests().front();
    EXPECT_EQ(request.kind, TaskDialogKind::Error);
    EXPECT_EQ(TaskDialogs::titleFor(request.kind), u"Fehler"_s);
    EXPECT_EQ(request.icon, TaskDialogIcon::Error);
    EXPECT_EQ(request.buttons, (QList<TaskDialogButton>{TaskDialogButton::Yes, TaskDialogButton::No}));
    EXPECT_EQ(request.defaultButton, TaskDialogButton::Yes);
    // Instruction and content are joined for the comparison, so the test does not fix where the
    // text is split between them.
    EXPECT_EQ(request.instruction + request.content,
              u"Diese Programmversion ist nicht für den Betrieb unter dem von Ihnen eingesetzten Betriebssystem "
              "geeignet.\n\nBitte wenden Sie sich an den Hersteller, um eine aktualisierte Programmversion zu "
              "beziehen.\n\nMöchten Sie nun die Homepage des Herstellers ("_s +
                  QStringLiteral(MARVENTO_WEB_URL) + u") aufrufen, um nach einer neuen Version zu suchen?"_s);
    // The default answer "Ja" opens the page.
    EXPECT_EQ(m_shell.urls(), QList<QUrl>{QUrl(QStringLiteral(MARVENTO_WEB_URL))});

    // answerNext applies to the next dialog only.
    m_dialogs.answerNext(TaskDialogButton::No);
    EXPECT_FALSE(CheckWindowsVersion(10, 0, true, false));
    EXPECT_EQ(m_shell.urls().size(), 1) << "\"Nein\" opens nothing";

    // The count stays at two: the first two calls asked, and this one does not.
    EXPECT_FALSE(CheckWindowsVersion(10, 0, false, false));
    EXPECT_EQ(m_dialogs.requests().size(), 2) << "no message when none is asked for";
}

// Counts the requests to quit that reach the application object.
class QuitWatcher : public QObject
{
public:
    // Filters every event the application object receives, so a Quit event is counted when it is
    // delivered.
    QuitWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    int quitRequests = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            ++quitRequests;
        // Passes every event on unchanged, so the application still handles Quit itself.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(VersionCheckTest, FailedCheckAsksTheApplicationToEndWhenItsLoopRuns)
{
    struct Case
    {
        const char *name;
        OsVersion system;
        bool terminate;
        int quitRequests;
    };
    const Case cases[] = {
        {"failed check with ATerminate", {10, 1}, true, 1},
        {"failed check without ATerminate", {10, 1}, false, 0},
        {"passed check with ATerminate", {10, 0}, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setOsVersionForTesting(c.system);
        QuitWatcher watcher;
        // The check does not end the application at once; any request it makes waits for the event
        // loop.
        CheckWindowsVersion(10, 0, false, c.terminate);
        EXPECT_EQ(watcher.quitRequests, 0) << "the caller goes on until it returns";
        // The test's own exit is posted after whatever the check posted, so the loop sees both.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(42); }, Qt::QueuedConnection);
        // exec processes the posted events, so the watcher sees the check's Quit, if one was
        // posted, before the queued exit.
        QApplication::exec();
        EXPECT_EQ(watcher.quitRequests, c.quitRequests);
    }
}

// --- window placement ---

const QRect fullHd(0, 0, 1920, 1080);
// 1080 high with a 40-pixel task bar, so the work area ends at y 1040.
const QRect fullHdWork(0, 0, 1920, 1040); // task bar at the bottom

class WindowPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The provider reads m_screens on every call, so a case changes the screens just by
        // assigning m_screens. The previous provider is kept and put back in TearDown.
        m_previous = SetScreenProvider([this] { return m_screens; });
        m_form.setObjectName(u"FrmMain"_s);
    }

    void TearDown() override { SetScreenProvider(std::move(m_previous)); }

    QString iniPath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    QList<ScreenArea> m_screens{{fullHd, fullHdWork}};
    ScreenProvider m_previous;
    QWidget m_form;
};

TEST_F(WindowPlacementTest, StoredPlacementIsClampedToTheDesktop)
{
    const QList<ScreenArea> single{{fullHd, fullHdWork}};
    const QList<ScreenArea> leftTaskBar{{fullHd, QRect(60, 0, 1860, 1080)}};
    const QList<ScreenArea> secondOnTheLeft{{fullHd, fullHdWork}, // task bar on its left side
                                            {QRect(-1280, 0, 1280, 1024), QRect(-1200, 0, 1200, 1024)}};
    const QList<ScreenArea> secondOnTheRight{{fullHd, fullHdWork}, // task bar on its right side
                                             {QRect(1920, -200, 1080, 1920), QRect(1920, -200, 1000, 1880)}};
    // Lower by its bounds, so its work area's bottom counts even though it is higher than the first one's.
    const QList<ScreenArea> lowerBoundsHigherWork{{fullHd, fullHdWork},
                                                  {QRect(1920, 0, 1920, 1100), QRect(1920, 0, 1920, 1020)}};
    // Traced on one 1920 × 1080 screen whose work area ends at 1040. Left 1500 with width 700
    // would end at 2200, so Left becomes 1920 − 700 = 1220. Top 700 with height 600 would end at
    // 1300, so Top becomes 440. On the right monitor, whose work area ends at x 2920, Left 3500
    // becomes 2920 − 700 = 2220 and Top −500 becomes −200. A window taller than the work area ends
    // at Top 0.
    struct Case
    {
        const char *name;
        QList<ScreenArea> screens;
        bool sizeable;
        QByteArray keys;
        QRect expected;
    };
    // The fixed window is 700 × 600, the sizeable one starts at 800 × 600.
    const Case cases[] = {
        {"no keys: the origin", single, false, "", QRect(0, 0, 700, 600)},
        {"inside the desktop", single, false, "Left=100\nTop=50\n", QRect(100, 50, 700, 600)},
        {"Left -5000 on one monitor becomes 0", single, false, "Left=-5000\nTop=100\n", QRect(0, 100, 700, 600)},
        {"negative Top becomes 0", single, false, "Left=10\nTop=-20\n", QRect(10, 0, 700, 600)},
        {"right edge beyond the work area", single, false, "Left=1500\nTop=10\n", QRect(1220, 10, 700, 600)},
        {"bottom edge below the task bar", single, false, "Left=10\nTop=700\n", QRect(10, 440, 700, 600)},
        {"a fixed window keeps its size", single, false, "Left=10\nTop=20\nWidth=900\nHeight=900\n",
         QRect(10, 20, 700, 600)},
        {"a sizeable window takes the stored size", single, true, "Left=10\nTop=20\nWidth=1000\nHeight=700\n",
         QRect(10, 20, 1000, 700)},
        {"too wide: back to its own width at the right edge", single, true,
         "Left=1500\nTop=20\nWidth=1000\nHeight=700\n", QRect(1120, 20, 800, 700)},
        {"a task bar on the left does not move the left limit", leftTaskBar, false, "Left=-5\nTop=0\n",
         QRect(0, 0, 700, 600)},
        {"a monitor on the left extends the desktop", secondOnTheLeft, false, "Left=-1000\nTop=0\n",
         QRect(-1000, 0, 700, 600)},
        {"beyond the left monitor: its work area", secondOnTheLeft, false, "Left=-5000\nTop=0\n",
         QRect(-1200, 0, 700, 600)},
        {"on the right monitor", secondOnTheRight, false, "Left=2200\nTop=-100\n", QRect(2200, -100, 700, 600)},
        {"beyond the right monitor", secondOnTheRight, false, "Left=3500\nTop=-500\n", QRect(2220, -200, 700, 600)},
        {"the last monitor further out decides the bottom", lowerBoundsHigherWork, false, "Left=0\nTop=500\n",
         QRect(0, 420, 700, 600)},
        {"below the taller right monitor", secondOnTheRight, false, "Left=2000\nTop=1500\n",
         QRect(2000, 1080, 700, 600)},
        {"taller than the desktop: the title bar stays on it",
         {{QRect(0, 0, 1024, 500), QRect(0, 0, 1024, 460)}},
         false,
         "Left=10\nTop=10\n",
         QRect(10, 0, 700, 600)},
    };
    // A sizeable window whose stored width would cross the right edge goes back to its own 800
    // width: Left 1500 becomes 1920 − 800 = 1120, while the stored height 700 is kept.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_screens = c.screens;
        QWidget form;
        form.setObjectName(u"FrmMain"_s);
        if (c.sizeable)
            form.resize(800, 600);
        else
            form.setFixedSize(700, 600);
        const QString path = iniPath("placement.ini");
        // A foreign section with its own Left comes first, so only the section named like the
        // form's objectName may be read.
        writeFile(path, "[Fremd]\nLeft=1\n[FrmMain]\n" + c.keys);
        IniFile ini(path);
        ReadWindowPlacement(&form, ini);
        // Frame geometry is compared because the stored values are outer bounds; the form is not
        // shown here.
        EXPECT_EQ(form.frameGeometry(), c.expected);
        // Without a WindowState key a fresh form stays in the normal state.
        EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    }
}

TEST_F(WindowPlacementTest, StoredWindowStateIsRestoredExceptMinimized)
{
    struct Case
    {
        const char *name;
        Qt::WindowState before;
        QByteArray keys;
        Qt::WindowState expected;
    };
    // Stored values 0, 1 and 2 stand for normal, minimized and maximized, as the written files
    // below show.
    const Case cases[] = {
        {"maximized", Qt::WindowNoState, "WindowState=2\n", Qt::WindowMaximized},
        {"minimized opens normal", Qt::WindowNoState, "WindowState=1\n", Qt::WindowNoState},
        {"normal", Qt::WindowMaximized, "WindowState=0\n", Qt::WindowNoState},
        {"missing key keeps the state", Qt::WindowMaximized, "", Qt::WindowMaximized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setObjectName(u"FrmMain"_s);
        form.setWindowState(c.before);
        const QString path = iniPath("state.ini");
        writeFile(path, "[FrmMain]\n" + c.keys);
        IniFile ini(path);
        ReadWindowPlacement(&form, ini);
        EXPECT_EQ(form.windowState(), c.expected);
    }
}

TEST_F(WindowPlacementTest, WritesTheOuterBoundsOnlyInTheNormalState)
{
    m_form.setFixedSize(700, 600);
    m_form.move(100, 50);
    const QString path = iniPath("write.ini");
    {
        IniFile ini(path);
        WriteWindowPlacement(&m_form, ini);
        ini.save();
    }
    // Key order and format are fixed: WindowState first, then the four bounds.
    const QByteArray normal = "[FrmMain]\nWindowState=0\nLeft=100\nTop=50\nWidth=700\nHeight=600\n";
    EXPECT_EQ(readFile(path), normal);

    const std::pair<Qt::WindowState, QByteArray> others[] = {{Qt::WindowMinimized, "1"}, {Qt::WindowMaximized, "2"}};
    for (const auto &[state, stored] : others) {
        SCOPED_TRACE(stored.toStdString());
        // The file is reset to the normal bounds before each state.
        writeFile(path, normal);
        // The form moves to 300,300 but the file keeps 100,50: outside the normal state only
        // WindowState changes and the earlier bounds stay.
        m_form.move(300, 300);
        m_form.setWindowState(state);
        IniFile ini(path);
        WriteWindowPlacement(&m_form, ini);
        ini.save();
        EXPECT_EQ(readFile(path), "[FrmMain]\nWindowState=" + stored + "\nLeft=100\nTop=50\nWidth=700\nHeight=600\n");
        // Back to normal, so the next state starts from the same form.
        m_form.setWindowState(Qt::WindowNoState);
    }
}

// The offscreen platform draws a frame of its own around a window once it is shown, as a window manager does:
// the stored outer size is the frame's, start after start, and a window never grows by its frame.
TEST_F(WindowPlacementTest, ShownWindowKeepsItsFrameAcrossStarts)
{
    const QString path = iniPath("starts.ini");
    const QRect stored(100, 80, 900, 650);
    writeFile(path, "[FrmMain]\nWindowState=0\nLeft=100\nTop=80\nWidth=900\nHeight=650\n");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QWidget form;
        form.setObjectName(u"FrmMain"_s);
        // The form starts smaller than stored, so the stored size must actually be applied.
        form.resize(300, 200);
        IniFile ini(path);
        ReadWindowPlacement(&form, ini);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Checks the premise: without a frame the test could not tell the outer size from the
        // inner one.
        ASSERT_NE(form.frameGeometry().size(), form.size()) << "the platform draws no frame";
        // qWaitFor is used because the frame and the placement settle only after show.
        EXPECT_TRUE(QTest::qWaitFor([&form, &stored] { return form.frameGeometry() == stored; }))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width() << "x"
            << form.frameGeometry().height();
        // Written back and read again on the next start; getting the same values three times shows
        // that no frame is added or lost on each round.
        WriteWindowPlacement(&form, ini);
        ini.save();
        EXPECT_EQ(readFile(path), "[FrmMain]\nWindowState=0\nLeft=100\nTop=80\nWidth=900\nHeight=650\n");
    }
}

TEST_F(WindowPlacementTest, WrittenPlacementReadsBack)
{
    // The form is not shown, so its frame geometry equals these values and they are written
    // unchanged.
    m_form.resize(900, 650);
    m_form.move(40, 30);
    const QString path = iniPath("roundtrip.ini");
    {
        IniFile ini(path);
        WriteWindowPlacement(&m_form, ini);
        ini.save();
    }
    QWidget restored;
    restored.setObjectName(u"FrmMain"_s);
    restored.resize(300, 200);
    IniFile ini(path);
    ReadWindowPlacement(&restored, ini);
    // The restored bounds match what was written, whatever the 300 × 200 the new form started
    // with.
    EXPECT_EQ(restored.frameGeometry(), QRect(40, 30, 900, 650));
}

} // namespace
