// The drawing operations of the station sheet layout: borders, shading, response boxes, tick boxes and their
// headings, the page image and the diagnostic frames, all in device pixels on the engine's canvas.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/NumberFormat.h"
#include "foundation/Rounding.h"
#include "foundation/TwRichText.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCEStationDetail.h"
#include "model/PageDefs.h"
#include "model/SheetDef.h"
#include "sheets/StnPrintModel.h"
#include "sheets/StnTextPrinter.h"
#include "sheets/frmOSCEStnPrint.h"

namespace
{
    // Rectangles in this code hold edges: right and bottom are the coordinates just past the last
    // pixel. QRect itself counts right() as inside, so for edges 10 and 20 width() answers 11;
    // subtract the edges instead of calling width() or height().
    QRect EdgeRect(int left, int top, int right, int bottom)
    {
        QRect rect;
        rect.setCoords(left, top, right, bottom);
        return rect;
    }

    // Edges to the rectangle QPainter fills (its size is right - left by bottom - top).
    QRect PaintRect(const QRect& edges)
    {
        // Edges 10 and 20 give a width of 10, which fills pixels 10 to 19. Two rectangles that
        // share an edge therefore neither overlap nor leave a gap.
        return QRect(QPoint(edges.left(), edges.top()),
                     QSize(edges.right() - edges.left(), edges.bottom() - edges.top()));
    }

    int RoundToInt(double value)
    {
        return static_cast<int>(RoundHalfEvenToInt(value));
    }

    // The shortest text that reads back as the same number, with the user's decimal separator.
    QString GeneralFormat(float value)
    {
        // Fixed notation keeps exponents out of the text, and 64 characters hold the longest
        // shortest-form float. to_chars writes no terminating null, so the length has to come from
        // result.ptr; it also ignores the locale, so the separator is replaced afterwards.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        QString text = QString::fromLatin1(buffer, result.ptr - buffer);
        text.replace(QLatin1Char('.'), UserNumberFormat().decimalPoint());
        return text;
    }
} // namespace

// Printing a label in a cell must never begin a page: the new-page hook is away meanwhile, and NoNewPage is
// off again afterwards.
class TfrmOSCEStnPrint::TNoNewPageScope
{
public:
    // Only the hook is taken away here. NoNewPage is switched on by PrintLabel for each label, and
    // the destructor switches it off.
    explicit TNoNewPageScope(IStnTextPrinter& text)
        : FText(text)
        , FSaved(text.NewPageProcedure())
    {
        FText.SetNewPageProcedure(nullptr);
    }

    ~TNoNewPageScope()
    {
        // Runs on each way out of the block, early returns included. NoNewPage is set to false,
        // not to an earlier value, so an inner scope would also end the setting for an outer one.
        FText.SetNewPageProcedure(FSaved);
        FText.SetNoNewPage(false);
    }

    TNoNewPageScope(const TNoNewPageScope&) = delete;
    TNoNewPageScope& operator=(const TNoNewPageScope&) = delete;

private:
    IStnTextPrinter& FText;
    TTwRichText::TNewPageProc FSaved;
};

QString TfrmOSCEStnPrint::MarkStr(float maxScore, float bonusMarks)
{
    // A score that is not a number counts as 0. NaN fails every comparison below, so without this
    // it would be taken for a real bonus and printed.
    const float maximum = std::isnan(maxScore) ? 0 : maxScore;
    const float bonus = std::isnan(bonusMarks) ? 0 : bonusMarks;
    const QString mark = QStringLiteral(" Mark");
    const QString marks = QStringLiteral(" Marks");
    // A bonus closer to 0 than 0.01 counts as none: a maximum of 5 gives "5 Marks", a maximum of 1
    // gives "1 Mark".
    if (std::fabs(bonus) < 0.01F) {
        return GeneralFormat(maximum) + (maximum == 1 ? mark : marks);
    }
    QString text = GeneralFormat(maximum);
    // The maximum gets its own unit only where its number differs from that of the bonus. With 1
    // and 2 the text starts "1 Mark + 2"; with 5 and 2 both are plural, so it starts "5 + 2" and
    // the unit at the end serves both.
    if (maximum == 1 && bonus != 1) {
        text += mark;
    } else if (maximum != 1 && bonus == 1) {
        text += marks;
    }
    return text + QStringLiteral(" + ") + GeneralFormat(bonus) + QStringLiteral(" Bonus ")
           + (bonus == 1 ? mark : marks);
}

