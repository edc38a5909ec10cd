/*
 * Opens addresses and local paths through one private open() helper, which hands each to a
 * replaceable opener if one is set and otherwise to QDesktopServices; openUrl admits only web and
 * mailto addresses, while openPath passes any local path on unchecked.
 */
#include "platform/Shell.h"

#include <QDesktopServices>

namespace {

Shell::Opener &openerSlot()
{
    static Shell::Opener opener;
    return opener;
}

void open(const QUrl &url)
{
    if (openerSlot()) {
        openerSlot()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace

namespace Shell {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

bool openUrl(const QUrl &url)
{
    const bool mail = url.isValid() && url.scheme() == u"mailto";
    if (!isWebAddress(url) && !mail)
        return false;
    open(url);
    return true;
}

void openPath(const QString &path)
{
    open(QUrl::fromLocalFile(path));
}

Opener setOpener(Opener opener)
{
    Opener previous = std::move(openerSlot());
    openerSlot() = std::move(opener);
    return previous;
}

} // namespace Shell
