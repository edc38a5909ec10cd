/*
 * Holds a settings file as a list of lines, each with its decoded UTF-8 text, its original bytes
 * and its own line end, so that edits touch only the lines they change. FromBytes picks the
 * encoding from a byte order mark, else from whether the bytes are valid UTF-8, else windows-1252;
 * parse then splits the lines. Value and Write find sections and keys by ASCII case-insensitive
 * names through findSection and findKey. Write marks the lines it changes or inserts as rewritten.
 * Bytes reassembles the file, re-encoding only rewritten lines unless the whole encoding must
 * change, and Save writes those bytes and re-parses them. The integer and number helpers at the
 * end read and write the values the settings keys hold.
 */
#include "settings/IniDocument.h"

#include "calc/NumberFormat.h"
#include "settings/SafeReplace.h"
#include "text/Cp1252Table.h"
#include "text/Utf8.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

// The profile functions' rules are kept by a small line editor of our own rather than SimpleIni: SimpleIni
// rebuilds the whole file when it saves (it normalises "Key = Value" and line ends, drops lines without "=",
// moves or drops blank lines and the comments at the end of the file), so untouched lines would not keep
// their bytes.

namespace {

// The byte order marks FromBytes tests, in this order, and that Bytes writes back for the matching
// encodings.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
constexpr char32_t ReplacementCharacter = 0xFFFD;
// New lines of a file that has no line end yet.
#ifdef _WIN32
constexpr std::string_view SystemLineEnd = "\r\n";
#else
// Used by insertLine only while the document has no line end of its own to copy.
constexpr std::string_view SystemLineEnd = "\n";
#endif

// --- characters ---

// Every code point of UTF-8 text, invalid bytes as U+FFFD.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit)
{
    for (std::size_t i = 0; i < text.size();)
        visit(NextCodePoint(text, i).value_or(ReplacementCharacter));
}

bool fitsCp1252(std::string_view text)
{
    bool fits = true;
    // No early exit: every code point is visited even after one fails to fit.
    forEachCodePoint(text, [&](char32_t code) { fits = fits && Cp1252ByteOf(code).has_value(); });
    return fits;
}

char16_t utf16UnitAt(std::string_view bytes, std::size_t i, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // For example, the bytes 0x41 0x00 give U+0041 read little-endian and U+4100 read big-endian.
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

// Text of the file's bytes; what the encoding cannot hold reads as U+FFFD.
std::string decoded(std::string_view bytes, TIniEncoding encoding)
{
    std::string text;
    switch (encoding) {
    case TIniEncoding::Utf8:
    case TIniEncoding::Utf8WithByteOrderMark:
        forEachCodePoint(bytes, [&](char32_t code) { AppendUtf8(text, code); });
        break;
    case TIniEncoding::Cp1252:
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            AppendUtf8(text, Cp1252Character(byte));
        }
        break;
    case TIniEncoding::Utf16LittleEndian:
    case TIniEncoding::Utf16BigEndian: {
        const bool bigEndian = encoding == TIniEncoding::Utf16BigEndian;
        // A lone final byte is skipped here; parse keeps it apart as m_trailingByte.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char32_t code = utf16UnitAt(bytes, i, bigEndian);
            // A high surrogate followed by a low one forms one code point. For example, D83D DE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
                const char32_t low = utf16UnitAt(bytes, i + 2, bigEndian);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            // An unpaired surrogate of either kind reads as U+FFFD.
            AppendUtf8(text, code >= 0xD800 && code < 0xE000 ? ReplacementCharacter : code);
        }
        break;
    }
    }
    return text;
}

