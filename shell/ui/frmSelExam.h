#pragma once

#include "foundation/ui/frmBaseSizeableDialog.h"

class TDatasetTableModel;
class TTwDBGrid;
class TfraButtons;
class TtwDataset;

// Picks one examination from a list: of the examination database when merging, of a bank when importing. Deleted
// examinations are hidden unless asked for, and the one examination that may not be chosen is refused.
class TfrmSelExam final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelExam)

public:
    explicit TfrmSelExam(QWidget* parent = nullptr);
    ~TfrmSelExam() override;

    // Points the bank data module at the database of the data-link file (productCode: the product registered there)
    // and lists that database's examinations. Raises when it cannot connect, with nothing listed.
    void SetConnectionString(const QString& dataLinkFile, const QString& productCode);
    QString ConnectionString() const;
    // Lets go of the bank database once the command is done: nothing listed, and the bank side serves the
    // examination database through the main connection again. Raises as ServeBankSideFromMainConnection.
    void PointBack();

    // The examinations listed (not owned); opened when it is closed, filtered unless deleted ones are shown.
    void SetDataSet(TtwDataset* dataset);
    // The number of the selected row; 0 without an open dataset.
    int ExamNo() const;
    // A number that may not be chosen ("Cannot select the same ...").
    void SetSameExam(int examNo);
    void SetShowDeleted(bool show);

    TTwDBGrid* dbgExams;
    TfraButtons* fraButtons;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRows();
    // Lists nothing; the bank module's examinations, when they were listed, without the picker's filter.
    void LetGoOfBankExams();
    void OKClicked();
    QString ExamLabel() const;

    TDatasetTableModel* FModel;
    TtwDataset* FDataSet = nullptr;
    QString FConnectionString;
    int FSameExam = 0;
    bool FShowDeleted = false;
};
