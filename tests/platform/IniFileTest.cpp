/*
 * Tests IniFile, which reads a settings file once on construction, answers reads from memory and
 * touches the disk only when save() follows writes. A fixture gives each test a fresh temporary
 * folder to hold its files. The cases cover lookup without regard to case, trimming and quotes,
 * parsing of integers, floats and dates, keeping every unwritten byte, the file's encoding and
 * failed saves. On POSIX, child processes with a size limit, dropped privileges or a kill at a
 * random moment check that a save leaves the old or the new file whole and reports failure as
 * IniWriteError.
 */
#include "platform/IniFile.h"
#include "TestSupport.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own QTemporaryDir, which is deleted with its contents when the fixture is
// destroyed, so no file reaches the next test.
class IniFileTest : public ::testing::Test
{
protected:
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a failed open is recorded and the path still returned, so the test then fails at its
    // own checks.
    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // As std::string, so that a difference shows as readable text.
    static std::string readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty string, which differs from any expected
        // content.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    QTemporaryDir m_dir;
};

// A sample full of traps: a key before any section, padded names and values, double and single
// quotes, an unclosed quote, quotes inside a value, a commented key, a line without '=', a
// non-ASCII value and a section name padded inside its brackets.
const QByteArray readingSample = "; Left=99 before any section\n"
                                 "[frmmain]\n"
                                 "  left = 12  \n"
                                 "Top=\"34\"\n"
                                 "Quoted=' x y '\n"
                                 "Empty=\n"
                                 "Blanks=   \n"
                                 "OpenQuote=\"abc\n"
                                 "Inner=a \"b\" c\n"
                                 "; Width=5\n"
                                 "NoEqualsSign\n"
                                 "Umlaut=Größe\n"
                                 "[ Other ]\n"
                                 "Left=5\n";

