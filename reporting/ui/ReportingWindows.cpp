/*
 * Connects the program's report commands to the option dialogs and report classes. Most commands
 * take the same path: a dialog opens over Parent(), Cancel ends the command with an empty result,
 * and after OK the choices are copied into a new report. The New... methods hand that report over
 * without running it, while the Print..., Run... and Export... methods do the work before they
 * return. The score exports and the two lists share ShowExportOptions for their dialog. All
 * reports draw on the session from Globals(), and the feedback commands also write the user's
 * choices back into its examination settings.
 */
#include "reporting/ui/ReportingWindows.h"

#include <QApplication>

#include "foundation/ui/frmPleaseWait.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/BoxPlotReport.h"
#include "reporting/CandidateFeedbackReport.h"
#include "reporting/CandidateSpecialReport.h"
#include "reporting/CheckListReport.h"
#include "reporting/ComparativeReport.h"
#include "reporting/CustomExport.h"
#include "reporting/DomainReport.h"
#include "reporting/EssentialsReport.h"
#include "reporting/ExamArchive.h"
#include "reporting/ExaminerScoresExport.h"
#include "reporting/GradesReport.h"
#include "reporting/MissingPapersReport.h"
#include "reporting/PercentileFeedbackReport.h"
#include "reporting/ReportGradeStats.h"
#include "reporting/ResultsListReport.h"
#include "reporting/ScoreSelection.h"
#include "reporting/StationListReport.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresExport.h"
#include "reporting/StationScoresReport.h"
#include "reporting/StationStatsExport.h"
#include "reporting/StatisticsReport.h"
#include "reporting/ui/GridExport.h"
#include "reporting/ui/frmExport.h"
#include "reporting/ui/frmExportStats.h"
#include "reporting/ui/frmFeedback.h"
#include "reporting/ui/frmFeedbackOptions.h"
#include "reporting/ui/frmScoreSelect.h"
#include "reporting/ui/frmSelectCands.h"
#include "reporting/ui/frmSelectExaminer.h"
#include "reporting/ui/frmSelectField.h"
#include "reporting/ui/frmSelectStation.h"
#include "reporting/ui/frmSortOrder.h"

namespace
{
    // The grade-statistics report behind the port's statistics.
    class TGradeStatistics final : public IGradeStatistics
    {
    public:
        // Building the object calculates nothing: a caller may limit it to a station first and
        // must then call Execute before reading results.
        explicit TGradeStatistics(TOSCE& osce)
            : FReport(&osce, Globals())
        {}

        void SetChosenStation(int stationNo) override
        {
            FReport.SetChosenStation(stationNo);
        }

        void Execute() override
        {
            FReport.Execute();
        }

        bool IsValid() const override
        {
            return FReport.IsValid();
        }

        TStationScores* FindStationScores(int stationNo) const override
        {
            return FReport.FindStationScores(stationNo);
        }

        // Builds a new vector of borrowed pointers at each call. They point into FReport, so they
        // must not be deleted or used once this object is gone.
        std::vector<TStationScores*> StationScores() const override
        {
            std::vector<TStationScores*> scores;
            for (const auto& station : FReport.Stations()) {
                scores.push_back(station.get());
            }
            return scores;
        }

    private:
        TReportGradeStats FReport;
    };
} // namespace

TReportingWindows::TReportingWindows(QWidget* parent)
    : FParent(parent)
{}

// Asked anew for each dialog, so that without a fixed parent the dialog opens over the window
// active at that moment.
QWidget* TReportingWindows::Parent() const
{
    return FParent ? FParent : QApplication::activeWindow();
}

// The dialog edits a local selection filled from the user's stored style. Cancel simply drops that
// copy, so the stored style changes on OK only.
void TReportingWindows::ConfigureScoring(TOSCE& osce)
{
    TScoreSelection selection;
    selection.LoadFromUser(Globals());
    TfrmScoreSelect dialog(Parent());
    dialog.SetOSCE(&osce);
    dialog.SetOptions(TScoreSelectionOptions {ssoShowCardinal, ssoShowWeighted, ssoHistogram});
    dialog.SetScoreSelection(&selection);
    if (dialog.exec() == QDialog::Accepted) {
        selection.SaveToUser(Globals());
    }
}

