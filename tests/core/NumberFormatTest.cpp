/*
 * Pins down the number helpers: ParseNumber and ReadNumber for typed decimals, FormatAmount for
 * two-decimal amounts, and DisplayedValue for the value a shown amount stands for. It also covers
 * ParseInt32 and RoundedAsShown. Table tests fix the edge cases. Seeded random sweeps compare the
 * helpers with each other and with std::to_chars and std::from_chars, so any shortcut inside them
 * must give exactly what those standard conversions give. Comparisons are exact, in several tests
 * down to the sign of zero, and failures print the input, in hexfloat where the bits matter.
 */
#include "calc/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Non-finite inputs for the tests that check FormatAmount shows nothing and DisplayedValue passes
// such values through.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(NumberFormat, ParseNumberAcceptsPlainDecimalNumbersOnly)
{
    // Expected is empty where the text must be rejected. Separator is the only decimal separator
    // accepted, and it may be longer than one byte or empty.
    struct Case
    {
        std::string Text;
        const char *Separator;
        std::optional<double> Expected;
    };
    // The accepted form is surrounding spaces or tabs, at most one sign directly before the
    // number, and digits with at most one separator. The digits on either side of the separator
    // are optional, as in ",5" and "5,". Grouping, inner spaces, exponents, hex, inf and nan are
    // refused. A value too large for a double is refused, while one too small rounds to 0.0 and is
    // accepted.
    const std::vector<Case> cases = {
        {"1234,50", ",", 1234.5},
        {"1.234,50", ",", std::nullopt}, // no thousands separator
        {"1,234,50", ",", std::nullopt},
        {"12,5", ",", 12.5},
        {"12.5", ",", std::nullopt}, // the other separator is no number
        {"12.5", ".", 12.5},
        {"12,5", ".", std::nullopt},
        {"0", ",", 0.0},
        {"007", ",", 7.0},
        {",5", ",", 0.5},
        {"5,", ",", 5.0},
        {",", ",", std::nullopt},
        {"", ",", std::nullopt},
        {"   ", ",", std::nullopt},
        {"  42,10 ", ",", 42.1},
        {"\t3\t", ",", 3.0},
        {"-5,25", ",", -5.25},
        {"+5,25", ",", 5.25},
        {" -1", ",", -1.0},
        {"- 1", ",", std::nullopt},
        {"--1", ",", std::nullopt},
        {"+-1", ",", std::nullopt},
        {"-", ",", std::nullopt},
        {"1-", ",", std::nullopt},
        {"1 000", ",", std::nullopt},
        {"1e5", ",", std::nullopt}, // no exponent
        {"1E5", ".", std::nullopt},
        {"0x10", ",", std::nullopt},
        {"inf", ",", std::nullopt},
        {"nan", ",", std::nullopt},
        {"12a", ",", std::nullopt},
        {"a12", ",", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"\u0661", ",", std::nullopt}, // digits of other scripts are no digits here
        {"3\u066b5", "\u066b", 3.5},   // a separator of more than one byte
        {"3,5", "", std::nullopt},
        {"35", "", 35.0},
        {std::string(400, '9'), ",", std::nullopt},     // too large to hold
        {"0," + std::string(400, '0') + "1", ",", 0.0}, // too small to hold
        {"-0," + std::string(400, '0') + "1", ",", 0.0},
    };
    for (const Case &c : cases) {
        const std::optional<double> actual = ParseNumber(c.Text, c.Separator);
        EXPECT_EQ(actual, c.Expected) << '"' << c.Text << "\" with \"" << c.Separator << '"';
        // ReadNumber must equal ParseNumber with a rejected text read as 0.0, so the two must stay
        // in step.
        EXPECT_EQ(ReadNumber(c.Text, c.Separator), c.Expected.value_or(0.0)) << c.Text;
    }
}