TEST_F(IniFileTest, FindsSectionsAndKeysWithoutRegardToCaseAndReadsValuesTrimmedWithoutQuotes)
{
    // The file is read once here; every lookup below is answered from memory.
    const IniFile ini(writeFile(u"read.ini"_s, readingSample));
    const QString missing = u"<missing>"_s;
    struct Case
    {
        const char *section;
        const char *key;
        QString expected;
    };
    // Worked: "  left = 12  " matches FrmMain/Left and reads 12; "' x y '" loses only its quotes
    // and keeps the inner spaces; "\"abc" has no closing quote and stays as is; "; Width=5" and
    // "NoEqualsSign" are no keys and FrmInfo is no section, so all three give the default.
    const Case cases[] = {
        {"FrmMain", "Left", u"12"_s},         {"FRMMAIN", "LEFT", u"12"_s},         {"FrmMain", "Top", u"34"_s},
        {"FrmMain", "Quoted", u" x y "_s},    {"FrmMain", "Empty", u""_s},          {"FrmMain", "Blanks", u""_s},
        {"FrmMain", "OpenQuote", u"\"abc"_s}, {"FrmMain", "Inner", u"a \"b\" c"_s}, {"FrmMain", "Width", missing},
        {"FrmMain", "NoEqualsSign", missing}, {"frmMain", "umlaut", u"Größe"_s},    {"other", "left", u"5"_s},
        {"FrmInfo", "Left", missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(ini.readString(section, key, missing), c.expected);
        // hasKey must agree with readString: a key exists exactly when the default did not come
        // back, which holds because no value in the sample is "<missing>".
        EXPECT_EQ(ini.hasKey(section, key), c.expected != missing);
    }
    // "[ Other ]" is found as OTHER, so section names are trimmed and compared without case.
    EXPECT_TRUE(ini.hasSection(u"OTHER"_s));
    EXPECT_FALSE(ini.hasSection(u"FrmInfo"_s));
}

TEST_F(IniFileTest, IntegersAndBooleansAcceptDecimalAndHexOnly)
{
    const IniFile ini(writeFile(u"numbers.ini"_s, "[FrmMain]\n"
                                                  "Hex=0x10\n"
                                                  "HexUpper=0X1f\n"
                                                  "AllBits=0xFFFFFFFF\n"
                                                  "HexTooLong=0x100000000\n"
                                                  "HexEmpty=0x\n"
                                                  "HexBad=0x1G\n"
                                                  "Negative=-7\n"
                                                  "Plus=+7\n"
                                                  "Word=True\n"
                                                  "Two=2\n"
                                                  "Zero=0\n"
                                                  "Fraction=1,5\n"
                                                  "Sign=-\n"
                                                  "Largest=2147483647\n"
                                                  "Smallest=-2147483648\n"
                                                  "TooLarge=2147483648\n"
                                                  "Blank=\n"
                                                  "Quoted=\"3\"\n"));
    // A value no key in the file holds, so every value that fails to parse shows up as 4711.
    const int fallback = 4711;
    // Worked: 0xFFFFFFFF fills all 32 bits and reads as -1, while 0x100000000 needs a 33rd bit and
    // gives the fallback, as does 2147483648, one past the int maximum; "\"3\"" reads 3, so quotes
    // go before parsing. The smallest int is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit in int.
    const std::pair<const char *, int> integers[] = {
        {"Hex", 16},
        {"HexUpper", 31},
        {"AllBits", -1},
        {"HexTooLong", fallback},
        {"HexEmpty", fallback},
        {"HexBad", fallback},
        {"Negative", -7},
        {"Plus", 7},
        {"Word", fallback},
        {"Two", 2},
        {"Zero", 0},
        {"Fraction", fallback},
        {"Sign", fallback},
        {"Largest", 2147483647},
        {"Smallest", -2147483647 - 1},
        {"TooLarge", fallback},
        {"Blank", fallback},
        {"Quoted", 3},
        {"Missing", fallback},
    };
    for (const auto &[key, expected] : integers) {
        SCOPED_TRACE(key);
        // Every key goes through the same fallback, so a wrongly accepted value and a wrongly
        // refused one both show as a mismatch.
        EXPECT_EQ(ini.readInteger(u"FrmMain"_s, QString::fromLatin1(key), fallback), expected);
    }

    // A word is no integer and gives the default either way; every integer other than 0 is true.
    EXPECT_TRUE(ini.readBool(u"FrmMain"_s, u"Word"_s, true));
    // Worked: Two=2 and Negative=-7 are both true, Zero=0 is false despite a true default, and
    // Missing keeps its default.
    EXPECT_FALSE(ini.readBool(u"FrmMain"_s, u"Word"_s, false));
    EXPECT_TRUE(ini.readBool(u"FrmMain"_s, u"Two"_s, false));
    EXPECT_TRUE(ini.readBool(u"FrmMain"_s, u"Negative"_s, false));
    EXPECT_FALSE(ini.readBool(u"FrmMain"_s, u"Zero"_s, true));
    EXPECT_TRUE(ini.readBool(u"FrmMain"_s, u"Missing"_s, true));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnlyBySavingWrites)
{
    // The file does not exist yet; nothing in the block below may create it.
    const QString path = pathOf(u"absent.ini"_s);
    {
        IniFile ini(path);
        EXPECT_FALSE(ini.hasSection(u"FrmMain"_s));
        EXPECT_EQ(ini.readInteger(u"FrmMain"_s, u"Left"_s, 42), 42);
        EXPECT_EQ(ini.readString(u"FrmMain"_s, u"EdtStart"_s, u"1,00"_s), u"1,00"_s);
        // With no write made, save() has nothing pending and leaves the disk alone, which the
        // exists check after the block confirms.
        ini.save(); // nothing written, nothing to save
    }
    EXPECT_FALSE(QFile::exists(path));

    // A folder in place of the file reads as empty too.
    EXPECT_FALSE(IniFile(m_dir.path()).hasSection(u"FrmMain"_s));

    // Writes go to memory first and reads see them at once; the file appears only with save().
    IniFile ini(path);
    ini.writeInteger(u"FrmMain"_s, u"Left"_s, 5);
    ini.writeString(u"FrmMain"_s, u"EdtStart"_s, u"12,50"_s);
    ini.writeBool(u"FrmInfo"_s, u"ChkAutoCheckUpdates"_s, true);
    EXPECT_EQ(ini.readInteger(u"FrmMain"_s, u"Left"_s, 0), 5) << "reads see the writes before saving";
    EXPECT_FALSE(QFile::exists(path)) << "writes wait for save()";
    ini.save();
    // A new file gets LF line ends, sections in the order first written, keys in write order, and
    // true written as 1.
    EXPECT_EQ(readFile(path), std::string("[FrmMain]\nLeft=5\nEdtStart=12,50\n[FrmInfo]\nChkAutoCheckUpdates=1\n"));
}

TEST_F(IniFileTest, WritingChangesOnlyTheWrittenKeysAndKeepsEveryOtherByte)
{
    // An original with a byte order mark, CRLF line ends, a padded key, a quoted value, an unknown
    // key, a non-key line, a comment before the next section, a lower-case section and a last line
    // without a line end.
    const QByteArray original = "\xEF\xBB\xBF; Marvento settings\r\n"
                                "\r\n"
                                "[FrmMain]\r\n"
                                "Left = 10\r\n"
                                "Top=\"20\"\r\n"
                                "  Unknown=keep me  \r\n"
                                "not a key line\r\n"
                                "\r\n"
                                "; belongs to the next section\r\n"
                                "[Fremd]\r\n"
                                "left=1\r\n"
                                "[frminfo]\r\n"
                                "ChkAutoCheckUpdates=0\r\n"
                                "; last line without a line end";
    const QString path = writeFile(u"keep.ini"_s, original);

    IniFile ini(path);
    ini.writeInteger(u"FRMMAIN"_s, u"LEFT"_s, 30);   // existing key: its line changes, its spelling stays
    ini.writeInteger(u"FrmMain"_s, u"Top"_s, 20);    // same value: the line keeps its quotes
    ini.writeInteger(u"FrmMain"_s, u"Width"_s, 700); // new key: after the section's last key
    ini.writeBool(u"FrmInfo"_s, u"ChkAutoCheckUpdates"_s, true);
    ini.writeString(u"FrmInfo"_s, u"RadTouchMode"_s, u"1"_s); // new key at the end of the file
    ini.writeString(u"Neu"_s, u"A"_s, u"b"_s);                // new section at the end
    ini.save();

    // Worked: "Left = 10" becomes "Left=30", keeping the file's spelling but not its spaces; Width
    // lands after "  Unknown=keep me  ", the last key of [FrmMain], ahead of the non-key line,
    // blank and comment; RadTouchMode follows the last key of [frminfo], and the trailing comment
    // gains a CRLF before [Neu]. New lines take the file's CRLF and the byte order mark stays.
    EXPECT_EQ(readFile(path), std::string("\xEF\xBB\xBF; Marvento settings\r\n"
                                          "\r\n"
                                          "[FrmMain]\r\n"
                                          "Left=30\r\n"
                                          "Top=\"20\"\r\n"
                                          "  Unknown=keep me  \r\n"
                                          "Width=700\r\n"
                                          "not a key line\r\n"
                                          "\r\n"
                                          "; belongs to the next section\r\n"
                                          "[Fremd]\r\n"
                                          "left=1\r\n"
                                          "[frminfo]\r\n"
                                          "ChkAutoCheckUpdates=1\r\n"
                                          "RadTouchMode=1\r\n"
                                          "; last line without a line end\r\n"
                                          "[Neu]\r\n"
                                          "A=b\r\n"));
}

TEST_F(IniFileTest, SavingReplacesTheFileAndKeepsItsPermissions)
{
    const QString path = writeFile(u"mode.ini"_s, "[FrmMain]\nLeft=1\n");
    // Group may read, others may not; the saved file must end with exactly these bits.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    IniFile ini(path);
    ini.writeInteger(u"FrmMain"_s, u"Left"_s, 2);
    ini.save();
    EXPECT_EQ(readFile(path), std::string("[FrmMain]\nLeft=2\n"));
    // The User flags describe what the current user may do, which depends on who runs the test, so
    // they are masked out and only owner, group and other bits are compared.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
    // Only the settings file remains, so whatever temporary file save() used is gone.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"mode.ini"_s}) << "no temporary file left";
}

TEST_F(IniFileTest, FailedSaveRaisesTheMessageAndLeavesTheOldFileAsItWas)
{
    const QByteArray original = "[FrmMain]\nLeft=1\n";
    const QString readOnly = writeFile(u"readonly.ini"_s, original);
    // All write bits are removed, so a normal user can read the file but not write it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A plain file, later used as a parent folder; its non-ASCII name also passes through the
    // error message.
    const QString plainFile = writeFile(u"Datei-Ä"_s, "no folder");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"folder.ini"_s));

    struct Case
    {
        const char *name;
        QString path;
        bool existing;
    };
    // The case names mark the two cases that fail even when the test runs as administrator, so
    // they hold under root as well.
    const Case cases[] = {
        {"read-only file (refused also for the administrator)", readOnly, true},
        {"missing folder", pathOf(u"fehlt/Marvento.ini"_s), false},
        {"parent is a file (fails also for the administrator)", plainFile + u"/Marvento.ini"_s, false},
        {"a folder in place of the file", pathOf(u"folder.ini"_s), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The listing before the save; afterwards it must be the same, so a failed save leaves no
        // temporary file or folder behind.
        const QStringList entriesBefore = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        IniFile ini(c.path);
        // Two writes, so save() has pending work and must reach the disk.
        ini.writeInteger(u"FrmMain"_s, u"Left"_s, 2);
        ini.writeInteger(u"FrmMain"_s, u"Top"_s, 3);
        try {
            ini.save();
            ADD_FAILURE() << "save() did not fail";
        } catch (const IniWriteError &error) {
            // what() holds the message in UTF-8 with the path in native separators, while path()
            // returns the path as given.
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      u"In %1 kann nicht geschrieben werden"_s.arg(QDir::toNativeSeparators(c.path)));
            EXPECT_EQ(error.path(), c.path);
        }
        // Only an existing file can be checked for being unchanged; for the others the listing
        // check covers it.
        if (c.existing) {
            EXPECT_EQ(readFile(c.path), original.toStdString());
        }
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
    }
    // The file used as a parent keeps its content.
    EXPECT_EQ(readFile(plainFile), "no folder");
}

