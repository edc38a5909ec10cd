/*
 * Tests the settings dialog TFrmInfo as opened by the main window's strip buttons. They check
 * which page each command shows, and how closing the dialog carries seller type, shop level,
 * growth, VAT rates and touch mode back into the window's summary, fees and layout. runCommand
 * starts a timer before clicking, because the dialog is modal and the click only returns once it
 * is closed. The timer runs the given code on the open dialog and then closes it, and results are
 * read from the window's labels and line edits afterwards. Each test gets a fresh window on its
 * own ini file.
 */
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/Look.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The settings dialog opened by the main window's commands, driven through its real widgets.
class InfoCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window = std::make_unique<TFrmMain>(m_dir.filePath(QStringLiteral("Marvento.ini")));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Clicks a command button; while the modal dialog is open, `inside` runs on it and the dialog is closed
    // with its window's close button. Returns the page that was current when the dialog appeared.
    QString runCommand(const char *button, const std::function<void(TFrmInfo &)> &inside = {})
    {
        // Written by the timer while the modal loop runs and read after the click returns. It
        // stays empty if the dialog never appeared.
        QString shownPage;
        // The timer watches the object FrmInfo returns now, so the button must show this same
        // dialog.
        TFrmInfo *dialog = m_window->FrmInfo();
        auto *poll = new QTimer;
        poll->setInterval(5);
        // Captures shownPage and inside by reference; the click below only returns after the
        // dialog has closed.
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll, dialog] {
            if (!dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            // Read before inside runs, so the result is the page the command chose and not one
            // that inside switched to.
            shownPage = dialog->PageControl()->currentWidget()->objectName();
            if (inside)
                inside(*dialog);
            dialog->close();
        });
        poll->start();
        auto *strip = m_window->findChild<QToolButton *>(QLatin1StringView(button));
        EXPECT_NE(strip, nullptr) << button;
        QTest::mouseClick(strip, Qt::LeftButton);
        return shownPage;
    }

    // Summary fields are either labels or line edits: a QLabel is tried first, and otherwise a
    // QLineEdit of that name must exist.
    QString text(const char *name) const
    {
        auto *label = m_window->findChild<QLabel *>(QLatin1StringView(name));
        if (label)
            return label->text();
        return m_window->findChild<QLineEdit *>(QLatin1StringView(name))->text();
    }

    // Sets the seller options by combo box index. In the summary, type index 1 reads "Gewerblich"
    // and index 0 private, and shop index 4 reads "Platin". growth is typed over the selected old
    // value, so it replaces it.
    static void chooseSeller(TFrmInfo &dialog, int type, int shop, const QString &growth)
    {
        dialog.ShowPage(dialog.TabSellerOptions());
        dialog.findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"))->setCurrentIndex(type);
        dialog.findChild<QComboBox *>(QStringLiteral("CbxShopType"))->setCurrentIndex(shop);
        auto *edit = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("EdtWachstum"));
        edit->selectAll();
        QTest::keyClicks(edit, growth);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(InfoCommandsTest, EachCommandOpensItsPageAndSettingsComeBackToTheLastOne)
{
    // cxButton12 "Einstellungen", cxButton2 "Info", cxButton4 "Verkäufereinstellungen".
    EXPECT_EQ(runCommand("cxButton12"), u"TabCommon");
    // The returned page is the one shown on opening. Switching to TabUSt inside makes the next
    // Settings come back to TabUSt.
    EXPECT_EQ(runCommand("cxButton12", [](TFrmInfo &d) { d.ShowPage(d.TabUSt()); }), u"TabCommon");
    EXPECT_EQ(runCommand("cxButton12"), u"TabUSt");
    EXPECT_EQ(runCommand("cxButton2"), u"TabInfo");
    // Settings after Info opens on TabCommon. After the seller command it opens on
    // TabSellerOptions instead.
    EXPECT_EQ(runCommand("cxButton12"), u"TabCommon");
    EXPECT_EQ(runCommand("cxButton4"), u"TabSellerOptions");
    EXPECT_EQ(runCommand("cxButton12"), u"TabSellerOptions");
}

