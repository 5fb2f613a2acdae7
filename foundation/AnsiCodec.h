#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// "The system ANSI code page" of the program's files, database values and peers: Windows-1252.
// Every byte decodes (the five bytes the code page leaves undefined map to the control characters of the same
// number, as Windows does), so bytes survive a round trip. Characters outside the code page encode as "?".

// Bytes in the ANSI code page to text.
QString AnsiToString(QByteArrayView bytes);

// Text to bytes in the ANSI code page; characters the code page lacks become "?".
QByteArray StringToAnsi(QStringView text);

// True when the character has a byte of its own in the ANSI code page.
bool IsAnsiChar(QChar character);

// True when converting the text to the ANSI code page and back gives the same text.
bool IsAnsi(QStringView text);
