#pragma once

#include "settings/IniDocument.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <stdexcept>

// Raised by IniFile::save() when the file cannot be written; what() is the German message in UTF-8.
class IniWriteError : public std::runtime_error
{
public:
    explicit IniWriteError(const QString &path);

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// An INI file opened for one operation: the window's side of TIniDocument (settings/IniDocument.h), which keeps
// the rules of the Windows profile functions:
// - sections and keys are found without regard to letter case; the first matching section and key count;
// - a line ends at LF, CR LF or a lone CR;
// - values are read trimmed, and one pair of surrounding double or single quotes is dropped;
// - lines starting with ";" are comments; a missing or unreadable file reads as an empty file;
// - writing changes only the lines of the keys it writes (a new key goes after the last key of its section,
//   a new section to the end of the file); every other line keeps its bytes, its line end and its place.
//
// Writes are collected in memory and reach the disk only through save(), which replaces the file atomically
// through the safe-replace writer (settings/SafeReplace.h): a temporary file in the same folder renamed over the
// old one, or the file written in place where the folder takes no new file. Every error of any step is
// reported, and the old file then stays exactly as it was. A symbolic link is written through. Reads after a
// write see the written value.
//
// Encodings: UTF-8 (with or without byte order mark), UTF-16 (either byte order, with mark) and the Windows code
// page 1252 in which the Windows program writes its settings. Saving writes the file back in the encoding it came
// in, a new file as UTF-8 without a mark. A code page 1252 file that has to take a character the code page lacks
// becomes UTF-16 (little endian, with a mark), which holds every character and which the Windows profile
// functions read as well.
//
// Text never spans lines: line breaks and other control characters become blanks, both when a value is written
// and when it is read, so a value cannot add keys or sections and reads the same before and after it has been
// written back. Section and key names are the program's own and must not contain line breaks, "=" or "]".
class IniFile
{
public:
    explicit IniFile(const QString &path);
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &path() const { return m_path; }

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // The value as read (trimmed, quotes dropped), or nothing when the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // A key present with an empty value reads as "", not as the default.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "0x"; anything else gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // The integer rule; any value other than 0 is true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // A decimal comma or a decimal point, without thousands separators or exponent, whatever the locale
    // (ParseSettingsNumber); anything else gives the default.
    double readFloat(const QString &section, const QString &key, double defaultValue) const;
    // The locale's short date, optionally followed by a blank and the time; a date alone is midnight.
    QDateTime readDateTime(const QString &section, const QString &key, const QDateTime &defaultValue,
                           const QLocale &locale = QLocale()) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // "1" or "0".
    void writeBool(const QString &section, const QString &key, bool value);
    // At most 15 significant digits, no trailing zeros, the locale's decimal separator, no grouping.
    void writeFloat(const QString &section, const QString &key, double value, const QLocale &locale = QLocale());
    // The locale's short date with a four-digit year, a blank and the locale's time with seconds; the date
    // alone when the time is exactly midnight.
    void writeDateTime(const QString &section, const QString &key, const QDateTime &value,
                       const QLocale &locale = QLocale());

    // Writes the file when something was written; throws IniWriteError when it cannot.
    void save();

    // The value forms on their own, for text shown or compared elsewhere.
    static QString formatFloat(double value, const QLocale &locale = QLocale());
    static QString formatDateTime(const QDateTime &value, const QLocale &locale = QLocale());

    // The encoding the file came in, and in which save() writes it.
    using Encoding = TIniEncoding;
    Encoding encoding() const { return m_document.Encoding(); }
    // The file as the Qt-free readers take it, for the rules the window shares with marvento-rechner.
    const TIniDocument &document() const { return m_document; }

private:
    QString m_path;
    TIniDocument m_document;
};
