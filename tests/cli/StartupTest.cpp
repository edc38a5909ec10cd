// The program's own command line: a scenario file given at start, --help, --version and mistakes.

#include "CliSupport.h"
#include "TestSupport.h"

#include "app/Application.h"
#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh temporary folder, and every file the tests write goes into it.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QString text(const TFrmMain &window, const char *name)
    {
        // Looks up a line edit in the window by its object name and returns its text.
        return window.findChild<QLineEdit *>(QLatin1StringView(name))->text();
    }

    // A main settings file of a commercial seller whose last offer had a start price of 3, written by the window.
    QString writeMainFile()
    {
        const QString mainFile = path(u"Marvento.ini"_s);
        TFrmMain window(mainFile);
        // The first test reads index 1 of the seller-type box back as vtGewerblich, and the start
        // field gets 3.
        window.FrmInfo()->findChild<QComboBox *>(u"CbxVerkaeufertyp"_s)->setCurrentIndex(1);
        QTest::keyClicks(window.findChild<QLineEdit *>(u"EdtStart"_s), u"3"_s);
        window.WriteIniFile();
        return mainFile;
    }

    // A scenario saved with "Einstellungen speichern": a fixed-price offer.
    QString writeScenario()
    {
        const QString scenario = path(u"Festpreis 49,90.mvs"_s);
        // This window is bound to a second settings file, so saving the scenario leaves the main
        // file untouched.
        TFrmMain window(path(u"anderes.ini"_s));
        window.findChild<QRadioButton *>(u"RadFestpreis"_s)->click();
        QTest::keyClicks(window.findChild<QLineEdit *>(u"EdtSofortKaufen"_s), u"49,90"_s);
        QTest::keyClicks(window.findChild<QLineEdit *>(u"EdtKaeuferVersand"_s), u"4,99"_s);
        // Only the scenario file is written here: a fixed-price offer with a buy-now price of
        // 49,90 and buyer shipping of 4,99.
        window.WriteSettings(scenario);
        return scenario;
    }

    QTemporaryDir m_dir;
};

TEST_F(StartupTest, ScenarioGivenAtStartIsLoadedAfterTheMainFile)
{
    const QString mainFile = writeMainFile();
    const QString scenario = writeScenario();
    // The scenario is passed relative to the temporary folder, as a user would type it; the check
    // below only asks that the parsed name be absolute.
    const TStartupArguments arguments =
        ParseStartupArguments({u"marvento"_s, QDir(m_dir.path()).relativeFilePath(scenario)});
    // A name relative to the current folder is made absolute before anything else happens.
    EXPECT_FALSE(arguments.ExitCode);
    EXPECT_TRUE(QFileInfo(arguments.ScenarioFile).isAbsolute());

    // Records the task dialogs asked for while it lives; an empty list at the end means no error
    // was reported.
    TaskDialogRecorder dialogs;
    TFrmMain window(mainFile);
    ShowMainWindow(window, scenario);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The scenario may load after the window is shown, so the check polls until the value appears.
    QTRY_COMPARE(text(window, "EdtSofortKaufen"), u"49,90"_s);
    EXPECT_TRUE(window.findChild<QRadioButton *>(u"RadFestpreis"_s)->isChecked());
    // It is empty because the scenario replaced the main file's start price of 3.
    EXPECT_TRUE(text(window, "EdtStart").isEmpty());
    // The seller stays the one of the main file, which stays the file written at close.
    EXPECT_EQ(window.FrmInfo()->Verkaeufertyp(), vtGewerblich);
    EXPECT_EQ(window.mainIniFileName(), mainFile);
    // Buyer total: 49,90 + 4,99 = 54,89, so the loaded values were calculated and not only shown.
    EXPECT_EQ(text(window, "EdtKaeuferSumme"), u"54,89"_s);
    EXPECT_TRUE(dialogs.requests().isEmpty());

    // The same file loaded through the command shows the same.
    TFrmMain other(mainFile);
    // Loading by the command returns false on failure; here it must succeed.
    ASSERT_TRUE(other.OpenSettingsFile(scenario));
    // Every derived field must match between the two windows, and the field name is printed on a
    // mismatch.
    for (const char *field : {"EdtAngebot", "EdtProvision", "EdtSummeGebuehren", "EdtGewinn", "EdtGewinnPercent"})
        EXPECT_EQ(text(other, field), text(window, field)) << field;
}

TEST_F(StartupTest, MissingScenarioShowsTheErrorAndTheWindowStillOpens)
{
    const QString mainFile = writeMainFile();
    const QString missing = path(u"weg.mvs"_s);
    TaskDialogRecorder dialogs;
    TFrmMain window(mainFile);
    ShowMainWindow(window, missing);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Exactly one error dialog is expected, polled for because it appears after the window is
    // shown.
    QTRY_COMPARE(dialogs.requests().size(), 1);
    const TaskDialogRequest &request = dialogs.requests().constFirst();
    EXPECT_EQ(request.kind, TaskDialogKind::Error);
    EXPECT_EQ(request.icon, TaskDialogIcon::Error);
    EXPECT_EQ(request.instruction, u"Datei nicht gefunden."_s);
    // The path is shown with native separators, followed on a new line by the hint to check the
    // name.
    EXPECT_EQ(request.content, QDir::toNativeSeparators(missing) +
                                   u"\nÜberprüfen Sie den Dateinamen, und wiederholen Sie den Vorgang."_s);
    EXPECT_TRUE(window.isVisible());
    // The inputs of the main file are still there.
    EXPECT_EQ(text(window, "EdtStart"), u"3"_s);
    // A failed load does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(StartupTest, TheErrorShowsAHostileFileNameAsItIs)
{
    // The file name holds HTML markup; if the message box rendered rich text, the path would not
    // show as written.
    const QString missing = path(u"<b>Angebot</b> <a href=\"https://example.invalid\">x</a>.mvs"_s);
    TFrmMain window(path(u"Marvento.ini"_s));
    QString shownText;
    Qt::TextFormat shownFormat = Qt::AutoText;
    bool answered = false;
    // The real message box: its labels are read, then it is answered with OK.
    QTimer poll;
    // Polls for the active modal message box. answered makes sure only one box is read and
    // clicked, and qt_msgbox_informativelabel is the object name Qt gives the box's informative
    // text label.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        if (auto *informative = box->findChild<QLabel *>(u"qt_msgbox_informativelabel"_s)) {
            shownText = informative->text();
            shownFormat = informative->textFormat();
        }
        answered = true;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The timer starts before ShowMainWindow, so it is already running when the box's own modal
    // loop takes over.
    poll.start(20);
    ShowMainWindow(window, missing);
    QTRY_VERIFY(answered);
    EXPECT_TRUE(shownText.startsWith(QDir::toNativeSeparators(missing))) << shownText.toStdString();
    EXPECT_EQ(shownFormat, Qt::PlainText);
}

