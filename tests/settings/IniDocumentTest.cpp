/*
 * Tests for TIniDocument and the free functions for settings numbers. They cover reading, line
 * ends, integer and number parsing and formatting, writing, how files in five encodings are
 * detected and written back, and a random round trip. Every test builds a document from raw bytes
 * with FromBytes, reads it through Value and HasSection, changes it with Write, and compares Bytes
 * with the exact bytes expected. The helpers utf16 and joined build those bytes, so a test can
 * state the file line by line and swap the one line it expects to change.
 */
#include "settings/IniDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

#ifdef _WIN32
// The line end an empty document uses for the lines it creates: CR LF on Windows, LF elsewhere.
// The test for writing into an empty document expects exactly this.
const std::string NewLineEnd = "\r\n";
#else
const std::string NewLineEnd = "\n";
#endif

// UTF-16 bytes of text given in code units, so that unpaired surrogates can be written too.
std::string utf16(std::u16string_view units, bool bigEndian = false)
{
    // Starts empty, so an empty input gives an empty string.
    std::string bytes;
    // Each code unit is split on its own and never combined with its neighbour. A lone 0xD800
    // therefore becomes two bytes like any other unit, which is how the tests build unpaired
    // surrogates.
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // Little endian puts the low byte first. For example, unit 0x0041 gives bytes 0x41 0x00,
        // and big endian gives 0x00 0x41.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Each element already ends with its own line end, so plain concatenation gives the file. A test
// can copy the vector, replace one element and compare whole files.
std::string joined(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line;
    return bytes;
}

// --- reading ---

TEST(IniDocumentTest, ReadsTheProfileRules)
{
    // The first comment line lies before any section, so its Left must not count. The two later
    // sections named like frmmain differ only in case, and only the first such section is read.
    // The last header has no line end.
    const TIniDocument document = TIniDocument::FromBytes("; Left=99 before any section\n"
                                                          "[frmmain]\n"
                                                          "  left = 12  \n"
                                                          "Top=\"34\"\n"
                                                          "Quoted=' x y '\n"
                                                          "Empty=\n"
                                                          "OpenQuote=\"abc\n"
                                                          "Inner=a \"b\" c\n"
                                                          "; Width=5\n"
                                                          "NoEqualsSign\n"
                                                          "=no key\n"
                                                          "Umlaut=Gr\xC3\xB6\xC3\x9F"
                                                          "e\n"
                                                          "Spaced=\xC2\xA0\xE2\x80\x83wert\xC2\xA0\n"
                                                          "Controls=1\x01"
                                                          "2\x7F"
                                                          "3\xC2\x85"
                                                          "4\xE2\x80\xA8"
                                                          "5\t6\n"
                                                          "Left=twice, the first counts\n"
                                                          "[ Other ]\n"
                                                          "Left=5\n"
                                                          "[FRMMAIN]\n"
                                                          "Left=a later section of the same name is not read\n"
                                                          "Later=7\n"
                                                          "[Leer]");
    // An expected value of nullopt means that Value must find no such key at all.
    struct Case
    {
        const char *section;
        const char *key;
        std::optional<std::string> expected;
    };
    // Lookups ignore case in both section and key. Surrounding blanks are trimmed, and only a
    // quote pair that encloses the whole value is removed. Lines starting with ';', lines without
    // '=' and an empty key never become keys. The first of two equal keys wins. Each control or
    // separator character between the digits of Controls, the tab included, reads as one space,
    // and the special spaces around "wert" are trimmed.
    const Case cases[] = {
        {"FrmMain", "Left", "12"},
        {"FRMMAIN", "LEFT", "12"},
        {"FrmMain", "Top", "34"},
        {"FrmMain", "Quoted", " x y "},
        {"FrmMain", "Empty", ""},
        {"FrmMain", "OpenQuote", "\"abc"},
        {"FrmMain", "Inner", "a \"b\" c"},
        {"FrmMain", "Width", std::nullopt},
        {"FrmMain", "NoEqualsSign", std::nullopt},
        {"FrmMain", "", std::nullopt},
        {"frmMain", "umlaut",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"FrmMain", "Spaced", "wert"},
        {"FrmMain", "Controls", "1 2 3 4 5 6"},
        {"FrmMain", "Later", std::nullopt},
        {"other", "left", "5"},
        {"Leer", "Left", std::nullopt},
        {"FrmInfo", "Left", std::nullopt},
    };
    // SCOPED_TRACE names the section and key of a failing case.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(document.Value(c.section, c.key), c.expected);
    }
    // A section counts even with no keys and no line end after its header, as the trailing header
    // shows.
    EXPECT_TRUE(document.HasSection("OTHER"));
    EXPECT_TRUE(document.HasSection("leer"));
    EXPECT_FALSE(document.HasSection("FrmInfo"));
    // Reading alone never marks the document as modified.
    EXPECT_FALSE(document.Modified());
}

