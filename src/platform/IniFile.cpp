#include "platform/IniFile.h"

#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <cmath>
#include <limits>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// The profile functions' rules are kept by a small line editor of our own rather than SimpleIni: SimpleIni
// rebuilds the whole file when it saves (it normalises "Key = Value" and line ends, drops lines without "=",
// moves or drops blank lines and the comments at the end of the file), so untouched lines would not keep
// their bytes.

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");
const QByteArray utf16LittleEndianMark("\xFF\xFE");
const QByteArray utf16BigEndianMark("\xFE\xFF");

struct KeyLine
{
    QString key; // as written in the file, trimmed
    QString rawValue;
};

// The blanks the profile functions trim around lines, keys and values: ASCII white space.
bool isAsciiBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

QString asciiTrimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiBlank(text.at(begin)))
        ++begin;
    while (end > begin && isAsciiBlank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toString();
}

std::optional<QString> sectionNameOf(const QString &line)
{
    const QString text = asciiTrimmed(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

std::optional<KeyLine> keyLineOf(const QString &line)
{
    const QString text = asciiTrimmed(line);
    if (text.isEmpty() || text.front() == u';' || text.front() == u'[')
        return std::nullopt;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    KeyLine keyLine{asciiTrimmed(QStringView(text).left(equals)), asciiTrimmed(QStringView(text).mid(equals + 1))};
    if (keyLine.key.isEmpty())
        return std::nullopt;
    return keyLine;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

// The value as the program sees it. Characters that writing would turn into blanks are blanks already when
// read, so that a value shows the same before and after it has been written back; then the profile rules:
// trimmed, one pair of surrounding quotes dropped.
QString decodedValue(const QString &rawValue)
{
    QString value = singleLine(rawValue).trimmed();
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        *out++ = bigEndian ? qFromBigEndian<char16_t>(bytes.data() + i) : qFromLittleEndian<char16_t>(bytes.data() + i);
    }
    return text;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        if (bigEndian)
            qToBigEndian<char16_t>(c.unicode(), out);
        else
            qToLittleEndian<char16_t>(c.unicode(), out);
        out += 2;
    }
    return bytes;
}

// --- writing files ---

// Temporary files are named after the file they replace, with an ending no other file has, so that one left
// behind by a process killed in the middle of a save is recognised and removed by the next save.
const QString temporarySuffix = QStringLiteral(".marvento-tmp");
const QString temporaryRandomPart = QStringLiteral("XXXXXX");

void removeLeftoverTemporaryFiles(const QString &folder, const QString &fileName)
{
    const QString prefix = fileName + u'.';
    const qsizetype length = prefix.size() + temporaryRandomPart.size() + temporarySuffix.size();
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.size() == length && entry.startsWith(prefix) && entry.endsWith(temporarySuffix))
            QFile::remove(dir.filePath(entry));
    }
}

bool syncToDisk(QFileDevice &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Replaces `target` by `temporary`; a file of that name is overwritten in one step.
bool renameOver(const QString &temporary, const QString &target)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(temporary).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // The rename itself reaches the disk with its folder; a failure here leaves the new file in place.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
#endif
}

// The replacement gets the old file's mode and, where allowed, its owner; a new file gets the mode new files get
// (0666 less the umask), as if created directly.
bool takeOverAttributes(QFileDevice &temporary, const QString &target)
{
#ifdef Q_OS_WIN
    Q_UNUSED(temporary);
    Q_UNUSED(target);
    return true;
#else
    struct stat status = {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0) {
        // Only the administrator may give a file away; anyone else keeps the file as their own, as on a copy.
        [[maybe_unused]] const int owned = ::fchown(temporary.handle(), status.st_uid, status.st_gid);
        return ::fchmod(temporary.handle(), status.st_mode & 07777) == 0;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(temporary.handle(), 0666 & ~mask) == 0;
#endif
}

// Writes the existing file `target` in place, for a folder that takes no temporary file. The old bytes are
// overwritten only after the file has grown to its new length, so a full disk or a size limit stops the write
// while the old content is still whole; it is then cut back to its old length.
bool writeInPlace(const QString &target, const QByteArray &data)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const qint64 oldSize = old.size();
    const qint64 newSize = data.size();
    if (newSize > oldSize) {
        const qint64 growth = newSize - oldSize;
        if (!file.seek(oldSize) || file.write(data.constData() + oldSize, growth) != growth || !syncToDisk(file)) {
            file.resize(oldSize);
            return false;
        }
    }
    const qint64 head = std::min(oldSize, newSize);
    if (!file.seek(0) || file.write(data.constData(), head) != head || (newSize < oldSize && !file.resize(newSize)) ||
        !syncToDisk(file)) {
        // The space was there already; put the old bytes back as well as can be.
        if (file.seek(0))
            file.write(old);
        file.resize(oldSize);
        file.flush();
        return false;
    }
    return true;
}

