#pragma once

#include "reporting/ui/ReportingPort.h"

// The reports answering nothing: no station chosen, no report made, nothing printed or exported, and the candidate
// list's commands not offered. A test's reports derive from it and answer only what the test looks at.
class TIdleReports : public IReportingPort
{
public:
    void ConfigureScoring(TOSCE& osce) override;
    bool SelectStation(const QString& title,
                       const QString& purpose,
                       const std::vector<TOSCEStation*>& stations,
                       int& option) override;
    void PrintStationList(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewStationScoresReport(TOSCE& osce) override;
    bool CanPrintCandidateList() const override;
    void PrintCandidateList(TOSCE& osce, bool examiners) override;
    bool CanPrintCheckList() const override;
    void PrintCheckList(TOSCE& osce, bool examiners, TCandSortType order) override;
    bool CanExportDataSet() const override;
    void ExportDataSetWithDialog(TtwDataset& dataset) override;
};
