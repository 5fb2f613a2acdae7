#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"

class QAction;
class QMenu;
class QRadioButton;
class QTableWidget;
class TDatasetTableModel;
class TTwDBGrid;
class TfraButtons;
class TtwQuery;

// "Available Sheet and Exam Types": the sheet definitions (reader forms) or client definitions (exam types)
// installed in the examination database, the main properties of the chosen one, and for an administrator hiding,
// deleting an unused one with its archive, and editing its SQL text (only with "/x" on the command line). A double
// click with Shift held opens the raw definition editor.
class TfrmSheets final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSheets)

public:
    // connectionName: the examination database; administrator: whether the commands may change definitions.
    TfrmSheets(const QString& connectionName, bool administrator, QWidget* parent = nullptr);
    ~TfrmSheets() override;

    bool Client() const;
    void SetClient(bool client);

    TTwDBGrid* dgSheets;
    QRadioButton* rbSheetTypes;
    QRadioButton* rbExamTypes;
    QTableWidget* veProps;
    TfraButtons* fraButtons;
    QMenu* pmSheets;
    QAction* acHideSheet;
    QAction* acDeleteSheet;
    QAction* acEditSQL;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadList();
    void ArrangeColumns();
    void ShowProperties();
    void UpdateActions();
    void HideSheet();
    void DeleteSheet();
    void EditSQL();
    void EditRaw();
    int CurrentRow() const;
    bool OnRow() const;

    QString FConnection;
    bool FAdministrator;
    bool FClient = false;
    int FLastId = 0;
    bool FLoading = false;
    std::unique_ptr<TtwQuery> FDataSet;
    TDatasetTableModel* FModel;
};
