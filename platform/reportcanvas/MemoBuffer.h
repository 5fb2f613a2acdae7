#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/reportcanvas/ReportTypes.h"

// A text that the canvas prints as lines broken between two positions: the feedback texts, the station
// overviews, the special-area names of the reports. Each print continues where the last one stopped.
class TMemoBuffer final
{
public:
    // One line of the text as it is broken for a font and the bounds.
    struct TLine
    {
        QString Text;
        // The line closes its paragraph (block justification leaves such a line alone).
        bool ParagraphEnd = false;
        // Where the text after this line begins.
        int Next = 0;
    };

    // Tab characters move to the next multiple of this distance from the print start.
    static constexpr double TabSpacing = 0.5;

    // The bounds of the lines, inches from the paper's left edge.
    double PrintStart = 0;
    double PrintEnd = 0;
    TPrintJustify Justify = pjLeft;
    // The canvas stays on the last line printed instead of moving to the next one.
    bool NoNewLine = false;

    // Plain text; lines end at CR, LF or CR LF. Printing starts again from the beginning.
    void SetText(const QString& text);
    // The plain text of rich text (the memo prints in the canvas font).
    void SetRichText(const QByteArray& rtf);
    QString Text() const;
    // Printing starts again from the beginning.
    void Reset();
    // Nothing is left to print.
    bool Empty() const;

    // The lines not yet printed, broken for the font within the bounds.
    QList<TLine> Lines(const TCanvasFont& font) const;
    // Marks the text up to a line's Next as printed.
    void Advance(int next);

    // Where a tab character at an offset from the print start moves to.
    static double NextTab(double offset);
    // The advance of a line in a font, tab characters included.
    static double LineWidth(const TCanvasFont& font, const QString& line);

private:
    QString FText;
    int FPosition = 0;
};
