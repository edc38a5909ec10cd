/*
 * Checks that a task dialog shows content from outside as plain text in every dialog kind. A
 * polling timer is started before the blocking show call. Once the modal message box is visible,
 * the timer records how the label holding the content is set up and clicks the first button so
 * that show returns. The assertions then run on what was recorded.
 */
#include "platform/TaskDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What the real message box shows for a content from outside: the text as written, never markup or a link.
TEST(TaskDialog, ContentIsPlainTextInEveryKind)
{
    // Content with markup and a link, so a label treating it as rich text or opening links shows
    // up in the recorded flags.
    const QString hostile = QStringLiteral("<a href=\"file:///etc/passwd\">Neu</a> <b>fett</b>");
    for (const TaskDialogKind kind :
         {TaskDialogKind::Error, TaskDialogKind::Information, TaskDialogKind::Confirmation, TaskDialogKind::Plain}) {
        SCOPED_TRACE(TaskDialogs::titleFor(kind).toStdString());
        struct Seen
        {
            Qt::TextFormat format;
            bool opensLinks;
            bool linksByMouse;
        };
        std::optional<Seen> seen;
        // The timer must be started before show, because show blocks in the box's own event loop
        // and only timer events run the test's code meanwhile.
        auto *poll = new QTimer;
        poll->setInterval(10);
        // Runs inside the modal loop and waits until the active modal widget is a visible message
        // box, since the first ticks can come before the box is shown.
        QObject::connect(poll, &QTimer::timeout, poll, [&seen, &hostile, poll] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (label->text() == hostile)
                    seen = Seen{label->textFormat(), label->openExternalLinks(),
                                label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse)};
            // Clicking a button ends the modal loop so that show returns; without it the test
            // would never get past show.
            box->buttons().front()->click();
        });
        poll->start();
        TaskDialogRequest request;
        request.kind = kind;
        request.instruction = kind == TaskDialogKind::Plain ? QString() : QStringLiteral("Anweisung");
        request.content = hostile;
        TaskDialogs::show(nullptr, request);
        // Stays empty if no label's text equals the content, or if the box never became visible
        // before show returned.
        ASSERT_TRUE(seen.has_value()) << "a label with the content as written";
        EXPECT_EQ(seen->format, Qt::PlainText);
        EXPECT_FALSE(seen->opensLinks);
        EXPECT_FALSE(seen->linksByMouse);
    }
}

} // namespace
