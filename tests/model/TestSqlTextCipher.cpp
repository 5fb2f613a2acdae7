#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include "platform/blowfish/Blowfish.h"
#include "model/SqlTextCipher.h"

namespace
{
    // The stored text of a definition must read back in every later version: the default key may never drift.
    TEST(SqlTextCipher, KnownAnswerUnderTheDefaultSeed)
    {
        ASSERT_EQ(SqlKeySeed(), DefaultSqlKeySeed);
        const QByteArray stored = EncipherSqlText({QStringLiteral("SELECT * FROM cands")});
        EXPECT_EQ(stored.toHex().toUpper(), QByteArray("F0FDDA6A9271AD9AF3BCB310D2BD8ABF75E32420E48DE097"));
        EXPECT_EQ(SqlTextKey(DefaultSqlKeySeed).size(), 241);
    }

    // Every remainder of the text's length gets 1 to 8 bytes of padding; an aligned text a whole block.
    TEST(SqlTextCipher, PaddingForEveryRemainder)
    {
        const TBlowfish cipher(SqlTextKey(SqlKeySeed()).left(TBlowfish::MaxKeySize));
        for (int length = 0; length < 8; ++length) {
            // Each line gains a carriage return and a line feed.
            const QString line(length, u'x');
            const QByteArray stored = EncipherSqlText({line});
            const int text = length + 2;
            const int pad = 8 - text % 8;
            ASSERT_EQ(stored.size(), text + pad) << length;
            QByteArray plain = stored;
            cipher.Decipher(plain);
            EXPECT_EQ(plain.right(pad), QByteArray(pad, static_cast<char>(pad))) << length;
            EXPECT_EQ(DecipherSqlText(stored), QStringList {line}) << length;
        }
        EXPECT_EQ(EncipherSqlText({}).size(), 8);
        EXPECT_EQ(DecipherSqlText(EncipherSqlText({})), QStringList());
    }

    TEST(SqlTextCipher, ABadPadAndAShortTailStayAsTheyAre)
    {
        const TBlowfish cipher(SqlTextKey(SqlKeySeed()).left(TBlowfish::MaxKeySize));
        // Eight bytes whose last is 3 but the two before it are not: no padding is removed.
        QByteArray block("ABCDE\x01\x02\x03", 8);
        cipher.Encipher(block);
        EXPECT_EQ(DecipherSqlText(block), QStringList {QString::fromLatin1("ABCDE\x01\x02\x03", 8)});
        // A tail shorter than a block is not enciphered and comes back as it is.
        QByteArray withTail = EncipherSqlText({QStringLiteral("abcdef")}) + "xyz";
        EXPECT_EQ(DecipherSqlText(withTail).last().right(3), QStringLiteral("xyz"));
    }

    TEST(SqlTextCipher, LinesAndWindows1252Letters)
    {
        const QStringList lines {QStringLiteral("SELECT name AS \"Café\""), QString(), QStringLiteral("-- £ 5 €")};
        const QByteArray stored = EncipherSqlText(lines);
        EXPECT_EQ(DecipherSqlText(stored), lines);
        // One byte per letter in the ANSI code page.
        EXPECT_EQ(stored.size(), 40);
    }

    TEST(SqlTextCipher, AnotherSeedReadsAnotherText)
    {
        const QByteArray stored = EncipherSqlText({QStringLiteral("SELECT 1")});
        SetSqlKeySeed(DefaultSqlKeySeed + 1);
        const QStringList read = DecipherSqlText(stored);
        SetSqlKeySeed(DefaultSqlKeySeed);
        EXPECT_NE(read, QStringList {QStringLiteral("SELECT 1")});
        EXPECT_EQ(DecipherSqlText(stored), QStringList {QStringLiteral("SELECT 1")});
    }

    TEST(SqlTextCipher, Base64LinesOf76)
    {
        QStringList lines;
        for (int i = 0; i < 20; ++i) {
            lines << QStringLiteral("SELECT column%1 FROM table%1").arg(i);
        }
        const QByteArray stored = EncipherSqlText(lines);
        const QByteArray file = SqlTextFileLines(stored);
        ASSERT_TRUE(file.endsWith("\r\n"));
        const QList<QByteArray> fileLines = file.left(file.size() - 2).split('\n');
        ASSERT_GT(fileLines.size(), 2);
        for (int i = 0; i + 1 < fileLines.size(); ++i) {
            EXPECT_EQ(fileLines.at(i), fileLines.at(i).left(76) + "\r");
            EXPECT_EQ(fileLines.at(i).size(), 77);
        }
        QByteArray joined = file;
        joined.replace("\r\n", "");
        EXPECT_EQ(QByteArray::fromBase64(joined), stored);
    }
} // namespace
