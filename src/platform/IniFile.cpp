#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// The profile functions' rules are kept by a small line editor of our own rather than SimpleIni: SimpleIni
// rebuilds the whole file when it saves (it normalises "Key = Value" and line ends, drops lines without "=",
// moves or drops blank lines and the comments at the end of the file), so untouched lines would not keep
// their bytes.

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

struct KeyLine
{
    QByteArray key; // as written in the file, trimmed
    QByteArray rawValue;
};

std::optional<QString> sectionNameOf(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return QString::fromUtf8(text.mid(1, close - 1)).trimmed();
}

std::optional<KeyLine> keyLineOf(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (text.isEmpty() || text.front() == ';' || text.front() == '[')
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    KeyLine keyLine{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
    if (keyLine.key.isEmpty())
        return std::nullopt;
    return keyLine;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decodedValue(const QByteArray &rawValue)
{
    QString value = QString::fromUtf8(rawValue).trimmed();
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

// A written value stays on its line: every line break and control character becomes one blank.
QString singleLine(const QString &value)
{
    QString line;
    line.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
            continue;
        const bool breaksLine =
            c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        line += breaksLine ? QChar(u' ') : c;
    }
    return line;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigitValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Decimal with an optional sign, or "0x" followed by up to 32 bits of hexadecimal digits, taken as the bits of
// the integer (0xFFFFFFFF is -1).
std::optional<int> parseInteger(const QString &text)
{
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X')) {
        quint64 value = 0;
        for (qsizetype i = 2; i < text.size(); ++i) {
            const int digit = hexDigitValue(text.at(i));
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<quint64>(digit);
            if (value > std::numeric_limits<quint32>::max())
                return std::nullopt;
        }
        return static_cast<int>(static_cast<quint32>(value));
    }
    qsizetype start = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        start = 1;
    }
    if (start >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i)))
            return std::nullopt;
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > static_cast<qint64>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// The locale's short date, with the year always in four digits (Qt's German short date has two, which would
// read back as a year of the last century).
QString dateFormatOf(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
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
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.simplified();
}

QString longTimeFormatOf(const QLocale &locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QLocale numberLocale(const QLocale &locale)
{
    QLocale result(locale);
    result.setNumberOptions(result.numberOptions() | QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return result;
}

} // namespace

IniWriteError::IniWriteError(const QString &path)
    : std::runtime_error(
          QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(path)).toStdString()),
      m_path(path)
{}

IniFile::IniFile(const QString &path) : m_path(path)
{
    QByteArray data;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        data = file.readAll();
    if (data.startsWith(byteOrderMark)) {
        m_byteOrderMark = byteOrderMark;
        data.remove(0, byteOrderMark.size());
    }
    qsizetype position = 0;
    while (position < data.size()) {
        const qsizetype newline = data.indexOf('\n', position);
        if (newline < 0) {
            m_lines.push_back({data.mid(position), {}});
            break;
        }
        const bool crlf = newline > position && data.at(newline - 1) == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        m_lines.push_back({data.mid(position, textEnd - position), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        if (m_lineEnd.isEmpty())
            m_lineEnd = m_lines.back().end;
        position = newline + 1;
    }
    if (m_lineEnd.isEmpty()) {
#ifdef Q_OS_WIN
        m_lineEnd = QByteArray("\r\n");
#else
        m_lineEnd = QByteArray("\n");
#endif
    }
}

IniFile::~IniFile() = default;

std::optional<IniFile::SectionRange> IniFile::findSection(const QString &section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = sectionNameOf(m_lines[i].text);
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < m_lines.size() && !sectionNameOf(m_lines[end].text))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const SectionRange &range, const QString &key) const
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const std::optional<KeyLine> keyLine = keyLineOf(m_lines[i].text);
        if (keyLine && sameName(QString::fromUtf8(keyLine->key), key))
            return i;
    }
    return std::nullopt;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section).has_value();
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return value(section, key).has_value();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    const std::optional<std::size_t> index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    return decodedValue(keyLineOf(m_lines[*index].text)->rawValue);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue, const QLocale &locale) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const double number = numberLocale(locale).toDouble(*text, &ok);
    return ok && std::isfinite(number) ? number : defaultValue;
}

