#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/FeedbackOptions.h"

class TDatabaseIniFile;
class TOSCE;

namespace Ui
{
    class frmFeedbackOptions;
}

// The feedback options: the percentile report's texts, bands and table columns (which, in which order, how wide,
// under which heading), the narrative report's summary-page header and the special report's texts. Created, it
// shows the options of the store; OK saves them there.
class TfrmFeedbackOptions final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmFeedbackOptions)

public:
    // The store holds the options (not owned; none: the defaults, and OK saves nothing).
    explicit TfrmFeedbackOptions(TDatabaseIniFile* store, QWidget* parent = nullptr);
    ~TfrmFeedbackOptions() override;

    // The examination whose sheet definition decides whether the Special tab is shown (not owned).
    void SetOSCE(const TOSCE* osce);
    // The options as the controls hold them.
    TFeedbackOptions Options() const;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowOptions();
    // The column order, widths and headings as the grid shows them now (dragged or typed).
    void ReadGrid();
    void GridInto(TFeedbackOptions& options) const;
    void ShowGrid();
    void ColumnTicked(int row);
    void ObjectiveLettersClicked();

    std::unique_ptr<Ui::frmFeedbackOptions> FUi;
    TDatabaseIniFile* FStore = nullptr;
    const TOSCE* fOSCE = nullptr;
    TFeedbackOptions FOptions;
    bool FShowingGrid = false;
};