TEST_F(IniFileTest, TextWithLineBreaksCannotAddKeysOrSections)
{
    // Two sections, so a value holding "[FrmInfo]" or "X=1" on a line of its own would show as a
    // new section or a changed key.
    const QString path = writeFile(u"inject.ini"_s, "[FrmMain]\nEdtStart=1\n[FrmInfo]\nX=0\n");
    {
        IniFile ini(path);
        ini.writeString(u"FrmMain"_s, u"EdtStart"_s, u"12\n[FrmInfo]\nX=1"_s);
        ini.writeString(u"FrmMain"_s, u"EdtEnd"_s, u"3\r\nTop=5\rLeft=6\tZ\u2028W=1"_s);
        ini.save();
    }
    const IniFile ini(path);
    // LF, CR, CR LF, tab and U+2028 each become one space, so each value stays on a single line;
    // "3\r\nTop=5" reads "3 Top=5", CR LF giving one space and not two.
    EXPECT_EQ(ini.readString(u"FrmMain"_s, u"EdtStart"_s, {}), u"12 [FrmInfo] X=1"_s);
    EXPECT_EQ(ini.readString(u"FrmMain"_s, u"EdtEnd"_s, {}), u"3 Top=5 Left=6 Z W=1"_s);
    // X in FrmInfo keeps 0, and FrmMain gains no Top or Left key.
    EXPECT_EQ(ini.readInteger(u"FrmInfo"_s, u"X"_s, -1), 0);
    EXPECT_FALSE(ini.hasKey(u"FrmMain"_s, u"Top"_s));
    EXPECT_FALSE(ini.hasKey(u"FrmMain"_s, u"Left"_s));
    const std::string content = readFile(path);
    // Worked: [FrmMain], EdtStart, EdtEnd (added after the section's last key), [FrmInfo] and X=0
    // make exactly five lines.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 5);
}

