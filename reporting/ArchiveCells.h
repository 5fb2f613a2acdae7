#pragma once

#include <vector>

#include <QSqlDatabase>
#include <QString>

class TtwDataset;
class TtwField;
struct TExchangeCell;

// How an examination archive's exchange files are stored cell by cell into the open table of the import.

// The tables of an archive in the order they are written and in the order they are read back.
extern const QStringList ArchiveExportOrder;
extern const QStringList ArchiveImportOrder;

// What the import carries from cell to cell and from table to table.
struct TCSVState
{
    // The table being read: its position in the import order.
    int TableIdx = 0;
    // The number the examination gets; 0 when the import is abandoned.
    int ExamNo = 0;
    // The examination's row exists already (an exported examination replaced in place).
    bool ExamFound = false;
    // The user declined to import under a new number.
    bool Cancelled = false;
    // The table's field of each column position of the current file; nullptr for a column the table lacks.
    std::vector<TtwField*> ColumnFields;
    // The examination term of the renumbering question.
    QString ExamLabel;
    // The examination database, for the next free number and the definitions' lookup.
    QSqlDatabase Db;

    QString Table() const;
};

// Stores one cell of the current table. The exams file holds exactly one row whose first column is examno: the row
// replaces an exported examination of that number, or is added (under the next free number when the number is
// taken and the user agrees; abort is set when not). Its status is set, not copied, and its sheet and client
// definitions must exist here. Other tables append a row at each line's first cell.
void ImportArchiveCell(TCSVState& state, TtwDataset& dataset, const TExchangeCell& cell, bool& abort);

// Stores a cell into its field: examno becomes the state's number, id is left to the database, an empty cell is NULL,
// and any other text is read as the column's type (numbers in the C locale or this system's, ISO 8601 or this
// system's dates; rich text compressed as the program stores it).
void CopyArchiveField(TCSVState& state, TtwDataset& dataset, const TExchangeCell& cell);

// Whether a sheet (type 1) or client (type 2) definition of that file name is in the database.
bool SheetFileExists(QSqlDatabase& db, const QString& fileName, int fileType);
