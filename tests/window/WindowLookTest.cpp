/*
 * Tests the main window under the program's own look, which is installed once for the suite and
 * undone after it. The tests check that result fields keep even the largest totals readable, that
 * the category list drops down with exactly twenty whole rows in desktop and touch mode, that one
 * caption is bold and larger, that an emptied items-sold count calculates as one, and that no
 * label of the main window is markup or opens links. Fields are changed only through key events,
 * so the window's own edit handlers recalculate the results as they would for a user.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These are the output fields whose text the size test measures against their visible room.
const char *const ResultFields[] = {"EdtKaeuferWare",    "EdtKaeuferSumme",     "EdtEinkaufVersand",
                                    "EdtEinkaufSumme",   "EdtAngebot",          "EdtProvision",
                                    "EdtSummeGebuehren", "EdtGebuehrenPercent", "EdtGewinnProArtikel",
                                    "EdtGewinn",         "EdtGewinnPercent"};

// The width in which a line edit draws its text without scrolling it.
int textRoom(const QLineEdit *field)
{
    // Builds the style option a line edit paints with, so the style returns the same contents
    // rectangle it uses for drawing.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // The result is the contents width less two pixels on each side and one more; for example, a
    // 100-pixel contents rectangle leaves 95.
    return contents.width() - 2 * 2 - 1;
}

class WindowLookTest : public MainWindowFixture
{
protected:
    // The program's own look (Fusion, its palette and 8.5-point font), as the sizes are checked against it; the
    // other tests of this program keep the plain one.
    static void SetUpTestSuite()
    {
        // Saving the look before installing the new one lets TearDownTestSuite restore it for the
        // suites that run later in the same process.
        s_style = QApplication::style()->name();
        s_palette = QApplication::palette();
        s_font = QApplication::font();
        Look::installApplicationLook();
    }

    static void TearDownTestSuite()
    {
        // The style is kept by name and recreated, because setting a new application style may
        // delete the old style object.
        QApplication::setStyle(QStyleFactory::create(s_style));
        QApplication::setPalette(s_palette);
        QApplication::setFont(s_font);
    }

    void SetUp() override { openMainWindow(); }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }

    // Replaces a field's text by keys: select all, delete, type.
    static void retype(QWidget *field, const QString &typed)
    {
        field->setFocus();
        // Ctrl+A and Delete clear the field through its own key handling, so change handlers fire
        // for line edits and spin boxes alike.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
    }
    void retype(const char *name, const QString &typed) { retype(child<QWidget>(name), typed); }

    // Saves a picture of the window where MARVENTO_SCREENSHOT_DIR names a folder.
    void screenshot(const QString &name) const
    {
        // When the variable is unset or empty, no picture is saved.
        const QString folder = qEnvironmentVariable("MARVENTO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            m_window->grab().save(QDir(folder).filePath(name));
    }

    static inline QString s_style;
    static inline QPalette s_palette;
    static inline QFont s_font;
};

TEST_F(WindowLookTest, LargestTotalsAreShownWhole)
{
    // Commercial seller, so that the fees are computed; the free shipping entry makes the purchase shipping typed.
    auto *sellerType = m_window->FrmInfo()->findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"));
    ASSERT_NE(sellerType, nullptr);
    sellerType->setCurrentIndex(1);
    child<QRadioButton>("RadPortoAndere")->click();
    retype("EdtArtikelEingestellt", QStringLiteral("9999"));
    // With 9999 sold, per-item amounts multiply up to long totals.
    retype("EdtArtikelVerkauft", QStringLiteral("9999"));

    // These are ten-digit amounts, without and with a decimal comma, the widest these cases type.
    const QString most = QStringLiteral("9999999999");
    const QString mostWithCents = QStringLiteral("9999999,99");
    struct Case
    {
        const char *what;
        QList<std::pair<const char *, QString>> typed;
    };
    // Each case retypes only the fields it lists, so values from earlier cases stay in place; an
    // empty QString clears a field.
    const Case cases[] = {
        {"a seven-digit total", {{"EdtEnd", QStringLiteral("370,41")}}},
        {"every amount at its largest",
         {{"EdtStart", most},
          {"EdtEnd", most},
          {"EdtMindestpreis", most},
          {"EdtKaeuferVersand", most},
          {"EdtKaeuferSonstiges", most},
          {"EdtEinkaufWare", most},
          {"EdtEinkaufVersand", most},
          {"EdtEinkaufVerpackung", most},
          {"EdtEinkaufSonstiges", most}}},
        {"largest loss on the smallest price",
         {{"EdtStart", QStringLiteral("0,01")},
          {"EdtEnd", QStringLiteral("0,01")},
          {"EdtKaeuferVersand", QString()},
          {"EdtKaeuferSonstiges", QString()},
          {"EdtMindestpreis", QString()},
          {"EdtEinkaufWare", most},
          {"EdtEinkaufVersand", mostWithCents},
          {"EdtEinkaufVerpackung", most},
          {"EdtEinkaufSonstiges", most}}},
        {"largest fees on nothing sold",
         {{"EdtStart", most},
          {"EdtEnd", QString()},
          {"EdtMindestpreis", most},
          {"EdtEinkaufWare", QString()},
          {"EdtEinkaufVersand", QString()},
          {"EdtEinkaufVerpackung", QString()},
          {"EdtEinkaufSonstiges", QString()}}},
    };
    QFont bold = m_window->font();
    bold.setBold(true);
    // This is the reference size for results of up to eleven characters, such as "-3703729,59"
    // (sign, seven digits, comma, two decimals), which may be at most one pixel smaller.
    const int fullPixelSize = QFontInfo(bold).pixelSize();
    int shot = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[name, text] : c.typed)
            retype(name, text);
        for (const char *name : ResultFields) {
            QLineEdit *field = edit(name);
            const QString text = field->text();
            if (text.isEmpty())
                continue;
            const QFontMetrics metrics(field->font());
            // Every non-empty result must fit its room and never drop below 6 pixels; longer texts
            // must also carry their full text as a tooltip.
            EXPECT_LE(metrics.horizontalAdvance(text), textRoom(field)) << name << " " << text.toStdString();
            EXPECT_GE(QFontInfo(field->font()).pixelSize(), 6) << name << " " << text.toStdString();
            // Totals up to seven digits with sign are shown at the window's size.
            if (text.size() <= 11)
                EXPECT_GE(QFontInfo(field->font()).pixelSize(), fullPixelSize - 1) << name << " " << text.toStdString();
            else
                EXPECT_EQ(field->toolTip(), text) << name;
        }
        // Only the first case types a single field: 370,41 times 9999 sold gives 3703729,59. That
        // is ten characters, so the field keeps the window's font, and pixel size -1 means no
        // pixel size was set on it.
        if (c.typed.size() == 1) {
            EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"3703729,59");
            EXPECT_EQ(edit("EdtKaeuferWare")->font().pixelSize(), -1) << "the window's own size";
        }
        // The pictures are numbered 1 to 4 in case order.
        screenshot(QStringLiteral("largest-totals-%1.png").arg(++shot));
    }

    // Back to small amounts: the fields take the window's size again.
    for (const char *name : {"EdtStart", "EdtMindestpreis", "EdtEinkaufWare", "EdtEinkaufVersand",
                             "EdtEinkaufVerpackung", "EdtEinkaufSonstiges"})
        retype(name, QString());
    // A price of 10 with the large amounts cleared gives short results again, which must drop any
    // shrunken font and tooltip.
    retype("EdtEnd", QStringLiteral("10"));
    for (const char *name : ResultFields) {
        EXPECT_EQ(edit(name)->font().pixelSize(), -1) << name;
        EXPECT_TRUE(edit(name)->toolTip().isEmpty()) << name;
    }
}

TEST_F(WindowLookTest, CategoryListDropsDownWithTwentyRows)
{
    auto *categories = child<QComboBox>("CbxKategorie");
    // More than twenty entries make the list scroll, so the row limit is what sizes it.
    ASSERT_GT(categories->count(), 20);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        // Touch mode may change row heights, but the number of whole rows must be twenty either
        // way.
        Look::setTouchMode(m_window.get(), touch);
        categories->showPopup();
        QAbstractItemView *list = categories->view();
        // The view's geometry is final only once its popup window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect viewport = list->viewport()->rect();
        int fullRows = 0;
        int partRows = 0;
        for (int row = 0; row < categories->count(); ++row) {
            const QRect item = list->visualRect(categories->model()->index(row, 0));
            // A row counts as whole when its rectangle lies entirely inside the viewport, and as
            // partly shown when it only overlaps; a half-cut last row makes partRows nonzero.
            if (viewport.contains(item))
                ++fullRows;
            else if (viewport.intersects(item))
                ++partRows;
        }
        EXPECT_EQ(fullRows, 20);
        EXPECT_EQ(partRows, 0);
        // The dropped list must also fit within the screen's available height.
        EXPECT_LT(list->window()->height(), m_window->screen()->availableGeometry().height());
        const QString folder = qEnvironmentVariable("MARVENTO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            list->window()->grab().save(QDir(folder).filePath(touch ? QStringLiteral("category-list-touch.png")
                                                                    : QStringLiteral("category-list.png")));
        // Closing the popup before switching mode keeps the two passes independent.
        categories->hidePopup();
    }
}

TEST_F(WindowLookTest, MoreToolsCaptionIsBoldAndLarger)
{
    auto *label = child<QLabel>("Label46");
    EXPECT_EQ(label->text(), u"Weitere Auktionstools auf");
    EXPECT_TRUE(label->font().bold());
    // The caption's point size stands to the window's as 10 to 8.5; for example, 10 points on an
    // 8.5-point window font.
    EXPECT_DOUBLE_EQ(label->font().pointSizeF() / m_window->font().pointSizeF(), 10.0 / 8.5);
    // The rounded pixel size must differ too, so that the larger size is actually visible.
    EXPECT_GT(QFontInfo(label->font()).pixelSize(), QFontInfo(m_window->font()).pixelSize());
}

TEST_F(WindowLookTest, EmptiedItemsSoldCountsAsOne)
{
    retype("EdtEnd", QStringLiteral("100"));
    retype("EdtArtikelEingestellt", QStringLiteral("5"));
    auto *sold = child<QSpinBox>("EdtArtikelVerkauft");
    retype(sold, QStringLiteral("3"));
    // A price of 100 with 3 sold gives 300,00.
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"300,00");

    // The user deletes the digit with Backspace, then with Delete as the platform sends it.
    sold->setFocus();
    QTest::keyClick(sold, Qt::Key_End);
    // Backspace at the end removes the only digit and leaves the spin box empty; the results then
    // use one item, giving 100,00.
    QTest::keyClick(sold, Qt::Key_Backspace);
    EXPECT_TRUE(sold->cleanText().isEmpty());
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"100,00");
    // Typing into the emptied box works again: 2 items give 200,00.
    QTest::keyClicks(sold, QStringLiteral("2"));
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"200,00");
    QTest::keyClick(sold, Qt::Key_Home);
    // Home puts the cursor before the 2 so that Delete removes it; the event also carries
    // character 127 as text, which must not end up in the box.
    QTest::sendKeyEvent(QTest::Click, sold, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
    EXPECT_TRUE(sold->cleanText().isEmpty());
    EXPECT_EQ(edit("EdtKaeuferWare")->text(), u"100,00");
}

TEST_F(WindowLookTest, NoLabelIsMarkupOrFollowsLinks)
{
    const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
    ASSERT_GT(labels.size(), 20);
    for (const QLabel *label : labels) {
        if (label->window() != m_window.get())
            continue; // the file dialogs are windows of their own
        SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
        // No text is read as markup, and with external links off and no mouse link interaction, no
        // label can follow a link.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_FALSE(label->openExternalLinks());
        EXPECT_FALSE(label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
    }
}

} // namespace
