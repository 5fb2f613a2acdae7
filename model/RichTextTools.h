#pragma once

#include <QByteArray>
#include <QString>

#include "model/EnumSet.h"

// Reading, comparing and searching the rich texts of stations, items, responses and sheet areas without a window.
// The texts are RTF bytes as the model keeps them (plain text that is not RTF reads as plain text).

enum TTextLineOption : int
{
    tloTabsToSpaces,
    tloTrailingDots
};

using TTextLineOptions = TEnumSet<TTextLineOption>;

// The members of the search options that the program uses; member n is bit n of the stored 32-bit set.
enum TFindReplaceOption : int
{
    // Without it the text is only searched.
    froReplace = 1,
    froWholeWord = 3,
    froMatchCase = 4,
    // Which texts of an item are searched.
    froMainTexts = 11,
    froFeedbackTexts = 14
};

using TFindReplaceOptions = TEnumSet<TFindReplaceOption>;

// The first non-blank piece of the text as plain text (a piece ends at a tab or a paragraph end), cut to size
// characters at a break character (blank , . : ?); size 0 for no limit. A single word longer than size gives the empty
// text. With tloTrailingDots a cut text ends in "...".
QString GetTextLine(const QByteArray& text, int size, TTextLineOptions options = {});

// True when the two texts read as the same plain text, case-sensitively: formatting is not compared. A text that
// cannot be read counts as empty.
bool SameRichText(const QByteArray& a, const QByteArray& b);

// Finds findText in the text (result set when found; an earlier hit is kept) or, with froReplace, replaces every
// occurrence with withText and writes the changed rich text back (result set when something was replaced; a text
// without a match keeps its bytes).
// froWholeWord and froMatchCase steer the search; the other members are the caller's.
void FindReplace(QByteArray& text,
                 const QString& findText,
                 const QString& withText,
                 TFindReplaceOptions options,
                 bool& result);
