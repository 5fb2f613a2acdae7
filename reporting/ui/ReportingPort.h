#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "reporting/ScoreDefs.h"

class QAbstractItemView;
class QString;
class TOSCE;
class TOSCEReport;
class TOSCEStation;
class TStationScores;
class TtwDataset;

// The grade statistics of an examination: scores and grades per station, for the borderline regression of a
// station's pass mark.
class IGradeStatistics
{
public:
    virtual ~IGradeStatistics() = default;

    // Limits the statistics to one station (its number).
    virtual void SetChosenStation(int stationNo) = 0;
    virtual void Execute() = 0;
    // The statistics could be worked out (the examination has usable scores).
    virtual bool IsValid() const = 0;
    // The scores of the station of that number, nullptr when there are none; owned by the statistics.
    virtual TStationScores* FindStationScores(int stationNo) const = 0;
    // The scores of each station worked out, in the order of the examination's stations; owned by the statistics.
    virtual std::vector<TStationScores*> StationScores() const = 0;

protected:
    IGradeStatistics() = default;
};

// How a window asks for the "Export Scores" dialog: the purpose (the class name of the run that follows, for the
// help context) and the mode.
struct TExportDialogRequest
{
    QString Purpose;
    bool Exporting = false;
    bool Results = false;
    bool Examiners = false;
    bool Scores = false;
};

// What the "Export Scores" dialog gives back on OK.
struct TExportDialogResult
{
    TCandSortType SortOrder = cstNone;
    QString ExportFileName;
    // "Scores Required": 0 response scores, 1 station scores by examiner.
    int ScoresRequired = 0;
};

// What the shell calls of the reports. The report windows implement it and the start-up registers it; until then
// the commands that need it stay disabled.
class IReportingPort
{
public:
    virtual ~IReportingPort() = default;

    // "Configure Scoring": the user's scoring style for the examination in the scoring-style dialog, offering the
    // axis choice with cardinal, weighted and histogram options; saved on OK only.
    virtual void ConfigureScoring(TOSCE& osce) = 0;
    // Whether the reports offer grade statistics yet; without them "Calculate Pass Mark" stays disabled.
    virtual bool OffersGradeStatistics() const;
    // The grade statistics of the examination, run without a report system; nullptr while they are not offered.
    virtual std::unique_ptr<IGradeStatistics> NewGradeStatistics(TOSCE& osce);

    // The station picker, all stations or one: the caption, the purpose (the help context), the stations to choose
    // from (only the written, interactive and role-play ones are offered) and in option the station preselected
    // (-1: all). True on OK, option then -1 for all stations or the chosen station's number.
    virtual bool SelectStation(const QString& title,
                               const QString& purpose,
                               const std::vector<TOSCEStation*>& stations,
                               int& option) = 0;
    // The station list report of the examination, through the print set-up; nothing after Cancel.
    virtual void PrintStationList(TOSCE& osce) = 0;
    // "Station Scores": the report options for the examination, then the station scores report in the order and
    // style chosen, to be run by the caller; none after Cancel.
    virtual std::unique_ptr<TOSCEReport> NewStationScoresReport(TOSCE& osce) = 0;
    // "Export": the export options for the examination, then the score export in the order and into the file chosen,
    // to be run by the caller; none after Cancel or while the export is not offered.
    virtual std::unique_ptr<TOSCEReport> NewScoresExport(TOSCE& osce);
    // "Results List": the list options for the examination in results mode, then the results list in the order
    // chosen there, to be run by the caller; none after Cancel or while the list is not offered.
    virtual std::unique_ptr<TOSCEReport> NewResultsListReport(TOSCE& osce);
    // "Export Examiners' Scores": the export options in the examiners' score mode, then the export of every
    // examiner's response or station scores in the order and into the file chosen, to be run by the caller; none
    // after Cancel or while the export is not offered.
    virtual std::unique_ptr<TOSCEReport> NewExaminerScoresExport(TOSCE& osce);
    // "Custom Export": the same options, then the client's custom export of that name (empty: none chosen).
    virtual std::unique_ptr<TOSCEReport> NewCustomExport(TOSCE& osce, const QString& customName);
    // "Export Statistics": the statistics export's options, then on OK the export; whether it wrote its file.
    virtual bool ExportStatistics(TOSCE& osce);
    // The "Export Scores" dialog for the examination in the mode asked; the choices on OK, none after Cancel or
    // while the dialog is not offered.
    virtual std::optional<TExportDialogResult> ShowExportOptions(TOSCE& osce, const TExportDialogRequest& request);
    // "Missing Papers": the missing-papers report of the examination, to be run by the caller; none while the
    // reports do not offer it.
    virtual std::unique_ptr<TOSCEReport> NewMissingPapersReport(TOSCE& osce);
    // "Statistical Analysis": the item analysis of the examination, likewise.
    virtual std::unique_ptr<TOSCEReport> NewStatisticsReport(TOSCE& osce);
    // "Station Histograms": in the examiners view the examiner choice first (none after its Cancel), the histograms
    // of every examiner or of the one on the current row; elsewhere the candidates' histograms by station.
    virtual std::unique_ptr<TOSCEReport> NewHistogramsReport(TOSCE& osce, bool examinersView);
    // "Box Whisker Plot": the examiners' boxes per station.
    virtual std::unique_ptr<TOSCEReport> NewBoxPlotReport(TOSCE& osce);
    // "Grade Report": each station's scores against the grades given, with the borderline-regression pass mark.
    virtual std::unique_ptr<TOSCEReport> NewGradesReport(TOSCE& osce);
    // "Failed Essentials Report": every failed essential response and the failures per station.
    virtual std::unique_ptr<TOSCEReport> NewEssentialsReport(TOSCE& osce);
    // "Comparative Reports": the field choice, then the comparison of the groups of candidates by that field; none
    // after Cancel.
    virtual std::unique_ptr<TOSCEReport> NewComparativeReport(TOSCE& osce);
    // "Percentile Feedback": the candidate selection with the session's show-name choice and the candidate order,
    // the percentile feedback of the candidates chosen against the comparison group run, and the show-name choice
    // stored and saved afterwards. Nothing after Cancel.
    virtual void RunPercentileFeedback(TOSCE& osce, TCandSortType order);
    // "Domain Feedback Report": the candidate selection with the domain options; on OK the choices stored and saved,
    // then the domain feedback in the candidate order, to be run by the caller. None after Cancel.
    virtual std::unique_ptr<TOSCEReport> NewDomainReport(TOSCE& osce, TCandSortType order);

