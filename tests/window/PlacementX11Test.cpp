// The real program under a virtual X server with a real window manager (openbox): where its windows' frames
// land, and that they stay there from one start to the next. Runs when started by the test "window_placement_x11"
// (MARVENTO_X11_PLACEMENT=1), which provides the X server; otherwise it is skipped.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Rectangles in messages as x,y widthxheight.
void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

QString run(const QString &program, const QStringList &arguments, int timeoutMs = 20000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The outer frame of a client window: its own geometry widened by the frame extents the window manager set.
std::optional<QRect> frameOf(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    auto number = [&info](const char *label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number("Absolute upper-left X");
    const auto y = number("Absolute upper-left Y");
    const auto width = number("Width");
    const auto height = number("Height");
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!x || !y || !width || !height || !extents.hasMatch())
        return std::nullopt;
    const int left = extents.captured(1).toInt();
    const int right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt();
    const int bottom = extents.captured(4).toInt();
    return QRect(*x - left, *y - top, *width + left + right, *height + top + bottom);
}

QString findWindow(const QString &titleStart, int pid)
{
    // Waits until the window is on screen; xdotool's own wait has no end, so the call has a time limit.
    const QStringList found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(pid),
                                   QStringLiteral("--name"), QLatin1Char('^') + titleStart})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return found.isEmpty() ? QString() : found.constFirst();
}

// The frame once the window manager and the program are done placing it: the same on several reads in a row.
std::optional<QRect> settledFrame(const QString &window)
{
    std::optional<QRect> last;
    int same = 0;
    for (int attempt = 0; attempt < 50 && same < 5; ++attempt) {
        QThread::msleep(100);
        const std::optional<QRect> now = frameOf(window);
        same = now && now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

struct Start
{
    QRect main;
    QRect tool;
};

class PlacementX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("MARVENTO_X11_PLACEMENT") != QLatin1String("1"))
            GTEST_SKIP() << "needs the virtual X server of the test window_placement_x11";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("config/Marvento"))));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[FrmInfo]\nChkAutoCheckUpdates=0\n[FrmPreisrechner]\nVisible=1\n");
        ini.close();
        m_windowManager.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(m_windowManager.waitForStarted());
        // The window manager is ready once it names itself on the root window.
        QElapsedTimer timer;
        timer.start();
        while (!run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id")) &&
               timer.elapsed() < 20000)
            QThread::msleep(100);
    }

    void TearDown() override
    {
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished();
        }
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("config/Marvento/Marvento.ini")); }

    void startProgram(QProcess &program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(MARVENTO_EXE), {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // Closes the program as a user does, by the window manager's close command on the main window (what Alt+F4
    // and the title bar's button do), asked of the window manager directly, so no keyboard focus is involved.
    static void closeProgram(QProcess &program, const QString &mainWindow)
    {
        run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), mainWindow});
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the program did not end on the window manager's close command";
        }
        EXPECT_EQ(program.exitCode(), 0);
    }

    QTemporaryDir m_dir;
    QProcess m_windowManager;
};

TEST_F(PlacementX11Test, FramesStayTheSameAcrossStartsWithTitleBarsOnScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    QList<Start> starts;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start + 1);
        QProcess program;
        startProgram(program);
        const QString main = findWindow(QStringLiteral("Marvento"), int(program.processId()));
        const QString tool = findWindow(QStringLiteral("Preisrechner"), int(program.processId()));
        ASSERT_FALSE(main.isEmpty());
        ASSERT_FALSE(tool.isEmpty());
        const std::optional<QRect> mainFrame = settledFrame(main);
        const std::optional<QRect> toolFrame = settledFrame(tool);
        ASSERT_TRUE(mainFrame && toolFrame);
        starts.append({*mainFrame, *toolFrame});
        closeProgram(program, main);
        // The whole frame is on the screen, and the tool window opened beside the main window, not over it.
        EXPECT_TRUE(screen.contains(*mainFrame)) << ::testing::PrintToString(*mainFrame);
        EXPECT_TRUE(screen.contains(*toolFrame)) << ::testing::PrintToString(*toolFrame);
        EXPECT_FALSE(mainFrame->adjusted(8, 8, -8, -8).intersects(*toolFrame))
            << ::testing::PrintToString(*mainFrame) << " / " << ::testing::PrintToString(*toolFrame);
    }
    for (int start = 1; start < starts.size(); ++start) {
        EXPECT_EQ(starts[start].main, starts[0].main) << "start " << start + 1;
        EXPECT_EQ(starts[start].tool, starts[0].tool) << "start " << start + 1;
    }
}

TEST_F(PlacementX11Test, SecondCopyOpensItsWindowsOffset)
{
    QProcess first;
    startProgram(first);
    const QString firstMain = findWindow(QStringLiteral("Marvento"), int(first.processId()));
    const QString firstTool = findWindow(QStringLiteral("Preisrechner"), int(first.processId()));
    ASSERT_FALSE(firstMain.isEmpty());
    ASSERT_FALSE(firstTool.isEmpty());
    const std::optional<QRect> firstMainFrame = settledFrame(firstMain);
    const std::optional<QRect> firstToolFrame = settledFrame(firstTool);

    QProcess second;
    startProgram(second);
    const QString secondMain = findWindow(QStringLiteral("Marvento"), int(second.processId()));
    const QString secondTool = findWindow(QStringLiteral("Preisrechner"), int(second.processId()));
    ASSERT_FALSE(secondMain.isEmpty());
    ASSERT_FALSE(secondTool.isEmpty());
    const std::optional<QRect> secondMainFrame = settledFrame(secondMain);
    const std::optional<QRect> secondToolFrame = settledFrame(secondTool);
    ASSERT_TRUE(firstMainFrame && firstToolFrame && secondMainFrame && secondToolFrame);
    EXPECT_NE(secondMainFrame->topLeft(), firstMainFrame->topLeft());
    EXPECT_NE(secondToolFrame->topLeft(), firstToolFrame->topLeft());
    EXPECT_EQ(secondMainFrame->size(), firstMainFrame->size());
    closeProgram(second, secondMain);
    closeProgram(first, firstMain);
}

} // namespace
