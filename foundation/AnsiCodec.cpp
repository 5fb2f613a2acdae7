/*
 * Converts between text and Windows-1252 one character at a time. Decoding indexes
 * HighControlRange and encoding searches it, so its entries must stay distinct and in byte order
 * for bytes to survive a round trip.
 */
#include "foundation/AnsiCodec.h"

#include <array>

namespace
{
    // Bytes 0x80 to 0x9F; every other byte is the Unicode character of the same number.
    constexpr std::array<char16_t, 32> HighControlRange = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

    constexpr char Replacement = '?';

    // The byte of a character, or -1 when the code page has none.
    int AnsiByte(char16_t unit)
    {
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            return unit;
        }
        for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
            // The position gives the byte: the euro sign, 0x20AC, is at index 0 and becomes 0x80.
            if (HighControlRange[i] == unit) {
                return static_cast<int>(0x80 + i);
            }
        }
        return -1;
    }
} // namespace

QString AnsiToString(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // A plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range test and the index.
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value < 0xA0) ? QChar(HighControlRange[value - 0x80]) : QChar(char16_t(value));
    }
    return text;
}

QByteArray StringToAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        // A surrogate pair yields a single "?"; a surrogate without its partner yields one too.
        if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // one character beyond the code page, one replacement
        }
        const int value = AnsiByte(character.unicode());
        bytes.append(value < 0 ? Replacement : static_cast<char>(value));
    }
    return bytes;
}

bool IsAnsiChar(QChar character)
{
    return AnsiByte(character.unicode()) >= 0;
}

// Empty text passes.
bool IsAnsi(QStringView text)
{
    for (const QChar character : text) {
        if (!IsAnsiChar(character)) {
            return false;
        }
    }
    return true;
}
