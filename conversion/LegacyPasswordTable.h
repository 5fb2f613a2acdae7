#pragma once

#include <array>

#include <QString>

// The byte table with which the legacy program scrambled the passwords of its user table: a one-to-one
// substitution of the ANSI bytes that undoes itself, so that one table both scrambles and unscrambles. It is a
// setting of the machine configuration file ([Conversion] "Password Table": 256 bytes as 512 hexadecimal digits);
// without one the program's table is used: the printable ASCII bytes rotated by 47, every other byte unchanged.
class TLegacyPasswordTable final
{
public:
    TLegacyPasswordTable();

    static QString Section();
    static QString Key();
    // The table of the setting's text; the default for an empty text. Raises EConvertError when the text is not
    // 256 bytes that undo themselves.
    static TLegacyPasswordTable FromText(const QString& text);
    // The table set in the configuration file (the default when the file or the key is missing).
    static TLegacyPasswordTable FromConfigFile(const QString& fileName);

    // The password of a stored value (blanks at both ends removed), and the stored value of a password.
    QString Unscramble(const QString& stored) const;
    QString Scramble(const QString& password) const;

private:
    QString Apply(const QString& text) const;

    std::array<unsigned char, 256> FBytes {};
};
