#pragma once

#include <QString>

#include "model/ModelDefs.h"

// Conversions between a number and its text in a numbering style (numeric, Roman, letters), used to print
// and read back station, item and response numbers. None of them raises.

// The Roman numeral of the absolute value, in upper case; 0 gives the empty text, 4000 and more a run of "M".
QString IntToRoman(int value);
// The value of a Roman numeral in either case, not checked for correct form ("IIII" is 4, "IC" 99);
// 0 for the empty text or a text holding any other character.
int RomanToInt(const QString& text);
// The absolute value in lower-case letters: 1 "a", 26 "z", 27 "aa", 702 "zz"; 0 gives the empty text.
QString IntToAlpha(int value);
// The value of a letter number in either case; 0 for the empty text, -1 when a character is not a letter a to z.
int AlphaToInt(const QString& text);

// The number in the style; 0 stands for no number and gives the empty text. A width above 0 keeps only the
// rightmost width characters. Roman and letter styles ignore the sign.
QString NumberToString(int value, TNumberStyle style, int width = 0);
// The number a text gives in the style. With nsNone the style is detected (numeric, then Roman, then letters;
// upper-case forms when the text equals its upper-case form) and written back; it stays nsNone when nothing fits.
int StringToNumber(const QString& text, TNumberStyle& style);