bool TReportingWindows::OffersGradeStatistics() const
{
    return true;
}

std::unique_ptr<IGradeStatistics> TReportingWindows::NewGradeStatistics(TOSCE& osce)
{
    return std::make_unique<TGradeStatistics>(osce);
}

bool TReportingWindows::SelectStation(const QString& title,
                                      const QString& purpose,
                                      const std::vector<TOSCEStation*>& stations,
                                      int& option)
{
    return PickStation(Parent(), title, purpose, stations, option);
}

void TReportingWindows::PrintStationList(TOSCE& osce)
{
    TStationListReport report(&osce, nullptr, Globals());
    report.Execute();
}

// The dialog dies when this method returns, so its order and style are copied into the report,
// which the caller runs later.
std::unique_ptr<TOSCEReport> TReportingWindows::NewStationScoresReport(TOSCE& osce)
{
    TfrmSortOrder dialog(Parent());
    dialog.SetPurpose(QStringLiteral("TStationScoresReport"));
    dialog.SetOSCE(&osce);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    auto report = std::make_unique<TStationScoresReport>(&osce, nullptr, Globals());
    report->SetSortOrder(dialog.SortOrder());
    report->SetReportStyle(dialog.ReportStyle());
    return report;
}

// Request fields left out of the braces keep their default of false, here Examiners and Scores.
// The ones named must stay in the order in which the struct declares them.
std::unique_ptr<TOSCEReport> TReportingWindows::NewScoresExport(TOSCE& osce)
{
    const std::optional<TExportDialogResult> choice = ShowExportOptions(
        osce, {.Purpose = QStringLiteral("TStationScoresExport"), .Exporting = true, .Results = true});
    if (!choice) {
        return nullptr;
    }
    auto exporter = std::make_unique<TStationScoresExport>(&osce, nullptr, Globals());
    exporter->SetSortOrder(choice->SortOrder);
    exporter->SetExportFileName(choice->ExportFileName);
    return exporter;
}

// Only the sort order is taken from the choices: without Exporting there is no file to name.
// SetResults is what sets this use of TResultsListReport apart from the one in PrintCandidateList.
std::unique_ptr<TOSCEReport> TReportingWindows::NewResultsListReport(TOSCE& osce)
{
    const std::optional<TExportDialogResult> choice =
        ShowExportOptions(osce, {.Purpose = QStringLiteral("TResultsListReport"), .Results = true});
    if (!choice) {
        return nullptr;
    }
    auto report = std::make_unique<TResultsListReport>(&osce, nullptr, Globals());
    report->SetResults(true);
    report->SetSortOrder(choice->SortOrder);
    return report;
}

std::unique_ptr<TOSCEReport> TReportingWindows::NewExaminerScoresExport(TOSCE& osce)
{
    const std::optional<TExportDialogResult> choice = ShowExportOptions(
        osce, {.Purpose = QStringLiteral("TExaminerScoresExport"), .Exporting = true, .Scores = true});
    if (!choice) {
        return nullptr;
    }
    auto exporter = std::make_unique<TExaminerScoresExport>(&osce, nullptr, Globals());
    exporter->SetSortOrder(choice->SortOrder);
    exporter->SetExportFileName(choice->ExportFileName);
    // Turns the dialog's number into a flag: 1 (station scores) gives true, 0 (response scores)
    // gives false.
    exporter->SetExportStationScores(choice->ScoresRequired == 1);
    return exporter;
}

// Asks with the purpose used by NewScoresExport, but in the Scores mode of the examiners' export.
// The custom name is passed on as it comes, also when empty.
std::unique_ptr<TOSCEReport> TReportingWindows::NewCustomExport(TOSCE& osce, const QString& customName)
{
    const std::optional<TExportDialogResult> choice =
        ShowExportOptions(osce, {.Purpose = QStringLiteral("TStationScoresExport"), .Exporting = true, .Scores = true});
    if (!choice) {
        return nullptr;
    }
    auto exporter = std::make_unique<TCustomExport>(&osce, nullptr, Globals());
    exporter->SetSortOrder(choice->SortOrder);
    exporter->SetExportFileName(choice->ExportFileName);
    exporter->SetCustomName(customName);
    return exporter;
}

