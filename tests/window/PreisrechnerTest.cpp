/*
 * Widget tests that drive the main window (TFrmMain) and its "Preisrechner" tool window with real
 * key and mouse events, then read the results back from line edits, labels, the money-flow bar and
 * the comparison table's model. Each test starts with a fresh main window whose settings file sits
 * in a temporary directory. The tool window does not exist until it is opened: FrmPreisrechner()
 * is null before that. Helpers find widgets by object name, so a renamed control shows up as a
 * failure that names it. Amounts are typed and compared in the comma-decimal form the fields show,
 * and QLocale() parses them back into numbers.
 */
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "app/FrmPreisrechner.h"
#include "app/GeldflussBar.h"
#include "app/Versandvergleich.h"
#include "dialogs/FrmInfo.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Look.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own temporary directory and main window, so settings written in one test
// never reach another.
class PreisrechnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory must exist before the window is built, because iniPath() points into it. A
        // fatal failure in SetUp skips the test body.
        ASSERT_TRUE(m_dir.isValid());
        createWindow();
    }

    // Kept apart from SetUp so that a test can destroy the window and build a new one on the same
    // settings file, the way a second start of the program would.
    void createWindow()
    {
        m_window = std::make_unique<TFrmMain>(iniPath());
        m_window->show();
        // Waiting until the window is exposed gives it real geometry before any test sends it
        // mouse clicks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The same path on every call, so a window built again reads what the previous one wrote.
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Marvento.ini")); }

    // Searches the main window's whole tree by object name. EXPECT is used instead of ASSERT
    // because ASSERT macros only work in functions that return void. A lookup that misses records
    // a failure carrying the name and returns null.
    template <typename T>
    T *mainChild(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Same as mainChild, but inside the tool window. It first checks that the tool window exists,
    // because it is created only when first opened.
    template <typename T>
    T *toolChild(const char *name) const
    {
        EXPECT_NE(m_window->FrmPreisrechner(), nullptr);
        T *widget = m_window->FrmPreisrechner()->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Each shortcut goes through the child lookup, so a wrong name is reported by name.
    QString mainText(const char *name) const { return mainChild<QLineEdit>(name)->text(); }
    QString toolText(const char *name) const { return toolChild<QLineEdit>(name)->text(); }
    QString labelText(const char *name) const { return toolChild<QLabel>(name)->text(); }

    // keyClicks sends one key press per character, so the field's change handlers run after every
    // keystroke, as they do for a user typing.
    void type(QWidget *field, const QString &keys) { QTest::keyClicks(field, keys); }
    // Nothing is selected first, so the keys go in at the cursor. Typing "0" into a field that
    // reads "20" gives "200", and several tests rely on this.
    void typeMain(const char *name, const QString &keys) { type(mainChild<QLineEdit>(name), keys); }
    // The wanted-profit field is emptied first, so it holds only the new keys rather than having
    // them added to its old value.
    void typeWunsch(const QString &keys)
    {
        QLineEdit *field = toolChild<QLineEdit>("EdtWunschGewinn");
        field->selectAll();
        // Backspace removes the selected text, which leaves the field empty before the new keys
        // arrive.
        QTest::keyClick(field, Qt::Key_Backspace);
        type(field, keys);
    }
    static void clickButton(QAbstractButton *button)
    {
        // The click lands 8 px from the left edge at half height, not at the default centre. On a
        // widened check box or radio button the centre can lie outside both the indicator and the
        // text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Opens the tool window through the button at the end of the command strip.
    void openTool()
    {
        // Goes through the strip's button, so the same signal path a user takes creates the window
        // and shows it.
        auto *button = mainChild<QToolButton>("BtnPreisrechner");
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(m_window->FrmPreisrechner(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window->FrmPreisrechner()));
    }

    void setCommercial()
    {
        // The combo box lives in the FrmInfo dialog, not in the main window, so it is looked up
        // there. This helper treats index 1 as the commercial seller type.
        auto *type = m_window->FrmInfo()->findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"));
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(1);
        // Called directly so that the main window recalculates with the new seller type before the
        // test types anything.
        m_window->EdtStartChange();
    }

    // Looked up again on each call, so it always refers to the tool window that currently exists.
    QTableView *table() const { return toolChild<QTableView>("TblVersandvergleich"); }
    // The row of the table (as shown, after any sorting) whose first column reads `caption`.
    int rowOf(const QString &caption) const
    {
        QAbstractItemModel *model = table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == caption)
                return row;
        // Returns -1 when no row has this caption. Tests check for that with ASSERT_GE before
        // using the row.
        return -1;
    }
    // Reads the display text exactly as shown, for example "6,99".
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    void clickRow(int row)
    {
        // visualRect is in viewport coordinates, and that is also where the view takes its mouse
        // events.
        const QRect rect = table()->visualRect(table()->model()->index(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Declared before m_window. Members are destroyed in reverse order, so the window is gone
    // before its directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(PreisrechnerTest, CommandSitsAtTheEndOfTheStripWithPictureHintAndShortcut)
{
    // The action is found by name among the main window's children. Its text, tooltip, icon and F9
    // shortcut are checked.
    auto *action = mainChild<QAction>("ActPreisrechner");
    EXPECT_EQ(action->text(), u"Preisrechner");
    EXPECT_FALSE(action->toolTip().isEmpty());
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F9));
    // The strip's own buttons keep their order; the new one comes last.
    QList<QToolButton *> buttons;
    // Only direct children are taken, so buttons nested deeper inside the panel cannot add names
    // to the list.
    for (QToolButton *button : mainChild<QWidget>("Panel6")->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        buttons.append(button);
    // Sorting by x gives the left-to-right order on screen, which can differ from the order in
    // which the buttons were created.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) { return a->x() < b->x(); });
    QStringList names;
    for (QToolButton *button : buttons)
        names << button->objectName();
    EXPECT_EQ(names, (QStringList{
                         QStringLiteral("cxButton8"), QStringLiteral("cxButton9"), QStringLiteral("cxButton10"),
                         QStringLiteral("cxButton12"), QStringLiteral("cxButton13"), QStringLiteral("cxButton2"),
                         QStringLiteral("cxButton5"), QStringLiteral("cxButton3"), QStringLiteral("BtnPreisrechner")}));
    // Created on first use only.
    EXPECT_EQ(m_window->FrmPreisrechner(), nullptr);
    // The shortcut fires only while its window is active, so the window is made active before F9
    // is sent.
    QApplication::setActiveWindow(m_window.get());
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    // The first F9 both creates and shows the tool window.
    ASSERT_NE(m_window->FrmPreisrechner(), nullptr);
    EXPECT_TRUE(m_window->FrmPreisrechner()->isVisible());
    EXPECT_EQ(m_window->FrmPreisrechner()->objectName(), u"FrmPreisrechner");
    EXPECT_EQ(m_window->FrmPreisrechner()->windowTitle(), u"Preisrechner");
}

TEST_F(PreisrechnerTest, UebernehmenGivesTheMainWindowTheWantedProfitToTheCent)
{
    // The seller type is set before any amount is typed, so every later recalculation already uses
    // it.
    setCommercial();
    typeMain("EdtStart", QStringLiteral("1"));
    typeMain("EdtKaeuferVersand", QStringLiteral("4,99"));
    typeMain("EdtEinkaufWare", QStringLiteral("23,40"));
    openTool();

    typeWunsch(QStringLiteral("15"));
    // Read before the click, because applying the price changes the main window's fields.
    const QString price = toolText("EdtWunschPreis");
    ASSERT_FALSE(price.isEmpty());
    ASSERT_TRUE(toolChild<QPushButton>("BtnUebernehmen")->isEnabled());
    // The main window is in auction mode here, so the answer goes into the highest bid, EdtEnd.
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    // The auction's highest bid takes the price, and the main window shows at least the wanted profit.
    EXPECT_EQ(mainText("EdtEnd"), price);
    const double shown = QLocale().toDouble(mainText("EdtGewinnProArtikel"));
    // Checked with at least, not equal, because the price is a whole cent and so can give slightly
    // more than the target.
    EXPECT_GE(shown, 15.0);
    // One cent less shows less.
    QLineEdit *bid = mainChild<QLineEdit>("EdtEnd");
    // The selection is replaced by the keys typed next.
    bid->selectAll();
    // For example, if the answer were 48,17, then 48,16 is typed. Formatting with two decimals
    // keeps the cents exact in the text.
    const double lower = QLocale().toDouble(price) - 0.01;
    type(bid, QLocale().toString(lower, 'f', 2));
    EXPECT_LT(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 15.0);

    // The break-even price shows a profit of 0,00.
    const QString breakEven = toolText("EdtBreakEven");
    bid->selectAll();
    type(bid, breakEven);
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 0.0);
}

TEST_F(PreisrechnerTest, ProfitShareOnAFixedPriceWithSeveralItems)
{
    // click() toggles the radio button and emits its signals, as a mouse click would.
    mainChild<QRadioButton>("RadFestpreis")->click();
    // Five items listed and three sold, so the per-item and total figures differ.
    mainChild<QSpinBox>("EdtArtikelEingestellt")->setValue(5);
    QSpinBox *sold = mainChild<QSpinBox>("EdtArtikelVerkauft");
    sold->setValue(3);
    typeMain("EdtEinkaufWare", QStringLiteral("8"));
    typeMain("EdtKaeuferVersand", QStringLiteral("5"));
    openTool();
    // Switches the target from euros to a percentage of the price.
    clickButton(toolChild<QRadioButton>("RadWunschProzent"));
    typeWunsch(QStringLiteral("30"));
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    // In fixed-price mode the answer goes into the fixed-price field instead of the bid.
    EXPECT_EQ(mainText("EdtSofortKaufen"), toolText("EdtWunschPreis"));
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnPercent")), 30.0);
    // The label over the price names the field that "Übernehmen" writes to.
    EXPECT_EQ(labelText("LblPreisFeld"), u"Festpreis (brutto)");
}

TEST_F(PreisrechnerTest, UnreachableTargetIsSaidInWords)
{
    mainChild<QCheckBox>("ChkAnzeigeStandard")->click(); // an ad rate of 100 percent takes the whole price
    typeMain("EdtEinkaufWare", QStringLiteral("5"));
    openTool();
    typeWunsch(QStringLiteral("1"));
    // An unreachable target is shown as words in the price field, not as a number.
    EXPECT_EQ(toolText("EdtWunschPreis"), u"Mit diesen Kosten nicht erreichbar");
    EXPECT_EQ(toolText("EdtBreakEven"), u"Mit diesen Kosten nicht erreichbar");
    // There is no price to apply, so the button is disabled.
    EXPECT_FALSE(toolChild<QPushButton>("BtnUebernehmen")->isEnabled());
    // Clearing the ad fee makes it reachable again, live.
    mainChild<QCheckBox>("ChkAnzeigeStandard")->click();
    // 6,00 is the break-even of 5,00 plus the wanted 1,00, so with these inputs no cost grows with
    // the price.
    EXPECT_EQ(toolText("EdtWunschPreis"), u"6,00");
    EXPECT_EQ(toolText("EdtBreakEven"), u"5,00");
}

TEST_F(PreisrechnerTest, ComparisonFollowsEveryKeystrokeAndSelectsTheClickedMethod)
{
    typeMain("EdtEnd", QStringLiteral("20"));
    openTool();
    // One row for every shipping method.
    ASSERT_EQ(table()->model()->rowCount(), ShippingMethodCount);
    // The main window's order until sorted.
    EXPECT_EQ(cell(0, 0), u"keine Versandkosten");
    EXPECT_EQ(cell(1, 0), u"Freie Eingabe");
    EXPECT_EQ(cell(2, 0), u"Brief Standard");
    EXPECT_EQ(cell(7, 0), u"Waren- & Bücher 500");
    // Looked up by caption so that the test does not depend on the row's position.
    const int paketM = rowOf(QStringLiteral("DHL Paket M"));
    ASSERT_GE(paketM, 0);
    EXPECT_EQ(cell(paketM, TVersandvergleichModel::ColPorto), u"6,99");
    // 20,00 − 6,99 = 13,01, so no other cost comes off in this setup.
    EXPECT_EQ(cell(paketM, TVersandvergleichModel::ColGewinn), u"13,01");

    // Appending "0" turns 20 into 200, and the row follows at once: 200,00 − 6,99 = 193,01.
    typeMain("EdtEnd", QStringLiteral("0")); // 200
    EXPECT_EQ(cell(paketM, TVersandvergleichModel::ColGewinn), u"193,01");

    // Clicking a row chooses that method in the main window and writes its postage into the
    // shipping-cost field.
    clickRow(paketM);
    EXPECT_TRUE(mainChild<QRadioButton>("RadPaketM")->isChecked());
    EXPECT_EQ(mainText("EdtEinkaufVersand"), u"6,99");
    EXPECT_EQ(mainText("EdtGewinn"), u"193,01");

    // PRIO counts for letters only, as in the main window.
    mainChild<QCheckBox>("ChkPrio")->setChecked(true);
    // With PRIO checked, the letter's caption and postage change in the same row.
    EXPECT_EQ(cell(2, 0), u"Brief Standard + PRIO");
    EXPECT_EQ(cell(2, TVersandvergleichModel::ColPorto), u"1,95");
    clickRow(2);
    EXPECT_TRUE(mainChild<QRadioButton>("RadBriefStd")->isChecked());
    EXPECT_EQ(mainText("EdtEinkaufVersand"), u"1,95");
}

// The tool window hears from the main window through its signals only, so the names of the main window's
// controls do not matter to it.
TEST_F(PreisrechnerTest, WorksWhateverTheMainWindowsControlsAreNamed)
{
    // Pointers are kept before the renaming, because the names are about to change and can no
    // longer be used to find these controls.
    auto *prio = mainChild<QCheckBox>("ChkPrio");
    auto *nachnahme = mainChild<QCheckBox>("ChkNachnahme");
    QLineEdit *fixedPrice = mainChild<QLineEdit>("EdtSofortKaufen");
    QLineEdit *bid = mainChild<QLineEdit>("EdtEnd");
    const QList<QLineEdit *> parcel{mainChild<QLineEdit>("EdtLaenge"), mainChild<QLineEdit>("EdtBreite"),
                                    mainChild<QLineEdit>("EdtHoehe"), mainChild<QLineEdit>("EdtGewicht")};
    QList<QWidget *> renamed{prio, nachnahme, fixedPrice, bid};
    renamed.append(QList<QWidget *>(parcel.begin(), parcel.end()));
    // Appending "Neu" to the names of the check boxes, price fields and parcel fields means that a
    // lookup by the old name would fail.
    for (QWidget *control : renamed)
        control->setObjectName(control->objectName() + QStringLiteral("Neu"));

    // Typed through the pointer, because the old name no longer finds the field.
    type(bid, QStringLiteral("30"));
    openTool();
    clickRow(rowOf(QStringLiteral("Brief Standard")));
    ASSERT_TRUE(mainChild<QRadioButton>("RadBriefStd")->isChecked());
    // Clicked through the pointer. The radio buttons keep their names, so mainChild still finds
    // them.
    clickButton(prio);
    EXPECT_EQ(cell(2, 0), u"Brief Standard + PRIO");
    EXPECT_EQ(cell(2, TVersandvergleichModel::ColPorto), u"1,95");
    clickRow(rowOf(QStringLiteral("DHL Paket M")));
    EXPECT_TRUE(mainChild<QRadioButton>("RadPaketM")->isChecked());
    clickButton(nachnahme);
    EXPECT_GE(rowOf(QStringLiteral("DHL Paket M + Nachnahme")), 0);

    // Length, width and height in mm and weight in g, in the same order as the parcel list.
    const char *measures[] = {"200", "150", "150", "1500"};
    for (qsizetype i = 0; i < parcel.size(); ++i)
        type(parcel[i], QString::fromLatin1(measures[i]));
    // The letter row now carries both extras in its caption and is ruled out by weight.
    EXPECT_EQ(cell(rowOf(QStringLiteral("Brief Maxi + PRIO + Nachnahme")), TVersandvergleichModel::ColHinweis),
              u"passt nicht: zu schwer (bis 500 g)");

    // "Übernehmen" writes into the highest bid of an auction, into the price of a fixed-price offer.
    typeWunsch(QStringLiteral("15"));
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    // The bid field is checked through its pointer, because it has been renamed.
    EXPECT_EQ(bid->text(), toolText("EdtWunschPreis"));
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 15.0);
    // Switching to fixed price changes where the same button writes.
    mainChild<QRadioButton>("RadFestpreis")->click();
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    EXPECT_EQ(fixedPrice->text(), toolText("EdtWunschPreis"));
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 15.0);
}

TEST_F(PreisrechnerTest, FreeEntryRowPromisesWhatClickingItGives)
{
    mainChild<QRadioButton>("RadFestpreis")->click();
    typeMain("EdtSofortKaufen", QStringLiteral("25"));
    openTool();
    // This first choice puts 2,55 into the shipping-cost field, which the free-entry row then
    // shows.
    clickRow(rowOf(QStringLiteral("Waren- & Bücher 1000")));
    ASSERT_EQ(mainText("EdtEinkaufVersand"), u"2,55");

    // Choosing "Freie Eingabe" keeps the amount the field shows, and the row says so beforehand.
    const int free = rowOf(QStringLiteral("Freie Eingabe"));
    // The free-entry row takes its postage from the field's current amount.
    EXPECT_EQ(cell(free, TVersandvergleichModel::ColPorto), u"2,55");
    const QString promised = cell(free, TVersandvergleichModel::ColGewinn);
    // Clicking it must give exactly the profit the row showed before the click.
    clickRow(free);
    EXPECT_TRUE(mainChild<QRadioButton>("RadPortoAndere")->isChecked());
    EXPECT_EQ(mainText("EdtGewinn"), promised);
}

TEST_F(PreisrechnerTest, ParcelRulesOutMethodsAndMarksTheBestFittingOne)
{
    typeMain("EdtEnd", QStringLiteral("30"));
    openTool();
    // The parcel is typed after the tool window is open, so the notes update live.
    typeMain("EdtLaenge", QStringLiteral("200"));
    typeMain("EdtBreite", QStringLiteral("150"));
    typeMain("EdtHoehe", QStringLiteral("150"));
    typeMain("EdtGewicht", QStringLiteral("1500"));
    const int maxi = rowOf(QStringLiteral("Brief Maxi"));
    EXPECT_EQ(cell(maxi, TVersandvergleichModel::ColHinweis), u"passt nicht: zu schwer (bis 500 g)");
    const int paeckchenS = rowOf(QStringLiteral("DHL Päckchen S"));
    EXPECT_EQ(cell(paeckchenS, TVersandvergleichModel::ColHinweis), u"passt nicht: zu groß (bis 350 × 250 × 100 mm)");
    const int hermes = rowOf(QStringLiteral("Hermes Päckchen"));
    EXPECT_EQ(cell(hermes, TVersandvergleichModel::ColHinweis), u"passt, höchster Gewinn");
    EXPECT_EQ(cell(rowOf(QStringLiteral("DHL Paket M")), TVersandvergleichModel::ColHinweis), u"passt");
    // A note the column cuts off is whole under the mouse.
    for (const int row : {maxi, paeckchenS, hermes}) {
        const QModelIndex note = table()->model()->index(row, TVersandvergleichModel::ColHinweis);
        EXPECT_EQ(note.data(Qt::ToolTipRole).toString(), note.data().toString());
    }
}

TEST_F(PreisrechnerTest, SortingByProfitPutsTheBestFirstAndClickStillSelectsThatMethod)
{
    typeMain("EdtEnd", QStringLiteral("30"));
    openTool();
    QHeaderView *header = table()->horizontalHeader();
    // 5 px into the profit column's section, so the click is not taken as a drag on a section
    // border.
    const int x = header->sectionViewportPosition(TVersandvergleichModel::ColGewinn) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), TVersandvergleichModel::ColGewinn);
    // The first click sorts descending: no shipping costs first, then the cheapest letter.
    EXPECT_EQ(cell(0, 0), u"keine Versandkosten");
    EXPECT_EQ(cell(1, 0), u"Freie Eingabe");
    EXPECT_EQ(cell(2, 0), u"Brief Standard");
    const int hermesL = rowOf(QStringLiteral("Hermes L-Paket"));
    // Clicking a row after sorting still chooses the method that row shows.
    clickRow(hermesL);
    EXPECT_TRUE(mainChild<QRadioButton>("RadHermesL")->isChecked());
    EXPECT_EQ(mainText("EdtEinkaufVersand"), u"11,95");
}