// Empty and inverted rectangles draw nothing. Callers rely on this: the remainder of a row that is
// already full, or a line shorter than its own width, can be passed without a check.
void TfrmOSCEStnPrint::FillRect(const QRect& rect, const QColor& colour)
{
    if (rect.right() > rect.left() && rect.bottom() > rect.top()) {
        FCanvas->fillRect(PaintRect(rect), colour);
    }
}

// A line of the given width runs along [from, to) and across the width centred on its coordinate.
void TfrmOSCEStnPrint::DrawSegment(int from, int to, int across, int width, bool horizontal)
{
    // The halving is a whole-number division: at coordinate 100 a width of 3 covers 99 to 101, and
    // a width of 4 covers 98 to 101.
    const int near = across - width / 2;
    if (horizontal) {
        FillRect(EdgeRect(from, near, to, near + width), Qt::black);
    } else {
        FillRect(EdgeRect(near, from, near + width, to), Qt::black);
    }
}

void TfrmOSCEStnPrint::MoveTo(int x, int y)
{
    FPenPos = QPoint(x, y);
}

// Draws from FPenPos to the given point and leaves the pen there. Lines are horizontal or vertical
// only: if x differs from the pen's x the line is horizontal, and y then plays no part in what is
// drawn. FPenWidth must be set first; less than 1 counts as 1. The target must lie right of or
// below the pen, otherwise nothing appears.
void TfrmOSCEStnPrint::DrawLine(int x, int y, TBorderLine style)
{
    const int w = std::max(1, FPenWidth);
    const bool horizontal = FPenPos.x() != x;
    const int from = horizontal ? FPenPos.x() : FPenPos.y();
    const int end = (horizontal ? x : y) - w;
    const int across = horizontal ? FPenPos.y() : FPenPos.x();
    switch (style) {
    case blNone:
    case blContinuous:
        DrawSegment(from, end, across, w, horizontal);
        break;
    case blDash:
        // Strokes of one width are followed by gaps of two. From 0 to 20 at width 2, end is 18 and
        // the strokes start at 0, 6 and 12.
        for (int a = from; a < end - w; a += 3 * w) {
            DrawSegment(a, a + w, across, w, horizontal);
        }
        break;
    case blDot:
        // Stroke and gap are one width each, so width 2 starts strokes at 0, 4 and 8. At width 1
        // the extra step in the loop widens the gap to two pixels: from 0 the dots fall on 1, 4
        // and 7.
        for (int a = from; a < end; a += 2 * w) {
            if (w == 1) {
                ++a;
            }
            DrawSegment(a, a + w, across, w, horizontal);
        }
        break;
    default:
        // Dash-dot, dash-dot-dot and double lines are not drawn.
        break;
    }
    FPenPos = QPoint(x, y);
}

