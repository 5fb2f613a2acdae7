#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"

class TDatasetTableModel;
class TTwDBGrid;
class TtwQuery;

// "Edit Vantrel Definition": the raw sheets row of a definition and its areas rows, each in a grid. Save posts
// what is being edited; Cancel leaves both as stored. New sheets rows are not made here.
class TfrmSheetEdit final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSheetEdit)

public:
    TfrmSheetEdit(const QString& connectionName, int id, QWidget* parent = nullptr);
    ~TfrmSheetEdit() override;

    TTwDBGrid* dgSheet;
    TTwDBGrid* dgAreas;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Save();

    int FId;
    std::unique_ptr<TtwQuery> FSheet;
    std::unique_ptr<TtwQuery> FAreas;
    TDatasetTableModel* FSheetModel;
    TDatasetTableModel* FAreasModel;
};
