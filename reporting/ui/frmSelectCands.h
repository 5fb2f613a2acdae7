#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ScoreDefs.h"

class QLabel;
class QTableWidget;
class TOSCE;
class TtwDataset;

namespace Ui
{
    class frmSelectCands;
}

// "Select Candidates for Report": the candidates reported on and those compared with, each a filter on the
// candidate table chosen through the candidate list as a filter picker and shown in a grid; the names beside the
// numbers; for the domain report its six options. The candidate table's filter is the user's again when the dialog
// closes, whatever the filters chosen.
class TfrmSelectCands final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelectCands)

public:
    explicit TfrmSelectCands(QWidget* parent = nullptr);
    ~TfrmSelectCands() override;

    void SetOSCE(TOSCE* osce);
    // The candidates listed (not owned); the candidate data module's table by default.
    void SetCandidateTable(TtwDataset* table);
    // After OK: the filter texts (empty for every candidate); the comparison's is the report's while "Compare with
    // the same set" is ticked.
    QString ReportFilter() const;
    QString CompareFilter() const;
    bool ShowDomainOptions() const;
    void SetShowDomainOptions(bool value);
    bool ShowName() const;
    void SetShowName(bool value);
    TCandSortType SortOrder() const;
    void SetSortOrder(TCandSortType value);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Prepare();
    // The grid and its label show the table under the filter.
    void FillGrid(QTableWidget* grid, QLabel* label, const QString& filter);
    void PickFilter(bool report);
    void CompareClicked();

    std::unique_ptr<Ui::frmSelectCands> FUi;
    TtwDataset* FCandidates = nullptr;
    QString fCompareFilter;
    TOSCE* fOSCE = nullptr;
    QString fReportFilter;
    QString fSaveFilter;
    QString FSaveIndex;
    bool fShowDomainOptions = false;
    bool fShowName = false;
    TCandSortType fSortOrder = cstNumber;
    bool fWasOpen = false;
};
