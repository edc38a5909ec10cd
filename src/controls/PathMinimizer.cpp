/*
 * Shortens a path for display. CutFirstDirectory replaces the leading directory of the directory
 * part with "..." one step at a time, and MinimizeName repeats that, then drops the drive, until
 * the rendered text fits or nothing is left but the file name.
 */
#include "controls/PathMinimizer.h"

#include <QFontMetrics>

namespace {

// Removes the first directory of dir (which ends with the separator) and marks the gap with "...".
// A leading "." stands for an earlier "..." + separator, whose four characters go first.
void CutFirstDirectory(QString &dir, QChar separator)
{
    if (dir == QString(separator)) {
        dir.clear();
        return;
    }
    const bool root = dir.startsWith(separator);
    if (root)
        dir.remove(0, 1);
    // Tracing "\A\B\C\": the first cut gives "\...\B\C\"; the next strips "\", then "...\" (four
    // characters), cuts B and gives "\...\C\".
    if (dir.startsWith(u'.'))
        dir.remove(0, 4);
    const qsizetype p = dir.indexOf(separator);
    if (p >= 0)
        dir = QStringLiteral("...") + separator + dir.mid(p + 1);
    else
        dir.clear();
    if (root)
        dir.prepend(separator);
}

} // namespace

QString MinimizeName(const QString &path, const QFontMetrics &fm, int maxWidth, QChar separator)
{
    // Without a separator lastIndexOf gives -1, so dir is empty and the whole path is the name.
    const qsizetype lastSeparator = path.lastIndexOf(separator);
    QString dir = path.left(lastSeparator + 1);
    const QString name = path.mid(lastSeparator + 1);
    QString drive;
    // A drive such as "C:" is split off so cuts start after it and the drive can be dropped as a
    // step of its own.
    if (dir.size() >= 2 && dir.at(1) == u':') {
        drive = dir.left(2);
        dir.remove(0, 2);
    }

    const QString ellipsisDir = separator + QStringLiteral("...") + separator;
    QString result = path;
    // The loop also ends when dir and drive are both empty, so the bare file name is returned even
    // when it is still too wide.
    while ((!dir.isEmpty() || !drive.isEmpty()) && fm.horizontalAdvance(result) > maxWidth) {
        if (dir == ellipsisDir) {
            drive.clear();
            dir = QStringLiteral("...") + separator;
        } else if (dir.isEmpty()) {
            drive.clear();
        } else {
            CutFirstDirectory(dir, separator);
        }
        result = drive + dir + name;
    }
    return result;
}