// The bytes of valid UTF-8 text in the encoding; a windows-1252 text must fit the code page.
std::string encoded(std::string_view text, TIniEncoding encoding)
{
    std::string bytes;
    switch (encoding) {
    case TIniEncoding::Utf8:
    case TIniEncoding::Utf8WithByteOrderMark:
        return std::string(text);
    case TIniEncoding::Cp1252:
        // A character the code page lacks becomes '?'; savedEncoding switches to UTF-16 before a
        // rewritten line could need this.
        forEachCodePoint(text, [&](char32_t code) { bytes += Cp1252ByteOf(code).value_or('?'); });
        break;
    case TIniEncoding::Utf16LittleEndian:
    case TIniEncoding::Utf16BigEndian: {
        const bool bigEndian = encoding == TIniEncoding::Utf16BigEndian;
        const auto appendUnit = [&](char32_t unit) {
            // Code points up to U+FFFF are one unit. Higher ones become a surrogate pair; for
            // example, U+1F600 gives 0xF600 >> 10 = 0x3D, that is D83D, and 0xF600 & 0x3FF =
            // 0x200, that is DE00.
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        };
        forEachCodePoint(text, [&](char32_t code) {
            if (code >= 0x10000) {
                appendUnit(0xD800 + ((code - 0x10000) >> 10));
                appendUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                appendUnit(code);
            }
        });
        break;
    }
    }
    return bytes;
}

std::string_view markOf(TIniEncoding encoding)
{
    switch (encoding) {
    case TIniEncoding::Utf8WithByteOrderMark:
        return Utf8Mark;
    case TIniEncoding::Utf16LittleEndian:
        return Utf16LittleEndianMark;
    case TIniEncoding::Utf16BigEndian:
        return Utf16BigEndianMark;
    case TIniEncoding::Utf8:
    case TIniEncoding::Cp1252:
        break;
    }
    // Plain UTF-8 and windows-1252 files carry no mark.
    return {};
}

// --- the profile rules ---

