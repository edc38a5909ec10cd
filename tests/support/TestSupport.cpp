#include "TestSupport.h"

TaskDialogRecorder::TaskDialogRecorder()
{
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
