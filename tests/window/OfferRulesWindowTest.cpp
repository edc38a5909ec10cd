// The main window's controls keep to the offer rules of the calculation: the surcharges beside the option boxes
// are the amounts the purchase shipping grows by, and the ad rate box keeps a rate as the rule does.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "calc/NumberFormat.h"
#include "calc/OfferRules.h"
#include "shipping/Shipping.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace {

class WindowOfferRulesTest : public MainWindowFixture
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    double purchaseShipping() const
    {
        const std::string decimalPoint = QLocale().decimalPoint().toStdString();
        return ReadNumber(child<QLineEdit>("EdtEinkaufVersand")->text().toStdString(), decimalPoint);
    }
    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void chooseMethod(const TShippingMethodInfo &info)
    {
        if (IsLetter(info.Method))
            click(child<QRadioButton>("RadBrief"));
        const QByteArray name(info.RadioName.data(), static_cast<qsizetype>(info.RadioName.size()));
        click(child<QRadioButton>(name.constData()));
    }
    // How much the purchase shipping grows while the box is checked.
    double surchargeOf(const char *box)
    {
        auto *check = child<QCheckBox>(box);
        EXPECT_TRUE(check->isEnabled()) << box;
        const double without = purchaseShipping();
        click(check);
        const double with = purchaseShipping();
        click(check);
        return with - without;
    }
};

TEST_F(WindowOfferRulesTest, SurchargeCaptionsShowTheAmountsTheShippingGrowsBy)
{
    // Captions in German like the methods' price labels, whatever the locale's decimal point.
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        openMainWindow();
        const std::string localeName = locale.name().toStdString();
        EXPECT_EQ(text("Label5"), u"+1,10 €") << localeName;
        EXPECT_EQ(text("LblNachnahme"), u"+4,40 €") << localeName;

        int nachnahmeMethods = 0;
        int prioMethods = 0;
        for (const TShippingMethodInfo &info : ShippingMethods()) {
            chooseMethod(info);
            const std::string what = std::string(info.Caption) + ", " + localeName;
            const QString nachnahme = text("LblNachnahme");
            EXPECT_EQ(nachnahme, IsDhl(info.Method) ? u"+6,90 €" : u"+4,40 €") << what;
            // The amount shown is the one the shipping table adds for the method.
            const double shown = ReadNumber(nachnahme.sliced(1).chopped(2).toStdString(), ",");
            if (child<QCheckBox>("ChkNachnahme")->isEnabled()) {
                EXPECT_DOUBLE_EQ(surchargeOf("ChkNachnahme"), shown) << what;
                ++nachnahmeMethods;
            }
            if (child<QCheckBox>("ChkPrio")->isEnabled()) {
                EXPECT_DOUBLE_EQ(surchargeOf("ChkPrio"), PrioSurcharge) << what;
                ++prioMethods;
            }
            EXPECT_EQ(text("Label5"), u"+1,10 €") << what;
        }
        EXPECT_EQ(nachnahmeMethods, 13) << localeName; // letters, goods and book mail, DHL
        EXPECT_EQ(prioMethods, 5) << localeName;       // letters
        m_window.reset();
    }
}

TEST_F(WindowOfferRulesTest, AdRateBoxKeepsARateAsTheCalculationRuleDoes)
{
    openMainWindow();
    auto *rate = child<QDoubleSpinBox>("EdtAnzeigeStandard");
    // 7 + 2^-14 lies exactly halfway between two values of 13 decimals: the box rounds it away from zero.
    for (const double percent :
         {7.555, 1.0, 100.0, 0.5, 100.5, 12.34567890123456, 0.99999999999999, 7.0 + std::ldexp(1.0, -14)}) {
        rate->setValue(percent);
        EXPECT_EQ(rate->value(), AdRate(percent)) << percent;
        EXPECT_EQ(m_window->ReadCalcInput().AnzeigeStandardSatz, AdRate(percent)) << percent;
    }

    click(child<QCheckBox>("ChkAnzeigeStandard"));
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("7,555"));
    EXPECT_EQ(rate->text(), u"7,555");
    EXPECT_EQ(m_window->ReadCalcInput().AnzeigeStandardSatz, 7.555);
}

} // namespace