TEST_F(PreisrechnerTest, BreakdownShowsTheNumbersAndALoss)
{
    setCommercial();
    typeMain("EdtStart", QStringLiteral("1"));
    typeMain("EdtEnd", QStringLiteral("50"));
    typeMain("EdtKaeuferVersand", QStringLiteral("5"));
    typeMain("EdtEinkaufWare", QStringLiteral("20"));
    typeMain("EdtEinkaufVerpackung", QStringLiteral("1,50"));
    mainChild<QRadioButton>("RadPaketM")->click();
    openTool();
    // 50,00 bid plus 5,00 buyer's shipping gives 55,00.
    EXPECT_EQ(labelText("LblGeldKaeufer"), u"Der Käufer zahlt 55,00 € (100 %).");
    EXPECT_EQ(labelText("LblGeldWareBetrag"), u"20,00 €");
    // 20,00 of 55,00 is 36,36 %.
    EXPECT_EQ(labelText("LblGeldWareAnteil"), u"36,36 %");
    // The postage of the chosen DHL Paket M.
    EXPECT_EQ(labelText("LblGeldVersandBetrag"), u"6,99 €");
    EXPECT_EQ(labelText("LblGeldVerpackungBetrag"), u"1,50 €");
    // The fees are taken from the main window's own sum, so both windows show the same amount.
    EXPECT_EQ(labelText("LblGeldGebuehrenBetrag"), mainText("EdtSummeGebuehren") + QStringLiteral(" €"));
    EXPECT_EQ(labelText("LblGeldGewinn"), u"Gewinn");
    EXPECT_EQ(labelText("LblGeldGewinnBetrag"), mainText("EdtGewinn") + QStringLiteral(" €"));
    // On the default gross basis the tax line stays hidden.
    EXPECT_FALSE(toolChild<QLabel>("LblGeldUmsatzsteuerBetrag")->isVisible());

    // A loss is named as such, in red, and the bar carries it.
    QLineEdit *bid = mainChild<QLineEdit>("EdtEnd");
    bid->selectAll();
    type(bid, QStringLiteral("10"));
    // A bid of 10 no longer covers the costs, so the caption switches to a loss.
    EXPECT_EQ(labelText("LblGeldGewinn"), u"Verlust");
    EXPECT_EQ(labelText("LblGeldGewinnBetrag"), mainText("EdtGewinn") + QStringLiteral(" €"));
    EXPECT_TRUE(labelText("LblGeldGewinnBetrag").startsWith(u'-'));
    // The loss amount is drawn in a fixed red, and in bold.
    EXPECT_EQ(toolChild<QLabel>("LblGeldGewinnBetrag")->palette().color(QPalette::WindowText),
              QColor(0xd3, 0x2f, 0x2f));
    EXPECT_TRUE(toolChild<QLabel>("LblGeldGewinnBetrag")->font().bold());
    // The bar receives the same negative result.
    EXPECT_LT(toolChild<TGeldflussBar>("PbxGeldfluss")->flow().Gewinn, 0.0);

    // The net basis shows the value-added tax as a part of its own.
    mainChild<QRadioButton>("RadNetto")->click();
    // On the net basis the tax gets a line of its own.
    EXPECT_TRUE(toolChild<QLabel>("LblGeldUmsatzsteuerBetrag")->isVisible());
}

