#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"

class QPushButton;
class TBankStatsChoice;
class TTwComboBox;

namespace Ui
{
    class frmExamSave;
}

// "Save Exam Statistics": the test's description, number and date, and per station the bank and bank question its
// statistics go to, in a grid of the stations with the bank's drop-down list and the question picker laid over the
// current cell. The grid and the fields edit the choice given, which checks the rows, fills banks down, continues
// numbers and validates on OK.
class TfrmExamSave final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExamSave)

public:
    enum TColumn : int
    {
        colNumber,
        colTitle,
        colRemarks,
        colBank,
        colQuestion,
        colCount
    };

    explicit TfrmExamSave(QWidget* parent = nullptr);
    ~TfrmExamSave() override;

    // The choice edited (not owned); set before the dialog is shown.
    void SetChoice(TBankStatsChoice* choice);

protected:
    // Closes only when the choice validates.
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Prepare();
    // The rows' banks, numbers and remarks as the choice holds them.
    void ShowRows();
    void SizeColumns();
    // The drop-down list over a bank cell, the picker's button at the right of a number cell.
    void PlaceEditors(int row, int col);
    void BankChosen(int index);
    void SelectQuestion();
    void CellEdited(int row, int col);
    void NumberEdited();
    void DateChanged();

    std::unique_ptr<Ui::frmExamSave> FUi;
    TTwComboBox* cmbBanks = nullptr;
    QPushButton* btnSelect = nullptr;
    TBankStatsChoice* FChoice = nullptr;
    // Suppresses the reactions to edits while the grid is filled.
    bool FLock = false;
};
