/*
 * Turns drawing calls into items appended to the last page of a TReportDocument, measuring text
 * with ReportTextWidth and FontLineMetrics. BeginDocument opens the first page, NewPage closes one
 * and opens the next, and EndDocument hands the document over; drawing outside that span throws.
 * Text calls share one print position, a line top and an x, from which the baseline is computed
 * when it is needed. PrintTab walks through the tab stops by an index that NewLine, Home and
 * GotoFooter set back. Text and line items are appended only by DrawText and DrawLine.
 */
#include "platform/reportcanvas/ReportCanvas.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>

#include "platform/reportcanvas/MemoBuffer.h"
#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportFonts.h"

namespace
{
    // Lines that end within this distance of the bottom margin still count as fitting.
    constexpr double Tolerance = 1e-9;

    // Takes two opposite corners in either order, so the recorded width and height are not
    // negative: (3, 2) and (1, 5) give the rectangle from (1, 2) to (3, 5).
    QRectF Normalised(double x1, double y1, double x2, double y2)
    {
        return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    }
} // namespace

TReportCanvas::TReportCanvas() = default;

TReportCanvas::~TReportCanvas() = default;

// --- paper and margins -----------------------------------------------------------------------------------------

QSizeF TReportCanvas::Paper() const
{
    return FPaper;
}

void TReportCanvas::SetPaper(const QSizeF& inches)
{
    FPaper = inches;
}

TReportOrientation TReportCanvas::Orientation() const
{
    return FOrientation;
}

void TReportCanvas::SetOrientation(TReportOrientation orientation)
{
    FOrientation = orientation;
}

// A started page answers with its own size, because SetPaper and SetOrientation may already
// describe the next one. FPaper itself is never turned: 8.27 by 11.69 in landscape gives a width
// of 11.69.
double TReportCanvas::PageWidth() const
{
    if (FStarted) {
        return FDocument.Pages.last().Size().width();
    }
    return FOrientation == roLandscape ? FPaper.height() : FPaper.width();
}

double TReportCanvas::PageHeight() const
{
    if (FStarted) {
        return FDocument.Pages.last().Size().height();
    }
    return FOrientation == roLandscape ? FPaper.width() : FPaper.height();
}

QMarginsF TReportCanvas::UnprintableMargins() const
{
    return FUnprintable;
}

void TReportCanvas::SetUnprintableMargins(const QMarginsF& inches)
{
    FUnprintable = inches;
}

double TReportCanvas::LeftMargin() const
{
    return FMargins.left();
}

double TReportCanvas::TopMargin() const
{
    return FMargins.top();
}

double TReportCanvas::RightMargin() const
{
    return FMargins.right();
}

double TReportCanvas::BottomMargin() const
{
    return FMargins.bottom();
}

// Margins are read when a position is computed, so the current print position stays where it is
// until the next NewLine, Home or GotoFooter.
void TReportCanvas::SetMargins(double left, double top, double right, double bottom)
{
    FMargins = QMarginsF(left, top, right, bottom);
}

// --- pages -----------------------------------------------------------------------------------------------------

void TReportCanvas::SetPageEvents(TPageEvent header, TPageEvent footer)
{
    FHeader = std::move(header);
    FFooter = std::move(footer);
}

// Whatever an unfinished document had recorded is dropped. Font, pens, margins and tab stops carry
// over from before. FStarted has to be set before BeginPage, since the header event draws through
// Page(), which throws otherwise.
void TReportCanvas::BeginDocument(const QString& title)
{
    FDocument = TReportDocument();
    FDocument.Title = title;
    FStarted = true;
    BeginPage();
}

TReportDocument TReportCanvas::EndDocument()
{
    if (!FStarted) {
        throw EReportCanvasError(QStringLiteral("The report has no page to end."));
    }
    // The footer runs while FStarted is still true, so it can draw on the last page and read its
    // size and number.
    RunPageEvent(FFooter);
    FStarted = false;
    return std::exchange(FDocument, TReportDocument());
}

