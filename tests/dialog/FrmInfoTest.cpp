/*
 * Drives the info and settings dialog through Qt Test the way a user does, with real key presses,
 * mouse clicks and page switches, and checks what its labels, combo boxes and spin box then show
 * and what SellerProfile and Settings report. The fixture builds a fresh dialog for each test on a
 * settings path inside a temporary folder and waits until it is the active window; helpers find
 * controls by object name, pick combo items by keyboard and retype the growth. Several tests
 * compare the dialog against the Qt-free helpers, so values kept without a dialog and values read
 * from its controls stay in step. URLs the dialog opens are collected by a ShellRecorder and
 * compared.
 */
#include "dialogs/FrmInfo.h"

#include "BuildConfig.h"
#include "TestSupport.h"
#include "controls/PathMinimizer.h"
#include "controls/UrlLbl.h"
#include "platform/Help.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class FrmInfoTest : public ::testing::Test
{
protected:
    // Each test starts from a new dialog whose settings path lies in an empty temporary folder, so
    // nothing from an earlier test leaks in.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        open(m_dir.filePath(QStringLiteral("Marvento.ini")));
    }

    // Clears the product version override that the mail link test sets, so later tests see the
    // real version again.
    void TearDown() override { OverrideVersionInfo(QStringLiteral("ProductVersion"), std::nullopt); }

    // Creates and shows the dialog the way the main window does: once, with the settings file's path.
    void open(const QString &iniFileName)
    {
        // Replacing the unique_ptr destroys any dialog opened before, so a test may call open
        // again with another path.
        m_dialog = std::make_unique<TFrmInfo>(iniFileName);
        m_dialog->show();
        m_dialog->activateWindow();
        // Key clicks go to the focused widget of the active window, so waiting for activation
        // keeps the keyboard helpers from typing into nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // Closes and shows the dialog again, as after the settings file has set its controls.
    void reopen()
    {
        // Hiding and showing again runs what the dialog does on show; tests use this after setting
        // controls directly, as reading the settings file would.
        m_dialog->hide();
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    template <typename T>
    T *control(const char *name) const
    {
        // Looks controls up by object name, the same names the settings file relies on.
        T *found = m_dialog->findChild<T *>(QString::fromLatin1(name));
        // A missing control is reported with its name in the failure.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString text(const char *labelName) const { return control<QLabel>(labelName)->text(); }

    // Picks an item with the keyboard, the way a user steps through a closed combo box.
    void choose(const char *comboName, const QString &item)
    {
        auto *combo = control<QComboBox>(comboName);
        // The page holding the combo is brought to front first, so that focus and key events can
        // reach a widget on it.
        m_dialog->ShowPage(combo->parentWidget());
        combo->setFocus();
        // Home starts from the first item, then Down is pressed at most count times, so an item
        // text not in the list ends the loop and fails the assertion instead of looping forever.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != item; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), item) << comboName;
    }

    // Replaces the whole text of the growth edit by typing.
    void typeGrowth(const QString &typed)
    {
        auto *edit = control<QDoubleSpinBox>("EdtWachstum");
        m_dialog->ShowPage(m_dialog->TabSellerOptions());
        edit->setFocus();
        // Ctrl+A selects the whole text so the typed characters replace it rather than being
        // inserted at the cursor.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
    }

    QComboBox *vatBox(const char *name)
    {
        auto *combo = control<QComboBox>(name);
        // All VAT boxes live on the VAT page, which is shown before focusing so typed keys reach
        // the box.
        m_dialog->ShowPage(m_dialog->TabUSt());
        combo->setFocus();
        return combo;
    }

    // Declared before the dialog, so the dialog, built with a path inside this folder, is
    // destroyed first.
    QTemporaryDir m_dir;
    std::unique_ptr<TFrmInfo> m_dialog;
};

TEST_F(FrmInfoTest, ControlsCarryTheNamesTheSettingsFileLooksFor)
{
    EXPECT_EQ(m_dialog->objectName(), QStringLiteral("FrmInfo"));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Info/Einstellungen"));

    auto *pages = control<QTabWidget>("PageControl");
    // Four pages in a fixed order; the loop below checks each one's object name and caption by
    // position.
    ASSERT_EQ(pages->count(), 4);
    const QStringList pageNames = {QStringLiteral("TabInfo"), QStringLiteral("TabCommon"),
                                   QStringLiteral("TabSellerOptions"), QStringLiteral("TabUSt")};
    const QStringList captions = {QStringLiteral("Info"), QStringLiteral("Allgemein"),
                                  QStringLiteral("Verkäufereinstellungen"), QStringLiteral("USt-Sätze")};
    for (int i = 0; i < pages->count(); ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), pageNames[i]);
        EXPECT_EQ(pages->tabText(i), captions[i]);
    }
    EXPECT_EQ(pages->currentWidget(), m_dialog->TabInfo()) << "the dialog first opens on Info";

    EXPECT_TRUE(control<QPushButton>("BtnOK")->isDefault());
    EXPECT_EQ(control<QPushButton>("BtnHelp")->text(), QStringLiteral("Hilfe"));
    EXPECT_TRUE(control<QCheckBox>("ChkAutoCheckUpdates")->isChecked());
    EXPECT_TRUE(m_dialog->AutoCheckUpdates());
    EXPECT_EQ(control<QGroupBox>("RadTouchMode")->title(), QStringLiteral("Darstellungsmodus"));
    EXPECT_EQ(m_dialog->touchModeIndex(), 0);
    EXPECT_EQ(m_dialog->VerkaeufertypText(), QStringLiteral("Privat"));
    EXPECT_EQ(m_dialog->ShopTypeText(), QStringLiteral("Kein Shop"));

    EXPECT_EQ(text("LblProductName"), QStringLiteral("Marvento"));
    EXPECT_EQ(m_dialog->ProductName(), QStringLiteral("Marvento"));
    EXPECT_EQ(control<QLabel>("LblProductName")->font().pointSize(), 24);
    EXPECT_EQ(text("LblInfo"), QStringLiteral("Aktuelle Version und weitere Infos bei"));
    EXPECT_EQ(text("LblEMail"), QStringLiteral(MARVENTO_SUPPORT_MAIL));
    EXPECT_EQ(text("LblPathInstLbl"), QStringLiteral("Programm:"));
    EXPECT_EQ(text("LblPathDataLbl"), QStringLiteral("Daten:"));
    for (const char *link : {"LblEMail", "LblPathInst", "LblPathData"})
        EXPECT_NE(control<TUrlLbl>(link), nullptr);
    EXPECT_FALSE(control<QLabel>("ImgApp")->pixmap().isNull());
    EXPECT_FALSE(control<QLabel>("ImgVelmoor_de")->pixmap().isNull());
}

