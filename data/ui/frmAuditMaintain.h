#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmAuditMaintain;
}

class TAudit;

// Moves audit log entries older than a number of months into a text file and removes them from the table.
class TfrmAuditMaintain final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAuditMaintain)

public:
    explicit TfrmAuditMaintain(QWidget* parent = nullptr);
    ~TfrmAuditMaintain() override;

    TAudit* Audit() const;
    void SetAudit(TAudit* audit);
    int Months() const;
    void SetMonths(int months);
    QString FileName() const;
    void SetFileName(const QString& fileName);
    // The entries older than Months, as last counted.
    int Found() const;

    // "Found %d Audit Log entry/entries older than %d month/months."
    static QString FoundText(int count, int months);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void MonthsChanged();
    void SelectClicked();
    void OKClicked();
    void UpdateOK();

private:
    std::unique_ptr<Ui::frmAuditMaintain> FUi;
    TAudit* FAudit = nullptr;
    int FFound = 0;
};
