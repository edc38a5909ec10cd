#include "platform/Cp1252.h"

#include "text/Cp1252Table.h"

namespace {

std::optional<char> EncodeChar(char16_t AChar)
{
    if (AChar < 0x80 || (AChar >= 0xA0 && AChar <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(AChar));
    for (std::size_t i = 0; i < Cp1252HighCharacters.size(); ++i) {
        if (Cp1252HighCharacters[i] == AChar)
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
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(Cp1252HighCharacters[byte - 0x80]) : QChar(char16_t(byte));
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
