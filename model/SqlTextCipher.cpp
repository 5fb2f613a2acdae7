/*
 * Turns SQL lines into enciphered bytes and back, and wraps such bytes as Base64 text. Both
 * directions share one cached cipher whose key is derived from a process-wide seed. Text can be
 * read back only under the seed it was enciphered with, so the seed has to be set before the first
 * text is handled.
 */
#include "model/SqlTextCipher.h"

#include <QRegularExpression>

#include "platform/blowfish/Blowfish.h"
#include "foundation/AnsiCodec.h"

namespace
{
    constexpr int KeyLength = 241;
    constexpr int Base64LineLength = 76;

    int& Seed()
    {
        static int seed = DefaultSqlKeySeed;
        return seed;
    }

    const TBlowfish& Cipher()
    {
        // Built again only when the seed changes.
        static int cipherSeed = -1;
        static std::unique_ptr<TBlowfish> cipher;
        // The initial -1 matches no seed in use, as those are 0 to 255, so the first call builds
        // the cipher.
        if (cipherSeed != Seed()) {
            cipher = std::make_unique<TBlowfish>(SqlTextKey(Seed()).left(TBlowfish::MaxKeySize));
            cipherSeed = Seed();
        }
        return *cipher;
    }
} // namespace

int SqlKeySeed()
{
    return Seed();
}

void SetSqlKeySeed(int seed)
{
    Seed() = seed & 0xFF;
}

QByteArray SqlTextKey(int seed)
{
    // A running counter stepped from the seed; every seed gives a different key of all 256 byte values' spread.
    QByteArray key(KeyLength, '\0');
    unsigned counter = static_cast<unsigned>(seed) & 0xFFU;
    for (int i = 0; i < KeyLength; ++i) {
        // Seed 0 gives 13 as the first byte, then (13 * 167 + 13 + 1) mod 256 = 137.
        counter = (counter * 167U + 13U + static_cast<unsigned>(i)) & 0xFFU;
        key[i] = static_cast<char>(counter);
    }
    return key;
}

QByteArray EncipherSqlText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line + QStringLiteral("\r\n");
    }
    QByteArray data = StringToAnsi(text);
    // Text that already fills its blocks gets a whole extra one, so the last byte is a pad length
    // in every case: 13 bytes get 3 more, 16 get 8.
    const int pad = TBlowfish::BlockSize - static_cast<int>(data.size() % TBlowfish::BlockSize);
    data.append(pad, static_cast<char>(pad));
    Cipher().Encipher(data);
    return data;
}

QStringList DecipherSqlText(const QByteArray& stored)
{
    QByteArray data = stored;
    Cipher().Decipher(data);
    if (!data.isEmpty()) {
        const int pad = static_cast<unsigned char>(data.back());
        // The whole pad has to agree before it is cut, since a last byte of 1 to 8 alone could
        // belong to the text.
        if (pad >= 1 && pad <= TBlowfish::BlockSize && pad <= data.size()
            && data.right(pad) == QByteArray(pad, static_cast<char>(pad))) {
            data.chop(pad);
        }
    }
    // The pair stands first, or each CR LF would split twice and add an empty line.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = AnsiToString(data).split(LineBreak);
    // The last line's break leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        // Just one piece goes, so blank lines ending the SQL survive, and empty input gives an
        // empty list.
        lines.removeLast();
    }
    return lines;
}

QByteArray SqlTextFileLines(const QByteArray& enciphered)
{
    const QByteArray base64 = enciphered.toBase64();
    QByteArray text;
    for (qsizetype i = 0; i < base64.size(); i += Base64LineLength) {
        text += base64.mid(i, Base64LineLength) + "\r\n";
    }
    return text;
}
