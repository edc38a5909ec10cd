/*
 * Drives the main window TFrmMain through its real widgets: typed amounts, offer format, seller
 * settings, shipping choices and the suggestion button. The resulting German-formatted fields are
 * then compared. Each test gets a fresh window on its own temporary ini file. Dialog settings are
 * set directly on the dialog's combo boxes, and EdtStartChange then recalculates.
 * recalculationCount and CalculationLock let tests count the recalculation runs a change causes,
 * and check that changes under the lock wait. TaskDialogRecorder and ShellRecorder record the
 * messages the window requests and the addresses it opens, so tests can check them.
 */
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window = std::make_unique<TFrmMain>(m_dir.filePath(QStringLiteral("Marvento.ini")));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        m_window.reset();
        // QLocale::setDefault is process-wide, so the German default is set again after each test,
        // undoing the locale changes of AmountFilterFollowsTheLocaleAtTheMomentOfTheKey.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1StringView(name));
        // A missing name is reported and null is still returned; EXPECT because ASSERT needs a
        // void function.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QString text(const char *name) const { return edit(name)->text(); }

    // keyClicks sends one key event per character. Unlike setText, the text therefore passes the
    // field's input filter and triggers its change handlers.
    void type(const char *name, const QString &keys) { QTest::keyClicks(edit(name), keys); }
    void click(const char *name) { clickWidget(child<QAbstractButton>(name)); }
    static void clickWidget(QWidget *widget)
    {
        // Clicks 8 pixels from the left at mid-height, where the indicator of a check box or radio
        // button sits.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }

    void setCommercial()
    {
        // Sets the seller type in the dialog without opening it; index 1 is commercial. The window
        // only takes this in on the explicit EdtStartChange.
        auto *type = m_window->FrmInfo()->findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"));
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(1);
        m_window->EdtStartChange();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(MainWindowTest, FreshWindowShowsOnlyItemsAndInsertionFee)
{
    // In a fresh window only the item amount and the insertion fee show 0,00. The other result
    // fields stay empty.
    EXPECT_EQ(text("EdtKaeuferWare"), u"0,00");
    EXPECT_EQ(text("EdtAngebot"), u"0,00");
    for (const char *name :
         {"EdtProvision", "EdtSummeGebuehren", "EdtGebuehrenPercent", "EdtKaeuferSumme", "EdtEinkaufVersand",
          "EdtEinkaufSumme", "EdtGewinn", "EdtGewinnProArtikel", "EdtGewinnPercent"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
    EXPECT_EQ(m_window->windowTitle(), u"Marvento - Auktionsgebührenrechner für eBay");
    EXPECT_EQ(child<QComboBox>("CbxKategorie")->currentText(), u"Sonstige Kategorien");
    // Without a shop the duration list stays disabled (see
    // DurationFollowsTheShopLevelNotTheSellerType).
    EXPECT_FALSE(child<QComboBox>("CbxLaufzeit")->isEnabled());
}

TEST_F(MainWindowTest, CommercialExampleOnBothBases)
{
    setCommercial();
    type("EdtStart", QStringLiteral("1,00"));
    type("EdtEnd", QStringLiteral("100"));
    type("EdtKaeuferVersand", QStringLiteral("5"));
    type("EdtEinkaufWare", QStringLiteral("40"));
    type("EdtEinkaufVerpackung", QStringLiteral("1"));

    // Gross basis at 16 %. The net insertion fee 0.50 becomes 0.58. The final value fee is 11 % of
    // 105 (item plus buyer's shipping) + 0.35 = 11.90 net, 13.80 gross. Fees are 14.38, which is
    // 13.70 % of 105. Purchase is 40 + 1 = 41. Profit is 105 − 14.38 − 41 = 49.62, or 47.26 % of
    // 105.
    const std::pair<const char *, const char *> gross[] = {
        {"EdtAngebot", "0,58"},           {"EdtProvision", "13,80"},        {"EdtSummeGebuehren", "14,38"},
        {"EdtKaeuferWare", "100,00"},     {"EdtKaeuferSumme", "105,00"},    {"EdtEinkaufSumme", "41,00"},
        {"EdtEinkaufVersand", ""},        {"EdtGebuehrenPercent", "13,70"}, {"EdtGewinn", "49,62"},
        {"EdtGewinnProArtikel", "49,62"}, {"EdtGewinnPercent", "47,26"}};
    for (const auto &[field, expected] : gross)
        EXPECT_EQ(text(field), QString::fromUtf8(expected)) << field;

    click("RadNetto");
    // On the net basis the buyer's 105 counts as 105 / 1.16 = 90.52. Then 90.52 − 12.40 − 41 =
    // 37.12 is 41.01 % of 90.52, and 12.40 is again 13.70 %.
    const std::pair<const char *, const char *> net[] = {
        {"EdtAngebot", "0,50"},       {"EdtProvision", "11,90"},     {"EdtSummeGebuehren", "12,40"},
        {"EdtKaeuferWare", "100,00"}, {"EdtKaeuferSumme", "105,00"}, {"EdtGebuehrenPercent", "13,70"},
        {"EdtGewinn", "37,12"},       {"EdtGewinnPercent", "41,01"}};
    for (const auto &[field, expected] : net)
        EXPECT_EQ(text(field), QString::fromUtf8(expected)) << field;
}

TEST_F(MainWindowTest, PrivateExampleWithGalleryPlus)
{
    click("ChkGaleriePlus");
    type("EdtStart", QStringLiteral("1"));
    type("EdtEnd", QStringLiteral("100"));
    type("EdtKaeuferVersand", QStringLiteral("5"));
    // A private seller pays no final value fee, so the fees are only the 0.65 net Gallery Plus
    // insertion fee: 0.65 × 1.16 = 0.75 gross. That is 0.71 % of 105, and the profit is 105 − 0.75
    // = 104.25.
    EXPECT_EQ(text("EdtAngebot"), u"0,75");
    EXPECT_TRUE(text("EdtProvision").isEmpty());
    EXPECT_EQ(text("EdtSummeGebuehren"), u"0,75");
    EXPECT_EQ(text("EdtGebuehrenPercent"), u"0,71");
    EXPECT_EQ(text("EdtGewinn"), u"104,25");
    click("RadNetto");
    EXPECT_EQ(text("EdtAngebot"), u"0,65");
}

TEST_F(MainWindowTest, FixedPriceEmptiesStartAndMirrorsPrice)
{
    type("EdtStart", QStringLiteral("3"));
    type("EdtSofortKaufen", QStringLiteral("50"));
    click("RadFestpreis");
    // Fixed price empties and disables the start price and the highest bid, and the bid mirrors
    // the price typed into EdtSofortKaufen.
    EXPECT_TRUE(text("EdtStart").isEmpty());
    EXPECT_FALSE(edit("EdtStart")->isEnabled());
    EXPECT_FALSE(edit("EdtEnd")->isEnabled());
    EXPECT_EQ(text("EdtEnd"), u"50");
    EXPECT_EQ(child<QLabel>("LblSofortKaufen")->text(), u"Preis");

    type("EdtSofortKaufen", QStringLiteral("5"));
    // Typing on in the price field extends the mirrored bid as well: "50" followed by "5" gives
    // "505".
    EXPECT_EQ(text("EdtEnd"), u"505");
    EXPECT_EQ(text("EdtKaeuferWare"), u"505,00");

    click("RadAuktion");
    EXPECT_TRUE(edit("EdtStart")->isEnabled());
    EXPECT_TRUE(edit("EdtEnd")->isEnabled());
    // Going back to auction enables both fields but leaves the start price empty and the mirrored
    // bid at 505.
    EXPECT_TRUE(text("EdtStart").isEmpty());
    EXPECT_EQ(text("EdtEnd"), u"505");
    EXPECT_EQ(child<QLabel>("LblSofortKaufen")->text(), u"Sofort-Kaufen-Preis");
}

TEST_F(MainWindowTest, ItemsSoldNeverExceedsItemsListed)
{
    auto *listed = child<QSpinBox>("EdtArtikelEingestellt");
    auto *sold = child<QSpinBox>("EdtArtikelVerkauft");
    listed->setValue(5);
    sold->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(sold, QStringLiteral("7"));
    // With 5 listed, typing 7 is capped to 5. Lowering listed to 2 pulls sold down, and raising
    // listed again does not raise it.
    EXPECT_EQ(sold->value(), 5);
    listed->setValue(2);
    EXPECT_EQ(sold->value(), 2);
    listed->setValue(6);
    EXPECT_EQ(sold->value(), 2);
}

TEST_F(MainWindowTest, ItemsSoldZeroLeavesProfitEmpty)
{
    type("EdtEnd", QStringLiteral("100"));
    type("EdtKaeuferVersand", QStringLiteral("5"));
    auto *sold = child<QSpinBox>("EdtArtikelVerkauft");
    sold->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(sold, QStringLiteral("0"));
    EXPECT_EQ(text("EdtKaeuferWare"), u"0,00");
    // With no item sold the item amount is 0,00, and the buyer's total is the 5,00 shipping alone.
    EXPECT_EQ(text("EdtKaeuferSumme"), u"5,00");
    for (const char *name : {"EdtGewinn", "EdtGewinnProArtikel", "EdtGewinnPercent"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
}

TEST_F(MainWindowTest, FreeShippingAmountIsTypedAndKept)
{
    QLineEdit *purchase = edit("EdtEinkaufVersand");
    // While a carrier is chosen, the purchase shipping field is computed and read-only.
    EXPECT_TRUE(purchase->isReadOnly());
    click("RadPaketXL");
    EXPECT_EQ(purchase->text(), u"16,49");
    EXPECT_EQ(child<QLabel>("Label13")->text(), u"16,08 €");

    click("RadPortoAndere");
    EXPECT_FALSE(purchase->isReadOnly());
    // The free entry makes the field editable, and it starts from the last computed amount.
    EXPECT_EQ(purchase->text(), u"16,49"); // the last computed amount is the starting value
    EXPECT_EQ(text("EdtEinkaufSumme"), u"16,49");
    purchase->clear();
    QTest::keyClicks(purchase, QStringLiteral("12,5"));
    // The typed "12,5" is kept as typed, while the sum shows the amount formatted as 12,50. The
    // net basis leaves a free amount unchanged.
    EXPECT_EQ(purchase->text(), u"12,5");
    EXPECT_EQ(text("EdtEinkaufSumme"), u"12,50");
    click("RadNetto");
    EXPECT_EQ(purchase->text(), u"12,5");
    EXPECT_EQ(text("EdtEinkaufSumme"), u"12,50");

    click("RadHermesS");
    EXPECT_TRUE(purchase->isReadOnly());
    // The net basis is still active here: 5.95 / 1.16 = 5.13.
    EXPECT_EQ(purchase->text(), u"5,13"); // 5,95 without 16 % VAT
}

TEST_F(MainWindowTest, ShippingGroupFollowsTheMethod)
{
    auto *prio = child<QCheckBox>("ChkPrio");
    auto *cod = child<QCheckBox>("ChkNachnahme");
    auto *codPrice = child<QLabel>("LblNachnahme");
    auto *info = child<QLabel>("LblInfo");
    // With no shipping chosen, PRIO, cash on delivery and the letter panel are all disabled.
    EXPECT_FALSE(prio->isEnabled());
    EXPECT_FALSE(cod->isEnabled());
    EXPECT_FALSE(child<QWidget>("PnlBrief")->isEnabled());

    click("RadBrief");
    EXPECT_TRUE(prio->isEnabled());
    EXPECT_TRUE(cod->isEnabled());
    EXPECT_TRUE(child<QWidget>("PnlBrief")->isEnabled());
    EXPECT_EQ(info->text(), u"Maße: 235 x 125 x 5 mm\nGewicht: 20 g");
    EXPECT_EQ(text("EdtEinkaufVersand"), u"0,85");
    click("ChkPrio");
    click("ChkNachnahme");
    // 0.85 letter + 4.40 cash on delivery leaves 1.10 for PRIO, giving 6.35.
    EXPECT_EQ(text("EdtEinkaufVersand"), u"6,35");
    EXPECT_EQ(codPrice->text(), u"+4,40 €");

    click("RadPaketM");
    EXPECT_FALSE(prio->isEnabled());
    // For DHL parcels PRIO is disabled but stays checked, and the cash on delivery price changes
    // to 6,90.
    EXPECT_TRUE(prio->isChecked());
    EXPECT_EQ(codPrice->text(), u"+6,90 €");
    EXPECT_EQ(text("EdtEinkaufVersand"), u"13,89");

    click("RadHermesM");
    EXPECT_FALSE(cod->isEnabled());
    EXPECT_EQ(codPrice->text(), u"+4,40 €");
    EXPECT_EQ(text("EdtEinkaufVersand"), u"6,95");
    EXPECT_EQ(info->text(), u"Summe längste und kürzeste\nSeite: 50 bis 80 cm\nGewicht: 25 kg");

    click("RadBriefMaxi"); // disabled while another carrier is chosen: nothing changes
    EXPECT_EQ(text("EdtEinkaufVersand"), u"6,95");
    click("RadBrief");
    // Returning to letters selects the standard letter.
    EXPECT_TRUE(child<QRadioButton>("RadBriefStd")->isChecked());
    EXPECT_EQ(text("EdtEinkaufVersand"), u"6,35"); // PRIO counts again without a click on it

    click("RadNoPorto");
    EXPECT_TRUE(text("EdtEinkaufVersand").isEmpty());
    EXPECT_TRUE(info->text().isEmpty());
}

TEST_F(MainWindowTest, SuggestionRefusalsShowErrorsAndMoveFocus)
{
    // An active window is needed for setFocus and QApplication::focusWidget to reflect focus
    // changes.
    QApplication::setActiveWindow(m_window.get());
    struct Case
    {
        const char *laenge, *breite, *hoehe, *gewicht;
        const char *instruction;
        const char *focus;
    };
    // Each row triggers one refusal. Empty fields move focus to the length, a missing height to
    // EdtHoehe, and a weight of 0 counts as missing. 31501 g exceeds the weight limit, and a
    // length of 1300 exceeds the dimensions.
    const Case cases[] = {
        {"", "", "", "", "Unvollständige Eingabe", "EdtLaenge"},
        {"100", "100", "", "", "Unvollständige Eingabe", "EdtHoehe"},
        {"100", "100", "100", "0", "Unvollständige Eingabe", "EdtGewicht"},
        {"100", "100", "100", "31501", "Maximales Gewicht überschritten", "EdtGewicht"},
        {"1300", "100", "100", "500", "Maximalmaße überschritten", "EdtLaenge"},
    };
    for (const Case &c : cases) {
        TaskDialogRecorder dialogs;
        const std::pair<const char *, const char *> entries[] = {
            {"EdtLaenge", c.laenge}, {"EdtBreite", c.breite}, {"EdtHoehe", c.hoehe}, {"EdtGewicht", c.gewicht}};
        for (const auto &[field, value] : entries) {
            edit(field)->clear();
            type(field, QString::fromUtf8(value));
        }
        // Focus starts in EdtBreite, which no row expects, so a moved focus is always visible.
        edit("EdtBreite")->setFocus();
        const int before = m_window->recalculationCount();
        QTest::mouseClick(child<QPushButton>("BtnVorschlag"), Qt::LeftButton);
        ASSERT_EQ(dialogs.requests().size(), 1) << c.instruction;
        const TaskDialogRequest &request = dialogs.requests().front();
        EXPECT_EQ(request.instruction, QString::fromUtf8(c.instruction));
        EXPECT_EQ(request.kind, TaskDialogKind::Error);
        EXPECT_EQ(request.icon, TaskDialogIcon::Error);
        EXPECT_EQ(request.buttons, QList<TaskDialogButton>{TaskDialogButton::Ok});
        EXPECT_EQ(QApplication::focusWidget(), edit(c.focus)) << c.instruction;
        // A refusal runs no recalculation and leaves the shipping choice on RadNoPorto.
        EXPECT_EQ(m_window->recalculationCount(), before);
        EXPECT_TRUE(child<QRadioButton>("RadNoPorto")->isChecked());
    }
}

TEST_F(MainWindowTest, SuggestionSelectsOnceAndOnlyWhenSomethingChanges)
{
    TaskDialogRecorder dialogs;
    type("EdtLaenge", QStringLiteral("235"));
    type("EdtBreite", QStringLiteral("125"));
    type("EdtHoehe", QStringLiteral("5"));
    type("EdtGewicht", QStringLiteral("20"));
    int before = m_window->recalculationCount();
    // 235 × 125 × 5 mm at 20 g are the standard letter measures shown in LblInfo, so no message
    // appears, the standard letter is chosen and one recalculation runs.
    QTest::mouseClick(child<QPushButton>("BtnVorschlag"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_TRUE(child<QRadioButton>("RadBrief")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("RadBriefStd")->isChecked());
    EXPECT_EQ(m_window->ShippingMethod(), smBriefStd);
    EXPECT_EQ(m_window->recalculationCount(), before + 1);
    EXPECT_EQ(text("EdtEinkaufVersand"), u"0,85");

    before = m_window->recalculationCount();
    QTest::mouseClick(child<QPushButton>("BtnVorschlag"), Qt::LeftButton);
    // A second click that selects the same method runs no recalculation.
    EXPECT_EQ(m_window->recalculationCount(), before);

    edit("EdtHoehe")->clear();
    // One more millimetre of height leaves the standard letter and selects the compact letter.
    type("EdtHoehe", QStringLiteral("6"));
    QTest::mouseClick(child<QPushButton>("BtnVorschlag"), Qt::LeftButton);
    EXPECT_EQ(m_window->ShippingMethod(), smBriefKompakt);

    // Hermes Päckchen comes before DHL Päckchen M.
    const std::pair<const char *, const char *> parcel[] = {
        {"EdtLaenge", "200"}, {"EdtBreite", "150"}, {"EdtHoehe", "150"}, {"EdtGewicht", "1500"}};
    for (const auto &[field, value] : parcel) {
        edit(field)->clear();
        type(field, QString::fromUtf8(value));
    }
    QTest::mouseClick(child<QPushButton>("BtnVorschlag"), Qt::LeftButton);
    EXPECT_EQ(m_window->ShippingMethod(), smHermesPaeckchen);
    // Cash on delivery is disabled for the chosen carrier.
    EXPECT_FALSE(child<QCheckBox>("ChkNachnahme")->isEnabled());
}

TEST_F(MainWindowTest, AmountFilterFollowsTheLocaleAtTheMomentOfTheKey)
{
    struct Case
    {
        QLocale locale;
        const char *typed;
        const char *shown;
    };
    // The filter reads the default locale when each key arrives. In German the comma passes and
    // the point and minus are dropped, so "12.50" shows "1250". Every comma is kept, since each
    // character is judged alone, and letters and spaces are dropped. In English it is the other
    // way round.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "12,50", "12,50"},
        {QLocale(QLocale::German, QLocale::Germany), "12.50", "1250"},
        {QLocale(QLocale::German, QLocale::Germany), "-5", "5"},
        {QLocale(QLocale::German, QLocale::Germany), "1,2,3", "1,2,3"},
        {QLocale(QLocale::German, QLocale::Germany), "a b7", "7"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12.50", "12.50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12,50", "1250"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        for (const char *name : {"EdtStart", "EdtKaeuferVersand", "EdtEinkaufWare"}) {
            edit(name)->clear();
            type(name, QString::fromUtf8(c.typed));
            EXPECT_EQ(text(name), QString::fromUtf8(c.shown)) << name << " " << c.typed;
        }
    }
}

TEST_F(MainWindowTest, CharactersAboveLatin1AreSwallowed)
{
    QLineEdit *start = edit("EdtStart");
    // Key_unknown carrying € or an Arabic-Indic three: characters above Latin-1 are dropped before
    // they reach the field.
    QTest::sendKeyEvent(QTest::Click, start, Qt::Key_unknown, QStringLiteral("€"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, start, Qt::Key_unknown, QStringLiteral("٣"), Qt::NoModifier);
    EXPECT_TRUE(start->text().isEmpty());
}

TEST_F(MainWindowTest, WholeNumberFilterRefusesSeparatorsAndSigns)
{
    // The whole-number measures keep digits only: separators, signs and letters are dropped.
    const std::pair<const char *, const char *> cases[] = {{"1,5", "15"}, {"1.5", "15"}, {"-20", "20"}, {"x9", "9"}};
    for (const auto &[typed, shown] : cases)
        for (const char *name : {"EdtLaenge", "EdtBreite", "EdtHoehe", "EdtGewicht"}) {
            edit(name)->clear();
            type(name, QString::fromUtf8(typed));
            EXPECT_EQ(text(name), QString::fromUtf8(shown)) << name;
        }
}

TEST_F(MainWindowTest, ClipboardKeysPassAndPastedTextReadsAsZero)
{
    QLineEdit *start = edit("EdtStart");
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
    // Pasting is not filtered: "abc" is inserted and reads as 0, so the insertion fee stays 0,00.
    EXPECT_EQ(start->text(), u"abc");
    EXPECT_EQ(text("EdtAngebot"), u"0,00");

    start->selectAll();
    QTest::keyClick(start, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(start->text().isEmpty());
    // Ctrl+X removes the selection and leaves it on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), u"abc");

    QLineEdit *height = edit("EdtHoehe");
    QApplication::clipboard()->setText(QStringLiteral("1.5"));
    QTest::keyClick(height, Qt::Key_V, Qt::ControlModifier);
    // Pasted text in a whole-number field is kept as it is, separator included.
    EXPECT_EQ(height->text(), u"1.5");
}

TEST_F(MainWindowTest, PastedThousandsSeparatorReadsAsZero)
{
    setCommercial();
    QApplication::clipboard()->setText(QStringLiteral("1.234,50"));
    QTest::keyClick(edit("EdtEnd"), Qt::Key_V, Qt::ControlModifier);
    // A point in a pasted amount makes it read as 0, while the same amount without the point reads
    // as 1234,50.
    EXPECT_EQ(text("EdtKaeuferWare"), u"0,00");
    edit("EdtEnd")->clear();
    QApplication::clipboard()->setText(QStringLiteral("1234,50"));
    QTest::keyClick(edit("EdtEnd"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text("EdtKaeuferWare"), u"1234,50");
}

TEST_F(MainWindowTest, EachKeystrokeRecalculatesExactlyOnce)
{
    click("RadFestpreis");
    QLineEdit *price = edit("EdtSofortKaufen");
    for (const QChar c : QStringLiteral("123,4")) {
        const int before = m_window->recalculationCount();
        // Each character copies into the highest bid and updates the result fields within a single
        // run.
        QTest::keyClicks(price, QString(c));
        // The copy into the highest bid and the result fields change inside the run without a second run.
        EXPECT_EQ(m_window->recalculationCount(), before + 1);
    }
    EXPECT_EQ(text("EdtEnd"), u"123,4");
    EXPECT_EQ(text("EdtKaeuferWare"), u"123,40");
}

TEST_F(MainWindowTest, BulkChangesUnderTheLockRecalculateOnceAfterwards)
{
    const int before = m_window->recalculationCount();
    {
        TFrmMain::CalculationLock lock(*m_window);
        // The lock is held for the lifetime of the object. While it lives, none of the four
        // changes runs a recalculation.
        EXPECT_TRUE(m_window->LockCalculation());
        edit("EdtEnd")->setText(QStringLiteral("200"));
        edit("EdtKaeuferVersand")->setText(QStringLiteral("10"));
        child<QCheckBox>("ChkTwoCat")->setChecked(true);
        child<QRadioButton>("RadPaketL")->setChecked(true);
        EXPECT_EQ(m_window->recalculationCount(), before);
        EXPECT_EQ(text("EdtKaeuferWare"), u"0,00");
        // The shipping group still follows the loaded method while the recalculation waits.
        EXPECT_EQ(child<QLabel>("LblNachnahme")->text(), u"+6,90 €");
    }
    // Releasing the lock runs nothing by itself. If it did, the count after the explicit
    // EdtStartChange would be before + 2.
    EXPECT_FALSE(m_window->LockCalculation());
    m_window->EdtStartChange();
    EXPECT_EQ(m_window->recalculationCount(), before + 1);
    EXPECT_EQ(text("EdtKaeuferWare"), u"200,00");
    // This single run sees all the changes: 200 + 10 = 210, and parcel L gives 10,49.
    EXPECT_EQ(text("EdtKaeuferSumme"), u"210,00");
    EXPECT_EQ(text("EdtEinkaufVersand"), u"10,49");
}

TEST_F(MainWindowTest, CategoryButtonSelectsMiscellaneous)
{
    auto *categories = child<QComboBox>("CbxKategorie");
    categories->setCurrentText(QStringLiteral("Münzen"));
    ASSERT_EQ(categories->currentText(), u"Münzen");
    int before = m_window->recalculationCount();
    click("BtnSelectDestinationFolder");
    // The button selects "Sonstige Kategorien" with one recalculation. Clicked again with that
    // category already selected, it runs none.
    EXPECT_EQ(categories->currentText(), u"Sonstige Kategorien");
    EXPECT_EQ(m_window->recalculationCount(), before + 1);
    before = m_window->recalculationCount();
    click("BtnSelectDestinationFolder");
    EXPECT_EQ(m_window->recalculationCount(), before);
    EXPECT_EQ(child<QToolButton>("BtnSelectDestinationFolder")->toolTip(),
              u"Kategorie auf \"Sonstige Kategorien\" setzen");
}

TEST_F(MainWindowTest, CategoryCodeReachesTheFees)
{
    setCommercial();
    type("EdtEnd", QStringLiteral("500"));
    child<QComboBox>("CbxKategorie")->setCurrentText(QStringLiteral("Computer, Tablets & Netzwerk"));
    // Code 4, no shop: 6.5 % of 500 + 0.35 = 32.85 net, 38.11 gross at 16 %.
    EXPECT_EQ(text("EdtProvision"), u"38,11");
    // The category list has 66 entries.
    EXPECT_EQ(child<QComboBox>("CbxKategorie")->count(), 66);
}

TEST_F(MainWindowTest, DocumentCommandsOpenFilesBesideTheProgram)
{
    ShellRecorder shell;
    TaskDialogRecorder dialogs;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString porto = QDir(programDir).filePath(QStringLiteral("Porto.htm"));
    // The file must be missing for the first click to show the error.
    QFile::remove(porto);

    click("cxButton10");
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().instruction, u"Portoübersicht nicht verfügbar");
    // The message names the missing file with native separators, and nothing is opened.
    EXPECT_EQ(dialogs.requests().front().content,
              QStringLiteral("Die Datei %1 ist nicht verfügbar").arg(QDir::toNativeSeparators(porto)));
    EXPECT_TRUE(shell.urls().isEmpty());

    {
        QFile file(porto);
        // Creates an empty file; the scope closes it before the click.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath()); // the overview is found whatever the current folder is
    click("cxButton10");
    QDir::setCurrent(previous);
    // Removed before the checks, so a failed ASSERT does not leave it behind.
    QFile::remove(porto);
    ASSERT_EQ(shell.urls().size(), 1);
    EXPECT_EQ(shell.urls().at(0).toLocalFile(), porto);

    click("cxButton5");
    ASSERT_EQ(shell.urls().size(), 2);
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // The manual is opened as the executable's base name with .pdf beside the program.
    EXPECT_EQ(shell.urls().at(1).toLocalFile(),
              QDir(programDir).filePath(executable.completeBaseName() + QStringLiteral(".pdf")));
    EXPECT_EQ(dialogs.requests().size(), 1); // no message of its own for the manual

    click("cxButton3");
    ASSERT_EQ(shell.urls().size(), 3);
    EXPECT_TRUE(shell.urls().at(2).toLocalFile().endsWith(u"hilfe/hauptfenster.html"));
    QApplication::setActiveWindow(m_window.get());
    QTest::keyClick(edit("EdtStart"), Qt::Key_F1); // F1 opens the same page
    ASSERT_EQ(shell.urls().size(), 4);
    EXPECT_EQ(shell.urls().at(3), shell.urls().at(2));
    // Cleared so that the link click is the first recorded address.
    shell.clear();

    auto *link = child<QLabel>("LblUrl");
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(shell.urls().size(), 1);
    EXPECT_EQ(shell.urls().at(0).toString(), link->text());
}

TEST_F(MainWindowTest, StripButtonsTakeNoFocusAndTabWalksTheOffer)
{
    const QList<QToolButton *> buttons = child<QWidget>("Panel6")->findChildren<QToolButton *>();
    // All of Panel6's tool buttons refuse focus, so Tab in the offer area never stops on them.
    EXPECT_EQ(buttons.size(), 9); // the eight commands, then the pricing tools
    for (QToolButton *button : buttons) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(child<QToolButton>("cxButton10")->text(), u"Portoübersicht");
    EXPECT_EQ(child<QToolButton>("cxButton10")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    QApplication::setActiveWindow(m_window.get());
    edit("EdtStart")->setFocus();
    const char *const order[] = {"EdtSofortKaufen", "EdtMindestpreis", "EdtArtikelVerkauft", "EdtEnd",
                                 "ChkGaleriePlus"};
    for (const char *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The sold count is a spin box whose focused inner line edit has no name, so the parent's
        // name is compared.
        QWidget *named = focus->objectName().isEmpty() ? focus->parentWidget() : focus;
        EXPECT_EQ(named->objectName(), QLatin1StringView(expected));
    }
}

TEST_F(MainWindowTest, PictureSetFollowsThePixelDensity)
{
    // Below 144 dpi the 16-pixel set is used, from 144 the 24-pixel set, and -1 falls back to 16.
    const std::pair<int, int> cases[] = {{96, 16}, {143, 16}, {144, 24}, {192, 24}, {-1, 16}};
    for (const auto &[dpi, size] : cases) {
        m_window->UpdateImageLists(dpi);
        EXPECT_EQ(m_window->imageListSize(), size) << dpi;
    }
}

TEST_F(MainWindowTest, DurationFollowsTheShopLevelNotTheSellerType)
{
    auto *shop = m_window->FrmInfo()->findChild<QComboBox *>(QStringLiteral("CbxShopType"));
    ASSERT_NE(shop, nullptr);
    // Shop index 3 enables the duration list although the seller stays private; index 0 disables
    // it again.
    shop->setCurrentIndex(3); // Premium, seller still private
    m_window->EdtStartChange();
    EXPECT_TRUE(child<QComboBox>("CbxLaufzeit")->isEnabled());
    shop->setCurrentIndex(0);
    m_window->EdtStartChange();
    EXPECT_FALSE(child<QComboBox>("CbxLaufzeit")->isEnabled());
}

} // namespace