TEST_F(FrmInfoTest, VersionLabelFillsItsFormatEachTime)
{
    // Before SetVersionText the label still shows its format with the %s placeholder; each call
    // fills that format afresh, not the last filled text, so 9.21 replaces 9.20.
    EXPECT_EQ(text("LblVersion"), QStringLiteral("Version %s"));
    m_dialog->SetVersionText(QStringLiteral("9.20"));
    EXPECT_EQ(text("LblVersion"), QStringLiteral("Version 9.20"));
    m_dialog->SetVersionText(QStringLiteral("9.21"));
    EXPECT_EQ(text("LblVersion"), QStringLiteral("Version 9.21"));
}

TEST_F(FrmInfoTest, TechnicalVersionsNameCompilerAndQt)
{
    const QString versions = text("LblTechnicalVersions");
    // Expects one or more dot-separated numbers, a comma and a blank, then a three-part version,
    // which must be the one qVersion reports at run time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)*, \\d+\\.\\d+\\.\\d+$")).match(versions).hasMatch())
        << versions.toStdString();
    EXPECT_TRUE(versions.endsWith(QStringLiteral(", ") + QString::fromLatin1(qVersion())));
}

// One step of the typed-growth table: the shop item to pick, the growth as typed with a decimal
// comma, and the discount and label texts expected afterwards.
struct DiscountCase
{
    const char *shop;
    const char *typedGrowth;
    int wachstumsrabatt;
    const char *wachstumsrabattLabel;
    const char *shopRabattLabel;
};

