/*
 * Checks the cipher against known key, plain and cipher texts in both directions, then its
 * handling of repeated blocks, of a tail shorter than a block, and of key lengths at and beyond
 * the limits. Encipher and Decipher change the byte array they are given.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/blowfish/Blowfish.h"

namespace
{
    // All three are hexadecimal text, decoded by the test before use.
    struct TVector
    {
        const char* Key;
        const char* Plain;
        const char* Cipher;
    };

    // Names the case in test listings.
    void PrintTo(const TVector& v, std::ostream* os)
    {
        *os << v.Key << " " << v.Plain;
    }

    class PublishedVectors : public ::testing::TestWithParam<TVector>
    {
    };

    // The published ECB test vectors of the algorithm.
    TEST_P(PublishedVectors, EnciphersAndDeciphers)
    {
        const TVector& v = GetParam();
        const TBlowfish cipher(QByteArray::fromHex(v.Key));
        QByteArray data = QByteArray::fromHex(v.Plain);
        cipher.Encipher(data);
        // toHex gives lower-case digits, while the expected texts are in upper case.
        EXPECT_EQ(data.toHex().toUpper(), QByteArray(v.Cipher));
        // Works on the enciphered bytes left in data, so this step also depends on the one before.
        cipher.Decipher(data);
        EXPECT_EQ(data, QByteArray::fromHex(v.Plain));
    }

    INSTANTIATE_TEST_SUITE_P(Ecb,
                             PublishedVectors,
                             ::testing::Values(TVector {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
                                               TVector {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
                                               TVector {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
                                               TVector {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
                                               TVector {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
                                               TVector {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"}));

    TEST(Blowfish, BlocksStandAloneAndAShortTailStays)
    {
        const TBlowfish cipher(QByteArray::fromHex("0000000000000000"));
        // 19 bytes: two equal blocks of 8 and a tail of 3. Equal blocks must encipher alike, as no
        // block feeds into the next, and the tail must come through unchanged.
        QByteArray data = QByteArray(16, '\0') + QByteArray("abc");
        cipher.Encipher(data);
        EXPECT_EQ(data.left(8).toHex().toUpper(), QByteArray("4EF997456198DD78"));
        EXPECT_EQ(data.mid(8, 8), data.left(8));
        EXPECT_EQ(data.right(3), QByteArray("abc"));
    }

    TEST(Blowfish, KeyLengths)
    {
        // 72 bytes is the longest key accepted; one more is refused, and so is a key of 3 bytes.
        EXPECT_NO_THROW(TBlowfish(QByteArray(72, 'k')));
        EXPECT_THROW(TBlowfish(QByteArray(73, 'k')), EBlowfishError);
        EXPECT_THROW(TBlowfish(QByteArray(3, 'k')), EBlowfishError);
    }
} // namespace