TEST_F(IniFileTest, FloatsUseTheLocaleDecimalSeparatorWithoutGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Worked: 0.1 + 0.2 is held as 0.30000000000000004 and prints as "0,3", and 1/3 prints with
    // fifteen significant digits, so output is rounded to 15 significant digits; 1234567.25 shows
    // no grouping and -0.0 loses its sign.
    const std::pair<double, const char *> written[] = {
        {100.0, "100"},
        {2.5, "2,5"},
        {0.1 + 0.2, "0,3"},
        {1234567.25, "1234567,25"},
        {-3.75, "-3,75"},
        {-0.0, "0"},
        {1.0 / 3.0, "0,333333333333333"},
    };
    const QString path = pathOf(u"float.ini"_s);
    {
        IniFile ini(path);
        for (const auto &[number, text] : written) {
            SCOPED_TRACE(text);
            EXPECT_EQ(IniFile::formatFloat(number, german), QString::fromLatin1(text));
        }
        // With the German locale, 2.5 is written "2,5" and 12.0 without decimals, as the file
        // check below shows.
        ini.writeFloat(u"FrmMain"_s, u"EdtWachstum"_s, 2.5, german);
        ini.writeFloat(u"FrmMain"_s, u"EdtAnzeigeStandard"_s, 12.0, german);
        ini.save();
    }
    EXPECT_EQ(readFile(path), std::string("[FrmMain]\nEdtWachstum=2,5\nEdtAnzeigeStandard=12\n"));

    // Values the program does not write: a grouped number, an exponent, a word, a blank and "inf".
    const IniFile ini(writeFile(u"floats.ini"_s, "[FrmMain]\nComma=2,5\nPoint=2.5\nGrouped=1.000,5\nWord=abc\n"
                                                 "Blank=\nInfinite=inf\nExponent=1,5E3\n"));
    const double fallback = -1.0;
    // A decimal comma and a decimal point read alike, whatever the locale the program runs with, as the
    // command-line tool reads them.
    for (const QLocale &locale : {german, english}) {
        SCOPED_TRACE(locale.name().toStdString());
        // setDefault changes the process-wide default locale; the two readings must come out the
        // same under either.
        QLocale::setDefault(locale);
        EXPECT_DOUBLE_EQ(ini.readFloat(u"FrmMain"_s, u"Comma"_s, fallback), 2.5);
        EXPECT_DOUBLE_EQ(ini.readFloat(u"FrmMain"_s, u"Point"_s, fallback), 2.5);
    }
    // The refusals run with German as default, where a comma is the decimal separator and a point
    // groups, so "1.000,5" is a well-formed grouped number there and must still be refused.
    QLocale::setDefault(german);
    // Never written by the program: no grouping, no exponent.
    for (const char *key : {"Grouped", "Exponent", "Word", "Blank", "Infinite", "Missing"}) {
        SCOPED_TRACE(key);
        EXPECT_DOUBLE_EQ(ini.readFloat(u"FrmMain"_s, QString::fromLatin1(key), fallback), fallback);
    }
}

