/*
 * Checks the code page 1252 conversions both ways: DecodeCp1252 turns bytes into text,
 * EncodeCp1252 gives bytes or an empty optional when a character has no byte, and FitsCp1252
 * answers that question without encoding.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace {

struct Cp1252Case
{
    const char *name;
    QByteArray bytes;
    QString text;
};

TEST(Cp1252Test, DecodesAndEncodesTheWholeCodePage)
{
    // Each case must hold in both directions, so the bytes are exactly what encoding the text
    // gives back, and FitsCp1252 must agree that the text encodes.
    const Cp1252Case cases[] = {
        {"ascii", QByteArray("Preis=5"), QStringLiteral("Preis=5")},
        {"umlauts and sharp s",
         QByteArray("Gr\xf6\xdf"
                    "e \xc4\xd6\xdc"),
         QStringLiteral("Größe ÄÖÜ")},
        {"euro and typographic quotes", QByteArray("5 \x80 \x84x\x93"), QStringLiteral("5 € „x“")},
        {"dashes, ellipsis, trade mark", QByteArray("\x96\x97\x85\x99"), QStringLiteral("–—…™")},
        {"last byte", QByteArray("\xff"), QStringLiteral("ÿ")},
    };
    for (const Cp1252Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCp1252(c.bytes), c.text);
        ASSERT_TRUE(EncodeCp1252(c.text).has_value());
        EXPECT_EQ(*EncodeCp1252(c.text), c.bytes);
        EXPECT_TRUE(FitsCp1252(c.text));
    }
}

TEST(Cp1252Test, UnassignedBytesRoundTripAsControls)
{
    // Each of these bytes must decode to one character whose code equals the byte value and encode
    // back to the same single byte.
    for (const char byte : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        const QString text = DecodeCp1252(QByteArray(1, byte));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.at(0).unicode(), static_cast<unsigned char>(byte));
        EXPECT_EQ(EncodeCp1252(text), QByteArray(1, byte));
    }
}

TEST(Cp1252Test, CharactersOutsideTheCodePageAreRefused)
{
    // None of these texts can be encoded, so EncodeCp1252 must give an empty optional and
    // FitsCp1252 must say false; the last one is a surrogate pair in QString.
    for (const QString &text :
         {QStringLiteral("Łódź"), QStringLiteral("5 ₽"), QStringLiteral("\u2028"), QStringLiteral("😀")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(EncodeCp1252(text).has_value());
        EXPECT_FALSE(FitsCp1252(text));
    }
}

} // namespace