TEST_F(PreisrechnerTest, ClosedToolWindowCostsNoUpdates)
{
    openTool();
    typeMain("EdtEnd", QStringLiteral("20"));
    // Read from row 0 while the window is open, so the value reflects a bid of 20.
    const QString profit = cell(0, TVersandvergleichModel::ColGewinn);
    m_window->FrmPreisrechner()->close();
    // Appending "0" makes the bid 200 while the tool window is closed.
    typeMain("EdtEnd", QStringLiteral("0"));
    // The table keeps its old value, which shows that no update ran while the window was closed.
    EXPECT_EQ(cell(0, TVersandvergleichModel::ColGewinn), profit);
    // Opening it again brings it up to date at once.
    openTool();
    // After reopening, row 0 matches the main window's profit straight away.
    EXPECT_EQ(cell(0, TVersandvergleichModel::ColGewinn), mainText("EdtGewinn"));
}

TEST_F(PreisrechnerTest, OwnSettingsLiveInTheMainFileOnlyAndTheWindowReopens)
{
    openTool();
    clickButton(toolChild<QRadioButton>("RadWunschProzent"));
    typeWunsch(QStringLiteral("12,5"));
    // Moved so that the saved position can be checked and later restored.
    m_window->FrmPreisrechner()->move(40, 50);
    // Writes the main settings file, including the tool window's own section.
    m_window->WriteIniFile();

    // A scenario file holds the main window's inputs only.
    const QString scenario = m_dir.filePath(QStringLiteral("Angebot.mvs"));
    m_window->WriteSettings(scenario);
    // The scenario file has no section for the tool window.
    EXPECT_FALSE(IniFile(scenario).hasSection(TFrmPreisrechner::Section));

    IniFile main(iniPath());
    EXPECT_EQ(main.readString(TFrmPreisrechner::Section, QStringLiteral("EdtWunschGewinn"), {}), u"12,5");
    EXPECT_TRUE(main.readBool(TFrmPreisrechner::Section, QStringLiteral("RadWunschProzent"), false));
    EXPECT_FALSE(main.readBool(TFrmPreisrechner::Section, QStringLiteral("RadWunschEuro"), true));
    EXPECT_TRUE(main.readBool(TFrmPreisrechner::Section, QStringLiteral("Visible"), false));
    EXPECT_EQ(main.readInteger(TFrmPreisrechner::Section, QStringLiteral("Left"), 0), 40);
    EXPECT_EQ(main.readInteger(TFrmPreisrechner::Section, QStringLiteral("Top"), 0), 50);

    // The next start opens the window again with its inputs.
    m_window.reset();
    createWindow();
    // Pending events are run, so any reopening the new window queues has happened before the
    // checks.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    ASSERT_NE(m_window->FrmPreisrechner(), nullptr);
    EXPECT_TRUE(m_window->FrmPreisrechner()->isVisible());
    EXPECT_EQ(toolText("EdtWunschGewinn"), u"12,5");
    EXPECT_TRUE(toolChild<QRadioButton>("RadWunschProzent")->isChecked());
    // The place comes back, moved only as far as needed to keep the window on the screen.
    EXPECT_EQ(m_window->FrmPreisrechner()->pos().y(), 50);
    EXPECT_LE(m_window->FrmPreisrechner()->pos().x(), 40);

    // Closed at the end, it stays closed at the next start.
    m_window->FrmPreisrechner()->close();
    m_window->WriteIniFile();
    m_window.reset();
    createWindow();
    QCoreApplication::processEvents();
    // Because the window was saved as closed, the new main window does not create it at all.
    EXPECT_EQ(m_window->FrmPreisrechner(), nullptr);
}

