#include "calc/NumberFormat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Large enough for "%.2f" of the largest double (309 integer digits, point, two decimals, sign).
constexpr std::size_t amountBufferSize = 330;

// "%.2f" with a point; an amount that shows as zero never carries a minus sign. Returns the used length.
std::size_t formatFixed2(double value, std::array<char, amountBufferSize> &buffer)
{
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    if (ec != std::errc()) {
        return 0;
    }
    std::size_t length = static_cast<std::size_t>(end - buffer.data());
    if (length > 0 && buffer[0] == '-') {
        bool allZero = true;
        for (std::size_t i = 1; i < length; ++i) {
            if (buffer[i] != '0' && buffer[i] != '.') {
                allZero = false;
                break;
            }
        }
        if (allZero) {
            // "-0.00" (from -0.0 or a tiny negative amount) shows as "0.00"
            for (std::size_t i = 1; i < length; ++i) {
                buffer[i - 1] = buffer[i];
            }
            --length;
        }
    }
    return length;
}

// Below 2^46 the displayed value is worked out in integers, which gives the same double as printing with
// std::to_chars and reading back with std::from_chars, at a fraction of the cost (the recalculation needs it
// for every share):
// - the amount is exactly M × 2^-s with an integer M < 2^53, so its hundredfold M × 100 < 2^60 fits 64 bits;
// - "%.2f" rounds the exact binary value to the nearest cent, an exact tie to the even cent; the shift and
//   the remainder test below do the same and yield the shown cents k < 2^53;
// - reading "k/100" back gives the double nearest to k / 100, which is what the division k / 100.0 yields,
//   since k and 100 are exact and IEEE division rounds to nearest as well.
constexpr double smallAmountLimit = 0x1p46;

// The cents that "%.2f" shows for a magnitude below smallAmountLimit.
std::uint64_t smallAmountCents(double magnitude)
{
    // magnitude = mantissa × 2^-shift, read from the bits: a normal number has the hidden leading one.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biasedExponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biasedExponent == 0 ? 1074 : 1075 - biasedExponent; // > 7 below the limit
    const std::uint64_t hundredfold = mantissa * 100;
    std::uint64_t cents = 0;
    if (shift < 61) {
        cents = hundredfold >> shift;
        const std::uint64_t remainder = hundredfold & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (remainder > half || (remainder == half && (cents & 1) != 0)) {
            ++cents;
        }
    }
    // with shift >= 61 the hundredfold (below 2^60) is less than half a cent: 0
    return cents;
}

double displayedSmallAmount(double value, double magnitude)
{
    const double shown = static_cast<double>(smallAmountCents(magnitude)) / 100.0;
    return value < 0 ? -shown + 0.0 : shown;
}

// Up to 15 digits the number is read in integers: the digits form an exact integer m < 10^15 < 2^53, the
// decimals d make the exact power 10^d, and one IEEE division rounds m / 10^d to the nearest double, which is
// what reading the decimal text gives. Longer numbers go through std::from_chars.
constexpr std::size_t fastDigitLimit = 15;
constexpr std::array<double, fastDigitLimit + 1> powersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value in fixed notation with the given decimals, rounded as the spin box's text rounds it: to nearest,
// and a tie away from zero.
std::string fixedText(double value, int decimals)
{
    // Every double is exact in 1074 decimals, so the first decimal cut off decides: 5 and above round up.
    char exact[1500];
    const char *end = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, 1074).ptr;
    std::string text(exact, std::string_view(exact, end).find('.') + 1 + static_cast<std::size_t>(decimals));
    if (exact[text.size()] < '5')
        return text;
    // Adds one in the last decimal; a carry may reach the whole part and add a digit in front.
    std::size_t i = text.size();
    while (i > 0) {
        char &digit = text[--i];
        if (digit == '.' || digit == '-')
            continue;
        if (digit != '9') {
            ++digit;
            return text;
        }
        digit = '0';
    }
    text.insert(text.front() == '-' ? 1 : 0, 1, '1');
    return text;
}

} // namespace

