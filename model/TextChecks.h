#pragma once

#include <QString>

// Checks of what a user typed, as the editors and the import use them.

// False when the text is blank; otherwise true when each of the first n characters is a digit, n being the length
// of the trimmed text: leading blanks make it false, trailing blanks are ignored.
bool IsIntegerText(const QString& text);
// The same test allowing "-" and the user's decimal separator too.
bool IsNumberText(const QString& text);
// Count copies of the character; Count is taken as 0 to 255.
QString RepeatChar(QChar c, int count);
