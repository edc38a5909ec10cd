/*
 * Reports the operating system version, taking a test override held in a function-local static
 * first; on Windows it asks Qt and clamps negative parts to zero, elsewhere it returns 10.0.
 */
#include "platform/OsVersion.h"

#include <QOperatingSystemVersion>

namespace {

std::optional<OsVersion> &versionForTesting()
{
    static std::optional<OsVersion> version;
    return version;
}

} // namespace

OsVersion currentOsVersion()
{
    if (versionForTesting())
        return *versionForTesting();
#ifdef Q_OS_WIN
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return OsVersion{static_cast<quint32>(qMax(current.majorVersion(), 0)),
                     static_cast<quint32>(qMax(current.minorVersion(), 0))};
#else
    return OsVersion{10, 0};
#endif
}

void setOsVersionForTesting(std::optional<OsVersion> version)
{
    versionForTesting() = version;
}
