#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Modal messages in the program's one style: a main instruction, a content text, an icon by kind and the
// window title of that kind. Tests replace the presenter to answer dialogs without a screen.
enum class TaskDialogKind
{
    Error,        // title "Fehler"
    Information,  // title "Informationen"
    Confirmation, // title "Bestätigen"
    Plain         // title: the application's name; no main instruction
};

enum class TaskDialogIcon
{
    None,
    Error,
    Information,
    Question,
    Warning
};

enum class TaskDialogButton
{
    None, // the dialog was closed without a button
    Ok,
    Yes,
    No
};

struct TaskDialogRequest
{
    TaskDialogKind kind = TaskDialogKind::Information;
    TaskDialogIcon icon = TaskDialogIcon::Information;
    QString instruction;
    QString content;
    QList<TaskDialogButton> buttons{TaskDialogButton::Ok};
    TaskDialogButton defaultButton = TaskDialogButton::Ok;
};

namespace TaskDialogs {

using Presenter = std::function<TaskDialogButton(QWidget *parent, const TaskDialogRequest &request)>;

// Shows the dialog modally and returns the button pressed.
TaskDialogButton show(QWidget *parent, const TaskDialogRequest &request);

// The window title that belongs to a kind.
QString titleFor(TaskDialogKind kind);

// Error icon, title "Fehler", one OK button.
void showError(QWidget *parent, const QString &instruction, const QString &content);
// Information icon, title "Informationen", one OK button.
void showInformation(QWidget *parent, const QString &instruction, const QString &content);
// A plain message with one OK button (failures reported to the user).
void showMessage(QWidget *parent, const QString &text);

// Replaces the presenter (tests); an empty function restores the real dialogs. Returns the previous one.
Presenter setPresenter(Presenter presenter);

} // namespace TaskDialogs
