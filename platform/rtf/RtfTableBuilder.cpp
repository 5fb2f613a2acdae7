#include "platform/rtf/RtfTableBuilder.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include "platform/rtf/RtfTableSize.h"
#include "platform/rtf/RtfUnits.h"

namespace
{
    // The most cells a table row may have in word processors; more cells in a damaged row share its last one.
    constexpr int MaxTableColumns = 63;
} // namespace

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

void TRtfTableBuilder::DefineCell(int right)
{
    FRowDef.CellRight.append(right);
}

void TRtfTableBuilder::SetGap(int twips)
{
    FRowDef.Gap = twips;
}

void TRtfTableBuilder::SetBorders()
{
    FRowDef.Borders = true;
}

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
    const int columns = qBound(1, static_cast<int>(FRowDef.CellRight.size()), MaxTableColumns);
    QTextTableFormat format;
    format.setBorder(FRowDef.Borders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(RtfUnits::TwipsToPixels(FRowDef.Gap));
    if (!FRowDef.CellRight.isEmpty()) {
        QList<QTextLength> widths;
        int left = 0;
        for (int right : std::as_const(FRowDef.CellRight)) {
            widths.append(QTextLength(QTextLength::FixedLength, RtfUnits::TwipsToPixels(qMax(0, right - left))));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    }
    FTable = FCursor.insertTable(ahead.Rows, qBound(columns, ahead.Columns, MaxTableColumns), format);
    FRow = 0;
    FColumn = 0;
    FColumnsUsed = columns;
    FRowPending = false;
    FCellPending = false;
    FCursor = FTable->cellAt(0, 0).firstCursorPosition();
}

void TRtfTableBuilder::Continue()
{
    if (FRowPending) {
        const int defined = qMin(static_cast<int>(FRowDef.CellRight.size()), MaxTableColumns);
        GrowColumns(defined);
        FColumnsUsed = qMax(FColumnsUsed, defined);
        MoveToCell(FRow + 1, 0);
        FRowPending = false;
        FCellPending = false;
    } else if (FCellPending) {
        FCellPending = false;
        if (FColumn + 1 >= MaxTableColumns) {
            // Cells past the widest row a table may have share the last cell, separated by tabs.
            FCursor.insertText(QStringLiteral("\t"));
            return;
        }
        GrowColumns(FColumn + 2);
        MoveToCell(FRow, FColumn + 1);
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

// A QTextTable rebuilds its whole grid after every change of its shape, so growing it a row or a cell at a time
// costs time in the square of its size: it is made at the size counted ahead, and a row with more cells than
// counted grows it by doubling, capped at the widest row.
void TRtfTableBuilder::GrowColumns(int needed)
{
    const int columns = FTable->columns();
    needed = qMin(needed, MaxTableColumns);
    if (needed > columns) {
        FTable->appendColumns(qMin(MaxTableColumns, qMax(needed, 2 * columns)) - columns);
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
    FColumn = column;
    FColumnsUsed = qMax(FColumnsUsed, column + 1);
    FCursor = FTable->cellAt(row, column).firstCursorPosition();
}

void TRtfTableBuilder::Close()
{
    const int rowsUsed = FRow + 1;
    if (FTable->rows() > rowsUsed) {
        FTable->removeRows(rowsUsed, FTable->rows() - rowsUsed);
    }
    if (FTable->columns() > FColumnsUsed) {
        FTable->removeColumns(FColumnsUsed, FTable->columns() - FColumnsUsed);
    }
    FCursor = FTable->lastCursorPosition();
    FCursor.movePosition(QTextCursor::NextBlock);
    FTable = nullptr;
    FRowPending = false;
    FCellPending = false;
}
