/*
 * Tests TUrlLbl, a link label whose font colour tracks its state: blue at rest, red under the
 * pointer, white while a button is down and purple while active. It emits clicked only for a left
 * press and release over it. The fixture puts one label in a shown window, and run turns each Step
 * into the event or setter call it names. Scenario tables then check the colour after every step
 * and the click count at the end, and a last test grabs the painted pixels to show the colour
 * reaches the screen, also in touch mode.
 */
#include "controls/UrlLbl.h"

#include "platform/Look.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Blue, Red, White and Purple are the label's default rest, hover, pressed and active colours;
// Green and Black serve as custom colours.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Purple(128, 0, 128);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);

// What happens to the label in one step of a scenario. The offscreen platform has no pointer of its own, so
// the pointer's arrival and departure are sent as the events Qt delivers for them.
enum class Step
{
    Enter,
    Leave,
    PressLeft,
    ReleaseLeftInside,
    ReleaseLeftOutside,
    PressRight,
    ReleaseRightInside,
    ReleaseRightOutside,
    ActivateOn,
    ActivateOff,
    MouseMoveColourGreen,
    FontColourBlack,
};

struct StepAndColour
{
    Step step;
    // The label's fontColor expected right after the step.
    QColor colourAfter;
};

struct Scenario
{
    const char *name;
    std::vector<StepAndColour> steps;
    // How often clicked must have fired over the whole scenario.
    int clicks;
};

class UrlLblTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_label = new TUrlLbl(QStringLiteral("support@marvento.de"), &m_window);
        layout->addWidget(m_label);
        // Away from the offscreen cursor at 0,0, so that Qt itself sends no enter event.
        m_window.move(400, 300);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // A fresh label in the same place, for the next scenario.
    void replaceLabel()
    {
        // Deleting the widget also takes it out of the layout, so the window holds one label at a
        // time.
        delete m_label;
        m_label = new TUrlLbl(QStringLiteral("www.marvento.de"), &m_window);
        m_window.layout()->addWidget(m_label);
        // A child added to a window that is already shown stays hidden until it is shown.
        m_label->show();
    }

    void run(Step step)
    {
        const QPoint inside = m_label->rect().center();
        // This point lies 40 pixels beyond the bottom-right corner, outside the label's rectangle.
        const QPoint outside(m_label->width() + 40, m_label->height() + 40);
        switch (step) {
        case Step::Enter: {
            // An enter event carries the point in label, window and screen coordinates.
            QEnterEvent enter(inside, m_label->mapTo(&m_window, inside), m_label->mapToGlobal(inside));
            QApplication::sendEvent(m_label, &enter);
            break;
        }
        case Step::Leave: {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(m_label, &leave);
            break;
        }
        case Step::PressLeft:
            QTest::mousePress(m_label, Qt::LeftButton, {}, inside);
            break;
        case Step::ReleaseLeftInside:
            QTest::mouseRelease(m_label, Qt::LeftButton, {}, inside);
            break;
        case Step::ReleaseLeftOutside:
            QTest::mouseRelease(m_label, Qt::LeftButton, {}, outside);
            break;
        case Step::PressRight:
            QTest::mousePress(m_label, Qt::RightButton, {}, inside);
            break;
        case Step::ReleaseRightInside:
            QTest::mouseRelease(m_label, Qt::RightButton, {}, inside);
            break;
        case Step::ReleaseRightOutside:
            QTest::mouseRelease(m_label, Qt::RightButton, {}, outside);
            break;
        case Step::ActivateOn:
            m_label->setActiveLbl(true);
            break;
        case Step::ActivateOff:
            m_label->setActiveLbl(false);
            break;
        case Step::MouseMoveColourGreen:
            m_label->setFontColorMouseMove(Green);
            break;
        case Step::FontColourBlack:
            m_label->setFontColor(Black);
            break;
        }
    }

    QWidget m_window;
    TUrlLbl *m_label = nullptr;
};

TEST_F(UrlLblTest, StartsAsABlueUnderlinedLinkWithTheHandCursor)
{
    EXPECT_EQ(m_label->fontColor(), Blue);
    EXPECT_TRUE(m_label->font().underline());
    EXPECT_EQ(m_label->font().family(), m_window.font().family());
    EXPECT_EQ(m_label->cursor().shape(), Qt::PointingHandCursor);
    // These are the defaults before any interaction: inactive, with purple, white and red as the
    // active, pressed and hover colours.
    EXPECT_FALSE(m_label->ActiveLbl());
    EXPECT_EQ(m_label->FontColorActiveLbl(), Purple);
    EXPECT_EQ(m_label->FontColorMouseDown(), White);
    EXPECT_EQ(m_label->FontColorMouseMove(), Red);
}

