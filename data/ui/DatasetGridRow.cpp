#include "data/ui/DatasetGridRow.h"

#include <QTableView>

#include "data/DatasetTableModel.h"

TDatasetGridRow::TDatasetGridRow(QTableView* grid, TDatasetTableModel* model)
    : QObject(grid)
    , FGrid(grid)
    , FModel(model)
{
    connect(model, &QAbstractItemModel::modelReset, this, &TDatasetGridRow::ModelReset);
    FollowTable(model->Dataset());
}

void TDatasetGridRow::MarkCurrentRow()
{
    TtwDataset* table = FModel != nullptr ? FModel->Dataset() : nullptr;
    if (FGrid == nullptr || table == nullptr || !table->Active() || table->IsEmpty() || table->State() != dsBrowse
        || table->ControlsDisabled() || table->RecNo() > FModel->rowCount()) {
        return;
    }
    FGrid->selectRow(table->RecNo() - 1);
}

void TDatasetGridRow::ModelReset()
{
    FollowTable(FModel != nullptr ? FModel->Dataset() : nullptr);
    // The command that disabled the controls reads the table again when it enables them; the grid follows then.
    if (FTable != nullptr && FTable->ControlsDisabled()) {
        return;
    }
    MarkCurrentRow();
    emit RowMarked();
}

void TDatasetGridRow::FollowTable(TtwDataset* table)
{
    if (table == FTable) {
        return;
    }
    if (FTable != nullptr) {
        disconnect(FTable, nullptr, this, nullptr);
    }
    FTable = table;
    if (table == nullptr) {
        return;
    }
    // A delete resets the model before the table settles on the row after the deleted one: the grid marks that
    // row once the table is on it.
    connect(table, &TtwDataset::CurrentRowChanged, this, [this] {
        if (FGrid != nullptr && !FGrid->currentIndex().isValid() && FTable != nullptr && !FTable->ControlsDisabled()) {
            MarkCurrentRow();
            emit RowMarked();
        }
    });
}
