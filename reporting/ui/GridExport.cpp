/*
 * Adds an export item to a grid's menu and carries out the export it starts. A click reaches
 * ExportClick, which finds the dataset behind the grid, has GridColumns record the visible layout
 * and drawn texts, and passes both to ExportDataSetWithDialog. That function settles name and
 * format and writes the file; the name it returns decides whether the user is asked to open it. An
 * empty name ends the export quietly, since the reason has been shown by then or the user
 * cancelled.
 */
#include "reporting/ui/GridExport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include "foundation/FileUtils.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetTableModel.h"
#include "model/Globals.h"
#include "reporting/ExcelExport.h"
#include "reporting/ExchangeFile.h"

namespace
{
    // The dialog gets these same constants that its chosen filter is later compared with, so both
    // uses must keep the same text.
    const QString WorkbookFilter = QStringLiteral("Excel Workbook (*.xlsx)");
    const QString CsvFilter = QStringLiteral("CSV File (*.csv)");

    // The grid's columns as it shows them (moved and hidden ones too) and, where its cells are drawn by the window
    // (names for stored codes, formatted dates), the drawn text. A tick box stands for its value, which is written.
    TExportColumns GridColumns(QAbstractItemView& grid, TDatasetTableModel& model)
    {
        TExportColumns columns;
        auto* table = qobject_cast<QTableView*>(&grid);
        const QHeaderView* header = table != nullptr ? table->horizontalHeader() : nullptr;
        QList<int> shown;
        for (int visual = 0; visual < model.columnCount(); ++visual) {
            // Walking by visual position yields the order on screen: if column 2 was dragged to
            // the front, visual 0 gives 2 and the export starts with it. A view that is not a
            // table has no such header and keeps the model's order.
            const int column = header != nullptr ? header->logicalIndex(visual) : visual;
            if (column < 0 || (header != nullptr && header->isSectionHidden(column))) {
                continue;
            }
            shown.append(column);
            columns.Fields.append(model.FieldIndex(column));
        }
        auto* dbGrid = qobject_cast<TTwDBGrid*>(&grid);
        // Without a drawing hook CellText stays unset, and the columns carry just their fields.
        if (dbGrid == nullptr || !dbGrid->BeforeDrawCell()) {
            return columns;
        }
        TtwDataset* dataset = model.Dataset();
        // The position counts exported columns and indexes both lists: shown gives the grid's
        // column for the hook, fields the dataset's field for the value. The grid and dataset are
        // held as plain pointers, so the result must not outlive them.
        columns.CellText = [dbGrid, dataset, shown, fields = columns.Fields](int row, qsizetype position) {
            QStyleOptionViewItem cell;
            cell.text = ExchangeValueText(dataset->ValueAt(row, fields.at(position)));
            // Kept before the hook runs, because the hook may replace the text, and a tick box
            // needs the stored value.
            const QString stored = cell.text;
            dbGrid->BeforeDrawCell()(cell, shown.at(position), row);
            return cell.features.testFlag(QStyleOptionViewItem::HasCheckIndicator) ? stored : cell.text;
        };
        return columns;
    }

    QString ExportFolder()
    {
        // The empty text, also given when no globals exist, leaves the dialog in its own starting
        // folder.
        return TGlobals::Instance() != nullptr ? Globals().ExportDir() : QString();
    }

} // namespace

void TExportMenuHelper::ExportClick(QAbstractItemView* grid)
{
    // A missing grid, or one on another kind of model, ends in a null dataset, and the click does
    // nothing.
    auto* model = grid != nullptr ? qobject_cast<TDatasetTableModel*>(grid->model()) : nullptr;
    TtwDataset* dataset = model != nullptr ? model->Dataset() : nullptr;
    if (dataset == nullptr) {
        return;
    }
    if (dataset->RecordCount() == 0) {
        TMessageBox::Information(grid, QStringLiteral("No data to export."));
        return;
    }
    const TExportColumns columns = GridColumns(*grid, *model);
    const QString fileName = ExportDataSetWithDialog(*dataset, grid, &columns);
    if (fileName.isEmpty()) {
        return;
    }
    const auto answer =
        TMessageBox::Show(grid,
                          QMessageBox::Question,
                          QString(),
                          QStringLiteral("Would you like to open exported document ?\r\n\r\n(%1)").arg(fileName),
                          QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        OpenFileOrTell(grid, fileName);
    }
}

bool AddExportMenu(QAbstractItemView* grid, const QString& caption)
{
    if (grid == nullptr || qobject_cast<TDatasetTableModel*>(grid->model()) == nullptr) {
        return false;
    }
    // Taken before anything is added, so the list serves both the search for the caption and the
    // question whether a separator is needed.
    const QList<QAction*> actions = grid->actions();
    for (const QAction* action : actions) {
        if (action->text() == caption) {
            return false;
        }
    }
    if (!actions.isEmpty()) {
        auto* separator = new QAction(grid);
        separator->setSeparator(true);
        grid->addAction(separator);
    }
    auto* item = new QAction(caption, grid);
    item->setObjectName(QStringLiteral("miExportToExcel"));
    // The guarded pointer turns null when the grid is destroyed, which ExportClick accepts.
    QObject::connect(item, &QAction::triggered, grid, [view = QPointer<QAbstractItemView>(grid)] {
        TExportMenuHelper::ExportClick(view.data());
    });
    grid->addAction(item);
    // Other policies are left alone, so a grid whose window builds the menu itself keeps that
    // menu.
    if (grid->contextMenuPolicy() == Qt::DefaultContextMenu) {
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    return true;
}

QString ExportDataSetWithDialog(TtwDataset& dataset, QWidget* parent, const TExportColumns* columns)
{
    QFileDialog dialog(parent, QStringLiteral("Export"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({WorkbookFilter, CsvFilter});
    if (const QString folder = ExportFolder(); !folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    }
    if (!ExecuteSaveDialog(&dialog)) {
        return {};
    }
    QString fileName = dialog.selectedFiles().constFirst();
    // The type follows the file's extension, else the filter chosen, whose extension a bare name takes; an old
    // ".xls" name gets the workbook's.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The extension outranks the filter: "marks.csv" is written as CSV even under the workbook
    // filter. An unknown one is kept and the filter decides, so "marks.txt" under the CSV filter
    // holds CSV.
    const bool workbook = suffix == QStringLiteral("xlsx") || suffix == QStringLiteral("xls")
                          || (suffix != QStringLiteral("csv") && dialog.selectedNameFilter() != CsvFilter);
    if (suffix == QStringLiteral("xls")) {
        fileName += u'x';
    } else if (suffix.isEmpty()) {
        fileName += workbook ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    }
    // Tested once the name is final, because an added extension can point to a different file that
    // already exists.
    if (QFileInfo::exists(fileName) && !CanWriteFile(fileName)) {
        TMessageBox::Warning(parent, QStringLiteral("Selected file is currently opened and cannot be replaced."));
        return {};
    }
    try {
        // The grid's columns apply to the workbook alone; the CSV export is not given them.
        const int rows = workbook ? ExportToExcel(dataset, fileName, WorkbookSheetName(fileName), columns)
                                  : ExportDataSetToFile(dataset, fileName);
        // With no rows written the answer is empty, so ExportClick does not offer to open a file.
        return rows > 0 ? fileName : QString();
    } catch (const std::exception& e) {
        ShowErrorDetails(QStringLiteral("Problem creating file: %1: %2").arg(fileName, QString::fromUtf8(e.what())),
                         &e);
        return {};
    }
}