TEST_F(UrlLblTest, ColourFollowsPointerButtonsAndActiveState)
{
    // Qt holds back the pointer's leave event while a button is down and delivers it after the release.
    const std::vector<Scenario> scenarios = {
        {"left click over the label",
         {{Step::Enter, Red}, {Step::PressLeft, White}, {Step::ReleaseLeftInside, Red}, {Step::Leave, Blue}},
         1},
        {"press, drag out, release outside",
         {{Step::Enter, Red}, {Step::PressLeft, White}, {Step::ReleaseLeftOutside, Red}, {Step::Leave, Blue}},
         0},
        {"release outside after the pointer has gone", {{Step::PressLeft, White}, {Step::ReleaseLeftOutside, Blue}}, 0},
        {"right button changes colours like the left one",
         {{Step::Enter, Red},
          {Step::PressRight, White},
          {Step::ReleaseRightInside, Red},
          {Step::Leave, Blue},
          {Step::PressRight, White},
          {Step::ReleaseRightOutside, Blue}},
         0},
        {"active label stays purple except while pressed",
         {{Step::ActivateOn, Purple},
          {Step::Enter, Purple},
          {Step::PressLeft, White},
          {Step::ReleaseLeftInside, Purple},
          {Step::Leave, Purple},
          {Step::PressLeft, White},
          {Step::ReleaseLeftOutside, Purple},
          {Step::ActivateOff, Blue}},
         1},
        {"deactivating under the pointer rests blue",
         {{Step::Enter, Red}, {Step::ActivateOn, Purple}, {Step::ActivateOff, Blue}, {Step::Leave, Blue}},
         0},
        {"a new hover colour shows from the next enter on",
         {{Step::Enter, Red}, {Step::MouseMoveColourGreen, Red}, {Step::Leave, Blue}, {Step::Enter, Green}},
         0},
        {"a colour given after construction lasts until the first hover",
         {{Step::FontColourBlack, Black}, {Step::Enter, Red}, {Step::Leave, Blue}},
         0},
        {"a colour given after construction lasts until the first press",
         {{Step::FontColourBlack, Black}, {Step::PressLeft, White}, {Step::ReleaseLeftOutside, Blue}},
         0},
    };

    // The table shows the rules. The right button colours like the left but never clicks, and a
    // release outside after a drag stays red until the delayed leave. An active label holds purple
    // except while pressed, and a changed colour takes effect at the next state change.
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Each scenario starts from a fresh label, so hover, press and active state do not carry
        // over; the spy is made afterwards so that it watches the new label.
        replaceLabel();
        QSignalSpy clicked(m_label, &TUrlLbl::clicked);
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            run(scenario.steps[i].step);
            EXPECT_EQ(m_label->fontColor(), scenario.steps[i].colourAfter) << "after step " << i;
        }
        EXPECT_EQ(clicked.count(), scenario.clicks);
    }
}

TEST_F(UrlLblTest, ColourSettersLeaveTheShownColourAlone)
{
    // Setting the state colours changes nothing on screen; each one appears only when its state is
    // next entered.
    m_label->setFontColorActiveLbl(Green);
    m_label->setFontColorMouseDown(Black);
    m_label->setFontColorMouseMove(Purple);
    EXPECT_EQ(m_label->fontColor(), Blue);

    run(Step::Enter);
    EXPECT_EQ(m_label->fontColor(), Purple);
    run(Step::PressLeft);
    EXPECT_EQ(m_label->fontColor(), Black);
    // Activating while pressed switches to the active colour at once, so the latest change decides
    // the colour.
    run(Step::ActivateOn);
    EXPECT_EQ(m_label->fontColor(), Green);
}

TEST_F(UrlLblTest, OnlyALeftPressAndReleaseOverTheLabelClicks)
{
    QSignalSpy clicked(m_label, &TUrlLbl::clicked);
    // QTest clicks at the label's centre by default.
    QTest::mouseClick(m_label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(m_label, Qt::RightButton);
    // Right and middle clicks must not emit clicked.
    QTest::mouseClick(m_label, Qt::MiddleButton);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(m_label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "a release without a press on the label";
}

// Counts the pixels drawn exactly in the colour; the text "███" has solid cores beyond the anti-aliased edges.
int pixelsOfColour(QWidget *widget, const QColor &colour)
{
    // The widget is grabbed as it paints now; comparing rgb() leaves alpha out, and blended edge
    // pixels fail the match.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
    return count;
}

TEST_F(UrlLblTest, TextIsPaintedInTheStateColourAlsoInTouchMode)
{
    m_label->setText(QStringLiteral("\u2588\u2588\u2588"));
    EXPECT_GT(pixelsOfColour(m_label, Blue), 0);
    run(Step::Enter);
    EXPECT_GT(pixelsOfColour(m_label, Red), 0);
    // No blue is left after hovering, so the whole text, underline included, was repainted red.
    EXPECT_EQ(pixelsOfColour(m_label, Blue), 0);

    // Touch mode puts a style sheet on the window, which must not take over the label's colours.
    const qreal desktopSize = m_label->font().pointSizeF();
    Look::setTouchMode(&m_window, true);
    // Touch mode enlarges the font but keeps the underline and the hover colour.
    EXPECT_GT(m_label->font().pointSizeF(), desktopSize);
    EXPECT_TRUE(m_label->font().underline());
    EXPECT_GT(pixelsOfColour(m_label, Red), 0);
    run(Step::Leave);
    // Leaving still repaints the text blue under the touch style sheet, with no red left.
    EXPECT_GT(pixelsOfColour(m_label, Blue), 0);
    EXPECT_EQ(pixelsOfColour(m_label, Red), 0);
}

} // namespace