// The blanks the profile functions trim around lines, keys and values: ASCII white space.
bool isAsciiBlank(char c)
{
    // Only ASCII blanks count for the line structure, so a no-break space next to a key stays part
    // of the key's name.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view asciiTrimmed(std::string_view text)
{
    while (!text.empty() && isAsciiBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// White space of any script, as the window has always trimmed names and values (the no-break space included).
bool isSpace(char32_t code)
{
    // Tab to CR, NEL, no-break space and the Unicode space separators, including the ideographic
    // space.
    return code == 0x20 || (code >= 0x09 && code <= 0x0D) || code == 0x85 || code == 0xA0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F ||
           code == 0x3000;
}

// Valid UTF-8 text without white space at either end.
std::string spaceTrimmed(std::string_view text)
{
    std::string result;
    // Leading spaces are never appended, and the final resize drops the trailing ones. For
    // example, "  a b  " gives "a b".
    std::size_t keep = 0; // the length up to the last character that is no space
    forEachCodePoint(text, [&](char32_t code) {
        if (result.empty() && isSpace(code))
            return;
        AppendUtf8(result, code);
        if (!isSpace(code))
            keep = result.size();
    });
    result.resize(keep);
    return result;
}

// A written value stays on its line: every line break and control character becomes one blank (CR LF one
// blank); invalid bytes become U+FFFD.
std::string singleLine(std::string_view value)
{
    std::string line;
    char32_t previous = 0;
    forEachCodePoint(value, [&](char32_t code) {
        // Only an LF that directly follows a CR is dropped. For example, "a\r\nb" gives "a b",
        // while "a\n\rb" gives "a  b".
        if (code == '\n' && previous == '\r') {
            previous = code;
            return;
        }
        previous = code;
        // C0 controls (tab included), DEL, C1 controls and the line and paragraph separators.
        const bool breaksLine = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
        AppendUtf8(line, breaksLine ? U' ' : code);
    });
    return line;
}

// The value as the program sees it. Characters that writing would turn into blanks are blanks already when
// read, so that a value shows the same before and after it has been written back; then the profile rules:
// trimmed, one pair of surrounding quotes dropped.
std::string decodedValue(std::string_view rawValue)
{
    // The line breaks become blanks first, so that trailing control characters are trimmed too.
    // Only a matching pair of quotes is dropped: "\"abc\"" gives abc, while a lone quote or 'a"
    // stays as it is.
    std::string value = spaceTrimmed(singleLine(rawValue));
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return value;
}

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        // Folds only ASCII letters; other bytes, including those of non-ASCII letters, must match
        // exactly.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string> sectionNameOf(std::string_view line)
{
    const std::string_view text = asciiTrimmed(line);
    // Text after the first ']' is ignored; for example, "[Info] ; x" names section "Info". A line
    // starting with '[' but lacking ']' is no header, so it stays inside the current section.
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return spaceTrimmed(text.substr(1, close - 1));
}

struct TKeyLine
{
    std::string_view key; // as written in the file, trimmed
    std::string_view rawValue;
};

std::optional<TKeyLine> keyLineOf(std::string_view line)
{
    const std::string_view text = asciiTrimmed(line);
    // Comment lines and bracket lines are never keys. The first '=' splits the line, so "a = b=c"
    // gives key "a" with the raw value "b=c". A line with an empty key is ignored.
    if (text.empty() || text.front() == ';' || text.front() == '[')
        return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const TKeyLine keyLine{asciiTrimmed(text.substr(0, equals)), asciiTrimmed(text.substr(equals + 1))};
    if (keyLine.key.empty())
        return std::nullopt;
    return keyLine;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TIniDocument TIniDocument::FromBytes(std::string_view bytes)
{
    if (bytes.starts_with(Utf8Mark))
        return parse(bytes, TIniEncoding::Utf8WithByteOrderMark);
    if (bytes.starts_with(Utf16LittleEndianMark))
        return parse(bytes, TIniEncoding::Utf16LittleEndian);
    if (bytes.starts_with(Utf16BigEndianMark))
        return parse(bytes, TIniEncoding::Utf16BigEndian);
    // Valid UTF-8 is taken as such (plain ASCII included); anything else came from the Windows code page.
    return parse(bytes, IsValidUtf8(bytes) ? TIniEncoding::Utf8 : TIniEncoding::Cp1252);
}

TIniDocument TIniDocument::Load(const std::string &path)
{
    // An unreadable file counts as having no bytes, so Load gives an empty document instead of
    // failing.
    if (path.empty())
        return {};
    return FromBytes(ReadFileContents(path).value_or(std::string()));
}

TIniDocument TIniDocument::parse(std::string_view bytes, TIniEncoding encoding)
{
    TIniDocument document;
    document.m_encoding = encoding;
    // The mark is stripped before the lines are split; Bytes puts the mark of the saved encoding
    // back.
    bytes.remove_prefix(markOf(encoding).size());
    const bool utf16 = encoding == TIniEncoding::Utf16LittleEndian || encoding == TIniEncoding::Utf16BigEndian;
    const std::size_t width = utf16 ? 2 : 1;
    // For UTF-16 an odd final byte cannot be decoded. For example, 7 bytes after the mark give 6
    // bytes of lines and 1 byte that Bytes appends unchanged.
    const std::size_t whole = bytes.size() - bytes.size() % width;
    document.m_trailingByte = std::string(bytes.substr(whole));
    const auto unitAt = [&](std::size_t i) -> char16_t {
        return utf16 ? utf16UnitAt(bytes, i, encoding == TIniEncoding::Utf16BigEndian)
                     : static_cast<unsigned char>(bytes[i]);
    };
    const auto addLine = [&](std::size_t begin, std::size_t end, std::string lineEnd) {
        const std::string_view raw = bytes.substr(begin, end - begin);
        // A new line starts untouched: Bytes writes its raw bytes back unless the encoding
        // changes.
        document.m_lines.push_back({decoded(raw, encoding), std::string(raw), std::move(lineEnd), false});
        // The first line end found becomes the one insertLine gives to new lines, so added lines
        // match the file's style.
        if (document.m_lineEnd.empty())
            document.m_lineEnd = document.m_lines.back().end;
    };

    std::size_t begin = 0;
    for (std::size_t i = 0; i < whole; i += width) {
        const char16_t unit = unitAt(i);
        if (unit != u'\n' && unit != u'\r')
            continue;
        // CR LF counts as one end, and a lone CR or a lone LF each end a line. For example,
        // "a\r\rb" gives "a" and an empty line, both ending in "\r", then "b" with no end.
        const bool crlf = unit == u'\r' && i + width < whole && unitAt(i + width) == u'\n';
        addLine(begin, i, crlf ? "\r\n" : unit == u'\r' ? "\r" : "\n");
        if (crlf)
            i += width;
        begin = i + width;
    }
    // Only a last line without a line end is added here, so a file that ends with a line end gets
    // no empty last line.
    if (begin < whole)
        addLine(begin, whole, {});
    return document;
}

std::optional<TIniDocument::TSectionRange> TIniDocument::findSection(std::string_view section) const
{
    // The first section with a matching name wins; later sections of the same name are never
    // searched. The range runs to the next header or the end of the document.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<std::string> name = sectionNameOf(m_lines[i].text);
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < m_lines.size() && !sectionNameOf(m_lines[end].text))
            ++end;
        return TSectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> TIniDocument::findKey(const TSectionRange &range, std::string_view key) const
{
    // The first matching key in the section wins.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const std::optional<TKeyLine> keyLine = keyLineOf(m_lines[i].text);
        if (keyLine && sameName(keyLine->key, key))
            return i;
    }
    return std::nullopt;
}

bool TIniDocument::HasSection(std::string_view section) const
{
    return findSection(section).has_value();
}

std::optional<std::string> TIniDocument::Value(std::string_view section, std::string_view key) const
{
    const std::optional<TSectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    const std::optional<std::size_t> index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    // findKey found the line only because keyLineOf matched it, so the dereference holds.
    return decodedValue(keyLineOf(m_lines[*index].text)->rawValue);
}

void TIniDocument::insertLine(std::size_t at, std::string text)
{
    // When the line before the insertion point is the file's last line and has no end, it is given
    // one so the new line does not join it.
    const std::string end = m_lineEnd.empty() ? std::string(SystemLineEnd) : m_lineEnd;
    if (at > 0 && m_lines[at - 1].end.empty())
        m_lines[at - 1].end = end;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), TLine{std::move(text), {}, end, true});
}

void TIniDocument::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // These are checked only in builds with assertions: the section must hold no ']' and the key
    // no '=', neither may hold characters singleLine would change, and the key must not be blank.
    assert(section.find(']') == std::string_view::npos && singleLine(section) == section);
    assert(key.find('=') == std::string_view::npos && singleLine(key) == key && !asciiTrimmed(key).empty());
    // Set even when the value turns out to be unchanged.
    m_modified = true;
    const std::string lineValue = singleLine(value);
    const std::optional<TSectionRange> range = findSection(section);
    if (!range) {
        // A missing section is appended at the end of the document together with its key.
        insertLine(m_lines.size(), "[" + std::string(section) + "]");
        insertLine(m_lines.size(), std::string(key) + "=" + lineValue);
        return;
    }
    if (const std::optional<std::size_t> index = findKey(*range, key)) {
        TLine &line = m_lines[*index];
        const TKeyLine existing = *keyLineOf(line.text);
        // A value that reads the same keeps its line as it is, spacing and quotes included.
        if (decodedValue(existing.rawValue) != lineValue) {
            // The key keeps its spelling from the file, case included.
            line.text = std::string(existing.key) + "=" + lineValue;
            line.raw.clear();
            line.rewritten = true;
        }
        return;
    }
    // The new key goes after the last key line of the section, so blank lines and comments that
    // follow it stay at the section's end. A section with no keys gets it right after the header.
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (keyLineOf(m_lines[i].text))
            after = i;
    }
    insertLine(after + 1, std::string(key) + "=" + lineValue);
}