TEST_F(IniFileTest, DatesUseTheLocaleShortDateAndLongTimeAndDropMidnight)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QDateTime midnight(QDate(2031, 12, 24), QTime(0, 0));
    // Worked: the German short date with long time gives "05.03.2024 14:07:09"; at 00:00 the time
    // is left out, leaving "24.12.2031".
    EXPECT_EQ(IniFile::formatDateTime(afternoon, german), u"05.03.2024 14:07:09"_s);
    EXPECT_EQ(IniFile::formatDateTime(midnight, german), u"24.12.2031"_s);

    const QString path = pathOf(u"date.ini"_s);
    {
        IniFile ini(path);
        ini.writeDateTime(u"FrmMain"_s, u"DatLastUpdateCheck"_s, afternoon, german);
        ini.writeDateTime(u"FrmMain"_s, u"Midnight"_s, midnight, german);
        ini.save();
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.readDateTime(u"FrmMain"_s, u"DatLastUpdateCheck"_s, {}, german), afternoon);
    // A date without a time reads back as midnight, so the dropped time makes the round trip
    // exact.
    EXPECT_EQ(ini.readDateTime(u"FrmMain"_s, u"Midnight"_s, {}, german), midnight);

    // Typed by hand: a time without seconds is accepted, while a word, a blank and 31 February
    // give the fallback.
    const IniFile typed(writeFile(u"dates.ini"_s, "[FrmMain]\nNoSeconds=05.03.2024 14:07\nWord=gestern\n"
                                                  "Blank=\nBadDay=31.02.2024\n"));
    // A fallback at noon on a date found nowhere in the file, so it cannot be confused with a
    // parsed value.
    const QDateTime fallback(QDate(2000, 1, 1), QTime(12, 0));
    EXPECT_EQ(typed.readDateTime(u"FrmMain"_s, u"NoSeconds"_s, fallback, german),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    for (const char *key : {"Word", "Blank", "BadDay", "Missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(typed.readDateTime(u"FrmMain"_s, QString::fromLatin1(key), fallback, german), fallback);
    }
}

// --- encodings ---

enum class Encoding
{
    Utf8,
    Utf8WithMark,
    Cp1252,
    Utf16LittleEndian,
    Utf16BigEndian
};

// Builds the bytes of a test file; the UTF-16 forms begin with their byte order marks, and text
// outside the code page gives a placeholder that makes the comparison fail instead of throwing
// from an empty optional.
QByteArray encoded(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8WithMark:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Cp1252:
        return EncodeCp1252(text).value_or("<not in cp1252>");
    case Encoding::Utf16LittleEndian: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return "\xFF\xFE" + QByteArray(encoder(text));
    }
    case Encoding::Utf16BigEndian: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return "\xFE\xFF" + QByteArray(encoder(text));
    }
    }
    // Reached only for a value outside the enum; every named value returns inside the switch.
    return {};
}

// A comment with characters that only survive when the file is decoded and encoded exactly: an unassigned
// byte of the code page (0x81) and a non-breaking space.
const QString windowsText = u"; Einstellungen f\u00fcr \u0081Gr\u00f6\u00dfe\u00a0\r\n"
                            u"[FrmMain]\r\n"
                            u"Name=Gr\u00f6\u00dfe\r\n"
                            u"Preis=5 \u20ac\r\n"
                            u"[FrmInfo]\r\n"
                            u"X=1\r\n"_s;

TEST_F(IniFileTest, ReadsWindowsEncodingsAndWritesEachFileBackInItsOwn)
{
    // Name gets a new value, Preis its old one again, and Neu is added after Preis as the last key
    // of [FrmMain]; the comment line must come back byte for byte.
    const QString expectedText = u"; Einstellungen f\u00fcr \u0081Gr\u00f6\u00dfe\u00a0\r\n"
                                 u"[FrmMain]\r\n"
                                 u"Name=Wei\u00df\r\n"
                                 u"Preis=5 \u20ac\r\n"
                                 u"Neu=\u00c4 \u20ac\r\n"
                                 u"[FrmInfo]\r\n"
                                 u"X=1\r\n"_s;
    const std::pair<const char *, Encoding> cases[] = {
        {"UTF-8", Encoding::Utf8},
        {"UTF-8 with byte order mark", Encoding::Utf8WithMark},
        {"code page 1252", Encoding::Cp1252},
        {"UTF-16 little endian", Encoding::Utf16LittleEndian},
        {"UTF-16 big endian", Encoding::Utf16BigEndian},
    };
    for (const auto &[name, encoding] : cases) {
        SCOPED_TRACE(name);
        // Each encoding gets its own file, named after its case.
        const QString path = writeFile(QString::fromLatin1(name) + u".ini"_s, encoded(windowsText, encoding));
        {
            IniFile ini(path);
            EXPECT_EQ(ini.readString(u"FrmMain"_s, u"Name"_s, {}), u"Gr\u00f6\u00dfe"_s);
            EXPECT_EQ(ini.readString(u"FrmMain"_s, u"Preis"_s, {}), u"5 \u20ac"_s);
            EXPECT_EQ(ini.readInteger(u"FrmInfo"_s, u"X"_s, 0), 1);
            // Preis is given its own value again, which must leave its line unchanged.
            ini.writeString(u"FrmMain"_s, u"Name"_s, u"Wei\u00df"_s);
            ini.writeString(u"FrmMain"_s, u"Preis"_s, u"5 \u20ac"_s);
            ini.writeString(u"FrmMain"_s, u"Neu"_s, u"\u00c4 \u20ac"_s);
            ini.save();
        }
        // The saved bytes must equal expectedText in the same encoding, byte order mark included,
        // so no file changes its encoding.
        EXPECT_EQ(readFile(path), encoded(expectedText, encoding).toStdString());
        // A fresh IniFile rereads the saved file, so the new key is found through the encoding
        // check and not only in memory.
        EXPECT_EQ(IniFile(path).readString(u"FrmMain"_s, u"Neu"_s, {}), u"\u00c4 \u20ac"_s);
    }

    // A new file is UTF-8 without a byte order mark.
    const QString fresh = pathOf(u"neu.ini"_s);
    IniFile ini(fresh);
    ini.writeString(u"FrmMain"_s, u"Name"_s, u"Gr\u00f6\u00dfe \u20ac"_s);
    ini.save();
    // The non-ASCII characters are stored as their UTF-8 bytes, with no byte order mark in front
    // and LF line ends.
    EXPECT_EQ(readFile(fresh), std::string("[FrmMain]\nName=Gr\xC3\xB6\xC3\x9F"
                                           "e \xE2\x82\xAC\n"));
}