QDateTime IniFile::readDateTime(const QString &section, const QString &key, const QDateTime &defaultValue,
                                const QLocale &locale) const
{
    const std::optional<QString> text = value(section, key);
    if (!text || text->isEmpty())
        return defaultValue;
    const QString dateFormat = dateFormatOf(locale);
    for (const QString &timeFormat :
         {longTimeFormatOf(locale), withoutTimeZone(locale.timeFormat(QLocale::ShortFormat))}) {
        const QDateTime dateTime = locale.toDateTime(*text, dateFormat + u' ' + timeFormat);
        if (dateTime.isValid())
            return dateTime;
    }
    const QDate date = locale.toDate(*text, dateFormat);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return defaultValue;
}

void IniFile::insertLine(std::size_t at, const QByteArray &text)
{
    if (at > 0 && m_lines[at - 1].end.isEmpty())
        m_lines[at - 1].end = m_lineEnd;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{text, m_lineEnd});
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Q_ASSERT(!section.contains(u']') && singleLine(section) == section);
    Q_ASSERT(!key.contains(u'=') && singleLine(key) == key && !key.trimmed().isEmpty());
    m_pendingWrites = true;
    const QString lineValue = singleLine(value);
    const QByteArray newValue = lineValue.toUtf8();
    const std::optional<SectionRange> range = findSection(section);
    if (!range) {
        insertLine(m_lines.size(), '[' + section.toUtf8() + ']');
        insertLine(m_lines.size(), key.toUtf8() + '=' + newValue);
        return;
    }
    if (const std::optional<std::size_t> index = findKey(*range, key)) {
        const KeyLine existing = *keyLineOf(m_lines[*index].text);
        // A value that reads the same keeps its line as it is, spacing and quotes included.
        if (decodedValue(existing.rawValue) != lineValue)
            m_lines[*index].text = existing.key + '=' + newValue;
        return;
    }
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (keyLineOf(m_lines[i].text))
            after = i;
    }
    insertLine(after + 1, key.toUtf8() + '=' + newValue);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value, const QLocale &locale)
{
    writeString(section, key, formatFloat(value, locale));
}

void IniFile::writeDateTime(const QString &section, const QString &key, const QDateTime &value, const QLocale &locale)
{
    writeString(section, key, formatDateTime(value, locale));
}

QString IniFile::formatFloat(double value, const QLocale &locale)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    return numberLocale(locale).toString(value, 'g', 15);
}

QString IniFile::formatDateTime(const QDateTime &value, const QLocale &locale)
{
    const QString dateFormat = dateFormatOf(locale);
    if (value.time() == QTime(0, 0))
        return locale.toString(value.date(), dateFormat);
    return locale.toString(value, dateFormat + u' ' + longTimeFormatOf(locale));
}

QByteArray IniFile::serialize() const
{
    QByteArray data = m_byteOrderMark;
    for (const Line &line : m_lines)
        data += line.text + line.end;
    return data;
}

void IniFile::save()
{
    if (!m_pendingWrites)
        return;
    // Replacing a file by renaming ignores its own write protection, so a read-only file (no write permission
    // bit at all, the counterpart of the read-only attribute) is refused here, also for the administrator.
    const QFileInfo info(m_path);
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (m_path.isEmpty() ||
        (info.exists() && (info.isDir() || !info.isWritable() || !(info.permissions() & writeBits))))
        throw IniWriteError(m_path);

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniWriteError(m_path);
    const QByteArray data = serialize();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        throw IniWriteError(m_path);
    }
    if (!file.commit())
        throw IniWriteError(m_path);
    m_pendingWrites = false;
}