// Unlike the New... exports this one runs at once. False can mean two things, Cancel or a run that
// wrote no file, and the caller cannot tell them apart.
bool TReportingWindows::ExportStatistics(TOSCE& osce)
{
    TfrmExportStats dialog(Parent());
    dialog.SetOSCE(&osce);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    TStationStatsExport exporter(&osce, nullptr, Globals());
    exporter.SetExportFileName(dialog.ExportFileName());
    exporter.Execute();
    return exporter.Written();
}

// Common front end of the export and list commands. The whole request is applied before exec(),
// and the answers are read while the dialog still exists. nullopt stands for Cancel, so callers
// test the optional before they use a field.
std::optional<TExportDialogResult> TReportingWindows::ShowExportOptions(TOSCE& osce,
                                                                        const TExportDialogRequest& request)
{
    TfrmExport dialog(Parent());
    dialog.SetPurpose(request.Purpose);
    dialog.SetOSCE(&osce);
    dialog.SetExporting(request.Exporting);
    dialog.SetResults(request.Results);
    dialog.SetExaminers(request.Examiners);
    dialog.SetScores(request.Scores);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The values fill the result by position, so they must follow the order of the fields in
    // TExportDialogResult.
    return TExportDialogResult {dialog.SortOrder(), dialog.ExportFileName(), dialog.ScoresRequired()};
}

bool TReportingWindows::OffersFeedback() const
{
    return true;
}

// The session settings are both source and target here: they preset the dialog and, after OK, take
// its answers. settings is a reference into the session, so the assignments change the session
// itself.
std::unique_ptr<TOSCEReport> TReportingWindows::NewFeedbackReport(TOSCE& osce)
{
    TGlobals& session = Globals();
    TExamSettings& settings = session.ExamSettings();
    TfrmFeedback dialog(Parent());
    dialog.SetOSCE(&osce);
    dialog.SetFirstSheetOnly(settings.FirstSheet);
    dialog.SetReportNo(settings.FeedbackReport);
    dialog.SetSpecialCount(settings.FeedbackSpecialCount);
    dialog.SetShowName(settings.ShowCandName);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    // The choices are kept also for a report number that runs nothing, and before the report can fail.
    settings.FirstSheet = dialog.FirstSheetOnly();
    settings.FeedbackReport = dialog.ReportNo();
    settings.FeedbackSpecialCount = dialog.SpecialCount();
    settings.ShowCandName = dialog.ShowName();
    // Comes after the four assignments, so that what is stored for this examination includes the
    // new choices.
    session.SetExamGlobals(osce.fExamNo);
    // Held by the ordinary feedback type, from which the special report derives, so the settings
    // common to both are made once, after the branches.
    std::unique_ptr<TCandidateFeedbackReport> report;
    if (dialog.ReportNo() == TfrmFeedback::FeedbackReportNo) {
        report = std::make_unique<TCandidateFeedbackReport>(&osce, nullptr, session);
    } else if (dialog.ReportNo() == TfrmFeedback::SpecialReportNo) {
        report = std::make_unique<TCandidateSpecialReport>(&osce, nullptr, session);
        // The count concerns the special report only; the ordinary feedback keeps its own default.
        report->SetSpecialCount(dialog.SpecialCount());
    } else {
        return nullptr;
    }
    report->SetSortOrder(dialog.SortOrder());
    report->SetShowName(dialog.ShowName());
    report->SetFirstSheetOnly(dialog.FirstSheetOnly());
    return report;
}

// The result of exec() is not needed: the dialog gets the application's ini and nothing is left to
// do here after OK.
void TReportingWindows::ConfigureFeedback(TOSCE& osce)
{
    TfrmFeedbackOptions dialog(Globals().AppIni(), Parent());
    dialog.SetOSCE(&osce);
    dialog.exec();
}

// Needs no options, so there is no Cancel and the result is never null. The same goes for the
// statistics, box plot, grades and essentials reports.
std::unique_ptr<TOSCEReport> TReportingWindows::NewMissingPapersReport(TOSCE& osce)
{
    return std::make_unique<TMissingPapersReport>(&osce, nullptr, Globals());
}

std::unique_ptr<TOSCEReport> TReportingWindows::NewStatisticsReport(TOSCE& osce)
{
    return std::make_unique<TStatisticsReport>(&osce, nullptr, Globals());
}