// Replaces `target` by `data` through a temporary file in the same folder, or in place where the folder takes
// no new file or refuses the replacement. False when any step fails; `target` is then as it was.
bool writeFileSafely(const QString &target, const QByteArray &data)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    removeLeftoverTemporaryFiles(folder, info.fileName());

    // On Linux the temporary file gets its name only when it is complete (where the file system allows), so a
    // process killed while writing leaves nothing behind; elsewhere the next save removes what it left.
    QTemporaryFile temporary(folder + u'/' + info.fileName() + u'.' + temporaryRandomPart + temporarySuffix);
    if (!temporary.open())
        return QFile::exists(target) && writeInPlace(target, data);
    if (!takeOverAttributes(temporary, target) || temporary.write(data) != data.size() || !syncToDisk(temporary))
        return false;
    const QString temporaryName = temporary.fileName();
    temporary.close();
    if (temporaryName.isEmpty() || temporary.error() != QFileDevice::NoError)
        return false;
    if (!renameOver(temporaryName, target)) {
        // A shared folder (sticky bit) takes new files but refuses to replace another user's file, which may
        // still be writable itself. The temporary file goes when `temporary` does.
        return QFile::exists(target) && writeInPlace(target, data);
    }
    temporary.setAutoRemove(false);
    return true;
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

    QString text;
    if (data.startsWith(utf8Mark)) {
        m_encoding = Encoding::Utf8WithByteOrderMark;
        text = QString::fromUtf8(QByteArrayView(data).sliced(utf8Mark.size()));
    } else if (data.startsWith(utf16LittleEndianMark) || data.startsWith(utf16BigEndianMark)) {
        const bool bigEndian = data.startsWith(utf16BigEndianMark);
        m_encoding = bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        const QByteArrayView units = QByteArrayView(data).sliced(2);
        text = decodeUtf16(units, bigEndian);
        if (units.size() % 2 != 0)
            m_trailingByte = data.right(1);
    } else {
        // Valid UTF-8 is taken as such (plain ASCII included); anything else came from the Windows code page.
        text = QString::fromUtf8(data);
        if (text.toUtf8() != data) {
            m_encoding = Encoding::Cp1252;
            text = DecodeCp1252(data);
        }
    }

    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', position);
        if (newline < 0) {
            m_lines.push_back({text.mid(position), {}});
            break;
        }
        const bool crlf = newline > position && text.at(newline - 1) == u'\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        m_lines.push_back(
            {text.mid(position, textEnd - position), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        if (m_lineEnd.isEmpty())
            m_lineEnd = m_lines.back().end;
        position = newline + 1;
    }
    if (m_lineEnd.isEmpty()) {
#ifdef Q_OS_WIN
        m_lineEnd = QStringLiteral("\r\n");
#else
        m_lineEnd = QStringLiteral("\n");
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
        if (keyLine && sameName(keyLine->key, key))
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

void IniFile::insertLine(std::size_t at, const QString &text)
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
    const std::optional<SectionRange> range = findSection(section);
    if (!range) {
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + lineValue);
        return;
    }
    if (const std::optional<std::size_t> index = findKey(*range, key)) {
        const KeyLine existing = *keyLineOf(m_lines[*index].text);
        // A value that reads the same keeps its line as it is, spacing and quotes included.
        if (decodedValue(existing.rawValue) != lineValue)
            m_lines[*index].text = existing.key + u'=' + lineValue;
        return;
    }
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (keyLineOf(m_lines[i].text))
            after = i;
    }
    insertLine(after + 1, key + u'=' + lineValue);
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

QString IniFile::text() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + line.end;
    return text;
}

void IniFile::save()
{
    if (!m_pendingWrites)
        return;
    // Replacing a file by renaming ignores its own write protection, so a read-only file (no write permission
    // bit at all, the counterpart of the read-only attribute) is refused here, also for the administrator.
    QFileInfo info(m_path);
    if (info.isSymbolicLink())
        info = QFileInfo(info.symLinkTarget());
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (m_path.isEmpty() ||
        (info.exists() && (info.isDir() || !info.isWritable() || !(info.permissions() & writeBits))))
        throw IniWriteError(m_path);

    const QString content = text();
    Encoding encoding = m_encoding;
    QByteArray data;
    switch (encoding) {
    case Encoding::Utf8:
        data = content.toUtf8();
        break;
    case Encoding::Utf8WithByteOrderMark:
        data = utf8Mark + content.toUtf8();
        break;
    case Encoding::Cp1252:
        if (const std::optional<QByteArray> bytes = EncodeCp1252(content)) {
            data = *bytes;
            break;
        }
        // A character the code page lacks: the whole file changes to UTF-16 rather than mixing encodings.
        encoding = Encoding::Utf16LittleEndian;
        data = utf16LittleEndianMark + encodeUtf16(content, false);
        break;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian: {
        const bool bigEndian = encoding == Encoding::Utf16BigEndian;
        data =
            (bigEndian ? utf16BigEndianMark : utf16LittleEndianMark) + encodeUtf16(content, bigEndian) + m_trailingByte;
        break;
    }
    }

    if (!writeFileSafely(info.absoluteFilePath(), data))
        throw IniWriteError(m_path);
    m_encoding = encoding;
    m_pendingWrites = false;
}