TEST_F(FrmInfoTest, DiscountLabelsFollowEveryTypedGrowth)
{
    // Rows run in order on the same dialog, so each step also checks that the labels recompute
    // when only the shop or only the growth changes; e.g. Platin then 5 after 40 keeps shop 10%
    // but drops the growth step.
    const std::vector<DiscountCase> cases = {
        {"Premium", "14,9", 0, "-", "-"},   {"Premium", "15", 5, "5%", "-"},     {"Premium", "29,9", 5, "5%", "-"},
        {"Premium", "30", 10, "10%", "-"},  {"Premium", "59,9", 10, "10%", "-"}, {"Premium", "60", 15, "15%", "-"},
        {"Premium", "100", 15, "15%", "-"}, {"Platin", "9,5", 0, "-", "10%"},    {"Platin", "10", 5, "5%", "10%"},
        {"Platin", "19,9", 5, "5%", "10%"}, {"Platin", "20", 10, "10%", "10%"},  {"Platin", "39,9", 10, "10%", "10%"},
        {"Platin", "40", 20, "20%", "10%"}, {"Platin", "5", 0, "-", "10%"},      {"Basis", "100", 0, "-", "-"},
        {"Top", "100", 0, "-", "-"},        {"Kein Shop", "100", 0, "-", "-"},
    };

    // Commercial first, since for a private seller the shop box and growth edit are disabled and
    // no discount is shown.
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    for (const DiscountCase &c : cases) {
        SCOPED_TRACE(std::string(c.shop) + " " + c.typedGrowth);
        choose("CbxShopType", QString::fromUtf8(c.shop));
        typeGrowth(QString::fromUtf8(c.typedGrowth));
        EXPECT_EQ(m_dialog->Wachstumsrabatt(), c.wachstumsrabatt);
        EXPECT_EQ(text("LblWachstumsrabatt"), QString::fromUtf8(c.wachstumsrabattLabel));
        EXPECT_EQ(text("LblShopRabatt"), QString::fromUtf8(c.shopRabattLabel));
    }
}

TEST_F(FrmInfoTest, GrowthEditTurnsNegativeValuesToZeroAndRefusesMoreThanHundred)
{
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    auto *edit = control<QDoubleSpinBox>("EdtWachstum");

    // Starting from 40 shows that the negative value becomes 0, not the previous value.
    typeGrowth(QStringLiteral("40"));
    typeGrowth(QStringLiteral("-5"));
    EXPECT_EQ(edit->value(), 0.0);
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));

    typeGrowth(QStringLiteral("150"));
    // Typing 1, 5 then 0 would give 150, above the maximum of 100, so the last digit is refused
    // and 15 remains.
    EXPECT_EQ(edit->value(), 15.0) << "the third digit would pass 100";
}

TEST_F(FrmInfoTest, PrivateSellerKeepsStoredLevelButGetsNoDiscount)
{
    // What the settings file leaves: a private seller with Premium and growth 50 stored.
    control<QComboBox>("CbxShopType")->setCurrentIndex(stPremium);
    control<QDoubleSpinBox>("EdtWachstum")->setValue(50);
    // reopen lets the dialog update its enabling and labels from the state set directly above.
    reopen();

    EXPECT_EQ(text("LblWachstumsrabatt"), QStringLiteral("-"));
    EXPECT_EQ(text("LblShopRabatt"), QStringLiteral("-"));
    EXPECT_FALSE(control<QComboBox>("CbxShopType")->isEnabled());
    EXPECT_FALSE(control<QDoubleSpinBox>("EdtWachstum")->isEnabled());
    // The stored level survives; only the discounts drop to 0.
    EXPECT_EQ(m_dialog->ShopType(), stPremium);
    EXPECT_EQ(m_dialog->Wachstumsrabatt(), 0);
    const TSellerProfile privat = m_dialog->SellerProfile();
    EXPECT_EQ(privat.Verkaeufertyp, vtPrivat);
    EXPECT_EQ(privat.ShopType, stPremium);
    EXPECT_EQ(privat.Wachstum, 50.0);
    EXPECT_EQ(privat.Wachstumsrabatt, 0);
    EXPECT_EQ(privat.ShopRabatt, 0);

    // Switching to commercial enables both controls and at once applies Premium growth 50 as 10%.
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    EXPECT_TRUE(control<QComboBox>("CbxShopType")->isEnabled());
    EXPECT_TRUE(control<QDoubleSpinBox>("EdtWachstum")->isEnabled());
    EXPECT_EQ(text("LblWachstumsrabatt"), QStringLiteral("10%"));
    EXPECT_EQ(text("LblShopRabatt"), QStringLiteral("-"));

    choose("CbxVerkaeufertyp", QStringLiteral("Privat"));
    EXPECT_FALSE(control<QComboBox>("CbxShopType")->isEnabled());
    // Going back to private disables the box again without resetting its level.
    EXPECT_EQ(m_dialog->ShopTypeText(), QStringLiteral("Premium"));
}

