#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "platform/IniFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The commands "Einstellungen laden" and "Einstellungen speichern" driven through the real file dialogs.
class SettingsFileDialogsTest : public MainWindowFixture
{
protected:
    void SetUp() override { openMainWindow(); }

    // Clicks a strip button; once its file dialog is open, `inside` runs on it (the dialog must be closed there).
    void runCommand(const char *button, const std::function<void(QFileDialog &)> &inside)
    {
        bool seen = false;
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            seen = true;
            inside(*dialog);
        });
        poll->start();
        QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
        EXPECT_TRUE(seen) << button;
    }

    // Types a file name and Return as a user does, through the window system (keys reach an open completion
    // list first), without waiting for the list. Returns the completion list.
    static QWidget *typeNameAndReturn(QFileDialog &dialog, const QString &name)
    {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(edit, nullptr);
        if (!edit || !edit->completer())
            return nullptr;
        edit->setFocus();
        for (const QChar c : name)
            QTest::keyClick(dialog.windowHandle(), c.toLatin1());
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        return edit->completer()->popup();
    }
};

TEST_F(SettingsFileDialogsTest, DialogsAreCreatedWhenTheirCommandIsFirstUsed)
{
    EXPECT_TRUE(m_window->findChildren<QFileDialog *>().isEmpty());

    QString folder;
    runCommand("cxButton8", [&folder](QFileDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"DlgOpenSettings");
        EXPECT_EQ(dialog.windowTitle(), u"Einstellungen laden");
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList({QStringLiteral("Marvento-Einstellungen (*.mvs)"), QStringLiteral("Alle (*.*)")}));
        folder = dialog.directory().absolutePath();
        dialog.reject();
    });
    // The start folder is the main settings file's, as if the dialog had been there from the start.
    EXPECT_EQ(folder, QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(m_window->findChildren<QFileDialog *>().size(), 1);

    runCommand("cxButton9", [](QFileDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"DlgSaveSettings");
        EXPECT_EQ(dialog.windowTitle(), u"Einstellungen speichern");
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.reject();
    });
    EXPECT_EQ(m_window->findChildren<QFileDialog *>().size(), 2);
}

TEST_F(SettingsFileDialogsTest, ClickAfterTypedNameReachesTheWindow)
{
    // A saved file in a subfolder: typing its path opens the completion list on the way, and the subfolder's
    // listing may arrive only after the dialog has closed.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("unter")));
    const QString saved = m_dir.filePath(QStringLiteral("unter/szenario.mvs"));
    child<QCheckBox>("ChkUntertitel")->setChecked(true);
    m_window->WriteSettings(saved);
    child<QCheckBox>("ChkUntertitel")->setChecked(false);

    struct Case
    {
        const char *button;
        const char *typed;
    };
    // Loading the file checks "Untertitel"; saving over it (asked first, answered with "Ja") stores it unchecked.
    const Case cases[] = {{"cxButton8", "unter/szenario"}, {"cxButton9", "unter/szenario.mvs"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const bool loading = qstrcmp(c.button, "cxButton8") == 0;
        child<QCheckBox>("ChkUntertitel")->setChecked(false);
        QPointer<QWidget> popup;
        std::unique_ptr<QSignalSpy> folderLoaded;
        runCommand(c.button, [&c, &popup, &folderLoaded](QFileDialog &dialog) {
            folderLoaded = std::make_unique<QSignalSpy>(dialog.findChild<QFileSystemModel *>(),
                                                        &QFileSystemModel::directoryLoaded);
            if (dialog.acceptMode() == QFileDialog::AcceptSave) {
                // The overwrite question is a message box of the file dialog: confirm it once it is up.
                auto *confirm = new QTimer;
                confirm->setInterval(10);
                QObject::connect(confirm, &QTimer::timeout, confirm, [confirm] {
                    auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (!question || !question->isVisible())
                        return;
                    confirm->stop();
                    confirm->deleteLater();
                    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
                });
                confirm->start();
            }
            popup = typeNameAndReturn(dialog, QString::fromLatin1(c.typed));
        });
        if (loading) {
            EXPECT_TRUE(child<QCheckBox>("ChkUntertitel")->isChecked());
        } else {
            EXPECT_FALSE(IniFile(saved).readBool(QStringLiteral("FrmMain"), QStringLiteral("ChkUntertitel"), true));
        }
        // The subfolder's listing arrives after the dialog has closed; it must not bring the list back.
        ASSERT_TRUE(folderLoaded);
        auto subfolderListed = [&folderLoaded] {
            for (const QList<QVariant> &signal : *folderLoaded)
                if (signal.constFirst().toString().endsWith(u"/unter"))
                    return true;
            return false;
        };
        while (!subfolderListed() && folderLoaded->wait(2000)) {
        }
        QCoreApplication::processEvents();
        QWidget *list = popup.data();
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // The next click on a control of the main window reaches it, also where the completion list was.
        auto *box = child<QCheckBox>("ChkGaleriePlus");
        const QPoint spot(8, box->height() / 2);
        m_window->move(m_window->pos() + list->geometry().center() - box->mapToGlobal(spot));
        const bool before = box->isChecked();
        // Through the window system, as a real click comes (a click sent to the widget would bypass an open popup).
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, box->mapTo(m_window.get(), spot));
        EXPECT_NE(box->isChecked(), before);
    }
}

TEST_F(SettingsFileDialogsTest, DialogsLeaveNoFilesBehind)
{
    // The configuration folder of the test run, where Qt's dialogs would keep their state by default.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString qtProject = QDir(config).filePath(QStringLiteral("QtProject.conf"));
    // Other programs sharing the test folder may have left one there already.
    const bool existedBefore = QFile::exists(qtProject);
    // Temporary folders of the run go to a folder of the test's own, which must be empty in the end.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));

    const QString saved = m_dir.filePath(QStringLiteral("sauber.mvs"));
    for (const char *button : {"cxButton9", "cxButton8"}) {
        runCommand(button, [&saved](QFileDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(saved);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    EXPECT_TRUE(QFile::exists(saved));
    // The state Qt's dialogs keep goes to a folder of the run's own.
    const QString dialogState = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(dialogState.startsWith(temp.path() + u'/')) << dialogState.toStdString();
    m_window->close();
    m_window.reset();

    qputenv("TMPDIR", previousTemp);
    if (!existedBefore) {
        EXPECT_FALSE(QFile::exists(qtProject));
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
    // Only the files the program was asked to write are in its folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("Marvento.ini"), QStringLiteral("sauber.mvs")}));
}

} // namespace
