#pragma once

#include <QList>

class QTextCursor;
class QTextTable;
struct TRtfTableSize;

// Builds the tables of an RTF text as the reader meets their row definitions, cells and rows: the table is made
// when the first text of its first row arrives, and the cursor moves from cell to cell as the cell and row marks
// are followed by more text in the table.
class TRtfTableBuilder final
{
public:
    // The cursor is the reader's own: the builder moves it into the cells and past the table.
    explicit TRtfTableBuilder(QTextCursor& cursor);

    bool IsOpen() const;

    // The definition of the next row: \trowd, \cellx, \trgaph and the border words.
    void BeginRowDefinition();
    void DefineCell(int right);
    void SetGap(int twips);
    void SetBorders();

    // Text or a paragraph in a table: makes the table, at the size counted ahead, when none is open, or else
    // enters the cell or row that the last cell or row mark ended.
    void Open(const TRtfTableSize& ahead);
    void Continue();

    void EndCell();
    void EndRow();

    // Trims the rows and columns made ahead that no text reached and puts the cursor after the table.
    void Close();

private:
    struct TRowDef
    {
        QList<int> CellRight; // twips
        bool Borders = false;
        int Gap = 108;
    };

    void GrowColumns(int needed);
    void MoveToCell(int row, int column);

    QTextCursor& FCursor;
    QTextTable* FTable = nullptr;
    int FRow = 0;
    int FColumn = 0;
    int FColumnsUsed = 0; // the table grows ahead of its rows and columns; Close trims the rest
    bool FCellPending = false;
    bool FRowPending = false;
    TRowDef FRowDef;
};