TEST(IniDocumentTest, LinesEndAtLineFeedCarriageReturnLineFeedOrALoneCarriageReturn)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        std::optional<std::string> a;
        std::optional<std::string> b;
    };
    // A lone CR ends a line just as LF or CR LF do. In "A=1\r2" the "2" becomes a line of its own
    // without '=', so A reads "1". LF followed by CR is two line ends with an empty line between
    // them. In CR CR LF, the first CR is a lone line end and the rest is one CR LF.
    const Case cases[] = {
        {"line feeds", "[S]\nA=1\nB=2\n", "1", "2"},
        {"CR LF", "[S]\r\nA=1\r\nB=2\r\n", "1", "2"},
        {"lone CR (old Mac)", "[S]\rA=1\rB=2\r", "1", "2"},
        {"lone CR inside a value", "[S]\nA=1\r2\nB=3", "1", "3"},
        {"a key that only a lone CR makes", "[S]\nA=1\rB=2\n", "1", "2"},
        {"a header that only a lone CR makes", "[T]\nA=0\r[S]\rB=2\n", std::nullopt, "2"},
        {"LF CR is two line ends", "[S]\n\rA=1\n\rB=2", "1", "2"},
        {"CR CR LF", "[S]\r\r\nA=1\r\r\nB=2", "1", "2"},
        {"no line end at the end", "[S]\nA=1\nB=2", "1", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TIniDocument document = TIniDocument::FromBytes(c.bytes);
        EXPECT_EQ(document.Value("S", "A"), c.a);
        EXPECT_EQ(document.Value("S", "B"), c.b);
        // Bytes must give back the input unchanged, mixed line ends and a missing final line end
        // included.
        EXPECT_EQ(document.Bytes(), c.bytes) << "nothing written, nothing changed";
    }
}

TEST(IniDocumentTest, IntegersAreDecimalOrThirtyTwoBitsOfHexadecimal)
{
    // 2147483648 as a decimal literal does not fit in int, so the smallest int is written as
    // -2147483647 - 1.
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"0", 0},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x10", 16},
        {"0X1f", 31},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
        {"0x0000000000FF", 255},
        {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        {"0x1G", std::nullopt},
        {"-0x10", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1,5", std::nullopt},
        {"1.0", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"True", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width digit
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseSettingsInteger(text), expected);
    }
}

