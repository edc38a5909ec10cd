#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a whole text as a plain decimal number with the given decimal separator (UTF-8, usually "," or ".").
// Blanks around the number and one leading sign are allowed; thousands separators and exponents are not.
// Empty text and text that is no such number read as 0.
double ReadNumber(std::string_view text, std::string_view decimalSeparator);

// Same rule, but tells a missing number apart.
std::optional<double> ParseNumber(std::string_view text, std::string_view decimalSeparator);

// "%.2f" with the given decimal separator: two decimals, leading minus, no grouping.
std::string FormatAmount(double value, std::string_view decimalSeparator);
// The same text appended to text (nothing for inf and nan), for writers of many amounts.
void AppendAmount(std::string &text, double value, std::string_view decimalSeparator);

// The value that FormatAmount(value) shows, read back: the amount rounded to cents the way the display rounds it.
double DisplayedValue(double value);

// The value a number field with that many decimals keeps: rounded through its decimal text, to nearest and a tie
// away from zero (0,00006103515625 with 13 decimals keeps 0,0000610351563), as the spin boxes do; inf and nan as
// they are.
double RoundedAsShown(double value, int decimals);

// A signed 32-bit whole number in decimal digits (optional leading sign); nothing else may follow.
std::optional<std::int32_t> ParseInt32(std::string_view text);
