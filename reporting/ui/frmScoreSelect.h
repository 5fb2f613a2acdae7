#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ScoreSelection.h"

class TOSCE;

namespace Ui
{
    class frmScoreSelect;
}

// "Select Scoring Style": the score axis, test stations, passed questions only, individual examiners, the
// essential responses and the histograms' x-axis, as far as the caller offers them (and the enhanced scoring of
// the session allows). OK writes the choice into the selection; the caller saves it.
class TfrmScoreSelect final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmScoreSelect)

public:
    explicit TfrmScoreSelect(QWidget* parent = nullptr);
    ~TfrmScoreSelect() override;

    // What the caller gives before showing the dialog: the examination (not owned), the options offered and the
    // selection edited (not owned).
    void SetOSCE(TOSCE* osce);
    void SetOptions(TScoreSelectionOptions options);
    void SetScoreSelection(TScoreSelection* selection);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void FillAxisList(bool enhanced);

    std::unique_ptr<Ui::frmScoreSelect> FUi;
    TScoreSelectionOptions fOptions;
    TOSCE* fOSCE = nullptr;
    TScoreSelection* fScoreSelection = nullptr;
};
