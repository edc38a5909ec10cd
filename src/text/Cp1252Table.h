#pragma once

#include <array>
#include <cstddef>
#include <optional>

// The Windows ANSI code page of Western Europe (windows-1252) above Latin-1's ASCII part: the characters of the
// bytes 0x80..0x9F; every other byte is the Latin-1 character of the same value. The five bytes the code page
// leaves unassigned stand for the C1 control of the same value, as Windows decodes them. Shared by the windows'
// settings files and the command-line tool, which read files written by the Windows program.
inline constexpr std::array<char16_t, 32> Cp1252HighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of a byte.
constexpr char32_t Cp1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Cp1252HighCharacters[byte - 0x80] : byte;
}

// The byte of a character, or nothing when the code page has no place for it.
constexpr std::optional<char> Cp1252ByteOf(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(code));
    for (std::size_t i = 0; i < Cp1252HighCharacters.size(); ++i) {
        if (Cp1252HighCharacters[i] == code)
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
    return std::nullopt;
}
