#pragma once

#include <QByteArray>
#include <QString>

#include "model/ModelDefs.h"

class QFont;

// The numbering label at the start of an item's or response's rich text: a number in a numbering style followed
// by the separator, as in "iv. Inspect" or "(C.) Palpate". A separator that starts with an opening bracket
// ( < [ { puts that bracket before the number; a label that starts with it is read and renumbered behind it.

// The number of characters of the number before the separator on the first line: the separator must begin at
// the 2nd to 7th character (behind the bracket); 0 when it does not.
int GetQuestionNumberLength(const QByteArray& text, const QString& separator);
// The number of the label; 0 when there is none. With nsNone the style is detected and given back in style.
int GetQuestionNumber(const QByteArray& text, const QString& separator, TNumberStyle& style);
// Writes the number in the style in place of the label's number; false (text unchanged) when there is no label.
bool ReplaceQuestionNumber(QByteArray& text, const QString& separator, int number, TNumberStyle style);
// Replaces the text with the start of a new item or response: the label (bracket, number, rest of the separator,
// a blank) in the font, and with an indent in centimetres above 0 every paragraph indented by it. Writes nothing
// when the style is nsNone and there is no indent.
void CreateNumberedText(QByteArray& text,
                        TNumberStyle style,
                        const QString& separator,
                        float indent,
                        int number,
                        const QFont& font);
