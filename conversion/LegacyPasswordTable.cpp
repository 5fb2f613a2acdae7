/*
 * Holds a substitution for all 256 byte values, built from the rotation or read from hexadecimal
 * text, and applies it to the ANSI bytes of a trimmed text. FromConfigFile hands the setting to
 * FromText, which checks that the table undoes itself; Scramble and Unscramble can be the same
 * operation only because of that.
 */
#include "conversion/LegacyPasswordTable.h"

#include <QByteArray>
#include <QFileInfo>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"

namespace
{
    constexpr int FirstRotated = 0x21;
    constexpr int RotatedCount = 94;
} // namespace

TLegacyPasswordTable::TLegacyPasswordTable()
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool rotated = byte >= FirstRotated && byte < FirstRotated + RotatedCount;
        // 47 is half of 94, so applying it twice restores the byte: 'A' (65) becomes 33 + (32 +
        // 47) % 94 = 112, 'p', and 'p' becomes 33 + (79 + 47) % 94 = 65.
        FBytes[std::size_t(byte)] =
            static_cast<unsigned char>(rotated ? FirstRotated + (byte - FirstRotated + 47) % RotatedCount : byte);
    }
}

QString TLegacyPasswordTable::Section()
{
    return QStringLiteral("Conversion");
}

QString TLegacyPasswordTable::Key()
{
    return QStringLiteral("Password Table");
}

TLegacyPasswordTable TLegacyPasswordTable::FromText(const QString& text)
{
    TLegacyPasswordTable table;
    const QString hex = text.trimmed();
    if (hex.isEmpty()) {
        return table;
    }
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const auto invalid = [] {
        return EConvertError(QStringLiteral("The setting [%1] \"%2\" must hold 256 bytes in hexadecimal digits that "
                                            "undo themselves.")
                                 .arg(Section(), Key()));
    };
    // Both sizes are needed because fromHex skips characters that are not hexadecimal digits: 512
    // characters with a blank among them give fewer than 256 bytes.
    if (hex.size() != 512 || bytes.size() != 256) {
        throw invalid();
    }
    for (int byte = 0; byte < 256; ++byte) {
        table.FBytes[std::size_t(byte)] = static_cast<unsigned char>(bytes.at(byte));
    }
    // A table that undoes itself is one-to-one as well.
    for (int byte = 0; byte < 256; ++byte) {
        if (table.FBytes[table.FBytes[std::size_t(byte)]] != byte) {
            throw invalid();
        }
    }
    return table;
}

TLegacyPasswordTable TLegacyPasswordTable::FromConfigFile(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        return TLegacyPasswordTable();
    }
    const TMemIniFile config(fileName);
    return FromText(config.ReadString(Section(), Key(), QString()));
}

QString TLegacyPasswordTable::Apply(const QString& text) const
{
    QByteArray bytes = StringToAnsi(text);
    for (char& byte : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and must become unsigned before
        // they serve as an index.
        byte = static_cast<char>(FBytes[static_cast<unsigned char>(byte)]);
    }
    return AnsiToString(bytes);
}

QString TLegacyPasswordTable::Unscramble(const QString& stored) const
{
    return Apply(stored.trimmed());
}

QString TLegacyPasswordTable::Scramble(const QString& password) const
{
    return Apply(password.trimmed());
}