TEST_F(PreisrechnerTest, FollowsTouchMode)
{
    openTool();
    // The field's height in desktop mode is taken as the baseline.
    const int desktopHeight = toolChild<QLineEdit>("EdtWunschGewinn")->sizeHint().height();
    // The index is set first and then applied. The tool window follows the main window's touch
    // mode.
    m_window->FrmInfo()->setTouchModeIndex(1);
    m_window->ApplyTouchMode();
    EXPECT_TRUE(Look::isTouchMode(m_window->FrmPreisrechner()));
    EXPECT_GT(toolChild<QLineEdit>("EdtWunschGewinn")->sizeHint().height(), desktopHeight);
    // Every amount of the table fits its column.
    QHeaderView *header = table()->horizontalHeader();
    const QFontMetrics metrics(table()->font());
    // Checks every column from postage to profit, so those columns must lie next to each other.
    // "-9999,99" serves as the widest amount.
    for (int column = TVersandvergleichModel::ColPorto; column <= TVersandvergleichModel::ColGewinn; ++column)
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(QStringLiteral("-9999,99"))) << column;
    // Switches back, and the tool window must leave touch mode as well.
    m_window->FrmInfo()->setTouchModeIndex(0);
    m_window->ApplyTouchMode();
    EXPECT_FALSE(Look::isTouchMode(m_window->FrmPreisrechner()));
}