TEST(NumberFormat, MinusZeroReadsAsPlainZero)
{
    // Each spelling of negative zero must come back with a cleared sign bit; EXPECT_EQ alone would
    // pass for -0.0, since -0.0 == 0.0.
    for (const char *text : {"-0", "-0,00", "-,0", "-0,"}) {
        const std::optional<double> value = ParseNumber(text, ",");
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, 0.0) << text;
        EXPECT_FALSE(std::signbit(*value)) << text;
    }
}

TEST(NumberFormat, FormatAmountShowsTwoDecimalsWithTheSeparator)
{
    struct Case
    {
        double Value;
        const char *Separator;
        const char *Text;
    };
    // Amounts round to the cent from the exact binary value rather than from the typed decimal,
    // which is why 1.005 shows 1,00 while 0.005000000000000001 shows 0,01.
    const std::vector<Case> cases = {
        {0.0, ",", "0,00"},
        {1234.5, ",", "1234,50"}, // no grouping
        {1234567.891, ",", "1234567,89"},
        {13.804, ",", "13,80"},
        {49.616, ",", "49,62"},
        {-49.616, ",", "-49,62"},
        {5.8739495798319328, ",", "5,87"},
        {16.49, ",", "16,49"},
        {0.005000000000000001, ",", "0,01"},
        {1.005, ",", "1,00"}, // 1.005 is held as 1.00499999...
        {0.125, ",", "0,12"}, // exactly halfway: to the even cent, as "%.2f" does
        {0.375, ",", "0,38"},
        {-0.125, ",", "-0,12"},
        {-0.005, ",", "-0,01"}, // -0.005 is held as -0.0050000000000000001
        {12.5, ".", "12.50"},
        {3.5, "\u066b", "3\u066b50"},
        {1e15, ",", "1000000000000000,00"},
        {-1e6, ",", "-1000000,00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatAmount(c.Value, c.Separator), c.Text) << c.Value;
    }
}

TEST(NumberFormat, AnAmountThatShowsAsZeroNeverShowsAMinus)
{
    // Any negative value that rounds to zero cents, down to -1e-300, must show 0,00 and yield a
    // DisplayedValue of +0.0. The sign is checked with signbit, since -0.0 compares equal to 0.0.
    for (const double value : {-0.0, -0.001, -0.004, -0.00499, -1e-300}) {
        EXPECT_EQ(FormatAmount(value, ","), "0,00") << value;
        EXPECT_EQ(DisplayedValue(value), 0.0) << value;
        EXPECT_FALSE(std::signbit(DisplayedValue(value))) << value;
    }
}

TEST(NumberFormat, HugeAmountsShowAllTheirDigits)
{
    // FormatAmount writes every integer digit rather than switching to exponent form.
    const std::string text = FormatAmount(-1.0e300, ",");
    ASSERT_GT(text.size(), 300u);
    EXPECT_EQ(text.substr(0, 2), "-1");
    EXPECT_EQ(text.substr(text.size() - 3), ",00");
    // The largest double, about 1.8e308, has 309 integer digits, so with the separator and two
    // decimals its text is 312 characters.
    EXPECT_EQ(FormatAmount(std::numeric_limits<double>::max(), ",").size(), 309u + 3u);
    // A double this large is a whole number, so rounding it to cents leaves it unchanged.
    EXPECT_EQ(DisplayedValue(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

TEST(NumberFormat, NonFiniteValuesShowNothing)
{
    // Infinity and NaN give an empty text rather than digits.
    EXPECT_EQ(FormatAmount(infinity, ","), "");
    EXPECT_EQ(FormatAmount(-infinity, ","), "");
    EXPECT_EQ(FormatAmount(notANumber, ","), "");
    // the displayed value of what cannot be shown stays what it was, so a share built on it stays empty
    EXPECT_EQ(DisplayedValue(infinity), infinity);
    EXPECT_TRUE(std::isnan(DisplayedValue(notANumber)));
}

TEST(NumberFormat, DisplayedValueIsTheShownTextReadBack)
{
    struct Case
    {
        // Shown is what DisplayedValue must return: the value of the text FormatAmount would show.
        double Value;
        double Shown;
    };
    // Values round half to even at the cent, as FormatAmount does, e.g. 0.125 to 0.12 and 0.375 to
    // 0.38. 1e15 + 0.5 is held exactly and keeps its half.
    const std::vector<Case> cases = {
        {13.804, 13.80}, {14.384, 14.38}, {49.616, 49.62}, {-49.616, -49.62}, {1.005, 1.00},
        {0.125, 0.12},   {0.375, 0.38},   {10.014, 10.01}, {2.0, 2.0},        {1e15 + 0.5, 1e15 + 0.5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DisplayedValue(c.Value), c.Shown) << c.Value;
    }

    // Over a spread of amounts: what the field shows, read back with the same separator.
    const auto expectShownReadBack = [](double value) {
        // DisplayedValue must equal the round trip through FormatAmount and ReadNumber, and it
        // must never give negative zero.
        const double shown = DisplayedValue(value);
        EXPECT_EQ(shown, ReadNumber(FormatAmount(value, ","), ",")) << std::hexfloat << value;
        EXPECT_FALSE(std::signbit(shown) && shown == 0) << std::hexfloat << value;
    };
    // Fixed seeds make every run draw the same values, so a failure repeats.
    std::mt19937_64 generator(20240501);
    std::uniform_real_distribution<double> amounts(-100000.0, 100000.0);
    std::uniform_int_distribution<std::int64_t> thousandths(-100000000, 100000000);
    std::uniform_int_distribution<int> exponents(-30, 60);
    std::uniform_real_distribution<double> fractions(0.5, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // Each round draws a uniform amount, a three-decimal amount and a scaled value whose
        // magnitude runs from 2^-31 to just under 2^60.
        const double value = amounts(generator);
        expectShownReadBack(value);
        // A shown amount lies at most half a cent from the value, and applying DisplayedValue
        // again changes nothing.
        EXPECT_LE(std::fabs(DisplayedValue(value) - value), 0.005 + 1e-9) << value;
        EXPECT_EQ(DisplayedValue(DisplayedValue(value)), DisplayedValue(value)) << value;
        // typed amounts with three decimals lie close to the half cent
        expectShownReadBack(static_cast<double>(thousandths(generator)) / 1000.0);
        // every magnitude, across the change of method at 2^46
        const double scaled = std::ldexp(fractions(generator), exponents(generator));
        expectShownReadBack(i % 2 == 0 ? scaled : -scaled);
    }
    // exact ties between two cents go to the even cent, as "%.2f" does
    for (std::int64_t eighths = -80000; eighths <= 80000; ++eighths) {
        expectShownReadBack(static_cast<double>(eighths) / 8.0);
    }
    // Edge values: 2^46 and its neighbours, and ties near 2^45 and 2^46. Also small half-cent
    // amounts, the smallest subnormal and smallest normal double, 2^52 - 0.5 (the largest double
    // with a fraction), and 1e300.
    for (const double value :
         {0x1p46, -0x1p46, std::nextafter(0x1p46, 0.0), std::nextafter(-0x1p46, 0.0), 0x1p46 + 0.25, 0x1p45 + 0.125,
          0x1p45 + 0.375, 0.005, 0.015, 0.025, 5e-324, std::numeric_limits<double>::min(), 4503599627370495.5, 1e300}) {
        expectShownReadBack(value);
    }
}

// Reading and showing take shortcuts for the usual amounts; they give what the standard conversions give.
TEST(NumberFormat, ShortcutsAgreeWithTheStandardConversions)
{
    // Reference text is std::to_chars in fixed notation with two decimals, correctly rounded from
    // the binary value. A result of only zeros loses its minus and the point becomes a comma. 400
    // characters are ample, since values here stay below about 2^47.
    const auto referenceText = [](double value) {
        std::array<char, 400> buffer;
        const auto [end, ec] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
        std::string text(buffer.data(), end);
        if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') {
            text.erase(0, 1);
        }
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    const auto referenceNumber = [](const std::string &digits, const std::string &decimals) {
        // Reference number: the digit strings are joined with a point and read by std::from_chars,
        // with empty integer digits read as 0, as for ",5".
        const std::string plain = (digits.empty() ? "0" : digits) + (decimals.empty() ? "" : "." + decimals);
        double value = 0.0;
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
        return value;
    };

    std::mt19937_64 generator(20261213);
    std::uniform_int_distribution<int> exponents(-40, 47);
    std::uniform_real_distribution<double> fractions(0.5, 1.0);
    std::uniform_int_distribution<std::int64_t> eighths(-800000000, 800000000);
    std::uniform_int_distribution<int> lengths(0, 9);
    std::uniform_int_distribution<int> digit(0, 9);
    // ASSERT stops at the first mismatch, so 200000 rounds cannot flood the output.
    for (int i = 0; i < 200000; ++i) {
        const double scaled = std::ldexp(fractions(generator), exponents(generator));
        for (const double value : {scaled, -scaled, static_cast<double>(eighths(generator)) / 8.0}) {
            ASSERT_EQ(FormatAmount(value, ","), referenceText(value)) << std::hexfloat << value;
        }

        std::string digits;
        std::string decimals;
        // Up to nine integer and nine decimal digits, leading zeros allowed; a draw with neither
        // is skipped.
        for (int k = lengths(generator); k > 0; --k) {
            digits.push_back(static_cast<char>('0' + digit(generator)));
        }
        for (int k = lengths(generator); k > 0; --k) {
            decimals.push_back(static_cast<char>('0' + digit(generator)));
        }
        if (digits.empty() && decimals.empty()) {
            continue;
        }
        const std::string text = digits + (decimals.empty() ? "" : "," + decimals);
        ASSERT_EQ(ParseNumber(text, ","), referenceNumber(digits, decimals)) << text;
        // Adding 0.0 turns -0.0 into +0.0, matching ParseNumber, which reads a negative zero as
        // plain zero.
        ASSERT_EQ(ParseNumber("-" + text, ","), -referenceNumber(digits, decimals) + 0.0) << text;
    }
}

TEST(NumberFormat, ParseInt32ReadsSigned32BitDecimalNumbers)
{
    struct Case
    {
        const char *Text;
        std::optional<std::int32_t> Expected;
    };
    // Unlike ParseNumber, ParseInt32 takes no whitespace and no separator. One sign is allowed and
    // leading zeros are read. Anything outside INT32_MIN to INT32_MAX is refused rather than
    // wrapped.
    const std::vector<Case> cases = {
        {"0", 0},
        {"235", 235},
        {"00125", 125},
        {"-5", -5},
        {"+5", 5},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5,0", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ParseInt32(c.Text), c.Expected) << '"' << c.Text << '"';
    }
}

// Number fields keep a value rounded through its text: to nearest, and an exact tie away from zero (where "%.13f"
// would go to the even digit).
TEST(NumberFormat, RoundedAsShownKeepsWhatANumberFieldKeeps)
{
    struct Case
    {
        double Value;
        int Decimals;
        double Kept;
    };
    // Ties go away from zero. 0x1p-14 is exactly 0.00006103515625, whose 13th decimal is followed
    // by a 5, so it rounds up to 0.0000610351563. 0.125 at two decimals gives 0.13, where
    // FormatAmount shows 0,12.
    const Case cases[] = {
        {7.555, 13, 7.555},
        {9.996, 13, 9.996},
        {0x1p-14, 13, 0.0000610351563},
        {-0x1p-14, 13, -0.0000610351563},
        {7.0 + 0x1p-14, 13, 7.0000610351563},
        {0.125, 2, 0.13},
        {12.34567890123456, 13, 12.3456789012346},
        {99.99999999999999, 13, 100.0},
        {1e300, 13, 1e300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundedAsShown(c.Value, c.Decimals), c.Kept) << std::hexfloat << c.Value << " " << c.Decimals;
    // NaN and infinities pass through unchanged.
    EXPECT_TRUE(std::isnan(RoundedAsShown(std::nan(""), 13)));
    EXPECT_EQ(RoundedAsShown(-std::numeric_limits<double>::infinity(), 13), -std::numeric_limits<double>::infinity());
}
