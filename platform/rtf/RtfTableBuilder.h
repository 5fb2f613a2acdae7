#pragma once

#include <utility>

#include <QHash>
#include <QList>

#include "platform/rtf/RtfTableGrid.h"

class QTextCursor;
class QTextTable;
struct TRtfTableSize;

// The merge marks of a cell definition: the first of cells merged across a row and those that follow it, the first
// of cells merged down a column and those under it.
enum class ERtfCellMerge
{
    cmFirst,
    cmNext,
    cmVerticalFirst,
    cmVerticalNext,
};

// Builds the tables of an RTF text as the reader meets their row definitions, cells and rows: the table is made
// when the first text of its first row arrives, and the cursor moves from cell to cell as the cell and row marks
// are followed by more text in the table. Each cell takes the columns of the table's grid up to its right edge;
// cells wider than a column and cells marked as merged become one cell when the table closes.
class TRtfTableBuilder final
{
public:
    // The cursor is the reader's own: the builder moves it into the cells and past the table.
    explicit TRtfTableBuilder(QTextCursor& cursor);

    bool IsOpen() const;

    // The definition of the next row: \trowd, the merge marks, \cellx, \trgaph and the border words.
    void BeginRowDefinition();
    void MarkMerge(ERtfCellMerge mark);
    void DefineCell(int right);
    void SetGap(int twips);
    void SetBorders();

    // Text or a paragraph in a table: makes the table, at the size counted ahead, when none is open, or else
    // enters the cell or row that the last cell or row mark ended.
    void Open(const TRtfTableSize& ahead);
    void Continue();

    void EndCell();
    void EndRow();

    // Merges the last row's cells, trims the rows and columns made ahead that no text reached and puts the cursor
    // after the table.
    void Close();

private:
    struct TCellDef
    {
        int Right = 0; // twips
        bool First = false;
        bool Next = false;
        bool VerticalFirst = false;
        bool VerticalNext = false;
    };

    struct TRowDef
    {
        QList<TCellDef> Cells;
        TCellDef Marks; // the marks read for the cell whose \cellx is still to come
        bool Borders = false;
        int Gap = 108;
    };

    // Cells that become one: the columns of one row, and whether it starts or continues a merge down its column.
    struct TMergedCell
    {
        int Start = 0;
        int End = 0;
        bool VerticalFirst = false;
        bool VerticalNext = false;
    };

    // A merged cell: its first row and column and how many of each it covers.
    struct TSpan
    {
        int Row = 0;
        int Column = 0;
        int Rows = 1;
        int Columns = 1;
    };

    void PlaceRow();
    void MergeRow();
    int MergeDown(const TMergedCell& cell);
    void AddSpan(const TSpan& span);
    void GrowColumns(int needed);
    void MoveToCell(int row, int column);

    QTextCursor& FCursor;
    QTextTable* FTable = nullptr;
    TRtfTableGrid FGrid;
    int FRow = 0;
    int FCell = 0;        // the cell of the row being read, counted by its cell marks
    int FCellEnd = 0;     // the column after its last one
    int FColumnsUsed = 0; // the table grows ahead of its rows and columns; Close trims the rest
    bool FCellPending = false;
    bool FRowPending = false;
    TRowDef FRowDef;
    QList<int> FCellEnds; // of each defined cell of the row being read: the column after its last one
    QList<TMergedCell> FMerges;
    // The cells of the last row that a merge down their column may continue: first column and top row.
    QList<std::pair<int, int>> FOpenDown;
    QList<TSpan> FSpans;                           // merged when the table closes
    QHash<std::pair<int, int>, qsizetype> FSpanAt; // FSpans by first row and column
};