void TReportCanvas::NewPage()
{
    // A footer that started a page would run the footer again, and so on without end.
    if (FInPageEvent) {
        throw EReportCanvasError(QStringLiteral("A page header or footer cannot start a new page."));
    }
    if (!FStarted) {
        throw EReportCanvasError(QStringLiteral("The report has not started its first page."));
    }
    RunPageEvent(FFooter);
    BeginPage();
}

int TReportCanvas::CurrentPage() const
{
    return FStarted ? int(FDocument.Pages.size()) : 0;
}

// The page is appended first and the position set to its first line, so the header draws on the
// new page. The header's final position is where the body starts.
void TReportCanvas::BeginPage()
{
    TReportPage page;
    page.Paper = FPaper;
    page.Orientation = FOrientation;
    FDocument.Pages.append(page);
    Home();
    RunPageEvent(FHeader);
}

// Only the flag is restored after an event, by the guard even when the event throws. Font, pen,
// brush or line height set by a header or footer stay in force for what is printed next.
void TReportCanvas::RunPageEvent(const TPageEvent& event)
{
    if (!event) {
        return;
    }
    FInPageEvent = true;
    const auto done = qScopeGuard([this] { FInPageEvent = false; });
    event(*this);
}

// The one check that a page exists; drawing calls come through here. The reference points into the
// page list, so it must not be kept across NewPage, which appends to that list.
TReportPage& TReportCanvas::Page()
{
    if (!FStarted) {
        throw EReportCanvasError(QStringLiteral("Nothing can be drawn before the first page of a report."));
    }
    return FDocument.Pages.last();
}

// --- font and line height --------------------------------------------------------------------------------------

TCanvasFont TReportCanvas::Font() const
{
    return FFont;
}

void TReportCanvas::SetFont(const TCanvasFont& font)
{
    FFont = font;
}

void TReportCanvas::SetFont(const QString& name, double size)
{
    FFont.Name = name;
    FFont.Size = size;
}

bool TReportCanvas::Bold() const
{
    return FFont.Bold;
}

void TReportCanvas::SetBold(bool value)
{
    FFont.Bold = value;
}

void TReportCanvas::SetItalic(bool value)
{
    FFont.Italic = value;
}

void TReportCanvas::SetUnderline(bool value)
{
    FFont.Underline = value;
}

void TReportCanvas::SetFontColor(QRgb color)
{
    FFont.Color = color;
}

double TReportCanvas::LineHeight() const
{
    return FFixedLineHeight > 0 ? FFixedLineHeight : FontLineMetrics(FFont).Height();
}

void TReportCanvas::SetLineHeight(double inches)
{
    FFixedLineHeight = std::max(0.0, inches);
}

// Six lines per inch give a line height of 1/6 inch. Zero or a negative number returns to the
// height of the font.
void TReportCanvas::SetLinesPerInch(double lines)
{
    FFixedLineHeight = lines > 0 ? 1.0 / lines : 0;
}

void TReportCanvas::SetLineHeightFromFont()
{
    FFixedLineHeight = 0;
}

// --- print position --------------------------------------------------------------------------------------------

// The font stands in the middle of its line: with the font's own height the baseline lies the ascent (and half
// the leading) under the line's top.
double TReportCanvas::BaselineOffset() const
{
    const TFontLineMetrics metrics = FontLineMetrics(FFont);
    return (LineHeight() + metrics.Ascent - metrics.Descent) / 2;
}

double TReportCanvas::XPos() const
{
    return FXPos;
}

void TReportCanvas::SetXPos(double x)
{
    FXPos = x;
}

double TReportCanvas::YPos() const
{
    return FLineTop + BaselineOffset();
}

// Only the line top is stored, computed with the font and line height of this moment. Changing
// either afterwards moves the baseline, so set them before the position.
void TReportCanvas::SetYPos(double baseline)
{
    FLineTop = baseline - BaselineOffset();
}

void TReportCanvas::GotoXY(double x, double baseline)
{
    FXPos = x;
    SetYPos(baseline);
}

double TReportCanvas::LineTop() const
{
    return FLineTop;
}