TEST_F(InfoCommandsTest, ClosingTheDialogRefreshesSummaryAndFees)
{
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("EdtStart")), QStringLiteral("1"));
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("EdtEnd")), QStringLiteral("80"));
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("EdtKaeuferVersand")), QStringLiteral("20"));
    EXPECT_TRUE(text("EdtProvision").isEmpty()); // private seller: no final value fee
    EXPECT_EQ(text("LblVerkaeufertyp"), u"Privat");
    EXPECT_EQ(text("LblRabatte"), u"-");

    // A growth of 40 gives the 20 % growth discount shown below; the growth of 5 further down
    // gives none.
    runCommand("cxButton4", [](TFrmInfo &d) { chooseSeller(d, 1, 4, QStringLiteral("40")); });
    EXPECT_EQ(text("LblVerkaeufertyp"), u"Gewerblich");
    EXPECT_EQ(text("LblShop"), u"Platin");
    EXPECT_EQ(text("LblRabatte"), u"Wachstum 20%"); // an auction gets no shop discount
    // (100 × 11 % + 0.35) × (100 − 20 × 0.8) / 100 = 9.534 net, 11.06 gross at 16 %.
    EXPECT_EQ(text("EdtProvision"), u"11,06");

    // Switching the offer format leaves the summary as it was until the next refresh.
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("RadFestpreis")), Qt::LeftButton, {},
                      QPoint(8, 8));
    EXPECT_EQ(text("LblRabatte"), u"Wachstum 20%");
    // Closing any dialog, even Info, refreshes the summary. It now adds the Platin discount that a
    // fixed-price offer gets.
    runCommand("cxButton2");
    EXPECT_EQ(text("LblRabatte"), u"Platin 10%, Wachstum 20%");

    runCommand("cxButton4", [](TFrmInfo &d) { chooseSeller(d, 1, 4, QStringLiteral("5")); });
    EXPECT_EQ(text("LblRabatte"), u"Platin 10%");
    // With seller type 0 the shop and all discounts disappear from the summary, even though the
    // shop index stays at 4.
    runCommand("cxButton4",
               [](TFrmInfo &d) { d.findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"))->setCurrentIndex(0); });
    EXPECT_EQ(text("LblShop"), u"-");
    EXPECT_EQ(text("LblRabatte"), u"-");
}

TEST_F(InfoCommandsTest, VatRatesFromTheDialogReachTheNetBasis)
{
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("EdtStart")), QStringLiteral("1"));
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("RadNetto")), Qt::LeftButton, {},
                      QPoint(8, 8));
    EXPECT_EQ(text("EdtAngebot"), u"0,00"); // private, no upgrades
    runCommand("cxButton12", [](TFrmInfo &d) {
        d.ShowPage(d.TabUSt());
        auto *ebay = d.findChild<QComboBox *>(QStringLiteral("CbxUStSatzEinkaufVersandEbay"));
        // The VAT box is editable: selecting its line edit text makes the typed 20 replace the
        // rate.
        ebay->lineEdit()->selectAll();
        QTest::keyClicks(ebay, QStringLiteral("20"));
        // In the same session: commercial, shop index 0, growth 0, so no discount applies to the
        // base fee.
        chooseSeller(d, 1, 0, QStringLiteral("0"));
    });
    // A commercial auction's base fee 0.50 stays net on the net basis; the gross basis adds the 20 %.
    EXPECT_EQ(text("EdtAngebot"), u"0,50");
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("RadBrutto")), Qt::LeftButton, {},
                      QPoint(8, 8));
    // 0.50 × 1.20 = 0.60.
    EXPECT_EQ(text("EdtAngebot"), u"0,60");
}

TEST_F(InfoCommandsTest, TouchModeGrowsBothWindowsAndDesktopRestoresThemExactly)
{
    // Size and font before touch mode; after the switch back to desktop both must match exactly.
    const QSize desktopSize = m_window->size();
    const QFont desktopFont = m_window->font();
    runCommand("cxButton12", [](TFrmInfo &d) {
        QTest::mouseClick(d.findChild<QRadioButton *>(QStringLiteral("RadTouchModeTouch")), Qt::LeftButton, {},
                          QPoint(8, 8));
    });
    EXPECT_TRUE(Look::isTouchMode(m_window.get()));
    EXPECT_TRUE(Look::isTouchMode(m_window->FrmInfo()));
    EXPECT_GT(m_window->height(), desktopSize.height());
    // Every control stays inside the window.
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const QRect inWindow(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(m_window->rect().contains(inWindow)) << widget->objectName().toStdString();
    }
    auto *spin = m_window->findChild<QDoubleSpinBox *>(QStringLiteral("EdtAnzeigeStandard"));
    EXPECT_GE(spin->width(), spin->sizeHint().width()); // "100,00" is not cut off
    // The text of every input grows with the window, the category list's too.
    const auto inputsFollowTheWindowFont = [this] {
        const qreal size = m_window->font().pointSizeF();
        for (QWidget *input : m_window->findChildren<QWidget *>()) {
            if (qobject_cast<QComboBox *>(input) || qobject_cast<QLineEdit *>(input) ||
                qobject_cast<QAbstractSpinBox *>(input)) {
                EXPECT_EQ(input->font().pointSizeF(), size) << input->objectName().toStdString();
            }
        }
    };
    inputsFollowTheWindowFont();

    runCommand("cxButton12", [](TFrmInfo &d) {
        QTest::mouseClick(d.findChild<QRadioButton *>(QStringLiteral("RadTouchModeDesktop")), Qt::LeftButton, {},
                          QPoint(8, 8));
    });
    EXPECT_FALSE(Look::isTouchMode(m_window.get()));
    EXPECT_EQ(m_window->size(), desktopSize);
    EXPECT_EQ(m_window->font(), desktopFont);
    // After the return to desktop mode the inputs must follow the restored font and not keep the
    // touch size.
    inputsFollowTheWindowFont();
}

} // namespace
