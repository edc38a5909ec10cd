/*
 * Checks two things in the info dialog: its editable VAT combo boxes take editing keys, and its
 * labels show text without rendering markup or following links. The fixture opens a fresh dialog
 * on an ini file inside a temporary folder. It then waits until that window is active, because key
 * events go to the active window's focus widget. Each test finds its widgets by object name, so a
 * renamed widget fails the lookup rather than being passed over.
 */
#include "dialogs/FrmInfo.h"

#include "TestSupport.h"
#include "controls/UrlLbl.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Object names of the six VAT combo boxes. Each is looked up with findChild in every pass of the
// key test.
const char *const VatBoxNames[] = {"CbxUStSatzEinkaufVersandEbay", "CbxUStSatzEinkaufVersandDP",
                                   "CbxUStSatzEinkaufVersandDHL",  "CbxUStSatzEinkaufVersandHermes",
                                   "CbxUStSatzVerkaufArtikel",     "CbxUStSatzVerkaufVersand"};

class InfoDialogKeysAndTextTest : public ::testing::Test
{
protected:
    // Assigning the unique_ptr destroys any earlier dialog. Because ASSERT_TRUE sits in a void
    // helper, a failed wait returns only from open(), and the calling test goes on.
    void open(const QString &iniFileName)
    {
        m_dialog = std::make_unique<TFrmInfo>(iniFileName);
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // Declared before m_dialog, so the dialog is destroyed first and the folder with its ini file
    // is removed afterwards.
    QTemporaryDir m_dir;
    std::unique_ptr<TFrmInfo> m_dialog;
};

// Delete, Home, End, arrows, Ctrl+A, Ctrl+Z and Ctrl+Y reach the VAT boxes, spelled as X11 and Windows send them
// (control characters as text) and as QTest sends them.
TEST_F(InfoDialogKeysAndTextTest, VatBoxesTakeEveryKeyThatInsertsNothing)
{
    ASSERT_TRUE(m_dir.isValid());
    open(m_dir.filePath(QStringLiteral("Marvento.ini")));
    // Cursor keys carry no text, so only key code and modifiers matter.
    const Key home{Qt::Key_Home, Qt::NoModifier, QString()};
    const Key end{Qt::Key_End, Qt::NoModifier, QString()};
    const Key left{Qt::Key_Left, Qt::NoModifier, QString()};
    // The VAT page is shown first, so that its combo boxes are visible and can take focus.
    m_dialog->ShowPage(m_dialog->TabUSt());
    for (const KeySpelling &s : EditingKeySpellings)
        for (const char *name : VatBoxNames) {
            SCOPED_TRACE(std::string(name) + " " + s.name);
            auto *combo = m_dialog->findChild<QComboBox *>(QLatin1StringView(name));
            ASSERT_NE(combo, nullptr);
            combo->setFocus();
            combo->setEditText(QStringLiteral("19"));
            // Worked case: with "19" and the cursor before "1", the delete spelling removes "1"
            // and leaves "9".
            press(combo, home);
            press(combo, s.del);
            EXPECT_EQ(combo->currentText(), u"9");
            combo->setEditText(QStringLiteral("19"));
            // End then Left puts the cursor between "1" and "9", so delete removes "9" and leaves
            // "1".
            press(combo, end);
            press(combo, left);
            press(combo, s.del);
            EXPECT_EQ(combo->currentText(), u"1");
            press(combo, s.selectAll);
            press(combo, s.del);
            EXPECT_EQ(combo->currentText(), QString());
            // setEditText puts the cursor at the end and starts a new undo history, so typed "6"
            // gives "16" and one undo returns exactly to "1".
            combo->setEditText(QStringLiteral("1"));
            QTest::keyClicks(combo, QStringLiteral("6"));
            EXPECT_EQ(combo->currentText(), u"16");
            press(combo, s.undo);
            EXPECT_EQ(combo->currentText(), u"1");
            press(combo, s.redo);
            EXPECT_EQ(combo->currentText(), u"16");
            press(combo, s.undo);
            // A second spelling of redo must work after a fresh undo as well.
            press(combo, s.redoShift);
            EXPECT_EQ(combo->currentText(), u"16");
        }
}

// A data folder whose name looks like markup is shown as it is written, and no label of the dialog follows links.
TEST_F(InfoDialogKeysAndTextTest, FolderNamesAreShownAsPlainText)
{
    ASSERT_TRUE(m_dir.isValid());
    // Under Qt's automatic format detection, a name made of tags would be taken for rich text, and
    // its tags would vanish from the label.
    const QString folder = m_dir.filePath(QStringLiteral("<b>Daten<i>"));
    ASSERT_TRUE(QDir().mkpath(folder));
    open(QDir(folder).filePath(QStringLiteral("Marvento.ini")));
    auto *data = m_dialog->findChild<TUrlLbl *>(QStringLiteral("LblPathData"));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().contains(QStringLiteral("<b>Daten<i>"))) << data->text().toStdString();
    EXPECT_EQ(data->textFormat(), Qt::PlainText);
    for (const QLabel *label : m_dialog->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_NE(label->textFormat(), Qt::RichText);
        EXPECT_FALSE(label->openExternalLinks());
        EXPECT_FALSE(label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
        // Text that Qt would guess to be rich text must have its format set to plain explicitly,
        // since "not rich" alone also allows automatic detection.
        if (Qt::mightBeRichText(label->text())) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
}

} // namespace