// --- the comparison table and the keyboard ---

TEST_F(PreisrechnerTest, BestIsMarkedOnlyAmongCheckedMethodsAndALossIsNoProfit)
{
    openTool();
    // Bold is read from column 0's FontRole, which marks the best method.
    const auto bold = [this](int row) {
        return table()->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
    };
    // Each case sets a bid and a parcel from scratch and states the expected hint and best-method
    // note.
    const struct
    {
        const char *name;
        const char *price;
        // Missing entries are null pointers, and QString::fromLatin1 turns them into empty text,
        // so that field is cleared.
        const char *parcel[4]; // length, width, height, weight; none: empty
        QString bestNote;      // empty: no row is marked
        QString hint;
    } cases[] = {
        {"no parcel", "30", {}, {}, QStringLiteral("Maße eingeben, um Versandarten zu prüfen")},
        {"parcel without weight", "30", {"200", "150", "150", ""}, {}, QStringLiteral("Maße eingeben")},
        {"profit",
         "30",
         {"200", "150", "150", "1500"},
         QStringLiteral("passt, höchster Gewinn"),
         QStringLiteral("Geprüft wird mit den Maßen unter „Vorschlag ermitteln“ im Hauptfenster.")},
        {"loss",
         "1",
         {"200", "150", "150", "1500"},
         QStringLiteral("passt, geringster Verlust"),
         QStringLiteral("Geprüft wird")},
    };
    // The field order matches the order of the parcel values.
    const char *fields[] = {"EdtLaenge", "EdtBreite", "EdtHoehe", "EdtGewicht"};
    // All cases run in one window, so each case clears and retypes every field.
    for (const auto &c : cases) {
        QLineEdit *bid = mainChild<QLineEdit>("EdtEnd");
        bid->selectAll();
        type(bid, QString::fromLatin1(c.price));
        for (int i = 0; i < 4; ++i) {
            QLineEdit *field = mainChild<QLineEdit>(fields[i]);
            field->selectAll();
            // Backspace clears the field even when the new text is empty.
            QTest::keyClick(field, Qt::Key_Backspace);
            type(field, QString::fromLatin1(c.parcel[i]));
        }
        // Only the start of the hint is checked, so its wording can go on after that.
        EXPECT_TRUE(labelText("LblVersandHinweis").startsWith(c.hint)) << c.name;
        QStringList marked;
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            const QString note = cell(row, TVersandvergleichModel::ColHinweis);
            // Only the two best-method notes contain these words.
            if (note.contains(u"höchster") || note.contains(u"geringster")) {
                marked << cell(row, 0);
                EXPECT_EQ(note, c.bestNote) << c.name;
                EXPECT_TRUE(bold(row)) << c.name;
            } else {
                // Bold means the best method and nothing else.
                EXPECT_FALSE(bold(row)) << c.name << " " << cell(row, 0).toStdString();
            }
        }
        // At most one row is marked, Hermes Päckchen, and no row is marked when there is no
        // complete parcel.
        EXPECT_EQ(marked, c.bestNote.isEmpty() ? QStringList() : QStringList{QStringLiteral("Hermes Päckchen")})
            << c.name;
    }
    // The method chosen in the main window has a background of its own, whether best or not.
    clickRow(rowOf(QStringLiteral("Hermes Päckchen")));
    ASSERT_TRUE(mainChild<QRadioButton>("RadHermesPaeckchen")->isChecked());
    for (int row = 0; row < table()->model()->rowCount(); ++row) {
        const QVariant background = table()->model()->index(row, 0).data(Qt::BackgroundRole);
        // Only the chosen row has a background set.
        EXPECT_EQ(background.isValid(), cell(row, 0) == u"Hermes Päckchen") << row;
    }
    EXPECT_TRUE(bold(rowOf(QStringLiteral("Hermes Päckchen"))));
}

