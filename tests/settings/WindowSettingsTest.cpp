/*
 * Drives the main window TFrmMain and its settings dialog TFrmInfo through their settings files.
 * It covers writing and reading back, offer files that hold only the inputs, hand-edited, damaged
 * and hostile files, encodings, write failures, a dialog built only when first needed, and the
 * weekly update check. Each test works in its own temporary folder, where openWindow builds a
 * window on the main file; the window reads that file while it is built and writes it when it
 * goes. File dialogs and the settings dialog are answered by timers armed before the click that
 * opens them, and every message shown is caught by TaskDialogRecorder. The full-disk test reruns
 * this binary as a child process under a file size limit.
 */
#include "TestSupport.h"
#include "TinyHttpServer.h"

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/IniFile.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

void waitFor(const std::function<bool()> &condition)
{
    // Polls the condition every 25 ms for at most 400 rounds, about ten seconds, letting events
    // run in between. It returns quietly on timeout, so the caller's own check reports the
    // failure.
    for (int i = 0; i < 400 && !condition(); ++i)
        QTest::qWait(25);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, which the callers' comparisons then catch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Opening truncates any earlier content. The ASSERT returns from the helper and fails the test
    // if the file cannot be opened.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Every key of the main window's inputs, in the order the files hold them.
const char *const InputKeyNames[] = {
    "RadAuktion",
    "RadFestpreis",
    "CbxLaufzeit",
    "CbxKategorie",
    "EdtStart",
    "EdtSofortKaufen",
    "EdtArtikelEingestellt",
    "EdtArtikelVerkauft",
    "EdtEnd",
    "EdtMindestpreis",
    "ChkUntertitel",
    "ChkGaleriePlus",
    "ChkHiddenList",
    "ChkTwoCat",
    "ChkAnzeigeStandard",
    "EdtAnzeigeStandard",
    "EdtEinkaufWare",
    "EdtEinkaufVersand",
    "EdtEinkaufVerpackung",
    "EdtEinkaufSonstiges",
    "EdtKaeuferVersand",
    "EdtKaeuferSonstiges",
    "RadNetto",
    "RadBrutto",
    "ChkAngebotsgebuehr",
    "ChkProvision",
    "RadNoPorto",
    "RadBrief",
    "RadDPWaBue500",
    "RadDPWaBue1000",
    "RadBriefStd",
    "RadBriefKompakt",
    "RadBriefGross",
    "RadBriefMaxi",
    "RadBriefMaxiPlus",
    "RadPaeckchenS",
    "RadPaeckchenM",
    "RadPlusPaeckchen",
    "RadPaketM",
    "RadPaketL",
    "RadPaketXL",
    "RadPortoAndere",
    "ChkPrio",
    "ChkNachnahme",
    "RadHermesPaeckchen",
    "RadHermesS",
    "RadHermesM",
    "RadHermesL",
};

QStringList keysOf(const QByteArray &content)
{
    // A line counts as a key when it holds '=' after at least one character and is no comment, so
    // section headers, blank lines, "; a=b" and "=x" are skipped. Lines are split at LF only, so
    // with CR LF the CR stays at the end of the value and never touches the key. This suits files
    // in UTF-8 or a single-byte encoding.
    QStringList keys;
    for (const QByteArray &line : content.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith(';'))
            keys.append(QString::fromUtf8(line.left(eq)));
    }
    return keys;
}

// Answers the next file dialog as soon as it is open: chooses `file` by typing its name and pressing Enter, or
// cancels when it is empty. A question whether to replace an existing file is answered "Yes".
void answerNextFileDialog(const QString &file)
{
    // The timer has no parent; it deletes itself with deleteLater once its work is done.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // Shared by every run of the handler. It is false until the name has been typed; after that
    // the handler only waits for a replace question or for the dialogs to close.
    auto typed = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file, typed] {
        if (*typed) {
            // A visible message box after typing is the replace question, and it is answered Yes.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *question = qobject_cast<QMessageBox *>(widget);
                if (question && question->isVisible()) {
                    poll->deleteLater();
                    poll->stop();
                    question->button(QMessageBox::Yes)->click();
                    return;
                }
            }
            // With no modal widget left, the file dialog has closed without a question, so the
            // poll ends.
            if (QApplication::activeModalWidget() == nullptr) {
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        // The dialog may not be open yet on the first ticks. The handler then returns and tries
        // again 10 ms later.
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QFileDialog *>(widget); candidate && candidate->isVisible())
                dialog = candidate;
        if (!dialog)
            return;
        // An empty name cancels the dialog.
        if (file.isEmpty()) {
            poll->deleteLater();
            poll->stop();
            dialog->reject();
            return;
        }
        // Type the name as a user would and press Enter.
        const QFileInfo info(file);
        // The folder is set first so that only the bare file name needs typing.
        dialog->setDirectory(info.absolutePath());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Inside the handler the ASSERT ends only this run, and the test is marked failed.
        ASSERT_NE(name, nullptr);
        name->clear();
        *typed = true;
        QTest::keyClicks(name, info.fileName());
        // Enter after this handler has returned, so that the poll can answer a question Enter opens.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    poll->start();
}

class WindowSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_dir is removed together with the fixture. m_main is the main file's path inside it;
        // the file itself is not created.
        ASSERT_TRUE(m_dir.isValid());
        m_main = m_dir.filePath(QStringLiteral("Marvento.ini"));
    }

    std::unique_ptr<TFrmMain> openWindow()
    {
        // The window reads its main file while it is built, so a test that wants the file read at
        // start writes it before this call.
        auto window = std::make_unique<TFrmMain>(m_main);
        // The update check is sent to port 1 of the local machine, so no request leaves it.
        window->setPadUrl(QStringLiteral("http://127.0.0.1:1/pad/marvento.xml"));
        return window;
    }

    template <typename T>
    static T *child(QObject *owner, const char *name)
    {
        // Looks a widget up by object name. A missing one records a failure naming it, and the
        // null pointer is still returned.
        T *widget = owner->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Puts every stored control of both windows into a state that differs from its default.
    static void changeEverything(TFrmMain &window)
    {
        TFrmInfo *info = window.FrmInfo();
        // In the dialog: commercial seller, level index 4, growth 42.5, no automatic update check,
        // and touch mode.
        child<QComboBox>(info, "CbxVerkaeufertyp")->setCurrentIndex(1);
        child<QComboBox>(info, "CbxShopType")->setCurrentIndex(4);
        child<QDoubleSpinBox>(info, "EdtWachstum")->setValue(42.5);
        child<QCheckBox>(info, "ChkAutoCheckUpdates")->setChecked(false);
        info->setTouchModeIndex(1);
        const std::pair<const char *, const char *> rates[] = {
            {"CbxUStSatzEinkaufVersandEbay", "19"}, {"CbxUStSatzEinkaufVersandDP", "7"},
            {"CbxUStSatzEinkaufVersandDHL", "19"},  {"CbxUStSatzEinkaufVersandHermes", "5"},
            {"CbxUStSatzVerkaufArtikel", "19"},     {"CbxUStSatzVerkaufVersand", "0"}};
        // The rate boxes are editable, so their texts are set rather than items chosen.
        for (const auto &[name, rate] : rates)
            child<QComboBox>(info, name)->setEditText(QString::fromUtf8(rate));

        // In the main window: fixed price, a non-default run time and category, counts, prices,
        // and every stored check box flipped from its default.
        child<QRadioButton>(&window, "RadFestpreis")->setChecked(true);
        child<QComboBox>(&window, "CbxLaufzeit")->setCurrentIndex(2);
        child<QComboBox>(&window, "CbxKategorie")->setCurrentText(QStringLiteral("Münzen"));
        child<QSpinBox>(&window, "EdtArtikelEingestellt")->setValue(12);
        child<QSpinBox>(&window, "EdtArtikelVerkauft")->setValue(7);
        const std::pair<const char *, const char *> texts[] = {
            {"EdtSofortKaufen", "49,90"},  {"EdtMindestpreis", "20"},      {"EdtEinkaufWare", "12,5"},
            {"EdtEinkaufVerpackung", "1"}, {"EdtEinkaufSonstiges", "0,3"}, {"EdtKaeuferVersand", "4,99"},
            {"EdtKaeuferSonstiges", "2"}};
        for (const auto &[name, text] : texts)
            child<QLineEdit>(&window, name)->setText(QString::fromUtf8(text));
        for (const char *name : {"ChkUntertitel", "ChkGaleriePlus", "ChkHiddenList", "ChkTwoCat", "ChkAnzeigeStandard",
                                 "ChkPrio", "ChkNachnahme"})
            child<QCheckBox>(&window, name)->setChecked(true);
        for (const char *name : {"ChkAngebotsgebuehr", "ChkProvision"})
            child<QCheckBox>(&window, name)->setChecked(false);
        child<QDoubleSpinBox>(&window, "EdtAnzeigeStandard")->setValue(7.5);
        child<QRadioButton>(&window, "RadNetto")->setChecked(true);
        // Two shipping buttons are set. The restart test expects smPaketL as the method while
        // RadBriefMaxi is still checked.
        child<QRadioButton>(&window, "RadBriefMaxi")->setChecked(true);
        child<QRadioButton>(&window, "RadPaketL")->setChecked(true);
    }

    QTemporaryDir m_dir;
    QString m_main;
};

TEST_F(WindowSettingsTest, EveryKeySurvivesARestart)
{
    QByteArray first;
    {
        auto window = openWindow();
        changeEverything(*window);
        // The window is never shown, so only this call writes the file.
        window->WriteSettings(m_main);
        first = readAll(m_main);
    }
    {
        auto window = openWindow();
        // The second window read the file while it was built, so writing it again without a change
        // must give the same lines.
        window->WriteSettings(m_main);
        // The outer size follows the display mode (touch mode was stored), everything else reads back as written.
        auto withoutSize = [](const QByteArray &content) {
            QStringList lines = QString::fromUtf8(content).split(u'\n');
            lines.removeIf(
                [](const QString &line) { return line.startsWith(u"Width=") || line.startsWith(u"Height="); });
            return lines;
        };
        EXPECT_EQ(withoutSize(readAll(m_main)), withoutSize(first));

        TFrmInfo *info = window->FrmInfo();
        EXPECT_EQ(info->Verkaeufertyp(), vtGewerblich);
        EXPECT_EQ(info->ShopType(), stPlatin);
        EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(info, "EdtWachstum")->value(), 42.5);
        EXPECT_FALSE(info->AutoCheckUpdates());
        EXPECT_EQ(info->touchModeIndex(), 1);
        EXPECT_EQ(child<QComboBox>(window.get(), "CbxKategorie")->currentText(), u"Münzen");
        EXPECT_EQ(window->ShippingMethod(), smPaketL);
        EXPECT_TRUE(child<QRadioButton>(window.get(), "RadBriefMaxi")->isChecked());
        EXPECT_EQ(child<QSpinBox>(window.get(), "EdtArtikelVerkauft")->value(), 7);
        // The test expects EdtEnd to show the price given to EdtSofortKaufen.
        EXPECT_EQ(child<QLineEdit>(window.get(), "EdtEnd")->text(), u"49,90");
        EXPECT_DOUBLE_EQ(info->SellerProfile().UStSatzEinkaufVersandHermes, 5.0);
    }
    const QStringList keys = keysOf(first);
    // 65 keys in all. The file starts with the window's placement and the date of the last update
    // check, in this order.
    EXPECT_EQ(keys.size(), 65);
    EXPECT_EQ(keys.mid(0, 6),
              (QStringList{QStringLiteral("WindowState"), QStringLiteral("Left"), QStringLiteral("Top"),
                           QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("DatLastUpdateCheck")}));
}

TEST_F(WindowSettingsTest, SavedFileHoldsTheInputsOnlyAndLoadingLeavesTheProfileAlone)
{
    // A file other than the main one is an offer file. Writing it must give only the inputs of
    // InputKeyNames, in that order, and no dialog section.
    const QString saved = m_dir.filePath(QStringLiteral("Angebot.mvs"));
    {
        auto window = openWindow();
        changeEverything(*window);
        window->WriteSettings(saved);
    }
    const QByteArray content = readAll(saved);
    QStringList expected;
    for (const char *key : InputKeyNames)
        expected.append(QLatin1StringView(key));
    EXPECT_EQ(keysOf(content), expected);
    EXPECT_TRUE(content.startsWith("[FrmMain]"));
    EXPECT_FALSE(content.contains("[FrmInfo]"));

    auto window = openWindow();
    const QPoint position = window->pos();
    // Loading into a fresh window must leave the seller profile at its defaults (private, no shop,
    // automatic check on) and must not move the window.
    window->ReadSettings(saved);
    EXPECT_EQ(window->FrmInfo()->Verkaeufertyp(), vtPrivat);
    EXPECT_EQ(window->FrmInfo()->ShopType(), stNone);
    EXPECT_TRUE(window->FrmInfo()->AutoCheckUpdates());
    EXPECT_EQ(window->pos(), position);
    EXPECT_EQ(window->ShippingMethod(), smPaketL);
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtKaeuferVersand")->text(), u"4,99");
    // One recalculation after the load shows the loaded inputs.
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtKaeuferWare")->text(), u"349,30");
}

