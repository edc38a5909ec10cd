/*
 * Checks the parsing helpers of the update check against tables of inputs. ParseVersionNumber must
 * accept only a plain decimal with a point, whatever the default locale. ParseIntegerDef must
 * return its fallback for anything but a whole int. EncodeReleaseDate must turn real dates from
 * year 1 to 9999 into a QDate and throw EUpdateCheckError with a fixed message otherwise.
 * FormatShortDate must give the locale's short date with the full year, and IsAllowedDownloadUrl
 * must admit only http and https addresses with a host. Each table is a value-parameterized suite,
 * so every row runs and fails on its own.
 */
#include "update/velUpdateCheck.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct VersionText
{
    // A UTF-16 literal, so rows can hold digits from other scripts. A nullopt value means the text
    // must be refused.
    const char16_t *text;
    std::optional<double> value;
};

class ParseVersionNumberTest : public ::testing::TestWithParam<VersionText>
{};

TEST_P(ParseVersionNumberTest, ReadsDecimalNumbersWithAPointOnly)
{
    const std::optional<double> parsed = ParseVersionNumber(QStringView(GetParam().text));
    // Presence is compared first so that a refused text is reported and the empty optional is
    // never dereferenced below. The offending text is printed.
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value()) << QString::fromUtf16(GetParam().text).toStdString();
    if (parsed) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a value read from text matches
        // the literal.
        EXPECT_DOUBLE_EQ(*parsed, *GetParam().value);
    }
}

// Leading spaces and tabs are accepted, but trailing ones are not: "9.20 " is refused below.
// Leading zeros are only digits, so "0009.200" is 9.2. Exponents may use either letter case and
// carry a sign, for example "1.5E-1" is 0.15.
INSTANTIATE_TEST_SUITE_P(Numbers, ParseVersionNumberTest,
                         ::testing::Values(VersionText{u"9.20", 9.2}, VersionText{u"10.00", 10.0},
                                           VersionText{u"9", 9.0}, VersionText{u"  9.21", 9.21},
                                           VersionText{u"\t9.21", 9.21}, VersionText{u"+9.5", 9.5},
                                           VersionText{u"-1", -1.0}, VersionText{u"1e3", 1000.0},
                                           VersionText{u"1.5E-1", 0.15}, VersionText{u"2E+2", 200.0},
                                           VersionText{u"0009.200", 9.2}));

// These rows must be refused. They cover a point without a digit on one side, a comma, a second
// point, any suffix or prefix, hex, doubled signs, the words nan and inf, and an exponent too
// large for a double (1e999). They also cover Arabic-Indic and fullwidth digits, a trailing
// no-break space and a space between digit groups.
INSTANTIATE_TEST_SUITE_P(NotNumbers, ParseVersionNumberTest,
                         ::testing::Values(VersionText{u"", std::nullopt}, VersionText{u"   ", std::nullopt},
                                           VersionText{u"9.2.1", std::nullopt}, VersionText{u"9,20", std::nullopt},
                                           VersionText{u"9.20 ", std::nullopt}, VersionText{u"9.20x", std::nullopt},
                                           VersionText{u"9.", std::nullopt}, VersionText{u".5", std::nullopt},
                                           VersionText{u"v9.2", std::nullopt}, VersionText{u"1e", std::nullopt},
                                           VersionText{u"1e+", std::nullopt}, VersionText{u"0x10", std::nullopt},
                                           VersionText{u"+", std::nullopt}, VersionText{u"--1", std::nullopt},
                                           VersionText{u"+-1", std::nullopt}, VersionText{u"nan", std::nullopt},
                                           VersionText{u"inf", std::nullopt}, VersionText{u"1e999", std::nullopt},
                                           VersionText{u"\u0669.\u0662", std::nullopt},
                                           VersionText{u"\uFF19.\uFF12", std::nullopt},
                                           VersionText{u"9\u00A0", std::nullopt}, VersionText{u"1 000", std::nullopt}));

TEST(ParseVersionNumber, IgnoresTheLocalesDecimalSeparator)
{
    // Keeps the current default locale for the last line. A failing EXPECT does not end the test,
    // so the locale is always restored.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German uses a comma as decimal separator, yet only the point parses here. The version in a
    // description therefore reads the same under any user locale.
    EXPECT_EQ(ParseVersionNumber(u"9.21"), 9.21);
    EXPECT_EQ(ParseVersionNumber(u"9,21"), std::nullopt);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ParseVersionNumber(u"9.21"), 9.21);
    QLocale::setDefault(previous);
}

struct IntegerText
{
    const char16_t *text;
    // The fallback passed is -77, a value no row gets by parsing, so a row expecting -77 shows
    // that the text was refused.
    int value;
};

class ParseIntegerDefTest : public ::testing::TestWithParam<IntegerText>
{};

TEST_P(ParseIntegerDefTest, FallsBackForAnythingButAnInteger)
{
    EXPECT_EQ(ParseIntegerDef(QStringView(GetParam().text), -77), GetParam().value)
        << QString::fromUtf16(GetParam().text).toStdString();
}