// The candidates' view returns the report straight away, with no dialog and no examiner set. In
// the examiners view the dialog decides between all examiners and the current one, and Cancel
// discards the report already built.
std::unique_ptr<TOSCEReport> TReportingWindows::NewHistogramsReport(TOSCE& osce, bool examinersView)
{
    auto report = std::make_unique<THistogramsReport>(&osce, nullptr, Globals());
    if (!examinersView) {
        return report;
    }
    TfrmSelectExaminer dialog(Parent());
    dialog.SetPurpose(QStringLiteral("THistogramsReport"));
    dialog.fCurrent = false;
    dialog.fTitle = Globals().ExamSettings().StationLabel + QStringLiteral(" Histograms");
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    // -1 stands for every examiner. It is set first and replaced only when a current row can be
    // read, so choosing the current examiner with a closed or empty dataset still yields the
    // histograms of all.
    report->SetExaminerNo(-1);
    TdmOSCECandData* data = TdmOSCECandData::Instance();
    // The tests run from left to right: the data module may not exist, and its dataset must be
    // open and hold a row before it is read.
    if (dialog.fCurrent && data != nullptr && data->dsExaminer().Active() && !data->dsExaminer().IsEmpty()) {
        // The extra fields come from the client definition; an examination without one passes
        // nullptr.
        auto examiner = std::make_unique<TCandidate>(osce.fClientDef ? &osce.fClientDef->ExtraFields() : nullptr);
        examiner->LoadFromFile(&data->dsExaminer());
        // The number must be read before the next line moves the examiner into the report, as the
        // local pointer is null from then on.
        report->SetExaminerNo(examiner->fCandRef);
        report->SetExaminer(std::move(examiner));
    }
    return report;
}

std::unique_ptr<TOSCEReport> TReportingWindows::NewBoxPlotReport(TOSCE& osce)
{
    return std::make_unique<TBoxPlotReport>(&osce, nullptr, Globals());
}

std::unique_ptr<TOSCEReport> TReportingWindows::NewGradesReport(TOSCE& osce)
{
    return std::make_unique<TGradesReport>(&osce, nullptr, Globals());
}

std::unique_ptr<TOSCEReport> TReportingWindows::NewEssentialsReport(TOSCE& osce)
{
    return std::make_unique<TEssentialsReport>(&osce, nullptr, Globals());
}

// The field chosen decides how the candidates are grouped, and the dialog's layout becomes the
// report style.
std::unique_ptr<TOSCEReport> TReportingWindows::NewComparativeReport(TOSCE& osce)
{
    TfrmSelectField dialog(Parent());
    dialog.SetOSCE(&osce);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    auto report = std::make_unique<TComparativeReport>(&osce, nullptr, Globals());
    report->SetReportField(dialog.Field());
    report->SetReportStyle(dialog.Layout());
    return report;
}

// The order passed in is only the dialog's starting value; the report uses the order the dialog
// holds after OK. The report runs here, before the method returns.
void TReportingWindows::RunPercentileFeedback(TOSCE& osce, TCandSortType order)
{
    TGlobals& session = Globals();
    TfrmSelectCands dialog(Parent());
    dialog.SetOSCE(&osce);
    dialog.SetShowName(session.ExamSettings().ShowCandName);
    dialog.SetSortOrder(order);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    {
        // The inner block ends the report's life before the settings are touched.
        TPercentileFeedbackReport report(&osce, nullptr, session);
        report.SetSortOrder(dialog.SortOrder());
        report.SetReportCandsFilter(dialog.ReportFilter());
        report.SetCompareCandsFilter(dialog.CompareFilter());
        report.SetShowName(dialog.ShowName());
        report.Execute();
    }
    // Stored only after the run, so an exception from Execute leaves the session's show-name
    // choice as it was. NewDomainReport does it the other way round and stores first.
    session.ExamSettings().ShowCandName = dialog.ShowName();
    session.SetExamGlobals(osce.fExamNo);
}