TIniEncoding TIniDocument::savedEncoding() const
{
    // Only a windows-1252 file can change its encoding on saving.
    if (m_encoding != TIniEncoding::Cp1252)
        return m_encoding;
    // A character the code page lacks: the whole file changes to UTF-16 rather than mixing encodings.
    for (const TLine &line : m_lines) {
        if (line.rewritten && !fitsCp1252(line.text))
            return TIniEncoding::Utf16LittleEndian;
    }
    return m_encoding;
}

std::string TIniDocument::Bytes() const
{
    const TIniEncoding encoding = savedEncoding();
    std::string bytes(markOf(encoding));
    for (const TLine &line : m_lines) {
        // Untouched lines keep their exact bytes unless the whole file changes encoding, which
        // re-encodes every line. Line ends are encoded too, since in UTF-16 each one takes two or
        // four bytes.
        bytes += line.rewritten || encoding != m_encoding ? encoded(line.text, encoding) : line.raw;
        bytes += encoded(line.end, encoding);
    }
    return bytes + m_trailingByte;
}

TIniEncoding TIniDocument::Encoding() const
{
    return m_encoding;
}

bool TIniDocument::Modified() const
{
    return m_modified;
}

bool TIniDocument::Save(const std::string &path)
{
    // The encoding is taken before the document is replaced, since parse needs it to strip the
    // right mark. After a successful write the document is rebuilt from the saved bytes, so every
    // line counts as untouched again. On failure the document stays as it was.
    const TIniEncoding encoding = savedEncoding();
    const std::string bytes = Bytes();
    if (!ReplaceFileContents(path, bytes))
        return false;
    *this = parse(bytes, encoding);
    return true;
}

