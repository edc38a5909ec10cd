/*
 * Process-wide helpers: path separators, the wait cursor, and version strings that a table of
 * overrides can replace at run time.
 */
#include "app/velGlobals.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QDir>
#include <QHash>

QString MainIniFileName;

namespace {

QHash<QString, QString> &versionOverrides()
{
    static QHash<QString, QString> overrides;
    return overrides;
}

} // namespace

// An empty path stays empty, and a path already ending in the native separator or '/' is returned
// unchanged.
QString AppendBackslash(const QString &APath)
{
    if (APath.isEmpty())
        return APath;
    const QChar last = APath.back();
    if (last == QDir::separator() || last == u'/')
        return APath;
    return APath + QDir::separator();
}

void SetHourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Pops every pushed override cursor, however many SetHourglassCursor calls stacked up.
void SetDefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Overrides win over the built-in values; any other key gives "Undefiniert".
QString GetVersionInfo(const QString &AKey)
{
    const auto found = versionOverrides().constFind(AKey);
    if (found != versionOverrides().constEnd())
        return *found;
    if (AKey == u"ProductVersion")
        return QStringLiteral(MARVENTO_PRODUCT_VERSION);
    if (AKey == u"ProductName")
        return QStringLiteral("Marvento");
    return QStringLiteral("Undefiniert");
}

void OverrideVersionInfo(const QString &AKey, const std::optional<QString> &AValue)
{
    if (AValue)
        versionOverrides().insert(AKey, *AValue);
    else
        versionOverrides().remove(AKey);
}