TEST(IniDocumentTest, NumbersTakeACommaOrAPointAndAreWrittenWithoutExponent)
{
    // Either a comma or a point may separate the fraction, but a number with both is rejected.
    // Exponents, inf and nan are rejected. Blanks around the number are trimmed, as in " 12 ", but
    // a blank inside it is not. A leading separator is allowed, so ",5" is 0.5.
    const std::pair<const char *, std::optional<double>> read[] = {
        {"2,5", 2.5},    {"2.5", 2.5},    {"-3,75", -3.75}, {" 12 ", 12.0}, {",5", 0.5},
        {"1.000,5", {}}, {"1,000.5", {}}, {"1,5E3", {}},    {"1e3", {}},    {"inf", {}},
        {"nan", {}},     {"", {}},        {"abc", {}},      {"1 000", {}},  {"--1", {}},
    };
    for (const auto &[text, expected] : read) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseSettingsNumber(text), expected);
    }
    // A 1 followed by 400 zeros is beyond the range of a double, so parsing fails rather than
    // giving infinity.
    EXPECT_EQ(ParseSettingsNumber("1" + std::string(400, '0')), std::nullopt) << "too large for a double";

    // Output is rounded to 15 significant digits and written in fixed notation without trailing
    // zeros. 0.1 + 0.2 is stored just above 0.3 and rounds to "0,3". 123456789012345678 keeps
    // 123456789012346 and pads with zeros. 999999999999999.9 has 16 digits, and rounding to 15
    // carries up to 1000000000000000. Negative zero is written as "0".
    const std::pair<double, const char *> written[] = {
        {100.0, "100"},
        {2.5, "2,5"},
        {0.1 + 0.2, "0,3"},
        {1234567.25, "1234567,25"},
        {-3.75, "-3,75"},
        {-0.0, "0"},
        {1.0 / 3.0, "0,333333333333333"},
        {-2.0 / 3.0, "-0,666666666666667"},
        {123456789012345678.0, "123456789012346000"},
        {1e20, "100000000000000000000"},
        {1.5e-7, "0,00000015"},
        {-1e-5, "-0,00001"},
        {999999999999999.9, "1000000000000000"},
    };
    for (const auto &[number, text] : written) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatSettingsNumber(number, ","), text);
    }
    // The separator is a parameter, not taken from the locale.
    EXPECT_EQ(FormatSettingsNumber(2.5, "."), "2.5");

    // Whatever is written reads back as the value rounded to 15 significant digits.
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // A mantissa in (-10, 10) times 10 to the -12..18 covers values from about 1e-12 up to 1e19.
    std::uniform_int_distribution<int> exponent(-12, 18);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        char rounded[64];
        // %.14e prints one digit before the point and 14 after it, which is 15 significant digits.
        // Parsing that text with strtod gives the value the formatted text must read back as.
        std::snprintf(rounded, sizeof rounded, "%.14e", value);
        // Even and odd rounds alternate the separator, so both are checked on the way back.
        const std::string text = FormatSettingsNumber(value, i % 2 == 0 ? "," : ".");
        EXPECT_EQ(ParseSettingsNumber(text), std::strtod(rounded, nullptr)) << value << " as " << text;
    }
}

// --- writing ---