void TReportCanvas::SetLineTop(double top)
{
    FLineTop = top;
}

double TReportCanvas::LineBottom() const
{
    return FLineTop + LineHeight();
}

void TReportCanvas::Home()
{
    FXPos = LeftMargin();
    FLineTop = TopMargin();
    ResetTabs();
}

void TReportCanvas::NewLine()
{
    FLineTop += LineHeight();
    FXPos = LeftMargin();
    ResetTabs();
}

// The line's bottom comes to rest on the bottom margin: a page 11 high with a margin of 0.5 and a
// line height of 0.25 gives a line top of 10.25. The current line height counts, so choose the
// footer's font first.
void TReportCanvas::GotoFooter()
{
    FLineTop = PageHeight() - BottomMargin() - LineHeight();
    FXPos = LeftMargin();
    ResetTabs();
}

int TReportCanvas::LinesLeft() const
{
    const double room = PageHeight() - BottomMargin() - FLineTop;
    // The tolerance keeps rounding from losing a line: a quotient of 1.9999999999 still counts as
    // 2. A position already below the margin gives 0, not a negative number.
    return std::max(0, static_cast<int>(std::floor(room / LineHeight() + Tolerance)));
}

// --- text ------------------------------------------------------------------------------------------------------

double TReportCanvas::TextWidth(const QString& text) const
{
    return ReportTextWidth(FFont, text);
}

void TReportCanvas::DrawText(double x, double baseline, const QString& text, double angle)
{
    // Fetched before the test for empty text, so printing before the first page throws even with
    // nothing to draw. Empty text records no item.
    TReportPage& page = Page();
    if (!text.isEmpty()) {
        page.Items.append(TReportText {QPointF(x, baseline), text, FFont, angle});
    }
}

// Draws on the current baseline without moving the print position; callers set FXPos themselves.
// Text wider than the bounds is neither cut nor broken, so centred and right-aligned text may
// start left of the left bound.
void TReportCanvas::DrawJustified(const QString& text, double left, double right, TPrintJustify justify)
{
    const double width = TextWidth(text);
    switch (justify) {
    case pjLeft:
        DrawText(left, YPos(), text);
        return;
    case pjCenter:
        DrawText((left + right - width) / 2, YPos(), text);
        return;
    case pjRight:
        DrawText(right - width, YPos(), text);
        return;
    case pjBlock:
        break;
    }
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    double wordsWidth = 0;
    for (const QString& word : words) {
        wordsWidth += TextWidth(word);
    }
    // A single word has no gap to widen, and words that fill the width already would need a gap of
    // zero or less. Both cases print the text unchanged from the left.
    if (words.size() < 2 || wordsWidth >= right - left) {
        DrawText(left, YPos(), text);
        return;
    }
    // Example: bounds 1 to 5 and three words of width 1 leave 4 - 3 = 1 for two gaps, so 0.5 each.
    // The words start at 1, 2.5 and 4, and the last one ends at 5.
    const double gap = (right - left - wordsWidth) / (words.size() - 1);
    double x = left;
    for (const QString& word : words) {
        DrawText(x, YPos(), word);
        x += TextWidth(word) + gap;
    }
}

void TReportCanvas::Print(const QString& text)
{
    DrawText(FXPos, YPos(), text);
    FXPos += TextWidth(text);
}

void TReportCanvas::PrintLn(const QString& text)
{
    Print(text);
    NewLine();
}

void TReportCanvas::PrintLeft(const QString& text, double x)
{
    FXPos = x;
    Print(text);
}

void TReportCanvas::PrintCenter(const QString& text, double x)
{
    const double width = TextWidth(text);
    DrawText(x - width / 2, YPos(), text);
    FXPos = x + width / 2;
}

void TReportCanvas::PrintRight(const QString& text, double x)
{
    DrawText(x - TextWidth(text), YPos(), text);
    FXPos = x;
}

void TReportCanvas::PrintBlock(const QString& text, double x, double width)
{
    DrawJustified(text, x, x + width, pjBlock);
    FXPos = x + width;
}

