#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"

class TDatasetTableModel;
class TSqlTransaction;
class TTwDBGrid;
class TtwQuery;

// "Edit Vantrel Definition": the raw sheets row of a definition and its areas rows, each in a grid. The grids write
// each cell as it closes, inside one transaction the window holds while it is open: Save posts what is being edited
// and commits; Cancel, Escape or closing the window rolls every edit back. New sheets rows are not made here.
class TfrmSheetEdit final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSheetEdit)

public:
    TfrmSheetEdit(const QString& connectionName, int id, QWidget* parent = nullptr);
    ~TfrmSheetEdit() override;

    TTwDBGrid* dgSheet;
    TTwDBGrid* dgAreas;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Save();

    int FId;
    QString FConnectionName;
    // Declared before the rows, so that the rows close before it rolls back.
    std::unique_ptr<TSqlTransaction> FEdits;
    std::unique_ptr<TtwQuery> FSheet;
    std::unique_ptr<TtwQuery> FAreas;
    TDatasetTableModel* FSheetModel;
    TDatasetTableModel* FAreasModel;
};