TEST_F(WindowSettingsTest, HandEditedValues)
{
    const QString file = m_dir.filePath(QStringLiteral("hand.mvs"));
    // A hand-written file: names in any case, a comment line, values with blanks and quotes,
    // hexadecimal numbers, and a text that is no number.
    writeAll(file, "; written by hand\n"
                   "[frmmain]\n"
                   "radauktion = 1\n"
                   "RadFestpreis=1\n"
                   "ChkUntertitel=True\n"
                   "ChkGaleriePlus=2\n"
                   "ChkHiddenList=0x10\n"
                   "ChkTwoCat=  \"1\"  \n"
                   "RadBrief=1\n"
                   "RadBriefStd=0\n"
                   "RadBriefKompakt=0\n"
                   "RadBriefGross=0\n"
                   "RadBriefMaxi=0\n"
                   "RadBriefMaxiPlus=0\n"
                   "EdtSofortKaufen=10\n"
                   "CbxKategorie=999\n");
    auto window = openWindow();
    // These are changed before the load, so the test sees which controls a missing or unreadable
    // value resets and which it keeps.
    child<QComboBox>(window.get(), "CbxLaufzeit")->setCurrentIndex(2);
    child<QLineEdit>(window.get(), "EdtStart")->setText(QStringLiteral("3"));
    child<QCheckBox>(window.get(), "ChkUntertitel")->setChecked(true);
    window->ReadSettings(file);

    // Both price-type buttons are 1 in the file, and fixed price ends up checked.
    EXPECT_TRUE(child<QRadioButton>(window.get(), "RadFestpreis")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(window.get(), "RadAuktion")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window.get(), "ChkUntertitel")->isChecked()); // "True" keeps the state
    // 2, 0x10 and a quoted 1 with blanks all count as checked.
    EXPECT_TRUE(child<QCheckBox>(window.get(), "ChkGaleriePlus")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window.get(), "ChkHiddenList")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window.get(), "ChkTwoCat")->isChecked());
    EXPECT_EQ(child<QComboBox>(window.get(), "CbxLaufzeit")->currentIndex(), 0); // missing: first item
    // A category index outside the list selects nothing.
    EXPECT_EQ(child<QComboBox>(window.get(), "CbxKategorie")->currentIndex(), -1);
    // RadBrief with every letter size at 0 leaves the method at smNone and the shipping cost
    // empty.
    EXPECT_TRUE(child<QRadioButton>(window.get(), "RadBrief")->isChecked());
    EXPECT_EQ(window->ShippingMethod(), smNone);
    EXPECT_TRUE(child<QLineEdit>(window.get(), "EdtEinkaufVersand")->text().isEmpty());
    // The computed field shows 10,00, taken from EdtSofortKaufen=10.
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtKaeuferWare")->text(), u"10,00");
    EXPECT_TRUE(child<QLineEdit>(window.get(), "EdtStart")->text().isEmpty()); // fixed price empties it
}

TEST_F(WindowSettingsTest, MissingStartPriceKeepsTheScreen)
{
    const QString file = m_dir.filePath(QStringLiteral("partial.mvs"));
    // A missing run time falls back to the first item, but a missing start price leaves the text
    // on screen as it was.
    writeAll(file, "[FrmMain]\nEdtEnd=7\n");
    auto window = openWindow();
    child<QLineEdit>(window.get(), "EdtStart")->setText(QStringLiteral("2,5"));
    window->ReadSettings(file);
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtStart")->text(), u"2,5");
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtEnd")->text(), u"7");
}

TEST_F(WindowSettingsTest, WritingKeepsUnknownKeysAndCommentsByteForByte)
{
    // A foreign section, a quoted value with blanks, a blank line, comments and an unknown key,
    // all with CR LF.
    const QByteArray original = "; Marvento\r\n"
                                "[Fremd]\r\n"
                                "Schluessel = \"Wert mit Leerzeichen\"\r\n"
                                "\r\n"
                                "[FrmMain]\r\n"
                                "; Kommentar in der Sektion\r\n"
                                "Unbekannt=42\r\n"
                                "EdtStart=1\r\n";
    writeAll(m_main, original);
    {
        auto window = openWindow();
        EXPECT_EQ(child<QLineEdit>(window.get(), "EdtStart")->text(), u"1");
        // As the checks below show, the main file is rewritten when this window goes, although it
        // was never shown.
        window->close();
    }
    const QByteArray written = readAll(m_main);
    // The original lines keep their bytes and their places, with EdtStart on its own line; the
    // keys the file lacked come after them.
    EXPECT_TRUE(written.startsWith("; Marvento\r\n[Fremd]\r\nSchluessel = \"Wert mit Leerzeichen\"\r\n\r\n"
                                   "[FrmMain]\r\n; Kommentar in der Sektion\r\nUnbekannt=42\r\nEdtStart=1\r\n"));
    // The 65 keys of the window plus the two unknown ones.
    EXPECT_EQ(keysOf(written).size(), 65 + 2);
}

TEST_F(WindowSettingsTest, MainFileIsRecognisedWithoutRegardToCase)
{
    auto window = openWindow();
    const QString upper = m_dir.filePath(QStringLiteral("MARVENTO.INI"));
    // A main file named in capitals still gets all 65 keys, not only an offer file's inputs.
    window->WriteSettings(upper);
    EXPECT_EQ(keysOf(readAll(upper)).size(), 65);
}

TEST_F(WindowSettingsTest, FirstStartUsesDefaultsAndClosingWritesTheFile)
{
    ASSERT_FALSE(QFile::exists(m_main));
    // Without a file, the last check date is set to the current time. The test allows one second
    // before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto window = openWindow();
    EXPECT_GE(window->DatLastUpdateCheck(), before);
    EXPECT_EQ(child<QComboBox>(window.get(), "CbxKategorie")->currentText(), u"Sonstige Kategorien");
    EXPECT_EQ(child<QComboBox>(window.get(), "CbxLaufzeit")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtKaeuferWare")->text(), u"0,00");
    // Shown and then closed: the close writes the full file.
    window->show();
    window->close();
    EXPECT_EQ(keysOf(readAll(m_main)).size(), 65);
}

TEST_F(WindowSettingsTest, FailedWriteAtCloseReportsAndKeepsNothingHalfWritten)
{
    // This folder does not exist, so the file cannot be written.
    m_main = m_dir.filePath(QStringLiteral("fehlt/Marvento.ini"));
    TaskDialogRecorder dialogs;
    {
        auto window = openWindow();
        window->show();
        EXPECT_TRUE(window->close()); // the program still ends
    }
    // Exactly one message, naming the path, and no file is left behind.
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().content, QStringLiteral("In %1 kann nicht geschrieben werden").arg(m_main));
    EXPECT_FALSE(QFile::exists(m_main));
}