std::optional<double> ParseNumber(std::string_view text, std::string_view decimalSeparator)
{
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    std::size_t pos = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    const std::string_view integerPart = text.substr(0, pos);
    std::string_view fractionPart;
    if (pos < text.size()) {
        if (decimalSeparator.empty() || text.substr(pos, decimalSeparator.size()) != decimalSeparator) {
            return std::nullopt;
        }
        pos += decimalSeparator.size();
        const std::size_t fractionStart = pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
        }
        if (pos != text.size()) {
            return std::nullopt;
        }
        fractionPart = text.substr(fractionStart);
    }
    if (integerPart.empty() && fractionPart.empty()) {
        return std::nullopt;
    }

    if (integerPart.size() + fractionPart.size() <= fastDigitLimit) {
        std::uint64_t digits = 0;
        for (const char c : integerPart) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
        for (const char c : fractionPart) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
        const double value = static_cast<double>(digits) / powersOfTen[fractionPart.size()];
        return negative ? -value + 0.0 : value + 0.0;
    }

    // std::from_chars reads the plain form with a point whatever the locale.
    std::string plain;
    plain.reserve(integerPart.size() + fractionPart.size() + 3);
    plain.append(integerPart.empty() ? std::string_view("0") : integerPart);
    if (!fractionPart.empty()) {
        plain.push_back('.');
        plain.append(fractionPart);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold reads as 0; too large is no number.
        if (integerPart.find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
        value = 0.0;
    } else if (ec != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // "-0" reads as plain 0
    return negative ? -value + 0.0 : value + 0.0;
}

double ReadNumber(std::string_view text, std::string_view decimalSeparator)
{
    return ParseNumber(text, decimalSeparator).value_or(0.0);
}

std::string FormatAmount(double value, std::string_view decimalSeparator)
{
    std::string text;
    AppendAmount(text, value, decimalSeparator);
    return text;
}

void AppendAmount(std::string &text, double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value)) {
        return;
    }
    if (const double magnitude = std::fabs(value); magnitude < smallAmountLimit) {
        // The same cents as "%.2f" (see smallAmountCents), written out without the general conversion: the
        // digits are filled in from the right.
        const std::uint64_t cents = smallAmountCents(magnitude);
        std::array<char, 24> digits;
        std::size_t first = digits.size();
        digits[--first] = static_cast<char>('0' + cents % 10);
        digits[--first] = static_cast<char>('0' + cents / 10 % 10);
        const std::size_t decimalsAt = first;
        std::uint64_t whole = cents / 100;
        do {
            digits[--first] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (value < 0 && cents != 0) {
            digits[--first] = '-';
        }
        text.append(digits.data() + first, decimalsAt - first);
        text.append(decimalSeparator);
        text.append(digits.data() + decimalsAt, 2);
        return;
    }
    std::array<char, amountBufferSize> buffer; // filled by std::to_chars
    const std::size_t length = formatFixed2(value, buffer);
    const std::string_view plain(buffer.data(), length);
    const std::size_t point = plain.find('.');
    text.append(plain.substr(0, point));
    if (point != std::string_view::npos) {
        text.append(decimalSeparator);
        text.append(plain.substr(point + 1));
    }
}

double DisplayedValue(double value)
{
    if (!std::isfinite(value)) {
        return value;
    }
    const double magnitude = std::fabs(value);
    if (magnitude < smallAmountLimit) {
        return displayedSmallAmount(value, magnitude);
    }
    std::array<char, amountBufferSize> buffer; // filled by std::to_chars
    const std::size_t length = formatFixed2(value, buffer);
    double shown = 0.0;
    const auto [end, ec] = std::from_chars(buffer.data(), buffer.data() + length, shown, std::chars_format::fixed);
    if (ec != std::errc()) {
        return value;
    }
    return shown + 0.0;
}

std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

double RoundedAsShown(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string text = fixedText(value, decimals);
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}
