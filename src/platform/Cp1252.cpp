/*
 * Converts between windows-1252 bytes and Qt text, one UTF-16 unit per byte, through the lookups
 * of the code page table.
 */
#include "platform/Cp1252.h"

#include "text/Cp1252Table.h"

QString DecodeCp1252(QByteArrayView ABytes)
{
    QString text;
    // Sized to the byte count first, so the loop can write through the raw pointer.
    text.resize(ABytes.size());
    QChar *out = text.data();
    for (const char c : ABytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(static_cast<char16_t>(Cp1252Character(byte)));
    }
    return text;
}

std::optional<QByteArray> EncodeCp1252(QStringView AText)
{
    QByteArray bytes;
    bytes.reserve(AText.size());
    for (const QChar c : AText) {
        const std::optional<char> byte = Cp1252ByteOf(c.unicode());
        // The first character without a byte ends the encoding; the bytes collected so far are
        // dropped.
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    return bytes;
}

bool FitsCp1252(QStringView AText)
{
    for (const QChar c : AText) {
        if (!Cp1252ByteOf(c.unicode()))
            return false;
    }
    return true;
}