TEST(IniDocumentTest, WritingChangesOnlyTheWrittenLines)
{
    // The file uses CR LF and ends on a comment without a line end. A second section with the same
    // name as FrmMain but different case shows that writes go only to the first one.
    TIniDocument document = TIniDocument::FromBytes("; Marvento\r\n"
                                                    "[FrmMain]\r\n"
                                                    "Left = 10\r\n"
                                                    "Top=\"20\"\r\n"
                                                    "  Unknown=keep me  \r\n"
                                                    "not a key line\r\n"
                                                    "\r\n"
                                                    "[Fremd]\r\n"
                                                    "left=1\r\n"
                                                    "[frmmain]\r\n"
                                                    "Top=99\r\n"
                                                    "[frminfo]\r\n"
                                                    "Check=0\r\n"
                                                    "; last line without a line end");
    document.Write("FRMMAIN", "LEFT", "30");    // the first section of the name; the key keeps its spelling
    document.Write("FrmMain", "Top", "20");     // reads the same: the line keeps its quotes
    document.Write("FrmMain", "Width", "700");  // after the section's last key, before the other lines
    document.Write("FrmInfo", "Check", "1");    // in the last section
    document.Write("FrmInfo", "Neu", "a\r\nb"); // a new key at the end, on one line
    document.Write("Neu", "A", "b");            // a new section at the end
    EXPECT_TRUE(document.Modified());
    // Left = 10 is rewritten as "Left=" with no blanks, and Top keeps its quotes because its value
    // reads the same. The new Width goes after Unknown, the last key line, ahead of the non-key
    // line and the blank line. Neu goes after Check and before the trailing comment. That comment
    // gains a line end because the new section follows it.
    EXPECT_EQ(document.Bytes(), "; Marvento\r\n"
                                "[FrmMain]\r\n"
                                "Left=30\r\n"
                                "Top=\"20\"\r\n"
                                "  Unknown=keep me  \r\n"
                                "Width=700\r\n"
                                "not a key line\r\n"
                                "\r\n"
                                "[Fremd]\r\n"
                                "left=1\r\n"
                                "[frmmain]\r\n"
                                "Top=99\r\n"
                                "[frminfo]\r\n"
                                "Check=1\r\n"
                                "Neu=a b\r\n"
                                "; last line without a line end\r\n"
                                "[Neu]\r\n"
                                "A=b\r\n");
    // The same document reads its own writes at once, and the CR LF in the value reads as one
    // space.
    EXPECT_EQ(document.Value("frmmain", "Top"), "20");
    EXPECT_EQ(document.Value("FrmInfo", "Neu"), "a b");

    // New lines take the file's first line end, also a lone CR; an empty file takes the system's.
    TIniDocument oldMac = TIniDocument::FromBytes("[S]\rA=1");
    oldMac.Write("S", "B", "2");
    // The appended key ends with the file's lone CR, so the old last line "A=1" also gets one.
    EXPECT_EQ(oldMac.Bytes(), "[S]\rA=1\rB=2\r");
    // A document constructed with no bytes starts with no sections.
    TIniDocument empty;
    empty.Write("S", "A", "1");
    EXPECT_EQ(empty.Bytes(), "[S]" + NewLineEnd + "A=1" + NewLineEnd);
}

