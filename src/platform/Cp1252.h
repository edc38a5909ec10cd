#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The Windows ANSI code page of Western Europe (windows-1252), in which the Windows program wrote its settings
// files and in which older update descriptions are declared. Qt decodes it only when built with ICU, which the
// usual Windows builds of Qt are not, so the table is kept here.

// Every byte decodes; the five bytes the code page leaves unassigned decode to the C1 control of the same value,
// as Windows does.
QString DecodeCp1252(QByteArrayView ABytes);

// The bytes of AText, or std::nullopt when a character has no place in the code page.
std::optional<QByteArray> EncodeCp1252(QStringView AText);

// True when every character of AText can be written in the code page.
bool FitsCp1252(QStringView AText);
