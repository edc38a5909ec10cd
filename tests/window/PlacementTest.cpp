// Where the tool window "Preisrechner" opens and how it comes back, and that the main window's columns stay put,
// through the real windows on the offscreen platform with the monitors given by the test.

#include "MainWindowFixture.h"

#include "app/FrmPreisrechner.h"
#include "dialogs/FrmInfo.h"
#include "platform/velGlobals.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Checks, with the real windows on the offscreen platform, where the tool window "Preisrechner"
// first opens, how it comes back after being minimized, and that switching to free postage entry
// moves no column of the main window. The fixture swaps the platform's screen provider for one
// that returns the test's own list of monitors, so each test or case sets m_screens before it
// opens a window. openTool opens the tool window through the main window's action and waits until
// it is shown. The free function lets gtest print a QRect as "x,y wxh" in the failure messages
// below.
void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

class PlacementTest : public MainWindowFixture
{
protected:
    // The provider lambda reads m_screens on each call, so a new list set between cases applies to
    // the next window opened; the provider it replaces is kept for TearDown.
    void SetUp() override
    {
        m_previous = SetScreenProvider([this] { return m_screens; });
    }
    // The main window, and with it the tool window, is destroyed while the test's screens are
    // still in place; only then does the saved provider return.
    void TearDown() override
    {
        m_window.reset();
        SetScreenProvider(std::move(m_previous));
    }

    // Uses EXPECT rather than ASSERT because it returns a value, and it hands back null when no
    // tool window exists; callers stop on that with ASSERT_NE.
    TFrmPreisrechner *openTool()
    {
        child<QAction>("ActPreisrechner")->trigger();
        TFrmPreisrechner *tool = m_window->FrmPreisrechner();
        EXPECT_NE(tool, nullptr);
        if (tool) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(tool));
        }
        return tool;
    }

    QList<ScreenArea> m_screens;
    ScreenProvider m_previous;
};

TEST_F(PlacementTest, FirstOpenIsBesideTheMainWindowOnItsScreenAndFullyVisible)
{
    const QRect wide(0, 0, 2560, 1440);
    const QRect narrow(0, 0, 1600, 900);
    const QRect second(2560, 0, 2560, 1440);
    enum Side
    {
        Right,
        Left,
        Anywhere
    };
    struct Case
    {
        const char *name;
        QList<ScreenArea> screens;
        QPoint mainAt;
        bool touch;
        Side side;
    };
    // Each screen is given as bounds and work area; adjusted(0, 0, 0, -40) takes 40 px off the
    // bottom, so the wide screen's work area is 2560x1400. On the second monitor the work area
    // starts 30 px down.
    const Case cases[] = {
        {"room on the right", {{wide, wide.adjusted(0, 0, 0, -40)}}, QPoint(0, 0), false, Right},
        {"main window at the right edge", {{wide, wide.adjusted(0, 0, 0, -40)}}, QPoint(1700, 300), false, Left},
        {"low main window: the tool window moves up",
         {{wide, wide.adjusted(0, 0, 0, -40)}},
         QPoint(0, 900),
         false,
         Right},
        {"no room on either side", {{narrow, narrow.adjusted(0, 0, 0, -40)}}, QPoint(300, 100), false, Anywhere},
        {"touch mode on a 1600 px screen", {{narrow, narrow.adjusted(0, 0, 0, -40)}}, QPoint(0, 0), true, Anywhere},
        {"on the second monitor",
         {{wide, wide}, {second, second.adjusted(0, 30, 0, 0)}},
         QPoint(2600, 0),
         false,
         Right},
    };
    // Each case opens a fresh main window and destroys it at the end, so no case inherits a
    // placement from the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_screens = c.screens;
        // A first open: no place stored yet.
        QFile::remove(m_dir.filePath(QStringLiteral("Marvento.ini")));
        openMainWindow();
        if (c.touch) {
            m_window->FrmInfo()->setTouchModeIndex(1);
            m_window->ApplyTouchMode();
        }
        m_window->move(c.mainAt);
        QTest::qWait(0);
        const QRect main = m_window->frameGeometry();
        TFrmPreisrechner *tool = openTool();
        ASSERT_NE(tool, nullptr);
        QTest::qWait(200); // the frame is placed again once it is known
        const QRect frame = tool->frameGeometry();
        // The main window's screen is the one holding its centre; with the main window at 2600,0
        // the centre lies past x 2560, so the second monitor's work area must hold the tool
        // window.
        const ScreenArea *screenOfMain = nullptr;
        for (const ScreenArea &screen : m_screens)
            if (screen.bounds.contains(main.center()))
                screenOfMain = &screen;
        ASSERT_NE(screenOfMain, nullptr);
        EXPECT_TRUE(screenOfMain->workArea.contains(frame))
            << ::testing::PrintToString(frame) << " in " << ::testing::PrintToString(screenOfMain->workArea);
        switch (c.side) {
        case Right:
            // QRect::right() is left + width - 1, so a main window spanning x 0 to 999 puts a
            // touching tool window's left edge at 1000.
            EXPECT_EQ(frame.left(), main.right() + 1) << ::testing::PrintToString(frame);
            break;
        case Left:
            EXPECT_EQ(frame.right(), main.left() - 1) << ::testing::PrintToString(frame);
            break;
        case Anywhere:
            break;
        }
        m_window.reset();
    }
}

