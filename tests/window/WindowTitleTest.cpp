/*
 * Checks that the main window, the info/settings dialog and each kind of task-dialog message box
 * show exact titles. Each title is read three ways: from the widget, from its native window handle
 * and, on X11 with xprop installed, from the X server. Each test gets a fresh main window whose
 * ini path lies in a temporary directory that is removed with the fixture. For message boxes, a
 * timer polls for the modal box while TaskDialogs::show runs, then records its titles and closes
 * it.
 */
#include "TestSupport.h"

#include "app/Application.h"
#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/TaskDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The title a window manager shows: on X11 the window's _NET_WM_NAME, read back from the X server; elsewhere
// the platform gives no way to read it and the test relies on the window's own title.
std::optional<QString> titleOnScreen(QWidget *window)
{
    // On any other platform this returns no value, so expectTitle skips the on-screen comparison.
    if (QGuiApplication::platformName() != u"xcb")
        return std::nullopt;
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xprop.isEmpty())
        return std::nullopt;
    // Lets pending events run before the X server is queried.
    QApplication::processEvents();
    QProcess process;
    process.start(xprop, {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_NAME")});
    // A timeout yields no value, which skips the on-screen check rather than failing it.
    if (!process.waitForFinished(5000))
        return std::nullopt;
    // _NET_WM_NAME(UTF8_STRING) = "Fehler"
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // For output x = "ab" (size 8), the first quote is at 4, so mid(5, 8-4-2) gives ab.
    const qsizetype quote = output.indexOf(u'"');
    // Output without surrounding quotes gives an empty title, so the comparison fails instead of
    // being skipped.
    if (quote < 0 || !output.endsWith(u'"'))
        return QString();
    return output.mid(quote + 1, output.size() - quote - 2);
}

struct ShownTitle
{
    QString widget;
    QString handle;
    std::optional<QString> screen;
};

ShownTitle shownTitle(QWidget *window)
{
    // A widget without a native handle reports an empty handle title, which fails expectTitle.
    return {window->windowTitle(), window->windowHandle() ? window->windowHandle()->title() : QString(),
            titleOnScreen(window)};
}

void expectTitle(const ShownTitle &shown, const QString &expected)
{
    EXPECT_EQ(shown.widget, expected);
    EXPECT_EQ(shown.handle, expected);
    // The screen title is compared only when titleOnScreen could read it.
    if (shown.screen) {
        EXPECT_EQ(*shown.screen, expected) << "as the window manager shows it";
    }
}

class WindowTitleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ConfigureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window = std::make_unique<TFrmMain>(m_dir.filePath(QStringLiteral("Marvento.ini")));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(WindowTitleTest, TheApplicationSetsNoNameThatTheDesktopWouldAppend)
{
    // Without a display name of its own the application reports its name; with one set, it would report that.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    // Restores the original name so later tests are unaffected.
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(displayName, u"Probe");
}

TEST_F(WindowTitleTest, MainWindowAndSettingsDialogShowTheirTitlesExactly)
{
    expectTitle(shownTitle(m_window.get()), QStringLiteral("Marvento - Auktionsgebührenrechner für eBay"));

    TFrmInfo *dialog = m_window->FrmInfo();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    expectTitle(shownTitle(dialog), QStringLiteral("Info/Einstellungen"));
    dialog->hide();
}

TEST_F(WindowTitleTest, MessageBoxesShowTheTitleOfTheirKind)
{
    const std::pair<TaskDialogKind, const char *> kinds[] = {{TaskDialogKind::Error, "Fehler"},
                                                             {TaskDialogKind::Information, "Informationen"},
                                                             {TaskDialogKind::Confirmation, "Bestätigen"},
                                                             {TaskDialogKind::Plain, "Marvento"}};
    for (const auto &[kind, expected] : kinds) {
        std::optional<ShownTitle> shown;
        // Heap-allocated because the timer deletes itself via deleteLater once it finds the box.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [&shown, poll] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Waits until the box is exposed, so its native title has been set before it is read.
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            poll->stop();
            poll->deleteLater();
            shown = shownTitle(box);
            // Closing the box lets TaskDialogs::show return.
            box->done(QMessageBox::Ok);
        });
        poll->start();
        TaskDialogRequest request;
        request.kind = kind;
        request.instruction = kind == TaskDialogKind::Plain ? QString() : QStringLiteral("Anweisung");
        request.content = QStringLiteral("Inhalt");
        TaskDialogs::show(m_window.get(), request);
        // If no exposed box was seen, the test stops here and reports the expected title.
        ASSERT_TRUE(shown.has_value()) << expected;
        expectTitle(*shown, QString::fromUtf8(expected));
    }
}

} // namespace