TEST_F(FrmInfoTest, SettingsLoadedBeforeShowingAreShownWithTheirDiscounts)
{
    // Indices are set from the enum values, which match item order as
    // ComboBoxIndexReadsAsEnumeration checks.
    control<QComboBox>("CbxVerkaeufertyp")->setCurrentIndex(vtGewerblich);
    control<QComboBox>("CbxShopType")->setCurrentIndex(stPlatin);
    control<QDoubleSpinBox>("EdtWachstum")->setValue(40);
    reopen();
    EXPECT_TRUE(control<QComboBox>("CbxShopType")->isEnabled());
    EXPECT_EQ(text("LblWachstumsrabatt"), QStringLiteral("20%"));
    EXPECT_EQ(text("LblShopRabatt"), QStringLiteral("10%"));
}

TEST_F(FrmInfoTest, GrowthKeepsEveryDecimalItIsGivenAndShowsTwoAtLeast)
{
    // Values as the settings file sets them, and as typed; the discount follows the value held, not a rounding.
    struct Case
    {
        double value;
        const char *shown;
        const char *discount;
    };
    // Each value is set, then typed back from its shown text; e.g. 14.999 stays below 15 and earns
    // nothing, whereas a rounding to two decimals would give 15,00 and 5%. EXPECT_DOUBLE_EQ allows
    // a few units in the last place, so typing 0,30 back matches 0.1 + 0.2.
    const Case cases[] = {
        {14.999, "14,999", "-"},  {15.0, "15,00", "5%"},       {29.9999, "29,9999", "5%"}, {30.0, "30,00", "10%"},
        {0.1 + 0.2, "0,30", "-"}, {59.995, "59,995", "10%"},   {2.5, "2,50", "-"},         {100.0, "100,00", "15%"},
        {0.0, "0,00", "-"},       {14.99999, "14,99999", "-"},
    };
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    choose("CbxShopType", QStringLiteral("Premium"));
    auto *edit = control<QDoubleSpinBox>("EdtWachstum");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        edit->setValue(c.value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(text("LblWachstumsrabatt"), QString::fromUtf8(c.discount));
        EXPECT_DOUBLE_EQ(m_dialog->SellerProfile().Wachstum, c.value);

        typeGrowth(QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(edit->value(), c.value) << "typed";
        EXPECT_EQ(text("LblWachstumsrabatt"), QString::fromUtf8(c.discount)) << "typed";
    }
    // Stepping keeps the decimals too.
    edit->setValue(14.999);
    // Up adds one to the value and leaves the three decimals of 14.999 as they are.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("15,999"));
}

TEST_F(FrmInfoTest, VatBoxesShowLongerStoredTextWholeAndStillTakeTwoTypedCharacters)
{
    // Each stored text is longer than two characters or no number at all, yet is shown unchanged;
    // only typing is limited.
    for (const char *stored : {"19,5", "abc", "16,25"}) {
        SCOPED_TRACE(stored);
        QComboBox *combo = vatBox("CbxUStSatzVerkaufArtikel");
        combo->setEditText(QString::fromUtf8(stored)); // what reading the settings file does
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(stored));

        // After select all, typing 7, 1, 9 keeps only the first two characters.
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo, QStringLiteral("719"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("71"));
    }
    vatBox("CbxUStSatzVerkaufArtikel")->setEditText(QStringLiteral("19,5"));
    // The decimal comma in a stored text is read as a decimal point, so 19,5 gives 19.5 in the
    // profile.
    EXPECT_DOUBLE_EQ(m_dialog->SellerProfile().UStSatzVerkaufArtikel, 19.5);
}