TEST_F(WindowSettingsTest, FailedSaveLeavesTheOldFileIntact)
{
    // A folder where the file should be: nothing can replace it, also not as root.
    const QString blocked = m_dir.filePath(QStringLiteral("blockiert.mvs"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("blockiert.mvs")));
    auto window = openWindow();
    // WriteSettings reports the failure by throwing IniWriteError, and the folder stays as it was.
    EXPECT_THROW(window->WriteSettings(blocked), IniWriteError);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(WindowSettingsTest, LoadAndSaveCommandsUseTheFileDialogs)
{
    TaskDialogRecorder dialogs;
    // By the checks, cxButton9 saves the inputs to a chosen file and cxButton8 loads one.
    auto window = openWindow();
    window->show();
    child<QLineEdit>(window.get(), "EdtEinkaufWare")->setText(QStringLiteral("8,15"));

    auto answerDialog = [](const QString &file) {
        answerNextFileDialog(file);
    };

    const QString chosen = m_dir.filePath(QStringLiteral("szenario"));
    // Armed before the click, because the click opens the file dialog and the timer must answer it
    // while it is open.
    answerDialog(chosen);
    QTest::mouseClick(child<QAbstractButton>(window.get(), "cxButton9"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral(".mvs"))); // the default suffix is added
    // The saved file is an offer file and holds no dialog key.
    EXPECT_FALSE(readAll(chosen + QStringLiteral(".mvs")).contains("CbxShopType"));

    child<QLineEdit>(window.get(), "EdtEinkaufWare")->setText(QStringLiteral("1"));
    answerDialog(QString());
    QTest::mouseClick(child<QAbstractButton>(window.get(), "cxButton8"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtEinkaufWare")->text(), u"1"); // cancel does nothing

    answerDialog(chosen + QStringLiteral(".mvs"));
    QTest::mouseClick(child<QAbstractButton>(window.get(), "cxButton8"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(window.get(), "EdtEinkaufWare")->text(), u"8,15");
    // Neither saving nor loading showed a message.
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(WindowSettingsTest, MutatedFilesNeverCrashOrShowInfinity)
{
    // Start from a complete file and damage it in many ways.
    {
        auto window = openWindow();
        changeEverything(*window);
        window->WriteSettings(m_main);
    }
    const QByteArray seed = readAll(m_main);
    // Empty values, lone signs, huge numbers, exponents, not-a-number words, bare quotes,
    // brackets, grouping, and a stray byte.
    const QByteArray junk[] = {"",     "-", "1e999", "nan", "inf",   "0x",  "0xFFFFFFFF", "99999999999",
                               "-1",   "2", "\"",    "'",   "=",     "[",   ",,,",        "1,2,3",
                               "\xc3", "€", "9999",  "-5",  "1.5e3", "abc", "  ",         "1e308"};
    // A fixed seed damages the file the same way in every run, so a failure repeats with its round
    // number.
    QRandomGenerator random(20261213);
    auto window = openWindow();
    const QString mutated = m_dir.filePath(QStringLiteral("mutated.ini"));
    for (int round = 0; round < 2000; ++round) {
        QList<QByteArray> lines = seed.split('\n');
        // One to six edits per round. Each picks a line and one of four damages: value replaced by
        // junk, line cleared, junk inserted anywhere, or two lines swapped.
        const int edits = 1 + static_cast<int>(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            // split always returns at least one element, so bounded never gets 0.
            QByteArray &line = lines[static_cast<int>(random.bounded(lines.size()))];
            const int eq = line.indexOf('=');
            switch (random.bounded(4)) {
            case 0:
                // Only lines with a key before '=' get a new value.
                if (eq > 0)
                    line = line.left(eq + 1) + junk[random.bounded(static_cast<int>(std::size(junk)))];
                break;
            case 1:
                line.clear();
                break;
            case 2:
                // The position ranges from 0 to the line's length, so junk can also go at the end.
                line.insert(static_cast<int>(random.bounded(line.size() + 1)),
                            junk[random.bounded(static_cast<int>(std::size(junk)))]);
                break;
            default:
                lines.swapItemsAt(static_cast<int>(random.bounded(lines.size())),
                                  static_cast<int>(random.bounded(lines.size())));
                break;
            }
        }
        writeAll(mutated, lines.join('\n'));
        // The same window reads every round, so state left by one damaged file meets the next.
        window->ReadSettings(mutated);
        // Inputs show what the file holds; every field the program computes must stay a number or empty.
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            // Only read-only fields are checked: the program computes them, while inputs merely
            // show the file's text.
            if (!field->isReadOnly())
                continue;
            // Lowered so that "Inf" and "NaN" are caught as well.
            const QString text = field->text().toLower();
            ASSERT_FALSE(text.contains(u"inf") || text.contains(u"nan"))
                << field->objectName().toStdString() << " " << text.toStdString() << " round " << round;
        }
    }
}

// Everything the window and its settings dialog show: texts of fields, boxes, spin edits and labels.
QStringList visibleState(TFrmMain &window)
{
    QStringList state;
    for (QObject *owner : {static_cast<QObject *>(&window), static_cast<QObject *>(window.FrmInfo())}) {
        // A line edit's entry also carries its parent's name, to tell apart line edits of the same
        // name.
        for (const QLineEdit *field : owner->findChildren<QLineEdit *>())
            state << field->parent()->objectName() + u'/' + field->objectName() + u'=' + field->text();
        for (const QAbstractSpinBox *spin : owner->findChildren<QAbstractSpinBox *>())
            state << spin->objectName() + u'=' + spin->text();
        for (const QComboBox *combo : owner->findChildren<QComboBox *>())
            state << combo->objectName() + u'=' + combo->currentText();
        for (const QLabel *label : owner->findChildren<QLabel *>())
            state << label->objectName() + u'=' + label->text();
        // For buttons, only the checked state counts.
        for (const QAbstractButton *button : owner->findChildren<QAbstractButton *>())
            state << button->objectName() + (button->isChecked() ? u"=1"_s : u"=0"_s);
    }
    return state;
}

TEST_F(WindowSettingsTest, HostileValuesShowTheSameAtEveryStart)
{
    // Control characters and unusual blanks in a file edited by hand or by another program.
    const QString hostile = u"[FrmMain]\n"
                            u"RadFestpreis=1\n"
                            u"EdtSofortKaufen=19,99\u0001\n"
                            u"EdtEinkaufWare=\u20282,50\n"
                            u"EdtEinkaufVerpackung=0\r,5\n"
                            u"EdtKaeuferSonstiges=\"1\u007f\"\n"
                            u"EdtKaeuferVersand=4,99\u00a0\n"
                            u"EdtMindestpreis=1\u00a0000\n"
                            u"EdtEinkaufSonstiges=0,\u00852\n"
                            u"EdtArtikelVerkauft=3\u0001\n"
                            u"[FrmInfo]\n"
                            u"CbxUStSatzVerkaufArtikel=\u20281\n"
                            u"CbxUStSatzVerkaufVersand=1\u00019\n"
                            u"CbxUStSatzEinkaufVersandEbay=7\u2029\n"_s;
    writeAll(m_main, hostile.toUtf8());
    QList<QStringList> starts;
    // Each start reads the file the previous close wrote, so starts 1 and 2 show whether saving
    // changed a value.
    for (int start = 0; start < 3; ++start) {
        auto window = openWindow();
        starts.append(visibleState(*window));
        window->show();
        window->close(); // writes the main settings file
    }
    EXPECT_EQ(starts.at(1), starts.at(0)) << "the first save changed what the next start shows";
    EXPECT_EQ(starts.at(2), starts.at(0));
    // The control character is gone. The temporary window is destroyed at the end of this
    // statement.
    EXPECT_EQ(child<QLineEdit>(openWindow().get(), "EdtSofortKaufen")->text(), u"19,99");
}

TEST_F(WindowSettingsTest, StoredGrowthAndVatTextsKeepTheirValuesAndDiscounts)
{
    // A commercial Premium seller with growth 14,999, and VAT texts that are a decimal, no number,
    // and a whole number.
    writeAll(m_main, "[FrmMain]\n"
                     "RadFestpreis=1\n"
                     "CbxVerkaeufertyp=1\n"
                     "CbxShopType=" +
                         QByteArray::number(stPremium) +
                         "\n"
                         "EdtWachstum=14,999\n"
                         "[FrmInfo]\n"
                         "CbxUStSatzVerkaufArtikel=19,5\n"
                         "CbxUStSatzVerkaufVersand=abc\n"
                         "CbxUStSatzEinkaufVersandDHL=7\n");
    {
        auto window = openWindow();
        TFrmInfo *info = window->FrmInfo();
        EXPECT_EQ(child<QDoubleSpinBox>(info, "EdtWachstum")->text(), u"14,999");
        EXPECT_EQ(info->Wachstumsrabatt(), 0) << "below 15 percent growth there is no discount";
        EXPECT_EQ(child<QLabel>(info, "LblWachstumsrabatt")->text(), u"-");
        // The main window's discount summary names no growth discount.
        EXPECT_FALSE(child<QLabel>(window.get(), "LblRabatte")->text().contains(u"Wachstum"));
        EXPECT_EQ(child<QComboBox>(info, "CbxUStSatzVerkaufArtikel")->currentText(), u"19,5");
        // The text that is no number is shown as it was written.
        EXPECT_EQ(child<QComboBox>(info, "CbxUStSatzVerkaufVersand")->currentText(), u"abc");
        EXPECT_DOUBLE_EQ(info->SellerProfile().UStSatzVerkaufArtikel, 19.5);
        window->show();
        window->close();
    }
    // After a close, the same four values are written back as they stood.
    const QByteArray written = readAll(m_main);
    for (const char *line : {"\nEdtWachstum=14,999\n", "\nCbxUStSatzVerkaufArtikel=19,5\n",
                             "\nCbxUStSatzVerkaufVersand=abc\n", "\nCbxUStSatzEinkaufVersandDHL=7\n"})
        EXPECT_TRUE(written.contains(line)) << line;
}

TEST_F(WindowSettingsTest, StoredAdRateKeepsEveryDecimal)
{
    writeAll(m_main, "[FrmMain]\n"
                     "RadFestpreis=1\n"
                     "EdtSofortKaufen=1000\n"
                     "ChkAnzeigeStandard=1\n"
                     "EdtAnzeigeStandard=7,555\n");
    // The total fee computed with the three-decimal rate, compared below with a file whose rate
    // has two decimals.
    QString feesWithStoredRate;
    {
        auto window = openWindow();
        EXPECT_EQ(child<QDoubleSpinBox>(window.get(), "EdtAnzeigeStandard")->text(), u"7,555");
        feesWithStoredRate = child<QLineEdit>(window.get(), "EdtSummeGebuehren")->text();
        window->show();
        window->close();
    }
    // The rate is written back with its three decimals.
    EXPECT_TRUE(readAll(m_main).contains("\nEdtAnzeigeStandard=7,555\n"));

    // The fee follows the stored rate, not one rounded to two decimals.
    writeAll(m_main, "[FrmMain]\nRadFestpreis=1\nEdtSofortKaufen=1000\nChkAnzeigeStandard=1\n"
                     "EdtAnzeigeStandard=7,56\n");
    auto rounded = openWindow();
    EXPECT_NE(child<QLineEdit>(rounded.get(), "EdtSummeGebuehren")->text(), feesWithStoredRate);
}

// Opens the settings dialog with the options command, runs `inside` on it while it is open, and closes it.
void openSettingsDialog(TFrmMain &window, const std::function<void(TFrmInfo &)> &inside = {})
{
    // Armed before the click, so the timer fires while the dialog is open even if the click
    // returns only after the dialog closes. It polls every 5 ms.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&window, inside, poll] {
        // CreatedFrmInfo stays null until the dialog is built, so the poll waits for the dialog to
        // exist and be visible.
        TFrmInfo *dialog = window.CreatedFrmInfo();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before `inside` runs, so `inside` runs only once.
        poll->stop();
        poll->deleteLater();
        if (inside)
            inside(*dialog);
        dialog->close();
    });
    poll->start();
    auto *button = window.findChild<QToolButton *>(QStringLiteral("cxButton12"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A settings file without the window placement lines.
QByteArray withoutPlacement(const QByteArray &content)
{
    QByteArray rest;
    // Every kept line gets a LF, the last one too, so both sides of a comparison gain the same
    // ending.
    for (const QByteArray &line : content.split('\n'))
        if (!line.startsWith("Left=") && !line.startsWith("Top=") && !line.startsWith("Width=") &&
            !line.startsWith("Height=") && !line.startsWith("WindowState="))
            rest += line + '\n';
    return rest;
}

// What the main window shows: every field and label of its own (not of the settings dialog).
QStringList mainWindowState(const TFrmMain &window)
{
    QStringList state;
    // Each combo box also records whether it is enabled; spin boxes and buttons are left out.
    for (const QLineEdit *field : window.findChildren<QLineEdit *>())
        state << field->parent()->objectName() + u'/' + field->objectName() + u'=' + field->text();
    for (const QComboBox *combo : window.findChildren<QComboBox *>())
        state << combo->objectName() + u'=' + combo->currentText() + u'/' + (combo->isEnabled() ? u'1' : u'0');
    for (const QLabel *label : window.findChildren<QLabel *>())
        state << label->objectName() + u'=' + label->text();
    return state;
}

TEST_F(WindowSettingsTest, DialogIsBuiltWhenFirstOpenedAndARunWithoutItWritesWhatItWould)
{
    // Settings files of every sort: the dialog's values a run keeps without the dialog must show, compute and be
    // written back exactly as a run that built the dialog handles them.
    const QString longText(40000, u'7');
    const std::pair<const char *, QString> cases[] = {
        {"no dialog keys", u"[FrmMain]\nEdtSofortKaufen=49,90\n"_s},
        {"commercial Platin seller",
         u"[FrmMain]\nRadFestpreis=1\nEdtSofortKaufen=120\nEdtEinkaufWare=50\nEdtEinkaufVersand=4\n"
         u"CbxVerkaeufertyp=1\nCbxShopType=4\nEdtWachstum=22,5\n"
         u"[FrmInfo]\nChkAutoCheckUpdates=0\nRadTouchMode=1\nCbxUStSatzEinkaufVersandEbay=19\n"
         u"CbxUStSatzEinkaufVersandDP=7\nCbxUStSatzEinkaufVersandDHL=19\nCbxUStSatzEinkaufVersandHermes=5\n"
         u"CbxUStSatzVerkaufArtikel=19\nCbxUStSatzVerkaufVersand=0\n"_s},
        {"precise growth and long VAT texts",
         u"[FrmMain]\nEdtSofortKaufen=10\nCbxVerkaeufertyp=1\nCbxShopType=3\nEdtWachstum=14,999\n"
         u"[FrmInfo]\nCbxUStSatzVerkaufArtikel=19,5\nCbxUStSatzVerkaufVersand=abc\n"
         u"CbxUStSatzEinkaufVersandDP=\n"_s},
        {"out of range", u"[FrmMain]\nEdtSofortKaufen=10\nCbxVerkaeufertyp=5\nCbxShopType=-3\nEdtWachstum=150\n"
                         u"[FrmInfo]\nChkAutoCheckUpdates=abc\nRadTouchMode=7\n"_s},
        {"negative growth", u"[FrmMain]\nCbxVerkaeufertyp=1\nCbxShopType=1\nEdtWachstum=-5\n"_s},
        {"growth below the kept decimals", u"[FrmMain]\nCbxVerkaeufertyp=1\nEdtWachstum=-0,00000000000001\n"_s},
        {"growth with many decimals", u"[FrmMain]\nCbxVerkaeufertyp=1\nEdtWachstum=33,333333333333333333\n"_s},
        {"private seller with a kept level", u"[FrmMain]\nCbxVerkaeufertyp=0\nCbxShopType=4\nEdtWachstum=30\n"_s},
        {"hostile VAT texts", u"[FrmInfo]\nCbxUStSatzVerkaufArtikel=\u20281\nCbxUStSatzVerkaufVersand=1\u00019\n"
                              u"CbxUStSatzEinkaufVersandEbay=7\u2029\nCbxUStSatzEinkaufVersandHermes=\"16\"\n"
                              u"CbxUStSatzEinkaufVersandDHL="_s +
                                  longText + u"\n"_s},
    };
    // A fixed last-check date, set before every close, so the files of the runs can match byte for
    // byte.
    const QDateTime lastCheck(QDate(2026, 12, 1), QTime(9, 30, 0));
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        // Each run gets its own folder and file, written with the same content.
        QTemporaryDir kept;
        QTemporaryDir built;
        const QString keptFile = kept.filePath(u"Marvento.ini"_s);
        const QString builtFile = built.filePath(u"Marvento.ini"_s);
        writeAll(keptFile, content.toUtf8());
        writeAll(builtFile, content.toUtf8());

        // A run that never opens the dialog never builds it.
        QStringList keptState;
        TInfoSettings keptSettings;
        TSellerProfile keptProfile;
        {
            TFrmMain window(keptFile);
            window.setPadUrl(u"http://127.0.0.1:1/pad/marvento.xml"_s);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Showing the window builds no dialog, and neither does the close that writes the
            // file.
            EXPECT_EQ(window.CreatedFrmInfo(), nullptr);
            keptState = mainWindowState(window);
            // The values the window keeps without a dialog; the other runs are measured against
            // them.
            keptSettings = window.InfoSettings();
            keptProfile = InfoSellerProfile(keptSettings);
            window.setDatLastUpdateCheck(lastCheck);
            window.close();
            EXPECT_EQ(window.CreatedFrmInfo(), nullptr);
        }

        // A run that opens the dialog: it shows the values read at start, and the main window stays the same.
        QStringList builtState;
        {
            TFrmMain window(builtFile);
            window.setPadUrl(u"http://127.0.0.1:1/pad/marvento.xml"_s);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            bool opened = false;
            // The dialog must show what was read at start, and its profile must compute the same
            // discounts and rates.
            openSettingsDialog(window, [&](TFrmInfo &dialog) {
                opened = true;
                EXPECT_EQ(dialog.Settings(), keptSettings);
                const TSellerProfile profile = dialog.SellerProfile();
                EXPECT_EQ(profile.Verkaeufertyp, keptProfile.Verkaeufertyp);
                EXPECT_EQ(profile.ShopType, keptProfile.ShopType);
                EXPECT_EQ(profile.Wachstum, keptProfile.Wachstum);
                EXPECT_EQ(profile.Wachstumsrabatt, keptProfile.Wachstumsrabatt);
                EXPECT_EQ(profile.ShopRabatt, keptProfile.ShopRabatt);
                EXPECT_EQ(profile.UStSatzEinkaufVersandEbay, keptProfile.UStSatzEinkaufVersandEbay);
                EXPECT_EQ(profile.UStSatzEinkaufVersandDP, keptProfile.UStSatzEinkaufVersandDP);
                EXPECT_EQ(profile.UStSatzEinkaufVersandDHL, keptProfile.UStSatzEinkaufVersandDHL);
                EXPECT_EQ(profile.UStSatzEinkaufVersandHermes, keptProfile.UStSatzEinkaufVersandHermes);
                EXPECT_EQ(profile.UStSatzVerkaufArtikel, keptProfile.UStSatzVerkaufArtikel);
                EXPECT_EQ(profile.UStSatzVerkaufVersand, keptProfile.UStSatzVerkaufVersand);
            });
            EXPECT_TRUE(opened);
            builtState = mainWindowState(window);
            window.setDatLastUpdateCheck(lastCheck);
            window.close();
        }
        // A run whose dialog exists before the file is read: the dialog's controls take the values themselves.
        QTemporaryDir early;
        const QString earlyFile = early.filePath(u"Marvento.ini"_s);
        QStringList earlyState;
        {
            // This window starts on a missing file and builds its dialog; only then is the file
            // written and opened.
            TFrmMain window(earlyFile);
            window.setPadUrl(u"http://127.0.0.1:1/pad/marvento.xml"_s);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            openSettingsDialog(window);
            ASSERT_NE(window.CreatedFrmInfo(), nullptr);
            writeAll(earlyFile, content.toUtf8());
            ASSERT_TRUE(window.OpenSettingsFile(earlyFile));
            // The existing dialog's controls now hold the same settings the run without a dialog
            // kept.
            EXPECT_EQ(window.CreatedFrmInfo()->Settings(), keptSettings);
            openSettingsDialog(window); // the summary shown after the dialog closes
            earlyState = mainWindowState(window);
            window.setDatLastUpdateCheck(lastCheck);
            window.close();
        }

        // The main window shows the same in all three runs.
        EXPECT_EQ(keptState, builtState);
        EXPECT_EQ(keptState, earlyState);
        const QByteArray written = readAll(keptFile);
        // The runs with and without a dialog write the same bytes.
        EXPECT_EQ(written, readAll(builtFile)) << written.left(4000).toStdString();
        // (That window was placed before its file existed, so its placement may differ.)
        EXPECT_EQ(withoutPlacement(written).toStdString(), withoutPlacement(readAll(earlyFile)).toStdString());

        // An untouched start and close of what was written writes it again byte for byte.
        {
            TFrmMain window(keptFile);
            window.setPadUrl(u"http://127.0.0.1:1/pad/marvento.xml"_s);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.setDatLastUpdateCheck(lastCheck);
            window.close();
        }
        // A fourth run that changes nothing must leave the file unchanged.
        EXPECT_EQ(readAll(keptFile), written);
    }
}

TEST_F(WindowSettingsTest, ValuesReadAtStartShowWhenTheDialogIsFirstOpened)
{
    // A file with every dialog key. The window shows these values before any dialog exists.
    writeAll(m_main, "[FrmMain]\n"
                     "CbxVerkaeufertyp=1\n"
                     "CbxShopType=3\n"
                     "EdtWachstum=14,999\n"
                     "[FrmInfo]\n"
                     "ChkAutoCheckUpdates=0\n"
                     "RadTouchMode=1\n"
                     "CbxUStSatzEinkaufVersandEbay=19\n"
                     "CbxUStSatzEinkaufVersandDP=7\n"
                     "CbxUStSatzEinkaufVersandDHL=5\n"
                     "CbxUStSatzEinkaufVersandHermes=0\n"
                     "CbxUStSatzVerkaufArtikel=19,5\n"
                     "CbxUStSatzVerkaufVersand=abc\n");
    auto window = openWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->CreatedFrmInfo(), nullptr);
    // The main window's labels show the item names without the dialog.
    EXPECT_EQ(child<QLabel>(window.get(), "LblVerkaeufertyp")->text(), u"Gewerblich");
    EXPECT_EQ(child<QLabel>(window.get(), "LblShop")->text(), u"Premium");
    // Touch mode read at start applies to the main window at once.
    EXPECT_TRUE(Look::isTouchMode(window.get()));

    bool opened = false;
    openSettingsDialog(*window, [&](TFrmInfo &dialog) {
        opened = true;
        EXPECT_EQ(child<QComboBox>(&dialog, "CbxVerkaeufertyp")->currentText(), u"Gewerblich");
        EXPECT_EQ(child<QComboBox>(&dialog, "CbxShopType")->currentText(), u"Premium");
        // The level box is enabled for a commercial seller.
        EXPECT_TRUE(child<QComboBox>(&dialog, "CbxShopType")->isEnabled());
        EXPECT_EQ(child<QDoubleSpinBox>(&dialog, "EdtWachstum")->text(), u"14,999");
        EXPECT_EQ(child<QLabel>(&dialog, "LblWachstumsrabatt")->text(), u"-");
        EXPECT_FALSE(child<QCheckBox>(&dialog, "ChkAutoCheckUpdates")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(&dialog, "RadTouchModeTouch")->isChecked());
        EXPECT_TRUE(Look::isTouchMode(&dialog));
        const std::pair<const char *, const char16_t *> rates[] = {
            {"CbxUStSatzEinkaufVersandEbay", u"19"}, {"CbxUStSatzEinkaufVersandDP", u"7"},
            {"CbxUStSatzEinkaufVersandDHL", u"5"},   {"CbxUStSatzEinkaufVersandHermes", u"0"},
            {"CbxUStSatzVerkaufArtikel", u"19,5"},   {"CbxUStSatzVerkaufVersand", u"abc"}};
        for (const auto &[box, rate] : rates)
            EXPECT_EQ(child<QComboBox>(&dialog, box)->currentText(), QStringView(rate)) << box;
        // The dialog's product name is the text TFrmInfo::ProductNameText gives.
        EXPECT_EQ(dialog.ProductName(), TFrmInfo::ProductNameText());
    });
    EXPECT_TRUE(opened);
    EXPECT_NE(window->CreatedFrmInfo(), nullptr);
}

TEST_F(WindowSettingsTest, WindowsFileStaysInItsCodePage)
{
    // Written by the Windows program: code page 1252, with umlauts in a comment and in an unknown key.
    const QByteArray original = "; Einstellungen f\xFCr Marvento\r\n[FrmMain]\r\nNotiz=Gr\xF6\xDF"
                                "e\r\nEdtStart=1\r\n";
    writeAll(m_main, original);
    {
        auto window = openWindow();
        child<QLineEdit>(window.get(), "EdtEinkaufWare")->setText(u"5 \u20ac"_s); // pasted
        window->show();
        window->close();
    }
    const QByteArray written = readAll(m_main);
    // The comparison stops before the original's final CR LF. It checks every original line in its
    // place and leaves open what follows the last one.
    EXPECT_TRUE(written.startsWith(original.left(original.size() - 2))) << written.left(80).toStdString();
    // The euro sign is written as the single windows-1252 byte 0x80.
    EXPECT_TRUE(written.contains("\r\nEdtEinkaufWare=5 \x80\r\n"));
    // Reading through IniFile decodes the code page, so the unknown key's umlauts come back
    // intact.
    EXPECT_EQ(IniFile(m_main).readString(u"FrmMain"_s, u"Notiz"_s, {}), u"Gr\u00f6\u00dfe"_s);

    // A character the code page lacks turns the whole file into UTF-16 rather than mixing encodings.
    {
        auto window = openWindow();
        EXPECT_EQ(child<QLineEdit>(window.get(), "EdtEinkaufWare")->text(), u"5 \u20ac"_s);
        child<QLineEdit>(window.get(), "EdtEinkaufWare")->setText(u"5 \u2713"_s);
        window->show();
        window->close();
    }
    // A UTF-16 little-endian mark, then the comment's first characters as two-byte units.
    EXPECT_TRUE(readAll(m_main).startsWith("\xFF\xFE;\0 \0E\0"));
    const IniFile converted(m_main);
    EXPECT_EQ(converted.readString(u"FrmMain"_s, u"Notiz"_s, {}), u"Gr\u00f6\u00dfe"_s);
    EXPECT_EQ(converted.readString(u"FrmMain"_s, u"EdtEinkaufWare"_s, {}), u"5 \u2713"_s);
}

#ifndef Q_OS_WIN
// Environment variables that tell the child process what to do and on which file.
const char *const ChildActionVariable = "MARVENTO_TEST_CHILD_ACTION";
const char *const ChildFileVariable = "MARVENTO_TEST_CHILD_FILE";

// Run only as the child of FullDiskAtCloseAndSaveKeepsTheFileAndTellsTheUser, in a process whose writes fail
// beyond a size limit: "close" closes the window on the main settings file, "save" saves its inputs to an existing
// file through "Einstellungen speichern". Prints every message shown.
TEST_F(WindowSettingsTest, DISABLED_ChildWritesUnderASizeLimit)
{
    const QString action = qEnvironmentVariable(ChildActionVariable);
    const QString file = qEnvironmentVariable(ChildFileVariable);
    // In a normal run the test is skipped. The parent passes both variables and asks for disabled
    // tests explicitly.
    if (action.isEmpty() || file.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    TaskDialogRecorder dialogs;
    // For "close" the file becomes the main file. For "save" the window runs on the fixture's main
    // file, and the file is chosen in the save dialog.
    if (action == u"close")
        m_main = file;
    auto window = openWindow();
    child<QLineEdit>(window.get(), "EdtEinkaufWare")->setText(QStringLiteral("8,15"));
    window->show();
    if (action == u"close") {
        window->close();
    } else {
        answerNextFileDialog(file);
        QTest::mouseClick(child<QAbstractButton>(window.get(), "cxButton9"), Qt::LeftButton);
    }
    // Each message goes to standard output with the prefix the parent looks for. The flush keeps
    // output from being lost when the process ends.
    for (const TaskDialogRequest &request : dialogs.requests())
        std::printf("MESSAGE:%s\n", request.content.toUtf8().constData());
    std::fflush(stdout);
}

// The parent side: each case runs the child under a file size limit smaller than the file it must
// write.
TEST_F(WindowSettingsTest, FullDiskAtCloseAndSaveKeepsTheFileAndTellsTheUser)
{
    // A complete settings file, padded with comments to the size of each case.
    QByteArray settings;
    {
        auto window = openWindow();
        changeEverything(*window);
        window->WriteSettings(m_main);
        settings = readAll(m_main);
    }
    struct Case
    {
        const char *action;
        const char *fileName;
        qsizetype size;
        qint64 limit;
    };
    // Below 16 KB a buffered write would not report the failing flush; above it writes fail at once.
    const Case cases[] = {
        {"close", "Marvento.ini", 10 * 1024, 4096},
        {"close", "Marvento.ini", 40 * 1024, 32 * 1024},
        {"save", "Angebot.mvs", 10 * 1024, 4096},
        {"save", "Angebot.mvs", 40 * 1024, 32 * 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.size));
        // Each case has its own folder, so the check of the folder's files sees only this case.
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(c.fileName));
        QByteArray original = settings;
        // Numbered comment lines with non-ASCII text are appended until the file reaches the
        // case's size. The program must keep all of them.
        for (int line = 0; original.size() < c.size; ++line)
            original += "; Kommentar " + QByteArray::number(line) + ", den das Programm stehen l\xC3\xA4sst\n";
        writeAll(path, original);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildActionVariable), QString::fromLatin1(c.action));
        environment.insert(QString::fromLatin1(ChildFileVariable), path);
        // The offscreen platform lets the child run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without GTEST_OUTPUT, the child writes no report over the parent's.
        environment.remove(QStringLiteral("GTEST_OUTPUT"));
        child.setProcessEnvironment(environment);
        const qint64 limit = c.limit;
        // Runs in the child after the fork and before the binary is started.
        child.setChildProcessModifier([limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending
            // the process. Only the soft limit is lowered.
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = static_cast<rlim_t>(limit);
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        // This same test binary, running only the disabled child test.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WindowSettingsTest.DISABLED_ChildWritesUnderASizeLimit"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        // Waits up to two minutes for the child.
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        QStringList messages;
        for (const QString &line : output.split(u'\n'))
            if (line.startsWith(u"MESSAGE:"))
                messages << line.mid(8);
        // Exactly one message, naming the file.
        EXPECT_EQ(messages, QStringList{u"In %1 kann nicht geschrieben werden"_s.arg(path)}) << output.toStdString();
        EXPECT_EQ(readAll(path), original) << "the old file must stay byte for byte";
        // No temporary or half-written file remains beside the original, hidden files included.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(c.fileName)});
    }
}
#endif

class WeeklyCheckTest : public WindowSettingsTest
{
protected:
    // Opens the window with the last check `age` before the fixed clock and shows it.
    std::unique_ptr<TFrmMain> showWindow(qint64 ageSeconds, bool autoCheck)
    {
        auto window = openWindow();
        // The check box is set before the window is shown, so the check that showing may start
        // sees the chosen value.
        window->FrmInfo()->findChild<QCheckBox *>(QStringLiteral("ChkAutoCheckUpdates"))->setChecked(autoCheck);
        // A fixed clock makes the age of the last check exact to the second.
        window->setClock([this] { return m_now; });
        window->setDatLastUpdateCheck(m_now.addSecs(-ageSeconds));
        window->show();
        return window;
    }

    // The fixed "now" that every case measures against.
    const QDateTime m_now = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0));
};

