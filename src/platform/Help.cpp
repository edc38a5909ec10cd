/*
 * Turns a help context number into the path of an HTML page in the "hilfe" folder beside the
 * executable and opens it through Shell::openPath.
 */
#include "platform/Help.h"

#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>

namespace Help {

QString helpFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hilfe"));
}

QString pageForContext(int context)
{
    QString page;
    switch (context) {
    case MainWindowContext:
        page = QStringLiteral("hauptfenster.html");
        break;
    case SettingsDialogContext:
        page = QStringLiteral("einstellungen.html");
        break;
    case PreisrechnerContext:
        page = QStringLiteral("preisrechner.html");
        break;
    // Any other number, 0 and negatives included, opens the start page.
    default:
        page = QStringLiteral("index.html");
        break;
    }
    // Whether the page exists is not checked here.
    return QDir(helpFolder()).filePath(page);
}

void showContext(int context)
{
    Shell::openPath(pageForContext(context));
}

} // namespace Help