// Pairs each VAT box with the profile field it feeds and the rate its initial text gives, so one
// loop can test all six.
struct VatBox
{
    const char *name;
    // A pointer to member, read with .* on each snapshot.
    double TSellerProfile::*field;
    double initial;
};

const std::vector<VatBox> VatBoxes = {
    {"CbxUStSatzEinkaufVersandEbay", &TSellerProfile::UStSatzEinkaufVersandEbay, 16},
    {"CbxUStSatzEinkaufVersandDP", &TSellerProfile::UStSatzEinkaufVersandDP, 0},
    {"CbxUStSatzEinkaufVersandDHL", &TSellerProfile::UStSatzEinkaufVersandDHL, 0},
    {"CbxUStSatzEinkaufVersandHermes", &TSellerProfile::UStSatzEinkaufVersandHermes, 16},
    {"CbxUStSatzVerkaufArtikel", &TSellerProfile::UStSatzVerkaufArtikel, 16},
    {"CbxUStSatzVerkaufVersand", &TSellerProfile::UStSatzVerkaufVersand, 16},
};

TEST_F(FrmInfoTest, VatBoxesTakeTwoDigitsAndNothingElse)
{
    for (const VatBox &box : VatBoxes) {
        SCOPED_TRACE(box.name);
        QComboBox *combo = vatBox(box.name);
        EXPECT_EQ(m_dialog->SellerProfile().*box.field, box.initial);
        // Every box offers the same five rates in this order.
        const QStringList items = {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("16"),
                                   QStringLiteral("19")};
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        EXPECT_EQ(shown, items);

        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(combo, Qt::Key_Backspace);
        EXPECT_EQ(combo->currentText(), QString());
        EXPECT_EQ(m_dialog->SellerProfile().*box.field, 0.0) << "an emptied box counts as 0 percent";

        // Letters, comma, minus, point and blank are refused, leaving only the digits 1 and 9.
        QTest::keyClicks(combo, QStringLiteral("a,-1.x 9"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("19"));
        QTest::keyClick(combo, Qt::Key_5);
        EXPECT_EQ(combo->currentText(), QStringLiteral("19")) << "a third digit";
        QTest::keyClick(combo, Qt::Key_Backspace);
        // Backspace removes the 9, then 2 gives 12.
        QTest::keyClicks(combo, QStringLiteral("2"));
        EXPECT_EQ(m_dialog->SellerProfile().*box.field, 12.0);

        // Return on an editable combo box by default adds its text as an item; the count of 5
        // shows it does not, and no completer or popup is involved.
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->count(), 5) << "typed text never becomes an item";
        EXPECT_EQ(combo->completer(), nullptr);
        EXPECT_FALSE(combo->view()->isVisible()) << "typing does not open the list";
    }
}