TEST_F(WeeklyCheckTest, RunsOnlyAfterMoreThanSevenDays)
{
    struct Case
    {
        qint64 age;
        bool autoCheck;
        bool checks;
    };
    const qint64 week = 7 * 24 * 3600;
    // Exactly seven days is not enough, one second more is. With the automatic check off, even
    // seventy days start nothing.
    const Case cases[] = {{week, true, false}, {week + 1, true, true}, {week * 10, false, false}, {0, true, false}};
    for (const Case &c : cases) {
        auto window = showWindow(c.age, c.autoCheck);
        // Lets a check posted by show run before the date is read.
        QCoreApplication::processEvents();
        // A check that ran records m_now as the last check; otherwise the date stays as it was
        // set.
        EXPECT_EQ(window->DatLastUpdateCheck(), c.checks ? m_now : m_now.addSecs(-c.age)) << c.age;
    }
}

TEST_F(WeeklyCheckTest, ReportsOnlyANewerVersionAfterTheWindowHasAppeared)
{
    // A local server answers the update address with a program file of a higher version.
    TinyHttpServer server;
    TaskDialogRecorder dialogs;
    // The question about the new version is answered No.
    dialogs.answerNext(TaskDialogButton::No);
    server.serve("/pad/marvento.xml",
                 HttpResponse::ok("<XML_DIZ_INFO><Program_Info><Program_Name>Marvento</Program_Name>"
                                  "<Program_Version>99.00</Program_Version><Program_Release_Year>2026"
                                  "</Program_Release_Year><Program_Release_Month>12</Program_Release_Month>"
                                  "<Program_Release_Day>1</Program_Release_Day></Program_Info><Web_Info>"
                                  "<Download_URLs><Primary_Download_URL>https://example.org/marvento.deb"
                                  "</Primary_Download_URL></Download_URLs></Web_Info></XML_DIZ_INFO>"));
    auto window = openWindow();
    window->setPadUrl(server.url(QStringLiteral("/pad/marvento.xml")));
    window->setClock([this] { return m_now; });
    window->setDatLastUpdateCheck(m_now.addDays(-8));
    window->show();
    EXPECT_TRUE(dialogs.requests().isEmpty()); // posted, not run inside the show event
    // Waits up to about ten seconds for the message.
    waitFor([&] { return !dialogs.requests().isEmpty(); });
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().instruction, u"Neue Programmversion verfügbar");

    // A failing weekly check stays silent.
    server.serve("/pad/marvento.xml", HttpResponse::error(404));
    auto second = openWindow();
    second->setPadUrl(server.url(QStringLiteral("/pad/marvento.xml")));
    second->setClock([this] { return m_now; });
    second->setDatLastUpdateCheck(m_now.addDays(-8));
    second->show();
    // Waits until the server has seen the second request, then a little longer, so a late message
    // would still be counted.
    waitFor([&] { return server.requestedPaths().size() == 2; });
    QTest::qWait(50);
    EXPECT_EQ(dialogs.requests().size(), 1);
}

} // namespace