TEST_F(StartupTest, AFolderIsNoScenario)
{
    TaskDialogRecorder dialogs;
    TFrmMain window(path(u"Marvento.ini"_s));
    // A folder exists but is not a file, and it gets the same not-found error as a missing file.
    EXPECT_FALSE(window.OpenSettingsFile(m_dir.path()));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().constFirst().instruction, u"Datei nicht gefunden."_s);
}

TEST(StartupArgumentsTest, OptionsAndMistakes)
{
    struct Case
    {
        QStringList arguments;
        std::optional<int> exitCode;
        QString message; // a part of it
    };
    // Exit code 2 marks a usage mistake and 0 a printed answer. Combined short options such as -hv
    // are refused as one unknown option, and two files are refused as well.
    const Case cases[] = {
        {{u"marvento"_s}, std::nullopt, {}},
        {{u"marvento"_s, u"--version"_s}, 0, u"Marvento 1.00\n"_s},
        {{u"marvento"_s, u"-v"_s}, 0, u"Marvento 1.00\n"_s},
        {{u"marvento"_s, u"--help"_s}, 0, u"Gespeicherte Einstellungen, die nach dem Start geladen werden."_s},
        {{u"marvento"_s, u"--schnell"_s}, 2, u"Marvento: Unbekannte Option „--schnell“.\n"_s},
        {{u"marvento"_s, u"-x"_s}, 2, u"Marvento: Unbekannte Option „-x“.\n"_s},
        {{u"marvento"_s, u"-hv"_s}, 2, u"Marvento: Unbekannte Option „-hv“.\n"_s},
        {{u"marvento"_s, u"a.mvs"_s, u"b.mvs"_s},
         2,
         u"Marvento: Es kann nur eine Einstellungsdatei geöffnet werden."_s},
    };
    for (const Case &c : cases) {
        const TStartupArguments arguments = ParseStartupArguments(c.arguments);
        EXPECT_EQ(arguments.ExitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(arguments.Message.contains(c.message)) << arguments.Message.toStdString();
    }
}

TEST(StartupProgramTest, TheRealProgramPrintsVersionHelpAndRefusesUnknownOptions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = QStringLiteral(MARVENTO_EXE);

    // The temporary folder is both working folder and settings home, so the check at the end sees
    // any file the program writes.
    const ProcessRun version = runProgram(program, {u"--version"_s}, dir.path(), dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Marvento 1.00\n");

    // German throughout, Qt's own headings included.
    const ProcessRun help = runProgram(program, {u"--help"_s}, dir.path(), dir.path());
    EXPECT_EQ(help.exitCode, 0);
    const QString helpText = QString::fromUtf8(help.out);
    for (const QString &part : {u"Aufruf:"_s, u"[Optionen] [DATEI.mvs]"_s, u"Zeigt die Version an."_s,
                                u"Zeigt diese Hilfe an."_s, u"Argumente:"_s, u"Aufruf: Marvento [Optionen]"_s})
        EXPECT_TRUE(helpText.contains(part)) << part.toStdString() << "\n" << helpText.toStdString();

    // On a terminal without a display as well.
    QProcessEnvironment noDisplay;
    // Forces the X11 platform and, through runProgram's empty-value rule, removes both display
    // variables, so the program has no display to connect to; the help must still print the same
    // text.
    noDisplay.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    noDisplay.insert(u"DISPLAY"_s, QString());
    noDisplay.insert(u"WAYLAND_DISPLAY"_s, QString());
    const ProcessRun helpWithoutDisplay = runProgram(program, {u"--help"_s}, dir.path(), dir.path(), {}, {}, noDisplay);
    EXPECT_EQ(helpWithoutDisplay.exitCode, 0) << helpWithoutDisplay.err.toStdString();
    EXPECT_EQ(helpWithoutDisplay.out, help.out);
    const ProcessRun mistakeWithoutDisplay =
        runProgram(program, {u"--schnell"_s}, dir.path(), dir.path(), {}, {}, noDisplay);
    EXPECT_EQ(mistakeWithoutDisplay.exitCode, 2) << mistakeWithoutDisplay.err.toStdString();

    const ProcessRun unknown = runProgram(program, {u"--schnell"_s}, dir.path(), dir.path());
    EXPECT_EQ(unknown.exitCode, 2);
    // The mistake goes to standard error, followed by a pointer to --help.
    EXPECT_TRUE(unknown.errText().contains(
        u"Marvento: Unbekannte Option „--schnell“.\nMit --help erhalten Sie eine Übersicht der Optionen.\n"_s))
        << unknown.err.toStdString();
    // Nothing was started, so no settings file was written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
