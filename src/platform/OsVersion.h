#pragma once

#include <QtGlobal>

#include <optional>

// The operating system's version as the version check compares it.
struct OsVersion
{
    quint32 major = 0;
    quint32 minor = 0;
};

// On Windows the running system's version (Windows 11 reports itself as 10.0); on other systems a supported
// one, 10.0, so that the check passes there. A version set for tests wins.
OsVersion currentOsVersion();

// Tests: the version currentOsVersion() reports; std::nullopt restores the system's answer.
void setOsVersionForTesting(std::optional<OsVersion> version);
