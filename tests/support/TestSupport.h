#pragma once

#include "platform/Shell.h"
#include "platform/TaskDialog.h"

#include <QList>
#include <QUrl>

#include <deque>
#include <ostream>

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
