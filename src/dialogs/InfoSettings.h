#pragma once

#include "settings/InfoSettings.h"

#include <QString>

// The chosen item texts of the two boxes ("Privat", "Kein Shop") as the window shows them, empty without a
// selection.
inline QString InfoVerkaeufertypText(const TInfoSettings &ASettings)
{
    const std::string_view name = InfoVerkaeufertypName(ASettings);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

inline QString InfoShopTypeText(const TInfoSettings &ASettings)
{
    const std::string_view name = InfoShopTypeName(ASettings);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
