/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, with the
 * treatment of characters the code page lacks.
 */
#include <gtest/gtest.h>

#include "foundation/AnsiCodec.h"

TEST(AnsiCodec, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        all.append(static_cast<char>(byte));
    }
    const QString text = AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(StringToAnsi(text), all);
    EXPECT_TRUE(IsAnsi(text));
}

TEST(AnsiCodec, HighRangeUsesWindows1252)
{
    EXPECT_EQ(AnsiToString(QByteArray("\x80\x93\x94\x9f\xe9", 5)), QStringLiteral("\u20ac\u201c\u201d\u0178\u00e9"));
    EXPECT_EQ(StringToAnsi(QStringLiteral("\u20ac \u2122")), QByteArray("\x80 \x99"));
    // Undefined bytes map to the control characters of the same number.
    EXPECT_EQ(AnsiToString(QByteArray("\x81", 1)), QString(QChar(0x81)));
}

TEST(AnsiCodec, CharactersOutsideTheCodePage)
{
    EXPECT_FALSE(IsAnsi(QStringLiteral("\u0101bc")));
    EXPECT_FALSE(IsAnsi(QStringLiteral("\u20ac\u0080"))); // U+0080 has no byte: 0x80 is the euro sign
    EXPECT_TRUE(IsAnsi(QString()));
    EXPECT_EQ(StringToAnsi(QStringLiteral("a\u0101b")), QByteArray("a?b"));
    // The emoji takes two UTF-16 units but gives a single question mark, so a surrogate pair
    // counts as one character.
    EXPECT_EQ(StringToAnsi(QStringLiteral("x\U0001F600y")), QByteArray("x?y"));
}
