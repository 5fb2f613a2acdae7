#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"

class TOSCE;

namespace Ui
{
    class frmSelectField;
}

// "Select Report" of the comparative report: the extra field of the examination's client definition, among those
// marked for analysis, whose values group the candidates; and the layout (hidden: every layout prints the same).
class TfrmSelectField final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelectField)

public:
    explicit TfrmSelectField(QWidget* parent = nullptr);
    ~TfrmSelectField() override;

    // The examination whose fields are offered (not owned).
    void SetOSCE(TOSCE* osce);
    // After OK: the chosen field's description (empty when none was offered) and the layout (0 tables, 1 graphs).
    QString Field() const;
    int Layout() const;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmSelectField> FUi;
    TOSCE* fOSCE = nullptr;
    QString fField;
    int fLayout = 0;
};