    // Whether the candidate feedback is offered; "Narrative Feedback" and "Configure Feedback" stay disabled
    // otherwise.
    virtual bool OffersFeedback() const;
    // "Narrative Feedback": the feedback dialog for the examination with the session's last choices, which are
    // stored back and saved on OK; then the feedback or special feedback report chosen there, to be run by the
    // caller. None after Cancel or for another report number.
    virtual std::unique_ptr<TOSCEReport> NewFeedbackReport(TOSCE& osce);
    // "Configure Feedback": the feedback options for the examination, saved on OK.
    virtual void ConfigureFeedback(TOSCE& osce);

    // The candidate and examiner list's outputs. Each answers whether it can run; the list keeps a command whose
    // output cannot run disabled.
    virtual bool CanPrintCandidateList() const = 0;
    // The list options dialog ("CandidateList"), then the list of the candidates or examiners in the order chosen
    // there; nothing after Cancel.
    virtual void PrintCandidateList(TOSCE& osce, bool examiners) = 0;
    virtual bool CanPrintCheckList() const = 0;
    // The examiners' check list of the candidates or examiners in that order; a written examination lists every
    // session.
    virtual void PrintCheckList(TOSCE& osce, bool examiners, TCandSortType order) = 0;
    virtual bool CanExportDataSet() const = 0;
    // The rows of the dataset written to a workbook or delimited file the user names.
    virtual void ExportDataSetWithDialog(TtwDataset& dataset) = 0;

    // The grids' "Export to Excel": adds the item to the grid's pop-up menu; false when none was added.
    virtual bool AddExportMenu(QAbstractItemView* grid, const QString& caption);

    // Whether the examination archives can be written and read; their commands stay disabled otherwise.
    virtual bool OffersExamArchives() const;
    // Writes the examination into the archive (".vte") and marks it exported; false when nothing was written.
    // Raises on a failure.
    virtual bool ExportExamArchive(const QString& fileName, int examNo);
    // Reads an archive back in one transaction; the number of the examination imported, 0 when none was (declined).
    // Raises on a failure, the database unchanged.
    virtual int ImportExamArchive(const QString& fileName);

protected:
    IReportingPort() = default;
};

// The registered report windows; nullptr until the start-up registers them.
IReportingPort* ReportingPort();
// Registers the report windows (nullptr unregisters them); the caller keeps ownership.
void SetReportingPort(IReportingPort* port);
// A report port is registered and offers grade statistics.
bool GradeStatisticsOffered();
