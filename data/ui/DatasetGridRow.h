#pragma once

#include <QObject>
#include <QPointer>

class QTableView;
class TDatasetTableModel;
class TtwDataset;

// Keeps a grid over a dataset on the dataset's current row. Reading the table again (an add, a rename, a delete, a
// refresh) resets the table model, which drops the grid's current row and selection without a signal; the table
// keeps its own row, which the commands act on, so the grid marks that one again and RowMarked tells the window to
// bring its commands in line. While a command has the table's controls disabled or a row is being edited, nothing
// moves: marking a row would move the cursor under the command.
class TDatasetGridRow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDatasetGridRow)

public:
    // Owned by the grid; follows the model's resets from now on.
    TDatasetGridRow(QTableView* grid, TDatasetTableModel* model);

    // Marks the table's current row in the grid (none while the table is closed or empty).
    void MarkCurrentRow();

signals:
    // After every reset of the model, once the grid marks the table's row (or none).
    void RowMarked();

private:
    void ModelReset();
    void FollowTable(TtwDataset* table);

    QPointer<QTableView> FGrid;
    QPointer<TDatasetTableModel> FModel;
    QPointer<TtwDataset> FTable;
};