TEST_F(PreisrechnerTest, FirstClickOnAProfitColumnPutsTheBestFirst)
{
    typeMain("EdtEnd", QStringLiteral("30"));
    openTool();
    QHeaderView *header = table()->horizontalHeader();
    // 5 px inside the section, so the click sorts rather than resizes.
    const auto clickHeader = [&](int column) {
        const int x = header->sectionViewportPosition(column) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    for (const int column : {TVersandvergleichModel::ColGewinnProArtikel, TVersandvergleichModel::ColGewinn}) {
        clickHeader(TVersandvergleichModel::ColVersandart); // the main window's order again
        clickHeader(column);
        // Profit columns sort descending on their first click.
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << column;
        // Without a parcel the highest profit comes first: no shipping costs, then the cheapest letter.
        EXPECT_EQ(cell(0, 0), u"keine Versandkosten") << column;
        EXPECT_EQ(cell(2, 0), u"Brief Standard") << column;
    }
    // With a parcel the best fitting method is on top, the methods it rules out at the bottom.
    typeMain("EdtLaenge", QStringLiteral("200"));
    typeMain("EdtBreite", QStringLiteral("150"));
    typeMain("EdtHoehe", QStringLiteral("150"));
    typeMain("EdtGewicht", QStringLiteral("1500"));
    for (const int column : {TVersandvergleichModel::ColGewinnProArtikel, TVersandvergleichModel::ColGewinn}) {
        clickHeader(TVersandvergleichModel::ColVersandart);
        clickHeader(column);
        EXPECT_EQ(cell(0, 0), u"Hermes Päckchen") << column;
        EXPECT_EQ(cell(0, TVersandvergleichModel::ColHinweis), u"passt, höchster Gewinn") << column;
        // Methods the parcel rules out go to the bottom.
        const int last = table()->model()->rowCount() - 1;
        EXPECT_TRUE(cell(last, TVersandvergleichModel::ColHinweis).startsWith(u"passt nicht")) << column;
        // Within the fitting methods the profit falls from row to row.
        for (int row = 1; row < table()->model()->rowCount(); ++row) {
            // Only the plain "passt" rows are compared. Row 0 carries the best-method note.
            if (cell(row, TVersandvergleichModel::ColHinweis) != u"passt")
                continue;
            EXPECT_LE(QLocale().toDouble(cell(row, column)), QLocale().toDouble(cell(row - 1, column))) << row;
        }
    }
    // Costs sort the cheapest first.
    clickHeader(TVersandvergleichModel::ColGebuehren);
    // Cost columns sort ascending on their first click.
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(PreisrechnerTest, TextColumnsFitTheirTextsAndACutTextShowsWholeUnderTheMouse)
{
    typeMain("EdtEnd", QStringLiteral("30"));
    // PRIO and Nachnahme make the captions as long as they get.
    mainChild<QCheckBox>("ChkPrio")->setChecked(true);
    mainChild<QCheckBox>("ChkNachnahme")->setChecked(true);
    openTool();
    // Too large for Hermes by its sum of sides, too heavy for the letters, too large for the small DHL boxes.
    typeMain("EdtLaenge", QStringLiteral("400"));
    typeMain("EdtBreite", QStringLiteral("300"));
    typeMain("EdtHoehe", QStringLiteral("150"));
    typeMain("EdtGewicht", QStringLiteral("1500"));
    // Confirms that the sum-of-sides rule, the longest of the notes, is in play.
    ASSERT_EQ(cell(rowOf(QStringLiteral("Hermes Päckchen")), TVersandvergleichModel::ColHinweis),
              u"passt nicht: zu groß (längste + kürzeste Seite bis 37 cm)");
    QAbstractItemModel *model = table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (const int column : {TVersandvergleichModel::ColVersandart, TVersandvergleichModel::ColHinweis}) {
            const QModelIndex index = model->index(row, column);
            // The cell's own font is used when one is set, for example bold for the best method.
            const QFont font =
                index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : table()->font();
            // The 6 px leave room for the cell's padding.
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(index.data().toString()) + 6,
                      table()->visualRect(index).width())
                << index.data().toString().toStdString();
        }
    }
    // "Versandart" has no more room than its widest text needs, in bold as the best method reads.
    QFont bold = table()->font();
    bold.setBold(true);
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(cell(row, 0)));
    EXPECT_LE(table()->horizontalHeader()->sectionSize(TVersandvergleichModel::ColVersandart), widest + 20);

    // A column narrowed by hand cuts the method: under the mouse it reads whole.
    table()->horizontalHeader()->resizeSection(TVersandvergleichModel::ColVersandart, 40);
    const int row = rowOf(QStringLiteral("Brief Maxi + PRIO + Nachnahme"));
    ASSERT_GE(row, 0);
    const QPoint inCell = table()->visualRect(model->index(row, 0)).center();
    // A tooltip event sent straight to the viewport, as hovering would produce.
    QHelpEvent help(QEvent::ToolTip, inCell, table()->viewport()->mapToGlobal(inCell));
    QApplication::sendEvent(table()->viewport(), &help);
    // Only the start is checked, since the tooltip may say more.
    EXPECT_TRUE(QToolTip::text().startsWith(u"Brief Maxi + PRIO + Nachnahme")) << QToolTip::text().toStdString();
    // Hidden so that the tooltip does not stay up into later tests.
    QToolTip::hideText();
}

TEST_F(PreisrechnerTest, KeyboardChoosesAppliesReturnsAndAsksForHelp)
{
    typeMain("EdtEnd", QStringLiteral("30"));
    openTool();
    TFrmPreisrechner *tool = m_window->FrmPreisrechner();
    // Made active so that the keys and shortcuts reach the tool window.
    QApplication::setActiveWindow(tool);

    // The arrow keys move through the table without choosing; Return, Enter or Space choose, as a click does.
    const struct
    {
        Qt::Key key;
        const char *caption;
        const char *radio;
    } keys[] = {
        {Qt::Key_Return, "DHL Paket M", "RadPaketM"},
        {Qt::Key_Space, "Hermes L-Paket", "RadHermesL"},
        {Qt::Key_Enter, "Hermes Päckchen", "RadHermesPaeckchen"},
    };
    for (const auto &k : keys) {
        const int row = rowOf(QString::fromUtf8(k.caption));
        // Row must be above 0, because the test starts one row higher and moves down.
        ASSERT_GT(row, 0);
        table()->setFocus();
        table()->setCurrentIndex(table()->model()->index(row - 1, 0));
        QTest::keyClick(table(), Qt::Key_Down);
        // The Down key moves the current row, and the check below shows that this alone does not
        // choose the method.
        ASSERT_EQ(table()->currentIndex().row(), row);
        EXPECT_FALSE(mainChild<QRadioButton>(k.radio)->isChecked()) << k.caption;
        QTest::keyClick(table(), k.key);
        EXPECT_TRUE(mainChild<QRadioButton>(k.radio)->isChecked()) << k.caption;
    }

    // Return in the wanted profit applies the price as "Übernehmen" does.
    toolChild<QLineEdit>("EdtWunschGewinn")->setFocus();
    typeWunsch(QStringLiteral("15"));
    // Return in the field has the same effect as the button.
    QTest::keyClick(toolChild<QLineEdit>("EdtWunschGewinn"), Qt::Key_Return);
    EXPECT_EQ(mainText("EdtEnd"), toolText("EdtWunschPreis"));
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 15.0);

    // F9 here brings the main window back, even from the taskbar.
    m_window->showMinimized();
    // The tool window is made active again, because minimizing the main window can change which
    // window is active.
    QApplication::setActiveWindow(tool);
    QTest::keyClick(toolChild<QLineEdit>("EdtWunschGewinn"), Qt::Key_F9);
    EXPECT_FALSE(m_window->isMinimized());
    // Activation happens asynchronously, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window.get(); }));

    // F1 opens the tool window's own help page.
    ShellRecorder shell;
    QApplication::setActiveWindow(tool);
    QTest::keyClick(table(), Qt::Key_F1);
    // F1 must open exactly one URL.
    ASSERT_EQ(shell.urls().size(), 1);
    EXPECT_EQ(shell.urls().front(), QUrl::fromLocalFile(Help::pageForContext(Help::PreisrechnerContext)));
    EXPECT_TRUE(shell.urls().front().toLocalFile().endsWith(u"hilfe/preisrechner.html"));
}