TEST_F(IniFileTest, CodePageFileTakingACharacterItLacksBecomesUtf16Whole)
{
    // A code page file whose Name then gets characters the code page lacks; the last one is a
    // surrogate pair in UTF-16.
    const QString path = writeFile(u"ansi.ini"_s, encoded(windowsText, Encoding::Cp1252));
    {
        IniFile ini(path);
        ini.writeString(u"FrmMain"_s, u"Name"_s, u"\u2260 \u2713 \U0001F600"_s);
        ini.save();
        // encoding() reports the file's encoding after save(), now UTF-16 little endian.
        EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf16LittleEndian);
    }
    QString expected = windowsText;
    expected.replace(u"Name=Gr\u00f6\u00dfe"_s, u"Name=\u2260 \u2713 \U0001F600"_s);
    // The whole file, not only Name, is now UTF-16 little endian with its byte order mark; the
    // text of every other line, comment included, is unchanged.
    EXPECT_EQ(readFile(path), encoded(expected, Encoding::Utf16LittleEndian).toStdString());

    const IniFile again(path);
    EXPECT_EQ(again.readString(u"FrmMain"_s, u"Name"_s, {}), u"\u2260 \u2713 \U0001F600"_s);
    // A value written before the change, with a character the code page has, still reads correctly
    // after it.
    EXPECT_EQ(again.readString(u"FrmMain"_s, u"Preis"_s, {}), u"5 \u20ac"_s);
}

TEST_F(IniFileTest, ValuesWithControlCharactersReadAsTheyWillBeWritten)
{
    // Raw value in the file, and what the program sees. Writing back what it saw leaves the file untouched.
    // A lone CR ends the line: what follows it is a line of its own.
    const std::pair<QString, QString> cases[] = {
        {u"1\u00012"_s, u"1 2"_s},        {u"1\r2"_s, u"1"_s},          {u"1\u20282"_s, u"1 2"_s},
        {u"1\u20292"_s, u"1 2"_s},        {u"1\u00852"_s, u"1 2"_s},    {u"1\u007f2"_s, u"1 2"_s},
        {u"1\u00a02"_s, u"1\u00a02"_s},   {u"\u00a05\u00a0"_s, u"5"_s}, {u"5\u0001"_s, u"5"_s},
        {u"\u20285"_s, u"5"_s},           {u"\"\u0001\""_s, u" "_s},    {u"\u0001\"7\"\u0001"_s, u"7"_s},
        {u"\u00a0\"x\"\u00a0"_s, u"x"_s}, {u"a\tb"_s, u"a b"_s},        {u"\u0000"_s, u""_s},
    };
    for (const auto &[raw, expected] : cases) {
        SCOPED_TRACE(raw.toStdString());
        const QByteArray content = "[FrmMain]\nEdtStart=" + raw.toUtf8() + "\nEdtEnd=3\n";
        const QString path = writeFile(u"hostile.ini"_s, content);
        {
            IniFile ini(path);
            const QString seen = ini.readString(u"FrmMain"_s, u"EdtStart"_s, u"<missing>"_s);
            EXPECT_EQ(seen, expected);
            // Writing back the value as read must leave the EdtStart line byte for byte as it was
            // while EdtEnd becomes 4; with "1\r2" the "2" stays on a line of its own.
            ini.writeString(u"FrmMain"_s, u"EdtStart"_s, seen);
            ini.writeString(u"FrmMain"_s, u"EdtEnd"_s, u"4"_s);
            ini.save();
        }
        EXPECT_EQ(IniFile(path).readString(u"FrmMain"_s, u"EdtStart"_s, {}), expected);
        EXPECT_EQ(readFile(path), ("[FrmMain]\nEdtStart=" + raw.toUtf8() + "\nEdtEnd=4\n").toStdString());
    }
}

