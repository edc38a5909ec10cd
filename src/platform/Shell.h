#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens files, folders, web and mail addresses with the desktop's default program. Fire and forget: the
// result is not examined. Every address the program opens passes here, and only web pages (http or https with a
// host) and mail addresses are handed on: an address from outside never opens a local file or a program.
// Tests install a recorder instead of the desktop.
namespace Shell {

using Opener = std::function<void(const QUrl &url)>;

// Whether an address is a web page the browser may be given: http or https with a host.
bool isWebAddress(const QUrl &url);

// Opens a web page or a mail address (mailto); returns false, and opens nothing, for any other address.
bool openUrl(const QUrl &url);
// A local file or folder by its path: the program's own documents and folders.
void openPath(const QString &path);

// Replaces the opener (tests); an empty function restores the desktop. Returns the previous one.
Opener setOpener(Opener opener);

} // namespace Shell
