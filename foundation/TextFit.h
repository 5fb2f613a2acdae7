#pragma once

#include <QList>

class QTextDocument;

// A text printed in a box that cannot grow (a label beside an answer box, a column heading, a header area of a
// form) is fitted as a form printer fits it: at its own sizes when it fits, else a half point smaller at a time,
// down to a floor below which print is no longer legible, breaking only between words.
namespace TextFit
{
    // The smallest size a fitted text is set in, in points.
    constexpr double FloorPoints = 6;

    // The factors to scale the document's sizes by, largest first: 1, then one for each half point less on the
    // smallest size in the document, down to the floor. Only 1 when that size is at or below the floor already.
    QList<double> Factors(const QTextDocument& document);

    // Scales the size of every character of the document, and of its default font, by the factor.
    void ScaleFonts(QTextDocument& document, double factor);

    // Breaks each word that is wider than the document's laid-out width on a line of its own inside the word, after
    // as many letters as fit with a hyphen, so that a word too wide for its box is printed whole across lines rather
    // than cut at the box's edge. The document must be laid out on its paint device at its text width; the text in
    // tables is left as it is. Answers the number of breaks put in.
    int Hyphenate(QTextDocument& document);
} // namespace TextFit
