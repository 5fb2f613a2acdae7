#pragma once

#include <memory>

#include <QString>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmSelectExaminer;
}

// Whether a report covers all examiners or only the examiner on the current row.
class TfrmSelectExaminer final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelectExaminer)

public:
    explicit TfrmSelectExaminer(QWidget* parent = nullptr);
    ~TfrmSelectExaminer() override;

    // The report's name in the caption and the heading.
    QString fTitle;
    // Only the current examiner; preselects on showing and holds the choice after OK.
    bool fCurrent = false;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmSelectExaminer> FUi;
};