TEST_F(PlacementTest, MinimizedToolWindowComesBackByF9AndByTheButton)
{
    m_screens = {{QRect(0, 0, 2560, 1440), QRect(0, 0, 2560, 1400)}};
    openMainWindow();
    TFrmPreisrechner *tool = openTool();
    ASSERT_NE(tool, nullptr);
    struct Way
    {
        const char *name;
        std::function<void()> use;
    };
    const Way ways[] = {
        {"F9 in the main window",
         [this] {
             // As the window manager does when the tool window goes down.
             QApplication::setActiveWindow(m_window.get());
             ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
             QTest::keyClick(m_window.get(), Qt::Key_F9);
         }},
        {"the button",
         [this] {
             QTest::mouseClick(child<QToolButton>("BtnPreisrechner"), Qt::LeftButton);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // The tool window is minimized again before each way, so both F9 and the button start from
        // the same state.
        tool->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(tool->isMinimized());
        way.use();
        EXPECT_FALSE(tool->isMinimized());
        EXPECT_TRUE(tool->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    }
}

TEST_F(PlacementTest, FreeEntryLeavesEveryColumnWhereItIs)
{
    m_screens = {{QRect(0, 0, 2560, 1440), QRect(0, 0, 2560, 1400)}};
    openMainWindow();
    // Records each named, visible child that is not a window by its position relative to the main
    // window, so a column that shifts changes its rectangle.
    auto places = [this] {
        QMap<QString, QRect> result;
        for (QWidget *widget : m_window->findChildren<QWidget *>())
            if (!widget->objectName().isEmpty() && widget->isVisible() && !widget->isWindow())
                result.insert(widget->objectName(), QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size()));
        return result;
    };
    // From a method whose info text is short to the one with the longest.
    auto *parcel = child<QRadioButton>("RadPaketM");
    QTest::mouseClick(parcel, Qt::LeftButton, {}, QPoint(8, parcel->height() / 2));
    ASSERT_TRUE(parcel->isChecked());
    QApplication::processEvents();
    const QMap<QString, QRect> before = places();
    const QSize windowBefore = m_window->size();
    auto *free = child<QRadioButton>("RadPortoAndere");
    QTest::mouseClick(free, Qt::LeftButton, {}, QPoint(8, free->height() / 2));
    ASSERT_TRUE(child<QRadioButton>("RadPortoAndere")->isChecked());
    QApplication::processEvents();
    const QMap<QString, QRect> after = places();
    EXPECT_EQ(m_window->size(), windowBefore);
    // Only names present in both snapshots are compared, so a control hidden or shown by the
    // switch does not fail the check.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (after.contains(it.key())) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
}

} // namespace
