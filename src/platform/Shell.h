#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens files, folders, web and mail addresses with the desktop's default program. Fire and forget: the
// result is not examined. Tests install a recorder instead of the desktop.
namespace Shell {

using Opener = std::function<void(const QUrl &url)>;

void openUrl(const QUrl &url);
// A local file or folder by its path.
void openPath(const QString &path);

// Replaces the opener (tests); an empty function restores the desktop. Returns the previous one.
Opener setOpener(Opener opener);

} // namespace Shell
