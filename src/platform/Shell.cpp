#include "platform/Shell.h"

#include <QDesktopServices>

namespace {

Shell::Opener &openerSlot()
{
    static Shell::Opener opener;
    return opener;
}

} // namespace

namespace Shell {

void openUrl(const QUrl &url)
{
    if (openerSlot()) {
        openerSlot()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void openPath(const QString &path)
{
    openUrl(QUrl::fromLocalFile(path));
}

Opener setOpener(Opener opener)
{
    Opener previous = std::move(openerSlot());
    openerSlot() = std::move(opener);
    return previous;
}

} // namespace Shell
