#pragma once

#include <functional>

#include <QList>
#include <QString>

class TtwDataset;

// The rows of a grid's dataset as a workbook (.xlsx): one sheet, a header row of the visible fields' titles, and
// every value a text cell, written as the exchange files write it.

// The sheet's name for a workbook file: the file's name without folder and extension, without control characters,
// ASCII punctuation and blanks, cut to the 31 characters a workbook allows; "Sheet1" when nothing is left.
QString WorkbookSheetName(const QString& fileName);

// The columns a grid shows of its dataset, in the grid's order, and the text it shows in a cell (the row and the
// position in Fields); without a text, a cell holds the value as the exchange files write it.
struct TExportColumns
{
    QList<int> Fields;
    std::function<QString(int row, qsizetype position)> CellText;
};

// Writes the workbook and answers the number of rows; a dataset without rows writes nothing and answers 0. Without
// columns, the visible fields in their order. The file is replaced only once the workbook is complete; raises
// EInOutError when it cannot be written.
int ExportToExcel(TtwDataset& dataset,
                  const QString& fileName,
                  const QString& sheetName,
                  const TExportColumns* columns = nullptr);
