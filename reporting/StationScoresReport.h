#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "reporting/OSCEReport.h"
#include "reporting/ReportStyle.h"
#include "reporting/StationScoresLayout.h"

class TExtraField;
class TReportCand;

// The examination's main results sheet on landscape pages: a row per attended candidate with the chosen
// candidate details, a block of cells per station in one of six styles (scores, grades, against the median, pass
// or fail, pass and grade, examiners' scores) and the candidate's totals, spread over as many column pages as the
// stations need, optionally closed by the stations' statistics.
class TStationScoresReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    void SetReportStyle(TReportStyle value);
    // The report's title for a style, with the session's labels.
    static QString StyleTitle(TReportStyle style, const TExamSettings& labels);

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // A candidate column: its heading in the first and second row, its width and the candidate's value.
    struct TCandColumn
    {
        QString Heading1;
        QString Heading2;
        double Width = 0;
        QString (*Value)(const TReportCand&, const QString&) = nullptr;
        // The extra field's name for an extra column.
        QString Field;
    };

    int CellsPerStation() const;
    // The widths of the total columns after the stations.
    QList<double> TotalWidths() const;
    QStringList TotalHeadings(int row) const;
    void ReadOptions();
    void MeasureColumns(TReportCanvas& canvas);
    bool IsMarked(const TStationScores& station) const;
    bool StationCellsShown() const;
    void PrintHeadings(TReportCanvas& canvas, int page, bool empty);
    void PrintCandidate(TReportCanvas& canvas, TReportCand& candidate, int page);
    void PrintStationCells(TReportCanvas& canvas, TReportCand& candidate, int index);
    void PrintStatistics(TReportCanvas& canvas, int page);
    // The positions in the report's station list of the stations on column page j.
    std::vector<int> StationsOn(int page) const;
    bool IsLastPage(int page) const;
    bool Passed(const TStationScores& station, TStationScores& copy) const;

    TReportStyle fReportStyle = rsScore;
    bool fUseGrades = false;
    bool fUseTotalGrade = false;
    // Read from the examination's settings at the start of printing.
    TFieldOptions fColumnOptions;
    QList<const TExtraField*> fCandExtras;
    bool fStationStats = false;
    bool fShadedInteractive = false;
    // The layout of one printing.
    std::vector<int> fShown;
    QList<TCandColumn> fColumns;
    double fBlockWidth = 0;
    double fTotalWidth = 0;
    double fMedianWidth = 0;
    double fLeft = 0;
    bool fAllInteractive = false;
    TStationScoresLayout fLayout;
    float fTolerance = 0;
};
