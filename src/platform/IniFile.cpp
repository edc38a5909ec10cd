/*
 * Gives TIniDocument a Qt interface: section, key and value texts cross as UTF-8, and the typed
 * reads and writes convert between text and int, bool, double and QDateTime. Numbers and dates
 * follow the locale passed in, with the year forced to four digits and time zones removed, so
 * readDateTime can read back what formatDateTime writes. Writes change only the document in
 * memory; save() must follow to reach the disk and throws IniWriteError when it fails.
 */
#include "platform/IniFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Paths and text are UTF-8 on the document's side.
std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

std::string decimalSeparatorOf(const QLocale &locale)
{
    return utf8(locale.decimalPoint());
}

// The locale's short date, with the year always in four digits (Qt's German short date has two, which would
// read back as a year of the last century).
QString dateFormatOf(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A format that already has "yyyy" is left alone, so the year is not doubled; "dd.MM.yy"
    // becomes "dd.MM.yyyy".
    if (!format.contains(u"yyyy"))
        format.replace(u"yy"_s, u"yyyy"_s);
    return format;
}

// A time format of the locale without its time zone, which cannot be read back reliably.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Text between single quotes is literal, so a quoted "t" is kept; a doubled quote toggles
        // twice and changes nothing.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    // Collapses the blanks left where the zone stood, so "HH:mm:ss t" becomes "HH:mm:ss".
    return result.simplified();
}

QString longTimeFormatOf(const QLocale &locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

} // namespace

IniWriteError::IniWriteError(const QString &path)
    : std::runtime_error(
          QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(path)).toStdString()),
      m_path(path)
{}

// The file is read once here; later changes on disk are not seen by this object.
IniFile::IniFile(const QString &path) : m_path(path), m_document(TIniDocument::Load(utf8(path))) {}

bool IniFile::hasSection(const QString &section) const
{
    return m_document.HasSection(utf8(section));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    // A key present with an empty value counts as present.
    return m_document.Value(utf8(section), utf8(key)).has_value();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const std::optional<std::string> text = m_document.Value(utf8(section), utf8(key));
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<std::string> text = m_document.Value(utf8(section), utf8(key));
    // A missing key and an unparsable text both give the default.
    return text ? ParseSettingsInteger(*text).value_or(defaultValue) : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a missing or unreadable key returns defaultValue itself; a
    // value such as "2" reads as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    const std::optional<std::string> text = m_document.Value(utf8(section), utf8(key));
    return text ? ParseSettingsNumber(*text).value_or(defaultValue) : defaultValue;
}

QDateTime IniFile::readDateTime(const QString &section, const QString &key, const QDateTime &defaultValue,
                                const QLocale &locale) const
{
    const std::optional<QString> text = value(section, key);
    // Unlike readString, an empty value gives the default here.
    if (!text || text->isEmpty())
        return defaultValue;
    const QString dateFormat = dateFormatOf(locale);
    // The long format with seconds, which formatDateTime writes, is tried first; the short format
    // then accepts a time without seconds.
    for (const QString &timeFormat :
         {longTimeFormatOf(locale), withoutTimeZone(locale.timeFormat(QLocale::ShortFormat))}) {
        const QDateTime dateTime = locale.toDateTime(*text, dateFormat + u' ' + timeFormat);
        if (dateTime.isValid())
            return dateTime;
    }
    // A date alone is read as midnight, the form formatDateTime writes for a midnight value.
    const QDate date = locale.toDate(*text, dateFormat);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_document.Write(utf8(section), utf8(key), utf8(value));
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    m_document.Write(utf8(section), utf8(key), std::to_string(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    m_document.Write(utf8(section), utf8(key), value ? "1" : "0");
}

void IniFile::writeFloat(const QString &section, const QString &key, double value, const QLocale &locale)
{
    // Written with the locale's separator; readFloat accepts either a comma or a point, so the
    // file stays readable under another locale.
    m_document.Write(utf8(section), utf8(key), FormatSettingsNumber(value, decimalSeparatorOf(locale)));
}

void IniFile::writeDateTime(const QString &section, const QString &key, const QDateTime &value, const QLocale &locale)
{
    writeString(section, key, formatDateTime(value, locale));
}

QString IniFile::formatFloat(double value, const QLocale &locale)
{
    return QString::fromStdString(FormatSettingsNumber(value, decimalSeparatorOf(locale)));
}

QString IniFile::formatDateTime(const QDateTime &value, const QLocale &locale)
{
    const QString dateFormat = dateFormatOf(locale);
    // Only a time of exactly 00:00 is left out, so the value reads back as the same midnight.
    if (value.time() == QTime(0, 0))
        return locale.toString(value.date(), dateFormat);
    return locale.toString(value, dateFormat + u' ' + longTimeFormatOf(locale));
}

void IniFile::save()
{
    // An unchanged document never touches the disk, not even when the path is empty or the file is
    // missing.
    if (!m_document.Modified())
        return;
    // An empty path cannot be written and is reported as the same error as a failed save.
    if (m_path.isEmpty() || !m_document.Save(utf8(m_path)))
        throw IniWriteError(m_path);
}