TEST_F(FrmInfoTest, SellerProfileIsASnapshotOfTheControls)
{
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    choose("CbxShopType", QStringLiteral("Platin"));
    // Typed with a decimal comma; 42,5 lies above Platin's 40 threshold, hence the 20 below.
    typeGrowth(QStringLiteral("42,5"));
    QComboBox *ebay = vatBox("CbxUStSatzEinkaufVersandEbay");
    QTest::keyClick(ebay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ebay, QStringLiteral("19"));
    QComboBox *dhl = vatBox("CbxUStSatzEinkaufVersandDHL");
    QTest::keyClick(dhl, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dhl, QStringLiteral("7"));

    // Untouched boxes keep their initial rates: DP 0, Hermes and both sale rates 16.
    const TSellerProfile profile = m_dialog->SellerProfile();
    EXPECT_EQ(profile.Verkaeufertyp, vtGewerblich);
    EXPECT_EQ(profile.ShopType, stPlatin);
    EXPECT_EQ(profile.Wachstum, 42.5);
    EXPECT_EQ(profile.Wachstumsrabatt, 20);
    EXPECT_EQ(profile.ShopRabatt, 10);
    EXPECT_EQ(profile.UStSatzEinkaufVersandEbay, 19.0);
    EXPECT_EQ(profile.UStSatzEinkaufVersandDP, 0.0);
    EXPECT_EQ(profile.UStSatzEinkaufVersandDHL, 7.0);
    EXPECT_EQ(profile.UStSatzEinkaufVersandHermes, 16.0);
    EXPECT_EQ(profile.UStSatzVerkaufArtikel, 16.0);
    EXPECT_EQ(profile.UStSatzVerkaufVersand, 16.0);

    choose("CbxShopType", QStringLiteral("Top"));
    EXPECT_EQ(profile.ShopType, stPlatin) << "a snapshot does not follow the controls";
    // Reading again reflects Top, which has no growth discount whatever the growth.
    EXPECT_EQ(m_dialog->SellerProfile().ShopType, stTop);
    EXPECT_EQ(m_dialog->SellerProfile().Wachstumsrabatt, 0);
}

TEST_F(FrmInfoTest, KeptSettingsMatchTheControlsTheyStandFor)
{
    // The values the main window keeps before the dialog exists start as the dialog's own controls do.
    EXPECT_EQ(m_dialog->Settings(), TInfoSettings{});
    // The boxes' item counts must equal the counts the kept settings use for their indices.
    EXPECT_EQ(control<QComboBox>("CbxVerkaeufertyp")->count(), TInfoSettings::VerkaeufertypCount);
    EXPECT_EQ(control<QComboBox>("CbxShopType")->count(), TInfoSettings::ShopTypeCount);
    EXPECT_EQ(m_dialog->ProductName(), TFrmInfo::ProductNameText());
    for (int i = 0; i < TInfoSettings::UStSatzCount; ++i)
        EXPECT_NE(control<QComboBox>(UStSatzBoxNames[i]), nullptr);

    // Every choice, also none and out of the list, gives the same texts and discounts kept or in the dialog.
    TInfoSettings settings;
    settings.Wachstum = 25;
    settings.UStSaetze[4] = "19,5";
    // Running from -1 to Count inclusive covers one index below and one above each list, besides
    // every valid one.
    for (int type = -1; type <= TInfoSettings::VerkaeufertypCount; ++type) {
        for (int shop = -1; shop <= TInfoSettings::ShopTypeCount; ++shop) {
            settings.VerkaeufertypIndex = ComboIndexFrom(type, TInfoSettings::VerkaeufertypCount);
            settings.ShopTypeIndex = ComboIndexFrom(shop, TInfoSettings::ShopTypeCount);
            // Each combination goes through the dialog, and the texts and discounts it then shows
            // are compared with what the Qt-free Info helpers derive from the same settings.
            m_dialog->SetSettings(settings);
            EXPECT_EQ(m_dialog->Settings(), settings) << type << ' ' << shop;
            EXPECT_EQ(m_dialog->VerkaeufertypText(), InfoVerkaeufertypText(settings)) << type;
            EXPECT_EQ(m_dialog->ShopTypeText(), InfoShopTypeText(settings)) << shop;
            EXPECT_EQ(m_dialog->Wachstumsrabatt(), InfoWachstumsrabatt(settings)) << type << ' ' << shop;
            EXPECT_EQ(m_dialog->SellerProfile().ShopRabatt, InfoSellerProfile(settings).ShopRabatt);
        }
    }
}