TEST(IniDocumentTest, ValuesCannotAddLinesAndReadAsTheyWillBeWritten)
{
    // What is written, and what the program sees before and after it has been written back.
    const std::pair<std::string, std::string> cases[] = {
        {"12\n[FrmInfo]\nX=1", "12 [FrmInfo] X=1"},
        {"3\r\nTop=5\rLeft=6", "3 Top=5 Left=6"},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a b c"},
        {"1\x00"
         "2"s,
         "1 2"},
        {"\x01\"7\"\x01", "7"},
        {"\xC2\xA0\"x\"\xC2\xA0", "x"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto &[value, seen] : cases) {
        SCOPED_TRACE(value);
        // A fresh document for each case, with a second section after the written key to catch
        // injected lines.
        TIniDocument document = TIniDocument::FromBytes("[FrmMain]\nEdtStart=1\n[FrmInfo]\nX=0\n");
        document.Write("FrmMain", "EdtStart", value);
        // Reading back the written bytes checks the file itself, not the document's own view of
        // it.
        const TIniDocument again = TIniDocument::FromBytes(document.Bytes());
        EXPECT_EQ(again.Value("FrmMain", "EdtStart"), seen);
        EXPECT_EQ(again.Value("FrmInfo", "X"), "0");
        // Top exists only inside the "3\r\nTop=5..." value, so finding it would mean the value had
        // split into lines.
        EXPECT_EQ(again.Value("FrmMain", "Top"), std::nullopt);
        // The file uses only LF, so any CR in the output could only come from the value.
        EXPECT_EQ(document.Bytes().find('\r'), std::string::npos);

        // Writing back what was seen leaves the file as it is.
        TIniDocument unchanged = TIniDocument::FromBytes(again.Bytes());
        // Writing a value that reads the same as the stored one must leave the bytes as they are.
        unchanged.Write("FrmMain", "EdtStart", *again.Value("FrmMain", "EdtStart"));
        EXPECT_EQ(unchanged.Bytes(), again.Bytes());
    }
}

// --- encodings ---

TEST(IniDocumentTest, ForeignLinesComeBackByteForByteAlsoWhereTheirBytesAreInvalid)
{
    // One file given line by line, the line holding Preis, and what that line must become in the
    // file's own encoding.
    struct Case
    {
        const char *name;
        std::vector<std::string> lines; // each with its line end
        std::size_t written;            // the line of Preis
        std::string expected;           // that line after writing "7 €"
        TIniEncoding encoding;
    };
    // Encodings are detected from the bytes, and lines are kept byte for byte even where they are
    // invalid in their encoding. Only the rewritten Preis line changes, and it keeps its own line
    // end, LF or lone CR included. That holds for a stray 8-bit byte after a UTF-8 mark,
    // unassigned code page bytes, unpaired surrogates, an odd last byte, and 8-bit text behind a
    // UTF-16 mark.
    const Case cases[] = {
        {"a stray windows-1252 byte in a file with a UTF-8 mark",
         {"\xEF\xBB\xBF; f\xFCr den Shop\r\n", "[Shop]\r\n",
          "Name=Gr\xF6\xDF"
          "e\r\n",
          "Preis=5\r\n", "\xC3\x28 broken\n", "Ende=\xE2\x82"},
         3,
         "Preis=7 \xE2\x82\xAC\r\n",
         TIniEncoding::Utf8WithByteOrderMark},
        {"UTF-8 without a mark",
         {"; f\xC3\xBCr\r", "[Shop]\r", "Preis=5\r", "\r", "Name=x"},
         2,
         "Preis=7 \xE2\x82\xAC\r",
         TIniEncoding::Utf8},
        {"windows-1252 with the unassigned bytes",
         {"; f\xFCr \x81\x8D\x8F\x90\x9D \xA0\x80\r\n", "[Shop]\r\n", "Preis=5\r\n", "Name=\x81\r\n"},
         2,
         "Preis=7 \x80\r\n",
         TIniEncoding::Cp1252},
        {"UTF-16 with unpaired surrogates and an odd last byte",
         {"\xFF\xFE" + utf16(u"; \xD800 alone\r\n"), utf16(u"[Shop]\r\n"), utf16(u"Preis=5\n"),
          utf16(u"Name=\xDC00\xD800\r"), utf16(u"Ende=1") + "\x41"},
         2,
         utf16(u"Preis=7 \x20AC\n"),
         TIniEncoding::Utf16LittleEndian},
        {"UTF-16 big endian",
         {"\xFE\xFF" + utf16(u"[Shop]\r\n", true), utf16(u"Preis=5\r\n", true), utf16(u"X=\xDBFF\r\n", true)},
         1,
         utf16(u"Preis=7 \x20AC\r\n", true),
         TIniEncoding::Utf16BigEndian},
        {"a UTF-16 mark in front of 8-bit text",
         {"\xFF\xFE[Shop]\r\nName=Gr\xF6\xDF"
          "e\r\n" +
              utf16(u"\n[Shop]\n"),
          utf16(u"Preis=5\n"), "odd tail!"},
         1,
         utf16(u"Preis=7 \x20AC\n"),
         TIniEncoding::Utf16LittleEndian},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniDocument document = TIniDocument::FromBytes(joined(c.lines));
        EXPECT_EQ(document.Encoding(), c.encoding);
        EXPECT_EQ(document.Value("Shop", "Preis"), "5");
        // Section and key are given in lower case, so Write must also match names regardless of
        // case.
        document.Write("shop", "preis", "7 \xE2\x82\xAC");
        std::vector<std::string> expected = c.lines;
        expected[c.written] = c.expected;
        EXPECT_EQ(document.Bytes(), joined(expected));
        // Loading the result again confirms the new line was encoded correctly for the detected
        // encoding.
        EXPECT_EQ(TIniDocument::FromBytes(document.Bytes()).Value("Shop", "Preis"), "7 \xE2\x82\xAC");
    }
}

TEST(IniDocumentTest, EveryEncodingTakesAnyTextAndKeepsItsOwn)
{
    // Text with characters outside ASCII, several of which the 8-bit code page has.
    const std::string text = "Gr\xC3\xB6\xC3\x9F"
                             "e 5 \xE2\x82\xAC \xE2\x80\x9Eja\xE2\x80\x9C";
    const std::pair<std::string, TIniEncoding> cases[] = {
        {"[S]\r\nA=\xC3\xA4\r\n", TIniEncoding::Utf8},
        {"\xEF\xBB\xBF[S]\r\nA=1\r\n", TIniEncoding::Utf8WithByteOrderMark},
        {"[S]\r\nA=\xE4\r\n", TIniEncoding::Cp1252},
        {"\xFF\xFE" + utf16(u"[S]\r\nA=1\r\n"), TIniEncoding::Utf16LittleEndian},
        {"\xFE\xFF" + utf16(u"[S]\r\nA=1\r\n", true), TIniEncoding::Utf16BigEndian},
    };
    for (const auto &[bytes, encoding] : cases) {
        SCOPED_TRACE(static_cast<int>(encoding));
        TIniDocument document = TIniDocument::FromBytes(bytes);
        ASSERT_EQ(document.Encoding(), encoding);
        document.Write("S", "A", text);
        // A four-byte UTF-8 sequence needs a surrogate pair in UTF-16 and is missing from the code
        // page.
        document.Write("S", "B", "\xF0\x9F\x98\x80");
        const TIniDocument again = TIniDocument::FromBytes(document.Bytes());
        // Only the code page file cannot hold every character. After the emoji it is written out
        // as UTF-16 little endian, while each other encoding keeps its own.
        const bool widened = encoding == TIniEncoding::Cp1252;
        EXPECT_EQ(again.Encoding(), widened ? TIniEncoding::Utf16LittleEndian : encoding);
        EXPECT_EQ(again.Value("S", "A"), text);
        EXPECT_EQ(again.Value("S", "B"), "\xF0\x9F\x98\x80");
    }
}

TEST(IniDocumentTest, CodePageFileTakingACharacterItLacksBecomesUtf16Whole)
{
    const std::string cp1252 = "; f\xFCr \x81 und \x80\r\n[Shop]\r\nName=Gr\xF6\xDF"
                               "e\r\nPreis=5\r\n; Ende";
    // The replacement fits the code page, so the file stays 8-bit and only the Name line changes,
    // encoded in the code page. The unassigned byte in the comment is kept as it is.
    TIniDocument fitting = TIniDocument::FromBytes(cp1252);
    fitting.Write("Shop", "Name", "\xE2\x80\x9EWei\xC3\x9F\xE2\x80\x9C"); // in the code page
    EXPECT_EQ(fitting.Bytes(), "; f\xFCr \x81 und \x80\r\n[Shop]\r\nName=\x84Wei\xDF\x93\r\nPreis=5\r\n; Ende");

    // A character missing from the code page converts the whole file to UTF-16 little endian with
    // a byte order mark, every old line included. The unassigned byte becomes the code point of
    // the same value.
    TIniDocument document = TIniDocument::FromBytes(cp1252);
    document.Write("Shop", "Name", "\xE2\x9C\x93 \xF0\x9F\x98\x80"); // a check mark and an emoji
    EXPECT_EQ(document.Encoding(), TIniEncoding::Cp1252) << "until saved";
    EXPECT_EQ(document.Bytes(), "\xFF\xFE" + utf16(u"; f\u00FCr \u0081 und \u20AC\r\n[Shop]\r\n"
                                                   u"Name=\u2713 \xD83D\xDE00\r\nPreis=5\r\n; Ende"));
}

// Random files of random lines, with a known key among them: writing it changes its line and no other byte.
TEST(IniDocumentTest, RandomFilesKeepEveryLineButTheWrittenOne)
{
    std::mt19937 random(20260101);
    // Gives a uniform index in [0, n-1]. Each call here passes an n of at least 1.
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::string ends[] = {"\n", "\r\n", "\r"};
    const std::string tokens[] = {
        "[",        "]",        "=",    ";",    " ",    "\t",           "\"",    "'",    "a", "Z", "\xEF\xBB\xBF",
        "\xFF\xFE", "\xC3\xA4", "\xE4", "\x81", "\xC3", "\xED\xA0\x80", "\x00"s, "fuzz="};
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // The values 0 to 3 follow the order in the comment, and the mark is added further down.
        const std::size_t kind = below(4); // UTF-8 mark, none, UTF-16 little endian, UTF-16 big endian
        const bool utf16File = kind >= 2;
        // Converts ASCII into the file's encoding by widening each character to one code unit, so
        // headers, keys and line ends match the file.
        const auto inFile = [&](const std::string &ascii) {
            if (!utf16File)
                return ascii;
            return utf16(std::u16string(ascii.begin(), ascii.end()), kind == 3);
        };

        std::vector<std::string> lines;
        const std::size_t count = below(12);
        for (std::size_t i = 0; i < count; ++i) {
            // Never empty, so that a lone CR before it stays lone; the letters make no section "Zufall".
            std::string line;
            const std::size_t length = 1 + below(10);
            for (std::size_t k = 0; k < length; ++k)
                line += tokens[below(std::size(tokens))];
            // In UTF-16 files the token line is replaced by random code units, so the tokens only
            // shape the 8-bit files.
            if (utf16File) {
                // Random code units other than line ends, unpaired surrogates included.
                std::u16string units(1 + below(8), u'x');
                for (char16_t &unit : units) {
                    unit = static_cast<char16_t>(below(0x10000));
                    // CR and LF units are turned into '=', so the line ends placed between lines
                    // stay the only ones.
                    if (unit == u'\n' || unit == u'\r')
                        unit = u'=';
                }
                line = utf16(units, kind == 3);
            }
            lines.push_back(line + inFile(ends[below(3)]));
        }
        // at is in [0, count], so the known section can come first, last or anywhere between.
        const std::size_t at = below(lines.size() + 1);
        const std::string end = ends[below(3)];
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), inFile("[Zufall]" + end));
        // The blanks around '=' are expected to disappear when the key is written, and the line
        // keeps the end chosen here.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, inFile("Fuzz = 0" + end));
        const std::string mark = kind == 0 ? "\xEF\xBB\xBF" : kind == 2 ? "\xFF\xFE" : kind == 3 ? "\xFE\xFF" : "";
        const std::string &front = lines.front();
        // Only a file with no mark needs this. A random first line that began with a mark would
        // change the detected encoding.
        if (kind == 1 &&
            (front.starts_with("\xEF\xBB\xBF") || front.starts_with("\xFF\xFE") || front.starts_with("\xFE\xFF")))
            lines.front().insert(0, "x"); // a file without a mark does not start with one
        lines.front().insert(0, mark);
        // An odd trailing byte in UTF-16 files half the time. It must survive after the last line.
        const std::string tail = utf16File && below(2) == 0 ? "\x7F" : "";

        TIniDocument document = TIniDocument::FromBytes(joined(lines) + tail);
        ASSERT_EQ(document.Value("Zufall", "Fuzz"), "0");
        document.Write("Zufall", "Fuzz", "1");
        std::vector<std::string> expected = lines;
        // The expected file differs from the input only in the key's own line.
        expected[at + 1] = inFile("Fuzz=1" + end);
        EXPECT_EQ(document.Bytes(), joined(expected) + tail);
    }
}

} // namespace
