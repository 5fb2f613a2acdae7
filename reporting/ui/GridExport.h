#pragma once

#include <QString>

class QAbstractItemView;
class QWidget;
class TtwDataset;
struct TExportColumns;

// "Export to Excel" on the program's grids: the item in a grid's pop-up menu, the save dialog, and the workbook or
// exchange file it writes. A grid's pop-up menu is its own list of actions: a grid without a menu of its own shows
// them (Qt::ActionsContextMenu); a window that builds its grid's menu itself appends them (AppendWidgetActions).

// Keeps the grid with its item: a click exports the rows of the dataset the grid then shows, a workbook with the
// columns in the grid's order and the texts it draws (names in place of stored codes).
class TExportMenuHelper final
{
public:
    TExportMenuHelper() = delete;

    // "No data to export." for a grid without rows; otherwise the save dialog, then the question to open the file.
    static void ExportClick(QAbstractItemView* grid);
};

// Adds the item with the caption to the grid's pop-up menu, after a separator when the menu has items already. False
// when the grid shows no dataset's rows or its menu has an item of that caption.
bool AddExportMenu(QAbstractItemView* grid, const QString& caption);

// Asks for a file ("Excel Workbook (*.xlsx)" or "CSV File (*.csv)", in the session's export folder) and writes the
// rows: a workbook (of the columns given, else the visible fields), or an exchange file for the CSV type. A file is
// replaced only once the new one is complete. Answers the file written, or an empty text when nothing was written
// (cancelled, no rows, a failure shown as "Problem creating file: ").
QString
ExportDataSetWithDialog(TtwDataset& dataset, QWidget* parent = nullptr, const TExportColumns* columns = nullptr);
