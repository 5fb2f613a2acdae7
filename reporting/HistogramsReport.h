#pragma once

#include <map>
#include <memory>

#include <QString>

#include "reporting/HistogramBins.h"
#include "reporting/OSCEReport.h"

class TCandidate;
class TStatistics;

// Score histograms, six station charts to a portrait page in three rows of two: the candidates' station scores
// followed by a landscape page with the examination totals, or the marks of one examiner, or those of every
// examiner in turn.
class THistogramsReport : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;
    ~THistogramsReport() override;

    // 0: the candidates by station; -1: every examiner in turn; above 0: the examiner of that reference, whose
    // record Examiner gives.
    int ExaminerNo() const;
    void SetExaminerNo(int value);
    // The examiner of ExaminerNo; the report keeps it.
    void SetExaminer(std::unique_ptr<TCandidate> value);

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

    // The run up to the print set-up, with the station picker's title and purpose; false when it ended.
    bool PrepareHistograms(const QString& pickerTitle, const QString& purpose);
    // Fresh bins of the examination and of every station for the current examiner number.
    void BuildBins();
    // The station is charted: a written, interactive or role-play station that is shown.
    bool Charted(const TStationScores& station) const;
    const THistogramBins& StationBins(const TStationScores& station) const;

    int fExaminerNo = 0;
    std::unique_ptr<TCandidate> fExaminer;

private:
    void PrintPageTitle(TReportCanvas& canvas);
    // Starts a page's charts under whatever it printed so far.
    void StartChartPage(TReportCanvas& canvas);
    void PrintStationCharts(TReportCanvas& canvas, const QString& chartTitle);
    void DrawChart(TReportCanvas& canvas,
                   const THistogramBins& bins,
                   TStatistics& stats,
                   double left,
                   double top,
                   bool exam,
                   const QString& title);

    THistogramBins fOSCEHistogramScores;
    // By station number.
    std::map<int, THistogramBins> fStationBins;
    int fOSCELowScore = 0;
    int fOSCEHighScore = 0;
    // The layout of one printing.
    int fCharts = 0;
    double fPageTop = 0;
    double fRowHeight = 0;
    int fLabelDecimals = 1;
};
