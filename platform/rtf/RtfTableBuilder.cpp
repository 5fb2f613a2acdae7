#include "platform/rtf/RtfTableBuilder.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include "platform/rtf/RtfTableSize.h"
#include "platform/rtf/RtfUnits.h"

TRtfTableBuilder::TRtfTableBuilder(QTextCursor& cursor)
    : FCursor(cursor)
{}

bool TRtfTableBuilder::IsOpen() const
{
    return FTable != nullptr;
}

void TRtfTableBuilder::BeginRowDefinition()
{
    FRowDef = TRowDef();
}

void TRtfTableBuilder::MarkMerge(ERtfCellMerge mark)
{
    switch (mark) {
    case ERtfCellMerge::cmFirst:
        FRowDef.Marks.First = true;
        break;
    case ERtfCellMerge::cmNext:
        FRowDef.Marks.Next = true;
        break;
    case ERtfCellMerge::cmVerticalFirst:
        FRowDef.Marks.VerticalFirst = true;
        break;
    case ERtfCellMerge::cmVerticalNext:
        FRowDef.Marks.VerticalNext = true;
        break;
    }
}

void TRtfTableBuilder::DefineCell(int right)
{
    TCellDef cell = FRowDef.Marks;
    cell.Right = qBound(-RtfUnits::MaxTwips, right, RtfUnits::MaxTwips);
    FRowDef.Cells.append(cell);
    FRowDef.Marks = TCellDef();
}

void TRtfTableBuilder::SetGap(int twips)
{
    FRowDef.Gap = twips;
}

void TRtfTableBuilder::SetBorders()
{
    FRowDef.Borders = true;
}

namespace
{
    // One width for each column of the table: QTextTable::removeColumns cuts the columns' widths out of the list
    // without looking at its length, and a list shorter than the columns it removes overruns its memory. Columns
    // past the edges (a damaged row's cells one column each) are left to the layout.
    QList<QTextLength> ColumnWidths(const QList<int>& rights, int columns)
    {
        QList<QTextLength> widths;
        widths.reserve(columns);
        int left = 0;
        for (int right : rights) {
            if (widths.size() == columns) {
                break;
            }
            widths.append(QTextLength(QTextLength::FixedLength, RtfUnits::TwipsToPixels(qMax(0, right - left))));
            left = right;
        }
        widths.resize(columns, QTextLength());
        return widths;
    }
} // namespace

