#pragma once

#include <QChar>
#include <QDir>
#include <QString>

class QFontMetrics;

// Shortens a path until it fits into maxWidth pixels of the given font, the way file dialogs show long folders:
// the leading directories give way to "...", then the drive goes, e.g. C:\Program Files (x86)\Marvento\ becomes
// C:\...\Marvento\, then C:\...\, then ...\ (and finally the file name alone). The file name is never cut.
QString MinimizeName(const QString &path, const QFontMetrics &fm, int maxWidth, QChar separator = QDir::separator());