void TfrmOSCEStnPrint::DrawBorder(const QRect& drawRect,
                                  TBorder borderStyle,
                                  TBorderLine borderLine,
                                  TBorderLineWidth borderWidth)
{
    // The sides in borderStyle alone decide whether a line is drawn. A line style or width of
    // "none" falls back to a continuous line and a width of 2.
    const TBorderLine line = borderLine == blNone ? blContinuous : borderLine;
    const int width = borderWidth == blwNone ? 2 : static_cast<int>(borderWidth);
    // The width counts hundredths of an inch, so 2 at 300 pixels per inch becomes 6 pixels.
    const int across = RoundToInt(width * double(FText->PixelsPerInchX()) / 100);
    const int down = RoundToInt(width * double(FText->PixelsPerInchY()) / 100);
    const int left = drawRect.left();
    const int top = drawRect.top();
    const int right = drawRect.right();
    const int bottom = drawRect.bottom();
    if (borderStyle.Contains(bsTop)) {
        FPenWidth = across;
        MoveTo(left, top);
        DrawLine(right, top, line);
    }
    if (borderStyle.Contains(bsBottom)) {
        FPenWidth = across;
        // The line is centred on its coordinate, so it is raised by its thickness to stay inside
        // the rectangle: with bottom 100 and thickness 6 it fills 91 to 97.
        MoveTo(left, bottom - across);
        DrawLine(right, bottom - across, line);
    }
    if (borderStyle.Contains(bsLeft)) {
        FPenWidth = down;
        MoveTo(left, top);
        DrawLine(left, bottom, line);
    }
    if (borderStyle.Contains(bsRight)) {
        FPenWidth = down;
        MoveTo(right, top);
        DrawLine(right, bottom, line);
    }
}

void TfrmOSCEStnPrint::DrawRespRect(const QRect& rect)
{
    // Where the person marks tick boxes, a strip without answers is left as it is.
    const TPersonType person = FSettings.Person;
    // Sheets of other person types are not shaded at all. TickBoxes is false for a candidate, so a
    // candidate's strip is always shaded, as is one drawn while no station detail is set.
    const bool sheetOfAPerson = person == ptCandidate || person == ptExaminer || person == ptRolePlayer;
    if (sheetOfAPerson && !(FStationDetail && StnPrintModel::TickBoxes(*FStationDetail, person))) {
        FillRect(rect, FSettings.ShadingColor);
    }
}

void TfrmOSCEStnPrint::ClearPage()
{
    FillRect(Device(FullPage()), Qt::white);
}

void TfrmOSCEStnPrint::PrintSheetImage()
{
    const QRect page = Device(FullPage());
    // White goes down first, so that a page without an image, or with a partly transparent one,
    // shows nothing of what was drawn before.
    FillRect(page, Qt::white);
    const TPageDefs& pages = FSheetDef->PageDefs();
    // A station number outside the page list falls back to the first page: with 3 pages, 5 becomes
    // 0. The count is tested again below because with no pages even index 0 does not exist.
    const int index = FSettings.StationNo >= 0 && FSettings.StationNo < pages.Count() ? FSettings.StationNo : 0;
    if (index < pages.Count() && !pages.Items(index)->fImage.isNull()) {
        FCanvas->drawImage(PaintRect(page), pages.Items(index)->fImage);
    }
}

QString TfrmOSCEStnPrint::OptionLabel(const TCustomOSCEResponse& response, int option) const
{
    // Scores take precedence over texts, and fPrintFirstOnly shortens texts only. An option past
    // the end of its list yields an empty label, which matters because callers count options by
    // fTextList even when scores are printed.
    if (FSettings.ShowScores || response.fPrintScore) {
        return ConvertDecimalSeparator(response.fScoreList.value(option), true);
    }
    const QString text = response.fTextList.value(option);
    return response.fPrintFirstOnly ? text.left(1) : text;
}