void TRtfTableBuilder::Open(const TRtfTableSize& ahead)
{
    if (FCursor.block().length() > 1) {
        FCursor.insertBlock();
    } else {
        // The paragraph mark before the table only ended the previous paragraph: the table follows it.
        const QTextBlock previous = FCursor.block().previous();
        if (previous.isValid() && QTextCursor(previous).currentFrame() == FCursor.currentFrame()) {
            FCursor.deletePreviousChar();
        }
    }
    QList<int> firstRights;
    firstRights.reserve(FRowDef.Cells.size());
    for (const TCellDef& cell : std::as_const(FRowDef.Cells)) {
        firstRights.append(cell.Right);
    }
    FGrid = ahead.Grid;
    FGrid.Add(firstRights);
    FOpenDown.clear();
    PlaceRow();
    const int extent = FCellEnds.isEmpty() ? 1 : FCellEnds.last();
    int columns = qMax(extent, qMin(ahead.Columns, TRtfTableGrid::MaxColumns));
    if (FGrid.IsUsable()) {
        columns = qMin(qMax(columns, FGrid.Columns()), TRtfTableGrid::MaxColumns);
    }
    QTextTableFormat format;
    format.setBorder(FRowDef.Borders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(RtfUnits::TwipsToPixels(FRowDef.Gap));
    const QList<int>& rights = FGrid.IsUsable() ? FGrid.Edges() : firstRights;
    if (!rights.isEmpty()) {
        format.setColumnWidthConstraints(ColumnWidths(rights, columns));
    }
    FTable = FCursor.insertTable(ahead.Rows, columns, format);
    FRow = 0;
    FCell = 0;
    FCellEnd = FCellEnds.isEmpty() ? 1 : FCellEnds.first();
    FColumnsUsed = extent;
    FRowPending = false;
    FCellPending = false;
    FCursor = FTable->cellAt(0, 0).firstCursorPosition();
}

void TRtfTableBuilder::Continue()
{
    if (FRowPending) {
        MergeRow();
        PlaceRow();
        const int extent = FCellEnds.isEmpty() ? 0 : FCellEnds.last();
        GrowColumns(extent);
        FColumnsUsed = qMax(FColumnsUsed, extent);
        FCell = 0;
        FCellEnd = FCellEnds.isEmpty() ? 1 : FCellEnds.first();
        MoveToCell(FRow + 1, 0);
        FRowPending = false;
        FCellPending = false;
    } else if (FCellPending) {
        FCellPending = false;
        if (FCellEnd >= TRtfTableGrid::MaxColumns) {
            // Cells past the widest row a table may have share the last cell, separated by tabs.
            FCursor.insertText(QStringLiteral("\t"));
            return;
        }
        const int column = FCellEnd;
        ++FCell;
        FCellEnd = FCell < FCellEnds.size() ? FCellEnds.at(FCell) : column + 1;
        GrowColumns(FCellEnd);
        MoveToCell(FRow, column);
    }
}

void TRtfTableBuilder::EndCell()
{
    FCellPending = true;
}

void TRtfTableBuilder::EndRow()
{
    if (FTable) {
        FRowPending = true;
        FCellPending = false;
    }
}

// Each defined cell takes the columns up to the grid's boundary at its right edge, or one column when the grid
// cannot be used; a cell marked as following the first of merged cells joins it, one with no first before it
// stands alone.
void TRtfTableBuilder::PlaceRow()
{
    FCellEnds.clear();
    FMerges.clear();
    const bool byEdge = FGrid.IsUsable();
    bool joinable = false;
    int column = 0;
    for (const TCellDef& cell : std::as_const(FRowDef.Cells)) {
        if (column >= TRtfTableGrid::MaxColumns) {
            break;
        }
        const int end =
            qMin(TRtfTableGrid::MaxColumns, byEdge ? qMax(column + 1, FGrid.ColumnEnd(cell.Right)) : column + 1);
        if (cell.Next && joinable) {
            FMerges.last().End = end;
        } else {
            FMerges.append({column, end, cell.VerticalFirst, cell.VerticalNext});
            joinable = cell.First;
        }
        FCellEnds.append(end);
        column = end;
    }
}

// Once a row has ended its merged cells are known: cells merged across it, and a cell that continues a merge down
// its column joins the merged cell above. They become one when the table closes (QTextTable::mergeCells then moves
// the text of the others into the first).
void TRtfTableBuilder::MergeRow()
{
    QList<std::pair<int, int>> openDown;
    for (const TMergedCell& cell : std::as_const(FMerges)) {
        int top = cell.VerticalNext ? MergeDown(cell) : -1;
        if (top < 0 && cell.End - cell.Start > 1) {
            AddSpan({FRow, cell.Start, 1, cell.End - cell.Start});
        }
        if (top < 0 && cell.VerticalFirst) {
            top = FRow;
        }
        if (top >= 0) {
            openDown.append({cell.Start, top});
        }
    }
    FOpenDown = std::move(openDown);
}

// The top row of the merged cell that `cell` now belongs to, or -1 when there is none to continue: no merge down
// was started above it, or the cell above has other columns.
int TRtfTableBuilder::MergeDown(const TMergedCell& cell)
{
    const auto open = std::find_if(
        FOpenDown.cbegin(), FOpenDown.cend(), [&cell](const std::pair<int, int>& o) { return o.first == cell.Start; });
    if (open == FOpenDown.cend()) {
        return -1;
    }
    const int top = open->second;
    const int columns = cell.End - cell.Start;
    const auto above = FSpanAt.constFind({top, cell.Start});
    if (above == FSpanAt.cend()) {
        // The cell above is a single one.
        if (top != FRow - 1 || columns != 1) {
            return -1;
        }
        AddSpan({top, cell.Start, 2, 1});
        return top;
    }
    TSpan& span = FSpans[*above];
    if (span.Row + span.Rows != FRow || span.Columns != columns) {
        return -1;
    }
    ++span.Rows;
    return top;
}

void TRtfTableBuilder::AddSpan(const TSpan& span)
{
    FSpanAt.insert({span.Row, span.Column}, FSpans.size());
    FSpans.append(span);
}

// A QTextTable rebuilds its whole grid after every change of its shape, so growing it a row or a cell at a time
// costs time in the square of its size: it is made at the size counted ahead, and a row with more cells than
// counted grows it by doubling, capped at the widest row.
void TRtfTableBuilder::GrowColumns(int needed)
{
    const int columns = FTable->columns();
    needed = qMin(needed, TRtfTableGrid::MaxColumns);
    if (needed > columns) {
        FTable->appendColumns(qMin(TRtfTableGrid::MaxColumns, qMax(needed, 2 * columns)) - columns);
    }
}

void TRtfTableBuilder::MoveToCell(int row, int column)
{
    if (row >= FTable->rows()) {
        // More rows than counted ahead: grown by a quarter, so that the rows Close trims stay few (removing rows
        // costs QTextTable time in the square of their number).
        FTable->appendRows(qMax(16, FTable->rows() / 4));
    }
    FRow = row;
    FColumnsUsed = qMax(FColumnsUsed, column + 1);
    FCursor = FTable->cellAt(row, column).firstCursorPosition();
}

// The rows and columns are trimmed before any cells merge: QTextTable::removeRows and removeColumns break the
// structure of a table with merged cells, putting text after the table inside its last cell as well.
void TRtfTableBuilder::Close()
{
    MergeRow();
    const int rowsUsed = FRow + 1;
    if (FTable->rows() > rowsUsed) {
        FTable->removeRows(rowsUsed, FTable->rows() - rowsUsed);
    }
    if (FTable->columns() > FColumnsUsed) {
        FTable->removeColumns(FColumnsUsed, FTable->columns() - FColumnsUsed);
    }
    for (const TSpan& span : std::as_const(FSpans)) {
        FTable->mergeCells(span.Row, span.Column, span.Rows, span.Columns);
    }
    FSpans.clear();
    FSpanAt.clear();
    FCursor = FTable->lastCursorPosition();
    FCursor.movePosition(QTextCursor::NextBlock);
    FTable = nullptr;
    FRowPending = false;
    FCellPending = false;
}
