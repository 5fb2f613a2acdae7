#pragma once

#include <QByteArray>

// Routines the drivers share to turn mark darkness and 8-bit texts around.

// The position (0 to 15) of the character in "0123456789ABCDEF"; 0 for any other character.
quint8 HexToValue(char character);
// The hexadecimal digit of 0 to 15. A larger value is reported ("Error in Hex conversion  " and the value) and
// gives "0", so that decoding goes on.
char ValueToHex(int value);
// The character repeated count times.
QByteArray FillString(char character, int count);
// The text with "0" put in front up to the width; a longer text unchanged.
QByteArray ZeroPad(const QByteArray& text, int width);
// The first count characters of the array (at most the whole array).
QByteArray CharsToString(const char* chars, int size, int count);
// Zero-fills the array and copies the text into it, cut so that a terminating zero remains.
void StringToChars(const QByteArray& text, char* chars, int size);
int MinInt(int a, int b);
QByteArray IfThenStr(bool flag, const QByteArray& whenSet, const QByteArray& otherwise);
