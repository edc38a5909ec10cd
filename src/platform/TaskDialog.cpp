/*
 * Builds and shows modal messages: show() hands each request to a test presenter if one is set,
 * else to showMessageBox, which maps kind, icon and buttons onto a QMessageBox and maps the
 * pressed button back. The showError, showInformation and showMessage helpers only fill a request
 * and call show.
 */
#include "platform/TaskDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

TaskDialogs::Presenter &presenterSlot()
{
    static TaskDialogs::Presenter presenter;
    return presenter;
}

// TaskDialogIcon::None falls through to NoIcon, as does any value outside the listed cases.
QMessageBox::Icon messageBoxIcon(TaskDialogIcon icon)
{
    switch (icon) {
    case TaskDialogIcon::Error:
        return QMessageBox::Critical;
    case TaskDialogIcon::Information:
        return QMessageBox::Information;
    case TaskDialogIcon::Question:
        return QMessageBox::Question;
    case TaskDialogIcon::Warning:
        return QMessageBox::Warning;
    case TaskDialogIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButton(TaskDialogButton button)
{
    switch (button) {
    case TaskDialogButton::Ok:
        return QMessageBox::Ok;
    case TaskDialogButton::Yes:
        return QMessageBox::Yes;
    case TaskDialogButton::No:
        return QMessageBox::No;
    case TaskDialogButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

TaskDialogButton showMessageBox(QWidget *parent, const TaskDialogRequest &request)
{
    QMessageBox box(parent);
    box.setWindowTitle(TaskDialogs::titleFor(request.kind));
    box.setIcon(messageBoxIcon(request.icon));
    // The content often carries text from outside (a downloaded description, a file name, a settings value): it
    // is shown as plain text, so markup in it shows as typed and no link in it can be followed.
    if (request.instruction.isEmpty()) {
        box.setTextFormat(Qt::PlainText);
        box.setText(request.content);
    } else {
        // The main instruction stands out as the first, larger line; the content follows below it.
        box.setTextFormat(Qt::RichText);
        // The instruction is HTML-escaped before it goes into the span, so its own markup shows as
        // typed while the span still styles it.
        box.setText(QStringLiteral("<span style=\"font-size: large; color: #1e3c78;\">%1</span>")
                        .arg(request.instruction.toHtmlEscaped()));
        box.setInformativeText(request.content);
        // The informative label is found by Qt's internal object name; if that lookup fails, the
        // loop below still sets plain text on the label whose text equals the content.
        if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    // QMessageBox lets its labels open links by themselves and guesses the format of the informative text.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        label->setOpenExternalLinks(false);
        // Link interaction flags are cleared too, so neither mouse nor keyboard can activate a
        // link, even in the rich-text instruction line.
        label->setTextInteractionFlags(label->textInteractionFlags() &
                                       ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
        if (!request.instruction.isEmpty() && label->text() == request.content)
            label->setTextFormat(Qt::PlainText);
    }
    // Duplicates in request.buttons or the same flag in again and add nothing.
    QMessageBox::StandardButtons buttons;
    for (TaskDialogButton button : request.buttons)
        buttons |= standardButton(button);
    box.setStandardButtons(buttons);
    if (request.defaultButton != TaskDialogButton::None)
        box.setDefaultButton(standardButton(request.defaultButton));
    // Any result other than Ok, Yes or No, such as a dialog closed without a button, reports None.
    const int result = box.exec();
    switch (result) {
    case QMessageBox::Ok:
        return TaskDialogButton::Ok;
    case QMessageBox::Yes:
        return TaskDialogButton::Yes;
    case QMessageBox::No:
        return TaskDialogButton::No;
    default:
        return TaskDialogButton::None;
    }
}

} // namespace

namespace TaskDialogs {

QString titleFor(TaskDialogKind kind)
{
    switch (kind) {
    case TaskDialogKind::Error:
        return QStringLiteral("Fehler");
    case TaskDialogKind::Information:
        return QStringLiteral("Informationen");
    case TaskDialogKind::Confirmation:
        return QStringLiteral("Bestätigen");
    case TaskDialogKind::Plain:
        break;
    }
    // Plain, and any unlisted kind, gets the application's display name, or Marvento when none is
    // set.
    return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Marvento")
                                                            : QApplication::applicationDisplayName();
}

TaskDialogButton show(QWidget *parent, const TaskDialogRequest &request)
{
    // A set presenter answers instead of the real dialog, so tests run without any window shown.
    if (presenterSlot())
        return presenterSlot()(parent, request);
    return showMessageBox(parent, request);
}

void showError(QWidget *parent, const QString &instruction, const QString &content)
{
    TaskDialogRequest request;
    request.kind = TaskDialogKind::Error;
    request.icon = TaskDialogIcon::Error;
    request.instruction = instruction;
    request.content = content;
    show(parent, request);
}

void showInformation(QWidget *parent, const QString &instruction, const QString &content)
{
    TaskDialogRequest request;
    request.kind = TaskDialogKind::Information;
    request.icon = TaskDialogIcon::Information;
    request.instruction = instruction;
    request.content = content;
    show(parent, request);
}

void showMessage(QWidget *parent, const QString &text)
{
    TaskDialogRequest request;
    request.kind = TaskDialogKind::Plain;
    request.icon = TaskDialogIcon::None;
    // No instruction is set, so showMessageBox takes the plain-text branch with this text as its
    // only line.
    request.content = text;
    show(parent, request);
}

Presenter setPresenter(Presenter presenter)
{
    // The old presenter is moved out before the new one is moved in, so the caller gets it back
    // intact.
    Presenter previous = std::move(presenterSlot());
    presenterSlot() = std::move(presenter);
    return previous;
}

} // namespace TaskDialogs