// Uses the same candidate dialog as RunPercentileFeedback, with the domain options switched on.
// The dialog is not given the order, so the caller's order goes directly to the report.
std::unique_ptr<TOSCEReport> TReportingWindows::NewDomainReport(TOSCE& osce, TCandSortType order)
{
    TGlobals& session = Globals();
    TfrmSelectCands dialog(Parent());
    dialog.SetOSCE(&osce);
    dialog.SetShowName(session.ExamSettings().ShowCandName);
    dialog.SetShowDomainOptions(true);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    // The choices are kept before the report runs, also when it fails.
    session.ExamSettings().ShowCandName = dialog.ShowName();
    session.SetExamGlobals(osce.fExamNo);
    auto report = std::make_unique<TDomainReport>(&osce, nullptr, session);
    report->SetSortOrder(order);
    report->SetReportCandsFilter(dialog.ReportFilter());
    report->SetCompareCandsFilter(dialog.CompareFilter());
    report->SetShowName(dialog.ShowName());
    return report;
}

bool TReportingWindows::CanPrintCandidateList() const
{
    return true;
}

// The examiners flag goes to both the dialog and the report, which must agree on whom the list is
// about. Only the order is used from the choices.
void TReportingWindows::PrintCandidateList(TOSCE& osce, bool examiners)
{
    const std::optional<TExportDialogResult> choice =
        ShowExportOptions(osce, {.Purpose = QStringLiteral("CandidateList"), .Examiners = examiners});
    if (!choice) {
        return;
    }
    TResultsListReport report(&osce, nullptr, Globals());
    report.SetExaminers(examiners);
    report.SetSortOrder(choice->SortOrder);
    report.Execute();
}

bool TReportingWindows::CanPrintCheckList() const
{
    return true;
}

// Asks nothing: the order comes from the caller, and the report runs before the method returns.
void TReportingWindows::PrintCheckList(TOSCE& osce, bool examiners, TCandSortType order)
{
    TCheckListReport report(&osce, nullptr, Globals());
    report.SetExaminers(examiners);
    // True for a written examination only; other styles leave the report limited in its sessions.
    report.SetAllSessions(osce.fStyle == osWritten);
    report.SetSortOrder(order);
    report.Execute();
}

bool TReportingWindows::CanExportDataSet() const
{
    return true;
}

void TReportingWindows::ExportDataSetWithDialog(TtwDataset& dataset)
{
    ::ExportDataSetWithDialog(dataset, Parent());
}

// The :: reaches the free function. It has the same parameters as this method, so dropping the ::
// would still compile and recurse without end.
bool TReportingWindows::AddExportMenu(QAbstractItemView* grid, const QString& caption)
{
    return ::AddExportMenu(grid, caption);
}

bool TReportingWindows::OffersExamArchives() const
{
    return true;
}

// The wait window is declared before the settings because their progress callback refers to it,
// and locals are destroyed in reverse order. Being a local, the window also disappears when the
// export raises.
bool TReportingWindows::ExportExamArchive(const QString& fileName, int examNo)
{
    TfrmPleaseWait wait(Parent());
    TArchiveSettings settings = ShowArchiveProgress(wait);
    return ::ExportExamArchive(settings, fileName, examNo);
}

// Same set-up as the export: the window must outlive the settings that report to it. An exception
// passes through to the caller and takes the window down on its way.
int TReportingWindows::ImportExamArchive(const QString& fileName)
{
    TfrmPleaseWait wait(Parent());
    TArchiveSettings settings = ShowArchiveProgress(wait);
    return ::ImportExamArchive(settings, fileName);
}

// Shows the window and returns archive settings whose progress callback drives it. The callback
// holds a reference to the window, so the settings must not be kept beyond its life.
TArchiveSettings TReportingWindows::ShowArchiveProgress(TfrmPleaseWait& wait) const
{
    // An archive of a large examination takes a while: the window follows the tables and keeps the program painted.
    wait.SetShowCancel(false);
    // The callback reports percentages, so the bar runs to 100: a step of 40 fills two fifths of
    // it.
    wait.SetMaxValue(100);
    wait.show();
    // Starts without a text; the first progress step brings one.
    wait.SetText(QString());
    TArchiveSettings settings = ArchiveSettings(Globals(), QCoreApplication::arguments());
    // Step takes the value first and the text second, the reverse of the callback's parameters.
    settings.Progress = [&wait](const QString& text, int percent) { wait.Step(percent, text); };
    return settings;
}
