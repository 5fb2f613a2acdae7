/*
 * Converts between Windows-1252 bytes and QString, one byte for one UTF-16 unit. Both directions
 * use the same table for 0x80 to 0x9F: Decode indexes it and Encode searches it. Every byte
 * therefore survives a trip to QString and back, while a QString with other characters does not.
 */
#include "service/kvAnsi.h"

#include <array>

namespace kvAnsi
{
    namespace
    {
        // 0x80 to 0x9F; 0 marks the five bytes that Windows-1252 leaves undefined (read as the same code point).
        constexpr std::array<char16_t, 32> HighControls = {
            0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

        QChar Decode(unsigned char byte)
        {
            // Byte 0x80 reads entry 0 and gives U+20AC. Byte 0x81 finds a 0 in the table, falls
            // through and becomes U+0081.
            if (byte >= 0x80 && byte <= 0x9F && HighControls[byte - 0x80] != 0) {
                return QChar(HighControls[byte - 0x80]);
            }
            return QChar(static_cast<char16_t>(byte));
        }

        char Encode(QChar ch)
        {
            const char16_t unicode = ch.unicode();
            if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF)) {
                return static_cast<char>(unicode);
            }
            // The reverse search: U+20AC matches entry 0 and gives 0x80, and U+0081 matches the
            // empty entry 1 and gives 0x81. U+0080 matches nothing, as entry 0 is taken, and
            // becomes "?".
            for (std::size_t i = 0; i < HighControls.size(); ++i) {
                if (HighControls[i] == unicode || (HighControls[i] == 0 && unicode == 0x80 + i)) {
                    return static_cast<char>(0x80 + i);
                }
            }
            return '?';
        }
    } // namespace

    QString ToString(const char* text)
    {
        return text == nullptr ? QString() : ToString(QByteArray(text));
    }

    QString ToString(const QByteArray& bytes)
    {
        QString result;
        result.reserve(bytes.size());
        for (const char byte : bytes) {
            result.append(Decode(static_cast<unsigned char>(byte)));
        }
        return result;
    }

    QByteArray FromString(const QString& text)
    {
        QByteArray result;
        result.reserve(text.size());
        for (const QChar ch : text) {
            result.append(Encode(ch));
        }
        return result;
    }
} // namespace kvAnsi
