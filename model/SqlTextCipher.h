#pragma once

#include <QByteArray>
#include <QStringList>

// The SQL text of a sheet definition as it is stored: the lines, each ended by a carriage return and a line feed,
// in the ANSI code page, padded to whole 8-byte blocks (1 to 8 bytes, each holding the pad length) and enciphered
// with Blowfish in ECB mode under a key built from a one-byte seed. The cipher only keeps the text from casual
// reading; nothing treats it as protection.

// The seed the program uses unless the application settings give another.
inline constexpr int DefaultSqlKeySeed = 0x5A;
// The seed of the key in use, and a new one (taken as one byte).
int SqlKeySeed();
void SetSqlKeySeed(int seed);
// The 241-byte key text the seed gives (the cipher uses its first 72 bytes).
QByteArray SqlTextKey(int seed);

QByteArray EncipherSqlText(const QStringList& lines);
// Deciphers the whole blocks (a shorter tail is kept as it is), removes valid padding and splits the lines. Text
// enciphered under another key comes back unreadable, without an error.
QStringList DecipherSqlText(const QByteArray& stored);
// The enciphered bytes as the lines of a text file: Base64, a carriage return and a line feed after every 76
// characters and after the last line.
QByteArray SqlTextFileLines(const QByteArray& enciphered);
