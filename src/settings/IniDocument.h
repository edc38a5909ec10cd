#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file (INI) opened for one operation, with the rules of the Windows profile functions:
// - sections and keys are found without regard to letter case (ASCII); the first section of a name counts, and
//   in it the first key of a name;
// - a line ends at LF, CR LF or a lone CR;
// - values are read trimmed, and one pair of surrounding double or single quotes is dropped;
// - lines starting with ";" are comments; a missing or unreadable file reads as an empty file;
// - writing changes only the lines of the keys it writes (a new key goes after the last key of its section,
//   a new section to the end of the file); every other line keeps its bytes, its line end and its place, also
//   where its bytes are not valid in the file's encoding.
//
// Encodings: a file starting with a byte order mark is UTF-8 or UTF-16 (little or big endian) as the mark says;
// a file without one is UTF-8 when it is valid UTF-8, otherwise windows-1252, in which the Windows program writes
// its settings. Text goes in and out as UTF-8. The file is written back in the encoding it came in, a new file
// as UTF-8 without a mark; a windows-1252 file that has to take a character the code page lacks becomes UTF-16
// (little endian, with a mark).
//
// Text never spans lines: line breaks and other control characters become blanks, both when a value is written
// and when it is read. Section and key names are the program's own and must not contain line breaks, "=" or "]".
enum class TIniEncoding
{
    Utf8,
    Utf8WithByteOrderMark,
    Cp1252,
    Utf16LittleEndian,
    Utf16BigEndian
};

class TIniDocument
{
public:
    TIniDocument() = default;
    // The file's bytes as read from the disk.
    static TIniDocument FromBytes(std::string_view bytes);
    // Reads the file; a missing or unreadable file gives an empty document. The path is UTF-8.
    static TIniDocument Load(const std::string &path);

    bool HasSection(std::string_view section) const;
    // The value as read (UTF-8, trimmed, quotes dropped), or nothing when the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets the key's value (UTF-8). A value that reads the same keeps its line as it is.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    // The whole file as it would be saved now, in its encoding.
    std::string Bytes() const;
    TIniEncoding Encoding() const;
    // True when something was written since the document was read or last saved.
    bool Modified() const;

    // Replaces the file at `path` by Bytes() through the safe-replace writer. False when it cannot; the file is
    // then as it was. On success the document is no longer modified, and its encoding is what was written.
    bool Save(const std::string &path);

private:
    struct TLine
    {
        std::string text; // UTF-8, for reading; lossy where the bytes are not valid in the file's encoding
        std::string raw;  // the line's bytes in the file's encoding, without its end, as long as it is not rewritten
        std::string end;  // "\n", "\r\n", "\r", or empty for a last line without one
        bool rewritten = false; // written since it was read: `text` is encoded anew
    };
    struct TSectionRange
    {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    static TIniDocument parse(std::string_view bytes, TIniEncoding encoding);
    std::optional<TSectionRange> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const TSectionRange &range, std::string_view key) const;
    void insertLine(std::size_t at, std::string text);
    TIniEncoding savedEncoding() const;

    std::vector<TLine> m_lines;
    TIniEncoding m_encoding = TIniEncoding::Utf8;
    std::string m_trailingByte; // an odd last byte of a UTF-16 file, kept as it was
    std::string m_lineEnd;      // for new lines: the file's first line end, if it has one
    bool m_modified = false;
};

// The value forms of the settings files, one rule each for every reader and writer.
// A whole number: decimal with an optional sign, or "0x" followed by up to 32 bits of hexadecimal digits taken
// as the bits of the integer (0xFFFFFFFF is -1); outside the range of int, or anything else, is no number.
std::optional<int> ParseSettingsInteger(std::string_view text);
// A number as the window writes it: a decimal comma or a decimal point, no grouping, no exponent.
std::optional<double> ParseSettingsNumber(std::string_view text);
// At most 15 significant digits, no trailing zeros, the given decimal separator, no grouping, never "-0".
std::string FormatSettingsNumber(double value, std::string_view decimalSeparator);