TEST_F(FrmInfoTest, KeptGrowthIsWhatTheGrowthEditKeeps)
{
    // The Qt-free rule marvento-rechner computes with against the real spin box: rounding to its decimals (a tie
    // included), its range and the handler that turns a negative growth into 0.
    const double values[] = {9.996,
                             14.999,
                             59.999,
                             33.333333333333333,
                             0.00006103515625, // 2^-14: exactly a tie in the last kept decimal
                             0.00000000000005,
                             0.00000000000004999,
                             99.99999999999996,
                             100.00000000000001,
                             150,
                             -0.00000000000004,
                             -5,
                             1e300,
                             -1e300,
                             0.1 + 0.2};
    auto *edit = control<QDoubleSpinBox>("EdtWachstum");
    for (const double value : values) {
        SCOPED_TRACE(value);
        edit->setValue(value);
        // WachstumFrom must give exactly what the spin box holds after setValue, covering ties,
        // values just inside or outside 0 and 100, huge magnitudes and negatives.
        EXPECT_EQ(edit->value(), WachstumFrom(value));
        // Settings reports the same growth the edit holds.
        EXPECT_EQ(m_dialog->Settings().Wachstum, WachstumFrom(value));
    }
}

// A click on the round indicator at the radio button's left end.
void clickRadio(QRadioButton *radio)
{
    // The point half the height in from the left and top lies on the indicator, so the click
    // toggles it as a user's would.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
}

