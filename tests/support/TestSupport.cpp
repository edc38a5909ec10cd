/*
 * Swaps test doubles in for the task dialog presenter and the shell opener for as long as a
 * recorder object lives. Each recorder keeps the presenter or opener it replaced and puts it back
 * in its destructor. The file also sends keys with the text a real platform would attach to them.
 */
#include "TestSupport.h"

#include <QTest>

TaskDialogRecorder::TaskDialogRecorder()
{
    // Each request is recorded before it is answered. Queued answers are used in first-in,
    // first-out order, and once the queue is empty every later dialog gets its own default button.
    m_previous = TaskDialogs::setPresenter([this](QWidget *, const TaskDialogRequest &request) {
        m_requests.append(request);
        if (m_answers.empty())
            return request.defaultButton;
        const TaskDialogButton answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

TaskDialogRecorder::~TaskDialogRecorder()
{
    TaskDialogs::setPresenter(std::move(m_previous));
}

ShellRecorder::ShellRecorder()
{
    m_previous = Shell::setOpener([this](const QUrl &url) { m_urls.append(url); });
}

ShellRecorder::~ShellRecorder()
{
    Shell::setOpener(std::move(m_previous));
}

void press(QWidget *widget, const Key &key)
{
    QTest::sendKeyEvent(QTest::Click, widget, key.key, key.text, key.modifiers);
}

QString control(char16_t code)
{
    return QString(QChar(code));
}

// Entry 0 carries the platforms' control-character texts and entry 1 QTest's own texts, so a test
// can loop over both spellings.
const KeySpelling EditingKeySpellings[2] = {
    {"platform",
     {Qt::Key_Delete, Qt::NoModifier, control(127)},
     {Qt::Key_A, Qt::ControlModifier, control(1)},
     {Qt::Key_Z, Qt::ControlModifier, control(26)},
     {Qt::Key_Y, Qt::ControlModifier, control(25)},
     {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, control(26)}},
    {"qtest",
     {Qt::Key_Delete, Qt::NoModifier, QString()},
     {Qt::Key_A, Qt::ControlModifier, QStringLiteral("a")},
     {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z")},
     {Qt::Key_Y, Qt::ControlModifier, QStringLiteral("y")},
     {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Z")}},
};
