#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ScoreDefs.h"

class QButtonGroup;
class TOSCE;
class TtwDataset;

namespace Ui
{
    class frmFeedback;
}

// "Candidate Feedback": the order of the candidates, their filter, the name beside the number, the report (the
// feedback report, or the special feedback report when the sheet has special areas) with its options, the summary
// only, and the special report's threshold.
class TfrmFeedback final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmFeedback)

public:
    // The report numbers of the styles offered.
    static constexpr int FeedbackReportNo = 0;
    static constexpr int SpecialReportNo = 1;

    explicit TfrmFeedback(QWidget* parent = nullptr);
    ~TfrmFeedback() override;

    // The examination reported on (not owned).
    void SetOSCE(TOSCE* osce);
    // The candidates whose count the dialog shows (not owned); the candidate data module's table by default.
    void SetCandidateTable(TtwDataset* table);

    bool FirstSheetOnly() const;
    void SetFirstSheetOnly(bool value);
    // 0 the feedback report, 1 the special feedback report, -1 none chosen yet.
    int ReportNo() const;
    void SetReportNo(int value);
    bool ShowName() const;
    void SetShowName(bool value);
    TCandSortType SortOrder() const;
    void SetSortOrder(TCandSortType value);
    int SpecialCount() const;
    void SetSpecialCount(int value);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepare();
    void StyleChanged();
    void ShowRecordCount(const TtwDataset* table, bool filtered);
    void PickCandidates();
    void ShowOptions();

    std::unique_ptr<Ui::frmFeedback> FUi;
    QButtonGroup* FSortGroup = nullptr;
    TtwDataset* FCandidates = nullptr;
    bool fFirstSheetOnly = false;
    TOSCE* fOSCE = nullptr;
    int fReportNo = -1;
    bool fShowName = false;
    TCandSortType fSortOrder = cstNumber;
    int fSpecialCount = 0;
};
