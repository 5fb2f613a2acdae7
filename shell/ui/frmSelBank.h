#pragma once

#include "foundation/ui/frmBaseDialog.h"

class TDatasetTableModel;
class TTwDBGrid;
class TfraButtons;
class TtwTable;

// Picks a bank of the bank database that an examination is saved to: the banks by name and file name, OK only with
// a row. The bank data module is pointed at the database for the dialog's life and back at the examination
// database afterwards (PointBack).
class TfrmSelBank final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelBank)

public:
    explicit TfrmSelBank(QWidget* parent = nullptr);
    ~TfrmSelBank() override;

    // Points the bank data module at the database of the data-link file (productCode: the product registered
    // there); raises when it cannot connect.
    void SetDatabase(const QString& dataLinkFile, const QString& productCode);
    // Lets go of the bank database once the command is done: the banks are closed, and the bank side serves the
    // examination database through the main connection again. Raises as ServeBankSideFromMainConnection.
    void PointBack();
    void SetBankLabel(const QString& label);
    // The file name of the bank chosen; empty before OK.
    QString BankFileName() const;

    TTwDBGrid* dbgBanks;
    TfraButtons* fraButtons;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenBanks();
    void Choose();

    TDatasetTableModel* FModel;
    std::unique_ptr<TtwTable> FBanks;
    QString FBankLabel = QStringLiteral("Bank");
    QString FBankFileName;
};
