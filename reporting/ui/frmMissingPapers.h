#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ReportInteraction.h"

namespace Ui
{
    class frmMissingPapers;
}

// The missing-papers report's form (missing and faulty sheets, or the count of the copies read) and its order (by
// reference, number or name).
class TfrmMissingPapers final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMissingPapers)

public:
    explicit TfrmMissingPapers(QWidget* parent = nullptr);
    ~TfrmMissingPapers() override;

    // Preselects on showing (the count form also whenever the examination has several examiners per station) and
    // holds the choice after OK.
    TMissingPapersChoice fChoice;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmMissingPapers> FUi;
};