// --- wanted price and break-even for the whole order, auctions, words ---

TEST_F(PreisrechnerTest, WantedProfitAndGewinnschwelleHoldForTheWholeOrder)
{
    setCommercial();
    mainChild<QRadioButton>("RadFestpreis")->click();
    mainChild<QSpinBox>("EdtArtikelEingestellt")->setValue(5);
    mainChild<QSpinBox>("EdtArtikelVerkauft")->setValue(3);
    typeMain("EdtEinkaufWare", QStringLiteral("137,21"));
    typeMain("EdtKaeuferVersand", QStringLiteral("4,99"));
    openTool();
    // The break-even label names a profit of 0,00.
    EXPECT_EQ(labelText("LblBreakEven"), u"Gewinnschwelle (Gewinn 0,00 €)");
    QLineEdit *price = mainChild<QLineEdit>("EdtSofortKaufen");
    // Replaces the whole price with the value formatted to two decimals.
    const auto typePrice = [&](double value) {
        price->selectAll();
        type(price, QLocale().toString(value, 'f', 2));
    };
    const auto shownGesamt = [&] {
        return QLocale().toDouble(mainText("EdtGewinn"));
    };

    // At the break-even neither "Pro Artikel" nor "Gesamt" shows a loss; one cent less one of them does.
    const double breakEven = QLocale().toDouble(toolText("EdtBreakEven"));
    typePrice(breakEven);
    EXPECT_FALSE(mainText("EdtGewinn").startsWith(u'-')) << mainText("EdtGewinn").toStdString();
    EXPECT_FALSE(mainText("EdtGewinnProArtikel").startsWith(u'-'));
    typePrice(breakEven - 0.01);
    // One cent less shows a loss in the total.
    EXPECT_TRUE(mainText("EdtGewinn").startsWith(u'-')) << mainText("EdtGewinn").toStdString();

    // 10 € per item with 3 items sold: at least 30,00 € in all, and one cent less gives less.
    typeWunsch(QStringLiteral("10"));
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    EXPECT_EQ(mainText("EdtSofortKaufen"), toolText("EdtWunschPreis"));
    EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 10.0);
    EXPECT_GE(shownGesamt(), 30.0);
    // One cent below the answer, the total falls under 30,00.
    typePrice(QLocale().toDouble(toolText("EdtWunschPreis")) - 0.01);
    EXPECT_LT(shownGesamt(), 30.0);

    // With no item sold that is the reason given, not the costs.
    QSpinBox *sold = mainChild<QSpinBox>("EdtArtikelVerkauft");
    sold->selectAll();
    // Typed rather than set, so the change reaches the windows through the same signals a user
    // would trigger.
    type(sold, QStringLiteral("0"));
    // Checks that the spin box really took 0 before the texts are compared.
    ASSERT_EQ(sold->value(), 0);
    EXPECT_EQ(toolText("EdtBreakEven"), u"Kein Artikel verkauft");
    EXPECT_EQ(toolText("EdtWunschPreis"), u"Kein Artikel verkauft");
    EXPECT_FALSE(toolChild<QPushButton>("BtnUebernehmen")->isEnabled());
}

TEST_F(PreisrechnerTest, AuctionAnswersNeverLieBelowTheStartOrReservePrice)
{
    // Start price 50 and reserve 80 set the floor for the auction answers.
    typeMain("EdtStart", QStringLiteral("50"));
    typeMain("EdtMindestpreis", QStringLiteral("80"));
    typeMain("EdtEinkaufWare", QStringLiteral("20"));
    typeMain("EdtKaeuferVersand", QStringLiteral("4,99"));
    openTool();
    QLabel *hint = toolChild<QLabel>("LblWunschHinweis");

    // Reached at the reserve price already: the answer is the reserve price, and the window says why.
    typeWunsch(QStringLiteral("10"));
    // The answer is raised to the reserve price instead of lying below it.
    EXPECT_EQ(toolText("EdtWunschPreis"), u"80,00");
    EXPECT_EQ(toolText("EdtBreakEven"), u"80,00");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(),
              u"Der gewünschte Gewinn ist schon beim Mindestpreis von 80,00 € erreicht – ein niedrigeres Höchstgebot "
              u"verkauft nicht.");
    clickButton(toolChild<QPushButton>("BtnUebernehmen"));
    EXPECT_EQ(mainText("EdtEnd"), u"80,00");

    // A target above what the reserve price brings is found above it, with nothing to explain about the target.
    typeWunsch(QStringLiteral("100"));
    EXPECT_GT(QLocale().toDouble(toolText("EdtWunschPreis")), 80.0);
    EXPECT_EQ(hint->text(), u"Schon beim Mindestpreis von 80,00 € kein Verlust – ein niedrigeres Höchstgebot verkauft "
                            u"nicht.");

    // Without a reserve price the start price is the limit; costs above it leave nothing to explain.
    QLineEdit *reserve = mainChild<QLineEdit>("EdtMindestpreis");
    reserve->selectAll();
    // The reserve is cleared, so the start price becomes the limit.
    QTest::keyClick(reserve, Qt::Key_Backspace);
    typeWunsch(QStringLiteral("10"));
    EXPECT_EQ(toolText("EdtWunschPreis"), u"50,00");
    EXPECT_TRUE(hint->text().contains(u"Startpreis von 50,00 €")) << hint->text().toStdString();
    typeMain("EdtEinkaufWare", QStringLiteral("0")); // 200 €: no longer reached at the start price
    // With the higher goods cost, both answers rise above the start price.
    EXPECT_GT(QLocale().toDouble(toolText("EdtBreakEven")), 50.0);
    EXPECT_GT(QLocale().toDouble(toolText("EdtWunschPreis")), 50.0);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(hint->text().isEmpty());
}