void TfrmOSCEStnPrint::LoadLabel(const QString& text, const QRect& cell, Qt::Alignment alignment, double factor)
{
    // The source is shared and its content is replaced, so measuring a label leaves that label in
    // it. PrintLabel therefore loads its text again before printing.
    TTwRichText& source = Source();
    source.Clear();
    source.AddLine(text);
    QTextCursor cursor(source.Document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    QFont font = FSettings.ReadAreaFont;
    // A font sized in pixels reports a point size of -1 and is left unscaled. A 10 point font with
    // factor 0.8 is set at 8 points.
    if (factor != 1 && font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    }
    format.setFont(font);
    if (FSettings.PrintImage) {
        // On the page image the label stands on the colour of the box it is printed in.
        if (const auto* image = dynamic_cast<const QImage*>(FCanvas->device())) {
            const QPoint centre((cell.left() + cell.right()) / 2, (cell.top() + cell.bottom()) / 2);
            // The overprint offsets can move a cell off the image, where there is no pixel to
            // read; the label then gets no background.
            if (image->valid(centre)) {
                format.setBackground(image->pixelColor(centre));
            }
        }
    }
    cursor.mergeCharFormat(format);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.mergeBlockFormat(block);
}

// Callers hold a TNoNewPageScope around this and have FLabelOwner describe the item or response,
// since that record is copied into any note of an unfit text. With checkOnly the text goes through
// the printer but nothing is noted.
void TfrmOSCEStnPrint::PrintLabel(const QString& text,
                                  const QRect& cell,
                                  Qt::Alignment alignment,
                                  bool checkOnly,
                                  double factor)
{
    LoadLabel(text, cell, alignment, factor);
    FText->SetPageRect(cell);
    FText->SetNoNewPage(true);
    QRect sameRect;
    FText->PrintRTFText(*FCanvas, checkOnly, sameRect, Source());
    if (checkOnly) {
        return;
    }
    // Printed as far as it goes; the user is told before printing.
    if (!FText->PrintedWhole()) {
        TUnfitText unfit = FLabelOwner;
        unfit.Text = text;
        FUnfitTexts.append(unfit);
    }
    // The full text is kept beside what was really printed, so that NoteLabelsAlike can compare
    // the two once the whole row is done.
    FPrintedLabels.append({text, FText->PrintedText()});
}

// Labels that differ but print the same (both cut after the same letters, say) leave the examiner two boxes that
// cannot be told apart: they are grouped by what they print, in the order they stand; a label written twice is one.
void TfrmOSCEStnPrint::NoteLabelsAlike()
{
    QList<TLabelsAlike> groups;
    for (const auto& [text, printed] : std::as_const(FPrintedLabels)) {
        const auto group = std::find_if(
            groups.begin(), groups.end(), [&printed](const TLabelsAlike& alike) { return alike.Printed == printed; });
        if (group == groups.end()) {
            // If "Agree" and "Agreed" both print as "Agre", they share one group with two labels
            // and are reported. "Yes" written twice stays one label and is not.
            groups.append({{text}, printed});
        } else if (!group->Labels.contains(text)) {
            group->Labels.append(text);
        }
    }
    // Emptied here so that the next response or row of headings is compared only with itself.
    FPrintedLabels.clear();
    for (TLabelsAlike& group : groups) {
        if (group.Labels.size() > 1) {
            FAlikeTexts.append({FLabelOwner.Kind, FLabelOwner.Item, FLabelOwner.Response, std::move(group)});
        }
    }
}

// Texts that stand side by side read alike (the labels of a response's boxes, the headings of an item's tick
// columns): all are set at the size at which the one that needs the most room fits its cell (the cells are of one
// size).
double TfrmOSCEStnPrint::LabelsFactor(const QStringList& texts, const QRect& cell, Qt::Alignment alignment)
{
    // Starting at 1 means labels are shrunk but never enlarged: fits of 1, 0.8 and 0.9 give 0.8.
    // Each text is measured at its normal size, because the result is applied to that size.
    double factor = 1;
    for (const QString& text : texts) {
        LoadLabel(text, cell, alignment, 1);
        factor = std::min(factor, FText->FitFactor(*FCanvas, cell, Source()));
    }
    return factor;
}

QStringList TfrmOSCEStnPrint::OptionLabels(const TCustomOSCEResponse& response, int count) const
{
    QStringList labels;
    for (int p = 0; p < count; ++p) {
        labels.append(OptionLabel(response, p));
    }
    return labels;
}

// Draws one response in one of two ways. If the person ticks boxes, each tick column gets a box,
// labelled while there are texts; otherwise the options fill the strip row by row, and
// DrawRespRect shades what no option uses. Positions are worked out in sheet units and turned into
// pixels by Device only when something is drawn. An all-zero rectangle means there is nothing to
// draw.
void TfrmOSCEStnPrint::DrawResponseBoxes(TCustomOSCEResponse* response, const QRect& rect, bool noTickBox)
{
    if (!response || (rect.left() == 0 && rect.top() == 0 && rect.right() == 0 && rect.bottom() == 0)) {
        return;
    }
    const TSheetRect strip = ToSheet(rect);
    // Both ends count: areas 3 to 5 are three rows.
    const int areas = response->fLastArea - response->fFirstArea + 1;
    if (areas < 1) {
        return;
    }
    // Height of one row, rounded down: a strip of 100 over 3 areas gives rows of 33.
    const int e = (strip.Bottom - strip.Top) / areas;
    const int columnWidth = ColumnWidth();
    FPrintedLabels.clear();
    // The labels of a pre-defined response are the form's own: printed where the form has no texts.
    const bool labels = response->fPrintText || response->fPrintScore || response->fPreDefined;
    // On pre-printed sheets the labels are passed on as a check only, while box outlines and
    // shading are still drawn.
    const bool checkOnly = PrePrinted();
    const TOverprintRec& offsets = FSheetDef->fOverprint;
    // The offsets are percentages of the cell's own size: 10 across a cell 200 pixels wide moves
    // the label 20 pixels right. The size stays the same, so one measured cell can stand for its
    // neighbours.
    const auto moveLabel = [&offsets](QRect cell) {
        const int dx = RoundToInt(offsets.RespOffsetX * double(cell.right() - cell.left()) / 100);
        const int dy = RoundToInt(double(cell.bottom() - cell.top()) * offsets.RespOffsetY / 100);
        return cell.translated(dx, dy);
    };

    if (!noTickBox && StnPrintModel::TickBoxes(*FStationDetail, FSettings.Person)) {
        TNoNewPageScope noNewPage(*FText);
        const int pen = RoundToInt(FText->PixelsPerInchX() * 2.0 / 100);
        const int n = TickBoxCount();
        // Answers the box and the label cell inside its outline. The box is half a row high and
        // wide, centred in its column: with a column of 80 and a row of 40 it runs from 30 to 50
        // across and 10 to 30 down.
        const auto labelCell = [&](int i) {
            const int left = strip.Left + i * columnWidth + columnWidth / 2 - e / 4;
            const int top = strip.Top + e / 4;
            const QRect box = Device({left, top, left + e / 2, top + e / 2});
            return std::pair(box, EdgeRect(box.left() + pen, box.top() + pen, box.right() - pen, box.bottom() - pen));
        };
        // With five tick columns and three texts, the last two boxes are drawn without a label.
        const int labelled = labels ? std::min(n, int(response->fTextList.size())) : 0;
        const double factor =
            labelled > 0 && !checkOnly
                ? LabelsFactor(OptionLabels(*response, labelled), moveLabel(labelCell(0).second), Qt::AlignHCenter)
                : 1;
        for (int i = 0; i < n; ++i) {
            const auto [box, cell] = labelCell(i);
            if (i < labelled) {
                PrintLabel(OptionLabel(*response, i), moveLabel(cell), Qt::AlignHCenter, checkOnly, factor);
            }
            DrawBoxOutline(box, pen);
        }
        NoteLabelsAlike();
        return;
    }

    if (response->fTextList.isEmpty()) {
        DrawRespRect(rect);
        return;
    }
    // Rounded, so that a strip slightly off a whole number of columns still gets the nearest
    // count. Zero columns is tested before the modulo below, which would otherwise divide by zero.
    const int columns = columnWidth > 0 ? RoundToInt(double(strip.Right - strip.Left) / columnWidth) : 0;
    // The global rating on a sheet whose person ticks boxes the program draws: the form's boxes, which the reader
    // reads in the right half of each column, are drawn as the tick boxes of its items are, so that the rating has
    // boxes to tick like every other line of the sheet.
    const bool ratingBoxes = response->fKind == rtGrade && StnPrintModel::TickBoxes(*FStationDetail, FSettings.Person);
    const int pen = RoundToInt(FText->PixelsPerInchX() * 2.0 / 100);
    double factor = 1;
    if (labels && !checkOnly) {
        // A label takes the left half of its column, and the right half stays free for the mark.
        const QRect first = moveLabel(Device({strip.Left, strip.Top, strip.Left + columnWidth / 2, strip.Top + e}));
        factor = LabelsFactor(OptionLabels(*response, int(response->fTextList.size())), first, Qt::AlignRight);
    }
    // Starts one row above the strip, because the first option already triggers the step to a new
    // row.
    TSheetRect cursor {strip.Left, strip.Top - e, strip.Left + columnWidth, strip.Top};
    int row = 0;
    for (int p = 0; p < response->fTextList.size(); ++p) {
        if (columns > 0 && p % columns == 0) {
            // The row just finished may end short of the strip's right edge, and that rest takes
            // no answers. It has to be shaded before the cursor moves down.
            if (p > 0) {
                DrawRespRect(Device({cursor.Left, cursor.Top, strip.Right, cursor.Bottom}));
            }
            cursor = {strip.Left, cursor.Top + e, strip.Left + columnWidth, cursor.Bottom + e};
            ++row;
        }
        if (FSettings.DrawRegionFrames) {
            DrawRegionFrame(Device(cursor),
                            Qt::red,
                            false,
                            QString(),
                            p % 2 == 0 ? Qt::BDiagPattern : Qt::FDiagPattern,
                            Qt::SolidLine);
        }
        if (labels) {
            const QRect cell =
                moveLabel(Device({cursor.Left, cursor.Top, cursor.Left + columnWidth / 2, cursor.Bottom}));
            {
                TNoNewPageScope noNewPage(*FText);
                PrintLabel(OptionLabel(*response, p), cell, Qt::AlignRight, checkOnly, factor);
            }
            if (FSettings.DrawRegionFrames) {
                DrawRegionFrame(cell, Qt::cyan, false, QString::number(p), Qt::NoBrush, Qt::DotLine);
            }
        }
        if (ratingBoxes) {
            // Centred in the right half of the column: with a column of 80 and a row of 40, the
            // box runs from 50 to 70 within the half from 40 to 80.
            const int left = cursor.Left + columnWidth / 2 + columnWidth / 4 - e / 4;
            const int top = cursor.Top + e / 4;
            DrawBoxOutline(Device({left, top, left + e / 2, top + e / 2}), pen);
        }
        cursor.Left += columnWidth;
        cursor.Right += columnWidth;
    }
    // Every area the response occupies that no option uses takes no answers.
    for (; row <= areas; ++row) {
        // With 5 columns, 7 options and 3 areas the loop starts at row 2: it shades the rest of
        // that row, then the whole of row 3. Row 0 means no row was begun and the cursor is still
        // above the strip, so it only moves down.
        if (row >= 1) {
            DrawRespRect(Device({cursor.Left, cursor.Top, strip.Right, cursor.Bottom}));
        }
        cursor = {strip.Left, cursor.Top + e, strip.Left + columnWidth, cursor.Bottom + e};
    }
    NoteLabelsAlike();
}

// The four strips lie inside the box and overlap at the corners, so the outline never grows past
// it. Label cells are reduced by the same pen width to keep clear of it.
void TfrmOSCEStnPrint::DrawBoxOutline(const QRect& box, int pen)
{
    FillRect(EdgeRect(box.left(), box.top(), box.right(), box.top() + pen), Qt::black);
    FillRect(EdgeRect(box.left(), box.bottom() - pen, box.right(), box.bottom()), Qt::black);
    FillRect(EdgeRect(box.left(), box.top(), box.left() + pen, box.bottom()), Qt::black);
    FillRect(EdgeRect(box.right() - pen, box.top(), box.right(), box.bottom()), Qt::black);
}

void TfrmOSCEStnPrint::DrawTickBoxHeadings(const QRect& rect, int inset)
{
    if ((rect.left() == 0 && rect.top() == 0 && rect.right() == 0 && rect.bottom() == 0)
        || FSettings.Person == ptCandidate) {
        return;
    }
    TNoNewPageScope noNewPage(*FText);
    const TSheetRect strip = ToSheet(rect);
    const QStringList headings = StnPrintModel::TickBoxHeadings(*FStationDetail, FSettings.Person);
    const int columnWidth = ColumnWidth();
    // Columns count from 1 here, while the list counts from 0. With a column width of 100 and an
    // inset of 5, column 1 runs from 5 to 95.
    const auto cell = [&](int k) {
        return Device({strip.Left + (k - 1) * columnWidth + inset,
                       strip.Top + inset,
                       strip.Left + k * columnWidth - inset,
                       strip.Bottom - inset});
    };
    // The headings of a row are set in one size, as the labels of a response are.
    const double factor = !headings.isEmpty() && !PrePrinted() ? LabelsFactor(headings, cell(1), Qt::AlignHCenter) : 1;
    FPrintedLabels.clear();
    for (int k = 1; k <= headings.size(); ++k) {
        PrintLabel(headings.at(k - 1), cell(k), Qt::AlignHCenter, PrePrinted(), factor);
    }
    NoteLabelsAlike();
}

void TfrmOSCEStnPrint::DrawRegionFrame(const QRect& rect,
                                       const QColor& colour,
                                       bool centre,
                                       const QString& text,
                                       Qt::BrushStyle brushStyle,
                                       Qt::PenStyle penStyle)
{
    FCanvas->save();
    // The guard also covers the early return for an empty text, so pen and brush never carry over
    // into later drawing.
    const auto restore = qScopeGuard([this] { FCanvas->restore(); });
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the scale.
    FCanvas->setPen(QPen(colour, 0, penStyle));
    FCanvas->setBrush(QBrush(colour, brushStyle));
    FCanvas->drawPolygon(QPolygon({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()}));
    if (text.isEmpty()) {
        return;
    }
    FCanvas->setBrush(Qt::NoBrush);
    // Measured for the canvas's device, since the same font has other pixel sizes at another
    // resolution.
    const QFontMetrics metrics(FCanvas->font(), FCanvas->device());
    const int textWidth = metrics.horizontalAdvance(text);
    // A text taller than the frame starts at its top edge instead of above it.
    const int y = rect.top() + std::max(0, (rect.bottom() - rect.top() - metrics.height()) / 2);
    // A text that is not centred stands outside, ending 2 pixels left of the frame: left edge 100
    // and text width 30 start it at 68.
    const int x = centre ? rect.left() + (rect.right() - rect.left() - textWidth) / 2 : rect.left() - 2 - textWidth;
    // drawText takes the baseline, so the ascent is added to the top of the line.
    FCanvas->drawText(QPoint(x, y + metrics.ascent()), text);
}

void TfrmOSCEStnPrint::DrawRegionFrames()
{
    for (const auto& area : FClientDef->fSheetAreas) {
        const QRect rect = Device(area->fRect);
        // Drawn one pixel inside, so that areas sharing an edge show two separate frames.
        DrawRegionFrame(EdgeRect(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 1),
                        QColor(0xBB, 0xBB, 0xBB),
                        true,
                        area->fName,
                        Qt::DiagCrossPattern,
                        Qt::DashLine);
    }
}
