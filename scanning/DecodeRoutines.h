#pragma once

#include <QByteArray>
#include <QString>

struct TBufferBarCodeField;
struct TBufferScanField;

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
// The position column (columns 3 to 6) of a B, C, H or V decode record applied to the buffer position: "+" and "-"
// step by one, a signed number moves by it, any other number sets it, and anything else leaves it. The reader
// programs made from a decode read positions this way too, so each field lands where the decode reads it.
void UpdateDecodePosition(const QString& line, int& position);
// The number in the columns first to last (from 1, both included) of a decode line; 0 when there is none.
int DecodeColumnNumber(const QString& line, int first, int last);
// Readers that decode sheets themselves deliver one byte per buffer position: a field's value is the byte at its
// position, a bar code's characters are the bytes from its position on. Positions outside the data leave them.
void ReadBufferField(const QByteArray& data, TBufferScanField& field);
void ReadBufferBarCode(const QByteArray& data, TBufferBarCodeField& barCode);