std::optional<int> ParseSettingsInteger(std::string_view text)
{
    // Hexadecimal with "0x" and at most 32 bits, taken as unsigned and then cast to int; for
    // example, "0xFFFFFFFF" gives -1. A bare "0x" takes the decimal path and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t value = 0;
        for (const char c : text.substr(2)) {
            const int digit = hexDigitValue(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > std::numeric_limits<std::uint32_t>::max())
                return std::nullopt;
        }
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
    // One sign is allowed, but no blanks. An empty text or a lone sign gives nothing.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" parses. The positive "2147483648" passes
        // this check and is rejected after the sign is applied.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseSettingsNumber(std::string_view text)
{
    // Tries a decimal comma first, then a decimal point. Infinite and NaN results count as
    // unreadable.
    std::optional<double> number = ParseNumber(text, ",");
    if (!number)
        number = ParseNumber(text, ".");
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

std::string FormatSettingsNumber(double value, std::string_view decimalSeparator)
{
    // -0.0 compares equal to 0.0, so this stores a positive zero.
    if (value == 0.0)
        value = 0.0; // no "-0"
    // The 15 significant digits, then written out without an exponent, which the readers do not take.
    char buffer[64];
    // Scientific notation with 14 digits after the point gives 15 significant digits; the
    // mantissa's digits and the exponent are then laid out as plain decimals.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    const std::size_t exponentAt = text.find('e');
    if (exponentAt == std::string_view::npos)
        return std::string(text); // "inf", "nan"
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char c : text.substr(0, exponentAt)) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    // For example, 12.5 gives "1.25000000000000e+01", whose digits "125" after trimming and
    // exponent 1 give "12" and the fraction "5", so "12,5" with a comma.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string_view exponentText = text.substr(exponentAt + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string integerPart;
    std::string fraction;
    if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        integerPart = digits.substr(0, integerDigits);
        // Missing integer digits are filled with zeros; for example, 1e20 gives "1" followed by 20
        // zeros.
        integerPart.resize(integerDigits, '0');
        if (digits.size() > integerDigits)
            fraction = digits.substr(integerDigits);
    } else {
        integerPart = "0";
        // For example, 0.05 gives the digits "5" with exponent -2, so "0" and the fraction "05",
        // that is "0,05".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string result = negative ? "-" : "";
    result += integerPart;
    if (!fraction.empty()) {
        result += decimalSeparator;
        result += fraction;
    }
    return result;
}