TEST_F(FrmInfoTest, DisplayModeOffersDesktopTouchOrNothing)
{
    m_dialog->ShowPage(m_dialog->TabCommon());
    clickRadio(control<QRadioButton>("RadTouchModeTouch"));
    EXPECT_EQ(m_dialog->touchModeIndex(), 1);
    // -1 checks neither button, a state a user cannot reach by clicking.
    m_dialog->setTouchModeIndex(-1);
    EXPECT_EQ(m_dialog->touchModeIndex(), -1);
    EXPECT_FALSE(control<QRadioButton>("RadTouchModeDesktop")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RadTouchModeTouch")->isChecked());
    // touchModeIndex is also reachable as a Qt property by name, and setting it to 0 checks the
    // desktop button.
    m_dialog->setProperty("touchModeIndex", 0);
    EXPECT_TRUE(control<QRadioButton>("RadTouchModeDesktop")->isChecked());
    clickRadio(control<QRadioButton>("RadTouchModeTouch"));
    EXPECT_FALSE(control<QRadioButton>("RadTouchModeDesktop")->isChecked()) << "still one choice at a time";
}

TEST_F(FrmInfoTest, MailLinkWritesEveryBlankAsPercent20)
{
    ShellRecorder shell;
    // A version and a product name that both contain a blank make the subject carry several
    // blanks, each expected as %20.
    OverrideVersionInfo(QStringLiteral("ProductVersion"), QStringLiteral("9.20 beta"));
    control<QLabel>("LblProductName")->setText(QStringLiteral("Marvento Pro"));

    QTest::mouseClick(control<TUrlLbl>("LblEMail"), Qt::LeftButton);
    ASSERT_EQ(shell.urls().size(), 1);
    const QString sent = shell.urls().front().toString(QUrl::FullyEncoded);
    EXPECT_EQ(sent, QStringLiteral("mailto:" MARVENTO_SUPPORT_MAIL "?subject=Marvento%20Pro%209.20%20beta"));
    EXPECT_FALSE(sent.contains(u' '));
}

TEST_F(FrmInfoTest, LogoOpensTheWebSite)
{
    ShellRecorder shell;
    QTest::mouseClick(control<QLabel>("ImgVelmoor_de"), Qt::LeftButton);
    ASSERT_EQ(shell.urls().size(), 1);
    EXPECT_EQ(shell.urls().front(), QUrl(QStringLiteral(MARVENTO_WEB_URL)));
    EXPECT_EQ(control<QLabel>("ImgVelmoor_de")->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(FrmInfoTest, FolderLabelsShowTheShortenedPathAndOpenTheFullOne)
{
    // A path deep enough that it cannot fit the 215 pixel label, so the shortened form must differ
    // from the full one.
    const QString deep = m_dir.filePath(QStringLiteral("Ein ziemlich langer Ordnername/und noch einer/Marvento"));
    ASSERT_TRUE(QDir().mkpath(deep));
    open(QDir(deep).filePath(QStringLiteral("Marvento.ini")));
    // The expected folder uses native separators and ends with a separator.
    const QString folder = QDir::toNativeSeparators(deep) + QDir::separator();

    auto *data = control<TUrlLbl>("LblPathData");
    EXPECT_EQ(data->width(), 215);
    EXPECT_EQ(data->toolTip(), folder);
    // The text is exactly what MinimizeName makes for that font and width, keeps the last folder
    // and fits within 215 pixels, while the full path stays in the tooltip.
    EXPECT_EQ(data->text(), MinimizeName(folder, data->fontMetrics(), 215));
    EXPECT_NE(data->text(), folder);
    EXPECT_TRUE(data->text().endsWith(QDir::separator() + QStringLiteral("Marvento") + QDir::separator()));
    EXPECT_LE(data->fontMetrics().horizontalAdvance(data->text()), 215);

    auto *program = control<TUrlLbl>("LblPathInst");
    EXPECT_EQ(program->toolTip(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());

    ShellRecorder shell;
    QTest::mouseClick(data, Qt::LeftButton);
    QTest::mouseClick(program, Qt::LeftButton);
    ASSERT_EQ(shell.urls().size(), 2);
    // Clicks open the full folder from the tooltip, not the shortened text.
    EXPECT_EQ(shell.urls()[0], QUrl::fromLocalFile(folder));
    EXPECT_EQ(shell.urls()[1], QUrl::fromLocalFile(program->toolTip()));
}

TEST_F(FrmInfoTest, ShortDataFolderIsShownInFull)
{
    // A folder right under the root fits the label, so it is shown as it is.
    open(QDir::rootPath() + QStringLiteral("Tools/Marvento.ini"));
    auto *data = control<TUrlLbl>("LblPathData");
    const QString folder = QDir::toNativeSeparators(QDir::rootPath() + QStringLiteral("Tools/"));
    EXPECT_EQ(data->toolTip(), folder);
    EXPECT_EQ(data->text(), folder);
}

TEST_F(FrmInfoTest, TouchModeGrowsTheDialogAndKeepsFolderCaptionsInTheirLabels)
{
    const QSize desktop = m_dialog->size();
    // Touch mode enlarges the dialog, while the folder labels keep their width of 215 and are
    // shortened again for their current font.
    Look::setTouchMode(m_dialog.get(), true);
    EXPECT_GT(m_dialog->width(), desktop.width());
    EXPECT_GT(m_dialog->height(), desktop.height());
    for (const char *name : {"LblPathInst", "LblPathData"}) {
        auto *label = control<TUrlLbl>(name);
        EXPECT_EQ(label->width(), 215);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), 215) << name;
        EXPECT_EQ(label->text(), MinimizeName(label->toolTip(), label->fontMetrics(), 215)) << name;
    }
    Look::setTouchMode(m_dialog.get(), false);
    // Leaving touch mode restores the desktop size exactly.
    EXPECT_EQ(m_dialog->size(), desktop);
}

TEST_F(FrmInfoTest, HelpOpensTheDialogsHelpPage)
{
    ShellRecorder shell;
    QTest::mouseClick(control<QPushButton>("BtnHelp"), Qt::LeftButton);
    // The button and F1 both open the same page.
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    ASSERT_EQ(shell.urls().size(), 2);
    const QUrl page = QUrl::fromLocalFile(Help::pageForContext(Help::SettingsDialogContext));
    EXPECT_EQ(shell.urls()[0], page);
    EXPECT_EQ(shell.urls()[1], page);
}

TEST_F(FrmInfoTest, OkClosesTheModalDialogAndEveryChangeStays)
{
    // Hidden first, since exec shows the dialog itself.
    m_dialog->hide();
    choose("CbxVerkaeufertyp", QStringLiteral("Gewerblich"));
    // exec blocks in its own event loop, so the click is queued with a zero timer and runs once
    // that loop is running.
    QTimer::singleShot(0, m_dialog.get(), [this] { QTest::mouseClick(control<QPushButton>("BtnOK"), Qt::LeftButton); });
    EXPECT_EQ(m_dialog->exec(), QDialog::Accepted);

    // Closing the window instead of pressing OK also ends exec; the choice made before stays.
    QTimer::singleShot(0, m_dialog.get(), [this] { m_dialog->close(); });
    m_dialog->exec();
    EXPECT_EQ(m_dialog->Verkaeufertyp(), vtGewerblich) << "closing in any way keeps the settings";
}

} // namespace