TEST_F(PreisrechnerTest, PriceIsWhatTheBuyerPaysAndSharesHaveTheMainWindowsBase)
{
    setCommercial();
    mainChild<QRadioButton>("RadFestpreis")->click();
    typeMain("EdtSofortKaufen", QStringLiteral("119"));
    typeMain("EdtEinkaufWare", QStringLiteral("40"));
    typeMain("EdtKaeuferVersand", QStringLiteral("5,95"));
    openTool();
    // Both bases are run in one window, one after the other.
    for (const char *basis : {"RadBrutto", "RadNetto"}) {
        mainChild<QRadioButton>(basis)->click();
        // On either basis the label names the gross price.
        EXPECT_EQ(labelText("LblPreisFeld"), u"Festpreis (brutto)") << basis;
        // The shares shown are the main window's percentages.
        EXPECT_EQ(labelText("LblGeldGewinnAnteil"), mainText("EdtGewinnPercent") + QStringLiteral(" %")) << basis;
        EXPECT_EQ(labelText("LblGeldGebuehrenAnteil"), mainText("EdtGebuehrenPercent") + QStringLiteral(" %")) << basis;
        // "Übernehmen" writes what the label names: the buyer's price, on either basis.
        typeWunsch(QStringLiteral("20"));
        clickButton(toolChild<QPushButton>("BtnUebernehmen"));
        EXPECT_EQ(mainText("EdtSofortKaufen"), toolText("EdtWunschPreis")) << basis;
        EXPECT_GE(QLocale().toDouble(mainText("EdtGewinnProArtikel")), 20.0) << basis;
    }
    // The legend names the base: on the net basis what the buyer pays without the value-added tax.
    const QString buyer = labelText("LblGeldKaeufer");
    // On the net basis the legend names the buyer's sum without tax.
    EXPECT_TRUE(
        buyer.startsWith(QStringLiteral("Der Käufer zahlt %1 €, ohne Umsatzsteuer ").arg(mainText("EdtKaeuferSumme"))))
        << buyer.toStdString();
    EXPECT_TRUE(buyer.endsWith(u" € (100 %)."));
    // The tax line shows no share of its own.
    EXPECT_TRUE(labelText("LblGeldUmsatzsteuerAnteil").isEmpty());
}

TEST_F(PreisrechnerTest, BarLabelsNeverOverlapAndZeroReadsAsInTheLegend)
{
    // A bar on its own, outside any window, so its width can be set freely.
    TGeldflussBar bar;
    QFont bold = bar.font();
    bold.setBold(true);
    // The result text is measured in bold, the buyer text in the plain font.
    const QFontMetrics metrics(bar.font());
    const QFontMetrics boldMetrics(bold);
    // Buyer sums from half a euro up to the largest amount, each at the bar's minimum, usual and a
    // wide width.
    for (const double buyerPays : {0.5, 55.0, 99999999.99}) {
        for (const int width : {bar.minimumSizeHint().width(), bar.sizeHint().width(), 1400}) {
            bar.resize(width, bar.sizeHint().height());
            // The loss grows by a factor of 1.9 from one cent until it reaches 1e9: 40 steps, so
            // 360 cases in all.
            for (double loss = 0.01; loss < 1e9; loss *= 1.9) {
                TMoneyFlow flow;
                flow.Valid = true;
                flow.KaeuferSumme = buyerPays;
                flow.ShareBase = buyerPays;
                // Goods cost one loss more than the buyer pays, so the result is exactly that
                // loss.
                flow.Ware = buyerPays + loss;
                flow.Gewinn = -loss;
                bar.setFlow(flow);
                const TGeldflussBar::Captions captions = bar.captions();
                const std::string where = std::to_string(width) + " px, loss " + std::to_string(loss);
                EXPECT_TRUE(captions.resultText.startsWith(u"Verlust ")) << where;
                EXPECT_FALSE(captions.buyerRect.intersects(captions.resultRect)) << where;
                EXPECT_TRUE(bar.rect().contains(captions.resultRect)) << where;
                EXPECT_LE(boldMetrics.horizontalAdvance(captions.resultText), captions.resultRect.width()) << where;
                // The buyer text may be left out when there is no room, so it is checked only when
                // present.
                if (!captions.buyerText.isEmpty()) {
                    EXPECT_TRUE(bar.rect().contains(captions.buyerRect)) << where;
                    EXPECT_LE(metrics.horizontalAdvance(captions.buyerText), captions.buyerRect.width()) << where;
                }
            }
        }
    }
    // At the bar's usual width both texts are there in full for a small loss.
    bar.resize(bar.sizeHint());
    // A loss of one cent on 55,00.
    TMoneyFlow small{true, 55.0, 55.0, 55.01, 0, 0, 0, 0, 0, -0.01};
    bar.setFlow(small);
    EXPECT_EQ(bar.captions().buyerText, u"Käufer zahlt 55,00 €");
    EXPECT_EQ(bar.captions().resultText, u"Verlust 0,01 €");
    // Less than half a cent short shows as 0,00: no loss, in the bar as in the legend.
    TMoneyFlow zero{true, 55.0, 55.0, 55.004, 0, 0, 0, 0, 0, -0.004};
    bar.setFlow(zero);
    EXPECT_EQ(bar.captions().resultText, u"Gewinn 0,00 €");

    // Through the windows: a sale that leaves exactly nothing.
    mainChild<QRadioButton>("RadFestpreis")->click();
    typeMain("EdtSofortKaufen", QStringLiteral("20"));
    typeMain("EdtEinkaufWare", QStringLiteral("20"));
    openTool();
    // A price of 20 and goods of 20 leave exactly 0,00.
    ASSERT_EQ(mainText("EdtGewinn"), u"0,00");
    const TGeldflussBar::Captions shown = toolChild<TGeldflussBar>("PbxGeldfluss")->captions();
    // The bar's text is the legend's caption and amount joined by a space.
    EXPECT_EQ(shown.resultText, labelText("LblGeldGewinn") + u' ' + labelText("LblGeldGewinnBetrag"));
    EXPECT_EQ(shown.resultText, u"Gewinn 0,00 €");
}

} // namespace
