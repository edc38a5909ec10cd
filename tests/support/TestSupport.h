#pragma once

#include "platform/Shell.h"
#include "platform/TaskDialog.h"

#include "ChildProcess.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Records every task dialog instead of showing it and answers with queued buttons (default: the dialog's
// default button). Restores the real presenter when it goes out of scope.
class TaskDialogRecorder
{
public:
    TaskDialogRecorder();
    ~TaskDialogRecorder();
    TaskDialogRecorder(const TaskDialogRecorder &) = delete;
    TaskDialogRecorder &operator=(const TaskDialogRecorder &) = delete;

    void answerNext(TaskDialogButton button) { m_answers.push_back(button); }
    const QList<TaskDialogRequest> &requests() const { return m_requests; }

private:
    QList<TaskDialogRequest> m_requests;
    std::deque<TaskDialogButton> m_answers;
    TaskDialogs::Presenter m_previous;
};

// Records every address the shell is asked to open. Restores the real opener when it goes out of scope.
class ShellRecorder
{
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    const QList<QUrl> &urls() const { return m_urls; }
    void clear() { m_urls.clear(); }

private:
    QList<QUrl> m_urls;
    Shell::Opener m_previous;
};

class QWidget;

// One key as a platform delivers it. The text matters: X11 and Windows send Delete with the control character
// 127 and Ctrl+letter with the letter's control code, while QTest's own clicks send empty text or the letter.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Presses and releases the key on the widget, with the text the key carries.
void press(QWidget *widget, const Key &key);

// The one-character text of a control code (1 for Ctrl+A, 127 for Delete).
QString control(char16_t code);

// The keys that insert nothing, each spelled as the platforms send it (control characters as text) and as
// QTest's own clicks send it.
struct KeySpelling
{
    const char *name;
    Key del;
    Key selectAll;
    Key undo;
    Key redo;
    Key redoShift;
};
extern const KeySpelling EditingKeySpellings[2];