TEST_F(IniFileTest, SymbolicLinkIsWrittenThrough)
{
    const QString target = writeFile(u"ziel.ini"_s, "[FrmMain]\nLeft=1\n");
    const QString link = pathOf(u"link.ini"_s);
    // QFile::link fails where symbolic links cannot be made, and the test is then skipped.
    if (!QFile::link(target, link))
        GTEST_SKIP() << "no symbolic links here";
    IniFile ini(link);
    ini.writeInteger(u"FrmMain"_s, u"Left"_s, 2);
    ini.save();
    // The link stays a link and the target holds the new content, so the save goes through the
    // link to the file it points at.
    EXPECT_TRUE(QFileInfo(link).isSymbolicLink());
    EXPECT_EQ(readFile(target), std::string("[FrmMain]\nLeft=2\n"));
}

// --- writes that really fail ---

#ifndef Q_OS_WIN

// A settings file of about `size` bytes: the keys, then comment lines as padding.
QByteArray settingsOfSize(qsizetype size)
{
    QByteArray content = "[FrmMain]\nEdtStart=1\nEdtEnd=2\n";
    // Adds numbered comment lines until the size is reached, so the result is at least `size`
    // bytes and exceeds it by less than one line.
    for (int line = 0; content.size() < size; ++line)
        content += "; Kommentarzeile " + QByteArray::number(line) + " mit etwas Text, damit die Datei wächst\n";
    return content;
}

// What a child process reports after trying to save: "saved" or the error message.
std::string saveReport(const QString &path, const QString &value)
{
    // Only IniWriteError is caught; any other exception escapes this function.
    try {
        IniFile ini(path);
        ini.writeString(u"FrmMain"_s, u"EdtStart"_s, value);
        ini.save();
        return "saved";
    } catch (const IniWriteError &error) {
        return error.what();
    }
}

TEST_F(IniFileTest, FullDiskKeepsTheOldFileByteForByteAndReportsIt)
{
    struct Case
    {
        const char *name;
        qsizetype oldSize;
        qsizetype growth;
        qint64 limit;
    };
    // Below 16 KB a buffered write would not report the failing flush; above it writes fail at once.
    const Case cases[] = {
        {"10 KB file, 4 KB free", 10 * 1024, 0, 4096},
        {"3 KB file growing past 4 KB", 3 * 1024, 2 * 1024, 4096},
        {"40 KB file, 32 KB free", 40 * 1024, 0, 32 * 1024},
        {"20 KB file growing past 64 KB", 20 * 1024, 60 * 1024, 64 * 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Worked: in the second case a 3 KB file gains 2 KB of x in EdtStart, so the new content
        // passes the 4096-byte limit although the old file fits under it.
        const QByteArray original = settingsOfSize(c.oldSize);
        const QString path = writeFile(u"Marvento.ini"_s, original);
        const QString value = u"neu"_s + QString(c.growth, u'x');
        // RunInChild runs saveReport in a child process with c.limit as its limit, so a failing
        // write happens only in the child; the optional holds what the child returned.
        const std::optional<std::string> report =
            RunInChild([&] { return saveReport(path, value); }, ChildOptions{c.limit, false});
        ASSERT_TRUE(report.has_value());
        // Built without toNativeSeparators, which changes nothing outside Windows, where this
        // block is not compiled.
        EXPECT_EQ(*report, u"In %1 kann nicht geschrieben werden"_s.arg(path).toStdString());
        EXPECT_EQ(readFile(path), original.toStdString());
        // QDir::Hidden also lists dot files, so a hidden temporary file would show as well.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Marvento.ini"_s})
            << "no temporary file left";

        // With room enough the same save goes through.
        const std::optional<std::string> roomy =
            RunInChild([&] { return saveReport(path, value); }, ChildOptions{c.oldSize + c.growth + 4096, false});
        ASSERT_TRUE(roomy.has_value());
        EXPECT_EQ(*roomy, "saved");
        EXPECT_EQ(IniFile(path).readString(u"FrmMain"_s, u"EdtStart"_s, {}), value);
    }
}

TEST_F(IniFileTest, FolderRefusingNewFilesGetsItsWritableFileWrittenInPlace)
{
    if (!CanRunUnprivileged())
        GTEST_SKIP() << "cannot give up the administrator's rights here";
    // The test's folders open to the unprivileged child; the data folder takes no new file, its file is writable.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    const QString folder = pathOf(u"Daten"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + u"/Marvento.ini"_s;
    const QByteArray original = settingsOfSize(3000);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ReadOther | QFile::WriteOther;
    // The file is open to everyone, so the unprivileged child may write it.
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    // The folder keeps no write bit at all: no new file can be created in it, so the save can only
    // write into the existing file.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    // Without root the test's own clean-up needs the folder writable again.
    struct WritableAgain
    {
        QString folder;
        // Gives the owner write access again, so QTemporaryDir can delete the folder's contents at
        // the end even without root.
        ~WritableAgain() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } writableAgain{folder};
    const ChildOptions unprivileged{-1, true};
    const auto filesInFolder = [&] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    };

    // Growing past the size limit fails before an old byte is touched: the file is cut back to its old length.
    const QString longValue(2000, u'x');
    std::optional<std::string> report =
        RunInChild([&] { return saveReport(path, longValue); }, ChildOptions{4096, true});
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, u"In %1 kann nicht geschrieben werden"_s.arg(path).toStdString());
    EXPECT_EQ(readFile(path), original.toStdString());

    // Longer and shorter contents are written in place.
    for (const QString &value : {longValue, u"kurz"_s}) {
        report = RunInChild([&] { return saveReport(path, value); }, unprivileged);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(*report, "saved");
        // The original with only the EdtStart line changed; the long value grows the file, and
        // "kurz" then shrinks it, so the old tail must be cut off.
        QByteArray expected = original;
        expected.replace("EdtStart=1\n", "EdtStart=" + value.toUtf8() + "\n");
        EXPECT_EQ(readFile(path), expected.toStdString());
        EXPECT_EQ(filesInFolder(), QStringList{u"Marvento.ini"_s});
    }

    // A shared folder (sticky bit) takes the temporary file but refuses to replace a file of another user.
    const QString shared = pathOf(u"Geteilt"_s);
    ASSERT_TRUE(QDir().mkdir(shared));
    const QString sharedFile = shared + u"/Angebot.mvs"_s;
    {
        QFile file(sharedFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    ASSERT_TRUE(QFile::setPermissions(sharedFile, everyone));
    // chmod is called directly because QFile permissions have no sticky bit; 01777 gives everyone
    // full access plus the sticky bit.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    report = RunInChild([&] { return saveReport(sharedFile, u"geteilt"_s); }, unprivileged);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, "saved");
    EXPECT_EQ(IniFile(sharedFile).readString(u"FrmMain"_s, u"EdtStart"_s, {}), u"geteilt"_s);
    // Only Angebot.mvs remains in the shared folder, holding the new value, and no temporary file
    // is left beside it.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{u"Angebot.mvs"_s});

    // A new file cannot be made there at all.
    report = RunInChild([&] { return saveReport(folder + u"/Neu.mvs"_s, u"1"_s); }, unprivileged);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, u"In %1/Neu.mvs kann nicht geschrieben werden"_s.arg(folder).toStdString());
    EXPECT_EQ(filesInFolder(), QStringList{u"Marvento.ini"_s});
}

