#include "platform/Cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> EncodeChar(char16_t AChar)
{
    if (AChar < 0x80 || (AChar >= 0xA0 && AChar <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(AChar));
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == AChar)
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
    return std::nullopt;
}

} // namespace

QString DecodeCp1252(QByteArrayView ABytes)
{
    QString text;
    text.resize(ABytes.size());
    QChar *out = text.data();
    for (const char c : ABytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(HighControls[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

std::optional<QByteArray> EncodeCp1252(QStringView AText)
{
    QByteArray bytes;
    bytes.reserve(AText.size());
    for (const QChar c : AText) {
        const std::optional<char> byte = EncodeChar(c.unicode());
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    return bytes;
}

bool FitsCp1252(QStringView AText)
{
    for (const QChar c : AText) {
        if (!EncodeChar(c.unicode()))
            return false;
    }
    return true;
}