void TReportCanvas::PrintXY(double x, double baseline, const QString& text)
{
    GotoXY(x, baseline);
    Print(text);
}

void TReportCanvas::PrintRotated(const QString& text, double x, double baseline, double angle)
{
    DrawText(x, baseline, text, angle);
}

// --- tab stops -------------------------------------------------------------------------------------------------

void TReportCanvas::SetTab(double pos,
                           TPrintJustify justify,
                           double width,
                           double margin,
                           TBoxLines boxLines,
                           int shade)
{
    TTab tab;
    if (pos >= 0) {
        tab.Left = pos;
    } else {
        // Any negative pos continues after the previous cell: a stop at 0.5 of width 2 puts the
        // next at 2.5. The result is stored as a number, so changing the margin later does not
        // move the stops.
        tab.Left = FTabs.isEmpty() ? LeftMargin() : FTabs.last().Left + FTabs.last().Width;
    }
    tab.Width = width;
    tab.Justify = justify;
    tab.Margin = margin;
    tab.BoxLines = boxLines;
    tab.Shade = shade;
    FTabs.append(tab);
}

void TReportCanvas::ClearTabs()
{
    FTabs.clear();
    // The index has to go back with the list, or the first new stops would be skipped or reported
    // as missing.
    FTabIndex = 0;
}

int TReportCanvas::TabCount() const
{
    return int(FTabs.size());
}

int TReportCanvas::TabShade() const
{
    return FTabShade;
}

void TReportCanvas::SetTabShade(int percent)
{
    FTabShade = percent;
}

void TReportCanvas::ResetTabs()
{
    FTabIndex = 0;
}

// Prints one cell and steps to the next; the line itself does not move, so a row ends with
// NewLine. Shade, text and edges are appended in this order, which puts the text after its
// background in the page's item list.
void TReportCanvas::PrintTab(const QString& text)
{
    if (FTabIndex >= FTabs.size()) {
        throw EReportCanvasError(QStringLiteral("The line has no tab stop left for \"%1\".").arg(text));
    }
    const TTab tab = FTabs.at(FTabIndex++);
    const double left = tab.Left;
    const double right = tab.Left + tab.Width;
    const double top = LineTop();
    const double bottom = LineBottom();
    // A stop's own 0 counts as a shade and keeps the cell blank in a shaded row; only a negative
    // value takes the row shading.
    const int shade = tab.Shade >= 0 ? tab.Shade : FTabShade;
    if (shade > 0) {
        Page().Items.append(TReportShade {Normalised(left, top, right, bottom), ShadeColor(shade)});
    }
    // The margin narrows the room for the text on both sides, while shade and edges keep the full
    // cell.
    DrawJustified(text, left + tab.Margin, right - tab.Margin, tab.Justify);
    if (tab.BoxLines & bxLeft) {
        DrawLine(left, top, left, bottom);
    }
    if (tab.BoxLines & bxRight) {
        DrawLine(right, top, right, bottom);
    }
    if (tab.BoxLines & bxTop) {
        DrawLine(left, top, right, top);
    }
    if (tab.BoxLines & bxBottom) {
        DrawLine(left, bottom, right, bottom);
    }
    FXPos = right;
}

// --- drawing ---------------------------------------------------------------------------------------------------

TCanvasPen TReportCanvas::Pen() const
{
    return FPen;
}

void TReportCanvas::SetPen(const TCanvasPen& pen)
{
    FPen = pen;
}

void TReportCanvas::SetPenColor(QRgb color)
{
    FPen.Color = color;
}

void TReportCanvas::SetPenStyle(TCanvasPenStyle style)
{
    FPen.Style = style;
}

void TReportCanvas::SetPenWidth(double inches)
{
    FPen.Width = std::max(0.0, inches);
}

TCanvasBrush TReportCanvas::Brush() const
{
    return FBrush;
}

void TReportCanvas::SetBrush(const TCanvasBrush& brush)
{
    FBrush = brush;
}

void TReportCanvas::SetBrushColor(QRgb color)
{
    FBrush.Color = color;
}