TEST_F(IniFileTest, KilledSaveLeavesOldOrNewFileWholeAndNoLitterAfterTheNextSave)
{
    // Two large versions, saved in turn by a child until it is killed at a random moment.
    const QString path = pathOf(u"Marvento.ini"_s);
    // About 2 MB of comment lines, so each save takes long enough for a kill to land in the middle
    // of one.
    const QByteArray first = settingsOfSize(2 * 1024 * 1024);
    writeFile(u"Marvento.ini"_s, first);
    QByteArray second = first;
    second.replace("EdtStart=1\n", "EdtStart=2\n");
    // A fixed seed, so the sleep times repeat from run to run and a failing round can be
    // reproduced.
    QRandomGenerator random(20261213);
    int litterRightAfterKill = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The child saves without end, alternating EdtStart between 2 and 1 (second and first),
        // and stops only when killed.
        const int child = StartChild([&] {
            for (int i = 0;; ++i) {
                IniFile ini(path);
                ini.writeString(u"FrmMain"_s, u"EdtStart"_s, i % 2 == 0 ? u"2"_s : u"1"_s);
                ini.save();
            }
        });
        ASSERT_GT(child, 0);
        // Worked: bounded(40000) gives 0 to 39999, so the child runs between 2 and about 42 ms
        // before the kill.
        QThread::usleep(2000 + random.bounded(40000));
        KillChild(child);
        const std::string content = readFile(path);
        // Any other content means a kill left a partly written file.
        EXPECT_TRUE(content == first.toStdString() || content == second.toStdString()) << "size " << content.size();
        // Leftover files right after a kill are allowed; they are counted and recorded with
        // RecordProperty instead of failing the test.
        if (QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size() > 1)
            ++litterRightAfterKill;

        // The next save must clear such leftovers, leaving Marvento.ini alone in the folder.
        IniFile ini(path);
        ini.writeString(u"FrmMain"_s, u"EdtEnd"_s, u"2"_s);
        ini.save();
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Marvento.ini"_s});
    }
    RecordProperty("LitterRightAfterKill", litterRightAfterKill);

    // Where the file system has no unnamed temporary files, a killed save leaves its named one behind; the next
    // save removes it, and only files of that exact form.
    writeFile(u"Marvento.ini.Ab3dEf.marvento-tmp"_s, first.left(1000));
    writeFile(u"Marvento.ini.backup"_s, first.left(10));
    writeFile(u"Andere.ini.Ab3dEf.marvento-tmp"_s, "fremd");
    IniFile ini(path);
    ini.writeString(u"FrmMain"_s, u"EdtEnd"_s, u"3"_s);
    ini.save();
    // entryList sorts by name by default, so the expected list is in alphabetical order.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Andere.ini.Ab3dEf.marvento-tmp"_s, u"Marvento.ini"_s, u"Marvento.ini.backup"_s}));
}

#endif

} // namespace
