/*
 * Drives the main window's filtered line edits with keys to show two things. Keys that insert no
 * character (navigation, Delete, Backspace, select all, undo, redo) still edit every filtered
 * field. Typed characters are judged by the filter whatever modifiers come with them. The fixture
 * builds a window on an ini file in a fresh temporary directory, waits until it is shown, and
 * selects the free shipping entry so the purchase shipping field accepts input. Each entry of
 * EditingKeySpellings supplies its own key events for Delete, select all, undo and both redo
 * forms, and every case runs under every spelling.
 */
#include "TestSupport.h"

#include "app/FrmMain.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const Key Home{Qt::Key_Home, Qt::NoModifier, QString()};
const Key End{Qt::Key_End, Qt::NoModifier, QString()};
const Key Left{Qt::Key_Left, Qt::NoModifier, QString()};
const Key Right{Qt::Key_Right, Qt::NoModifier, QString()};
// Unlike the navigation keys, Backspace arrives with the text from control(8). The filters must
// let it through even though it carries text.
const Key Backspace{Qt::Key_Backspace, Qt::NoModifier, control(8)};

using Spelling = KeySpelling;
const auto &Spellings = EditingKeySpellings;

class EditingKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A separate ini file per test keeps stored settings from one test out of the next.
        m_window = std::make_unique<TFrmMain>(m_dir.filePath(QStringLiteral("Marvento.ini")));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The purchase shipping field is editable with the free entry only.
        auto *free = m_window->findChild<QAbstractButton *>(QStringLiteral("RadPortoAndere"));
        ASSERT_NE(free, nullptr);
        // Without this click EdtEinkaufVersand is read-only (see MainWindowTest), and key presses
        // in FilteredFields could not change it.
        free->click();
    }

    QLineEdit *edit(const char *name) const
    {
        auto *field = m_window->findChild<QLineEdit *>(QLatin1StringView(name));
        // EXPECT instead of ASSERT because ASSERT cannot be used in a function that returns a
        // value. A missing name is reported, and null is returned.
        EXPECT_NE(field, nullptr) << name;
        return field;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};

// The line edits with input filters: the offer, buyer and purchase amounts, then the four
// whole-number measures.
const char *const FilteredFields[] = {"EdtStart",
                                      "EdtSofortKaufen",
                                      "EdtMindestpreis",
                                      "EdtEnd",
                                      "EdtKaeuferVersand",
                                      "EdtKaeuferSonstiges",
                                      "EdtEinkaufWare",
                                      "EdtEinkaufVersand",
                                      "EdtEinkaufVerpackung",
                                      "EdtEinkaufSonstiges",
                                      "EdtLaenge",
                                      "EdtBreite",
                                      "EdtHoehe",
                                      "EdtGewicht"};

TEST_F(EditingKeysTest, KeysThatInsertNothingReachEveryFilteredField)
{
    struct Case
    {
        const char *what;
        std::function<void(QLineEdit *, const Spelling &)> keys;
        const char *expected;
    };
    // Every case starts from "12345" with focus in the field. For example, End, Left, Left puts
    // the cursor between 3 and 4, so Delete removes the 4 and leaves "1235". Undo removes a typed
    // 6 to give back "12345", and either redo form brings it back as "123456".
    const Case cases[] = {
        {"Home, Delete", [](QLineEdit *f, const Spelling &s) { press(f, Home), press(f, s.del); }, "2345"},
        {"Home, Right, Delete",
         [](QLineEdit *f, const Spelling &s) { press(f, Home), press(f, Right), press(f, s.del); }, "1345"},
        {"End, Left, Left, Delete",
         [](QLineEdit *f, const Spelling &s) { press(f, End), press(f, Left), press(f, Left), press(f, s.del); },
         "1235"},
        {"End, Backspace", [](QLineEdit *f, const Spelling &) { press(f, End), press(f, Backspace); }, "1234"},
        {"Ctrl+A, 9",
         [](QLineEdit *f, const Spelling &s) { press(f, s.selectAll), QTest::keyClicks(f, QStringLiteral("9")); }, "9"},
        {"Ctrl+A, Delete", [](QLineEdit *f, const Spelling &s) { press(f, s.selectAll), press(f, s.del); }, ""},
        {"6, Ctrl+Z",
         [](QLineEdit *f, const Spelling &s) { QTest::keyClicks(f, QStringLiteral("6")), press(f, s.undo); }, "12345"},
        {"6, Ctrl+Z, Ctrl+Y",
         [](QLineEdit *f, const Spelling &s) {
             QTest::keyClicks(f, QStringLiteral("6")), press(f, s.undo), press(f, s.redo);
         },
         "123456"},
        {"6, Ctrl+Z, Ctrl+Shift+Z",
         [](QLineEdit *f, const Spelling &s) {
             QTest::keyClicks(f, QStringLiteral("6")), press(f, s.undo), press(f, s.redoShift);
         },
         "123456"},
    };
    for (const Spelling &spelling : Spellings)
        for (const char *name : FilteredFields) {
            QLineEdit *field = edit(name);
            for (const Case &c : cases) {
                // QLineEdit::setText also clears the undo history, so an undo in one case cannot
                // reach back into the previous one.
                field->setText(QStringLiteral("12345"));
                field->setFocus();
                c.keys(field, spelling);
                EXPECT_EQ(field->text(), QString::fromLatin1(c.expected))
                    << name << ": " << c.what << " (" << spelling.name << ")";
            }
        }
}

TEST_F(EditingKeysTest, CharactersStillPassTheFiltersOnlyWhereTheyBelong)
{
    // AltGr arrives as Ctrl+Alt and types a character: it is judged like any other typed character.
    QLineEdit *start = edit("EdtStart");
    start->clear();
    // Ctrl+Alt carrying €, @ and { is what AltGr sends. None of these belongs in an amount, so the
    // field stays empty: the filter judges the text and does not let every Ctrl chord pass as a
    // shortcut.
    press(start, {Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("€")});
    press(start, {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")});
    press(start, {Qt::Key_7, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("{")});
    EXPECT_TRUE(start->text().isEmpty()) << start->text().toStdString();
    // Digits of the number pad carry the keypad modifier.
    press(start, {Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4")});
    // The keypad 4 is accepted, and the keypad minus is refused like a typed minus.
    press(start, {Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-")});
    EXPECT_EQ(start->text(), u"4");
    // A zero-width joiner types nothing visible, but the field would insert it.
    press(start, {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x200d))});
    EXPECT_EQ(start->text(), u"4");
}

TEST_F(EditingKeysTest, DeletingTheDigitsRecalculates)
{
    // Typing 100 into the highest bid makes the buyer's item amount 100,00. Deleting the leading 1
    // leaves "00", which reads as 0, so removing characters recalculates just as typing does.
    QLineEdit *bid = edit("EdtEnd");
    bid->setFocus();
    QTest::keyClicks(bid, QStringLiteral("100"));
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"100,00");
    press(bid, Home);
    press(bid, Spellings[0].del);
    EXPECT_EQ(bid->text(), u"00");
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"0,00");
}

} // namespace