void TReportCanvas::SetBrushStyle(TCanvasBrushStyle style)
{
    FBrush.Style = style;
}

// A clear pen records nothing, but Page() is still called first, so the error for a page not yet
// started does not depend on the pen.
void TReportCanvas::DrawLine(double x1, double y1, double x2, double y2)
{
    TReportPage& page = Page();
    if (FPen.Style != cpsClear) {
        page.Items.append(TReportLine {QPointF(x1, y1), QPointF(x2, y2), FPen});
    }
}

void TReportCanvas::MoveTo(double x, double y)
{
    FPenX = x;
    FPenY = y;
}

// The end point becomes the next start, so a series of calls draws a connected outline.
void TReportCanvas::LineTo(double x, double y)
{
    DrawLine(FPenX, FPenY, x, y);
    MoveTo(x, y);
}

void TReportCanvas::Line(double x1, double y1, double x2, double y2)
{
    DrawLine(x1, y1, x2, y2);
    MoveTo(x2, y2);
}

void TReportCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    Page().Items.append(TReportRect {Normalised(x1, y1, x2, y2), FPen, FBrush});
}

void TReportCanvas::FillRect(double x1, double y1, double x2, double y2)
{
    // A local clear pen drops the outline and leaves FPen as the caller set it.
    TCanvasPen none;
    none.Style = cpsClear;
    Page().Items.append(TReportRect {Normalised(x1, y1, x2, y2), none, FBrush});
}

void TReportCanvas::Ellipse(double x1, double y1, double x2, double y2)
{
    Page().Items.append(TReportEllipse {Normalised(x1, y1, x2, y2), FPen, FBrush});
}

// The picture is encoded at once and the item holds PNG bytes, which a snapshot can store as they
// are.
void TReportCanvas::DrawImage(double x1, double y1, double x2, double y2, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Page().Items.append(TReportImage {Normalised(x1, y1, x2, y2), png});
}

// --- memo texts ------------------------------------------------------------------------------------------------

int TReportCanvas::MemoLines(const TMemoBuffer& memo) const
{
    return int(memo.Lines(FFont).size());
}

int TReportCanvas::PrintMemo(TMemoBuffer& memo, int maxLines, bool newPage)
{
    const QList<TMemoBuffer::TLine> lines = memo.Lines(FFont);
    // With 3 lines left, a maxLines of 5 prints 3; zero or a negative number prints them all.
    const int count = maxLines > 0 ? std::min<int>(maxLines, lines.size()) : int(lines.size());
    for (int i = 0; i < count; ++i) {
        const TMemoBuffer::TLine& line = lines.at(i);
        // Checked before a line rather than after it, so a memo that ends exactly at the bottom
        // margin does not leave an empty page behind.
        if (newPage && LinesLeft() < 1) {
            NewPage();
        }
        if (line.Text.contains(u'\t')) {
            // Each tab moves to the next tab distance from the memo's start.
            double x = memo.PrintStart;
            const QStringList parts = line.Text.split(u'\t');
            for (int p = 0; p < parts.size(); ++p) {
                if (p > 0) {
                    // Example: with PrintStart 1 and a first part 0.2 wide, the offset 0.2 moves
                    // to 0.5 and the next part starts at 1.5. Lines with tabs run from the left
                    // whatever the memo's justification.
                    x = memo.PrintStart + TMemoBuffer::NextTab(x - memo.PrintStart);
                }
                DrawText(x, YPos(), parts.at(p));
                x += TextWidth(parts.at(p));
            }
        } else {
            const TPrintJustify justify = memo.Justify == pjBlock && line.ParagraphEnd ? pjLeft : memo.Justify;
            DrawJustified(line.Text, memo.PrintStart, memo.PrintEnd, justify);
        }
        // Marked line by line, so if NewPage throws on a later line, the memo still continues with
        // the first line not printed.
        memo.Advance(line.Next);
        if (i < count - 1 || !memo.NoNewLine) {
            NewLine();
        }
    }
    return count;
}