// A leading space and a sign are accepted and a trailing space is refused, as for versions.
// 2147483647 is the largest int and parses, while one more overflows and falls back. Decimals, hex
// and an Arabic-Indic three fall back too.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerDefTest,
                         ::testing::Values(IntegerText{u"2024", 2024}, IntegerText{u"03", 3}, IntegerText{u" 12", 12},
                                           IntegerText{u"+3", 3}, IntegerText{u"-5", -5},
                                           IntegerText{u"2147483647", 2147483647}, IntegerText{u"", -77},
                                           IntegerText{u"x", -77}, IntegerText{u"3.0", -77}, IntegerText{u"12 ", -77},
                                           IntegerText{u"1 2", -77}, IntegerText{u"-", -77},
                                           IntegerText{u"2147483648", -77}, IntegerText{u"0x1F", -77},
                                           IntegerText{u"\u0663", -77}));

struct DateParts
{
    int year;
    int month;
    int day;
};

class EncodeReleaseDateTest : public ::testing::TestWithParam<DateParts>
{};

TEST_P(EncodeReleaseDateTest, RefusesWhatIsNoDate)
{
    const DateParts parts = GetParam();
    // If EncodeReleaseDate returns, FAIL records the date that was accepted. An exception of
    // another type leaves the test and fails it as well.
    try {
        EncodeReleaseDate(parts.year, parts.month, parts.day);
        FAIL() << parts.year << "-" << parts.month << "-" << parts.day << " was accepted";
    } catch (const EUpdateCheckError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Ungültiges Argument zum Codieren des Datums"));
    }
}

// Refused dates: month 0 or 13, day 0, 30 February and 31 April. Also 29 February in 2023 and in
// 1900, which is divisible by 100 and not by 400. Years 0, -1 and 10000 lie outside the range.
INSTANTIATE_TEST_SUITE_P(Invalid, EncodeReleaseDateTest,
                         ::testing::Values(DateParts{2024, 13, 1}, DateParts{2024, 0, 1}, DateParts{2024, 1, 0},
                                           DateParts{2024, 2, 30}, DateParts{2023, 2, 29}, DateParts{2024, 4, 31},
                                           DateParts{0, 1, 1}, DateParts{-1, 1, 1}, DateParts{10000, 1, 1},
                                           DateParts{1900, 2, 29}));

TEST(EncodeReleaseDate, AcceptsEveryRealDateOfTheRange)
{
    EXPECT_EQ(EncodeReleaseDate(2024, 2, 29), QDate(2024, 2, 29));
    // 2000 is divisible by 400 and so is a leap year; 1 January of year 1 and 31 December 9999 are
    // the two ends of the range.
    EXPECT_EQ(EncodeReleaseDate(2000, 2, 29), QDate(2000, 2, 29));
    EXPECT_EQ(EncodeReleaseDate(1, 1, 1), QDate(1, 1, 1));
    EXPECT_EQ(EncodeReleaseDate(9999, 12, 31), QDate(9999, 12, 31));
}

TEST(FormatShortDate, ShowsTheLocalesShortDateWithFourYearDigits)
{
    const QDate date(2024, 3, 3);
    EXPECT_EQ(FormatShortDate(date, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("03.03.2024"));
    // The expected texts keep each locale's own order and separators but always show the year as
    // 2024.
    EXPECT_EQ(FormatShortDate(date, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("3/3/2024"));
    // Formats that already carry four digits stay as they are.
    EXPECT_EQ(FormatShortDate(date, QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("03/03/2024"));
    EXPECT_EQ(FormatShortDate(date, QLocale(QLocale::Swedish, QLocale::Sweden)), QStringLiteral("2024-03-03"));
}

struct DownloadAddress
{
    const char *url;
    bool allowed;
};

class DownloadAddressTest : public ::testing::TestWithParam<DownloadAddress>
{};

TEST_P(DownloadAddressTest, OnlyWebPagesReachTheBrowser)
{
    // The address text is printed on failure.
    EXPECT_EQ(IsAllowedDownloadUrl(QString::fromUtf8(GetParam().url)), GetParam().allowed) << GetParam().url;
}

// Allowed: http and https in any letter case, with a host name or an IP address and a port.
// Refused: file, javascript, ftp and mailto, local paths, empty text, a scheme without host,
// "http:" without slashes, a scheme-relative address and a host containing a space.
INSTANTIATE_TEST_SUITE_P(
    Addresses, DownloadAddressTest,
    ::testing::Values(
        DownloadAddress{"https://www.marvento.de/download/marvento-setup.exe", true},
        DownloadAddress{"http://www.marvento.de/", true}, DownloadAddress{"HTTPS://WWW.Marvento.de/x", true},
        DownloadAddress{"http://127.0.0.1:8080/setup.exe", true}, DownloadAddress{"file:///etc/passwd", false},
        DownloadAddress{"javascript:alert(1)", false}, DownloadAddress{"/tmp/marvento-setup.exe", false},
        DownloadAddress{"C:\\Temp\\marvento-setup.exe", false}, DownloadAddress{"", false},
        DownloadAddress{"https://", false}, DownloadAddress{"http:www.marvento.de", false},
        DownloadAddress{"ftp://www.marvento.de/setup.exe", false}, DownloadAddress{"mailto:support@marvento.de", false},
        DownloadAddress{"https://www.mar vento.de/", false}, DownloadAddress{"//www.marvento.de/setup.exe", false}));

} // namespace
