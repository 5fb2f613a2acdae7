/*
 * Connects the report and export actions to the code that produces them, and runs each on the
 * examination that is current when the action is triggered. The constructor does the binding,
 * mostly through BindReport, which stores a factory that RunReport later calls for a report object
 * to execute. The setup commands, the percentile feedback and the statistics exports have handlers
 * of their own. The port is tested for binding only here, so it has to be registered before this
 * object is made.
 */
#include "shell/ui/ReportCommands.h"

#include <QScopeGuard>

#include "model/ClientDef.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/BankStatsCommands.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmOSCEMain.h"

TReportCommands::TReportCommands(TfrmOSCEMain& window)
    : QObject(&window)
    , FWindow(window)
{
    if (ReportingPort() != nullptr) {
        BindCommand(*FWindow.Actions().Action(actScoringSetup), this, [this] { ConfigureScoring(); });
    }
    BindReport(actPrintStationScores, [](TOSCE& osce) { return ReportingPort()->NewStationScoresReport(osce); });
    BindReport(
        actExportScores, [](TOSCE& osce) { return ReportingPort()->NewScoresExport(osce); }, false);
    // Whether feedback is offered is asked once, at construction; if it is not, neither of the two
    // feedback actions is bound here.
    if (ReportingPort() != nullptr && ReportingPort()->OffersFeedback()) {
        BindReport(actFeedback, [](TOSCE& osce) { return ReportingPort()->NewFeedbackReport(osce); });
        BindCommand(*FWindow.Actions().Action(actFeedbackSetup), this, [this] { ConfigureFeedback(); });
    }
    BindReport(actResultsList, [](TOSCE& osce) { return ReportingPort()->NewResultsListReport(osce); });
    BindReport(
        actExportExaminersScores, [](TOSCE& osce) { return ReportingPort()->NewExaminerScoresExport(osce); }, false);
    // The name is looked up when the export runs, not when it is bound, because it depends on the
    // examination and on the action's tag at that moment.
    BindReport(
        actExportCustom,
        [this](TOSCE& osce) { return ReportingPort()->NewCustomExport(osce, CustomExportName(osce)); },
        false);
    if (ReportingPort() != nullptr) {
        BindCommand(*FWindow.Actions().Action(actExportStats), this, [this] { ExportStatistics(); });
    }
    BindReport(actPrintMissing, [](TOSCE& osce) { return ReportingPort()->NewMissingPapersReport(osce); });
    BindReport(actPrintStats, [](TOSCE& osce) { return ReportingPort()->NewStatisticsReport(osce); });
    BindReport(actPrintHistograms,
               [this](TOSCE& osce) { return ReportingPort()->NewHistogramsReport(osce, FWindow.Examiners()); });
    BindReport(actBoxWhisker, [](TOSCE& osce) { return ReportingPort()->NewBoxPlotReport(osce); });
    BindReport(actGradeReport, [](TOSCE& osce) { return ReportingPort()->NewGradesReport(osce); });
    BindReport(actEssentialsReport, [](TOSCE& osce) { return ReportingPort()->NewEssentialsReport(osce); });
    BindReport(actComparative, [](TOSCE& osce) { return ReportingPort()->NewComparativeReport(osce); });
    BindReport(actDomainFeedback,
               [this](TOSCE& osce) { return ReportingPort()->NewDomainReport(osce, CandidateOrder()); });
    if (ReportingPort() != nullptr) {
        BindCommand(*FWindow.Actions().Action(actPercentileFeedback), this, [this] { PercentileFeedback(); });
        BindCommand(*FWindow.Actions().Action(actExportToBN), this, [this] {
            if (TOSCE* osce = FWindow.CurrentExamObject()) {
                ExportStatsToBank(&FWindow, *osce);
            }
        });
    }
    BindReport(actSaveStatsToBN, NewSaveStatsToBank, false);
}

void TReportCommands::BindReport(TActionId id, TReportFactory makeReport, bool refreshAfterwards)
{
    // The factories bound in the constructor use ReportingPort() without a test of their own, so
    // nothing may be bound while there is no port.
    if (ReportingPort() == nullptr) {
        return;
    }
    // The handler outlives this call, so it owns the factory; a captured reference to the
    // parameter would dangle.
    BindCommand(*FWindow.Actions().Action(id), this, [this, makeReport = std::move(makeReport), refreshAfterwards] {
        RunReport(makeReport, refreshAfterwards);
    });
}

void TReportCommands::ConfigureScoring()
{
    if (TOSCE* osce = FWindow.CurrentExamObject(); osce != nullptr && ReportingPort() != nullptr) {
        ReportingPort()->ConfigureScoring(*osce);
    }
}

void TReportCommands::ConfigureFeedback()
{
    // Set up before the examination is looked up, so that the refresh runs on every way out, also
    // without an examination or after an exception.
    const auto refresh = qScopeGuard([] { MainWindowPort().RefreshChildActions(); });
    if (TOSCE* osce = FWindow.CurrentExamObject(); osce != nullptr && ReportingPort() != nullptr) {
        ReportingPort()->ConfigureFeedback(*osce);
    }
}

TCandSortType TReportCommands::CandidateOrder() const
{
    // The cast gives null both when there is no child and when the child is of another class, so
    // either case falls back to cstNumber.
    const auto* candidates = qobject_cast<const TfrmCandChild*>(FWindow.Child(TfrmOSCEMain::cvCandidates));
    return candidates != nullptr ? candidates->SortOrder() : cstNumber;
}

void TReportCommands::PercentileFeedback()
{
    // The candidate list lent its commands to the filter picker: it takes them back, also after a failure.
    const auto rebind = qScopeGuard([this] {
        MainWindowPort().RefreshChildActions();
        // Only a visible candidate window binds its actions again; with a hidden or missing one
        // they stay as the refresh left them.
        if (auto* candidates = qobject_cast<TfrmCandChild*>(FWindow.Child(TfrmOSCEMain::cvCandidates));
            candidates != nullptr && candidates->isVisible()) {
            candidates->BindActions();
        }
    });
    if (TOSCE* osce = FWindow.CurrentExamObject(); osce != nullptr && ReportingPort() != nullptr) {
        ReportingPort()->RunPercentileFeedback(*osce, CandidateOrder());
    }
}

void TReportCommands::ExportStatistics()
{
    if (TOSCE* osce = FWindow.CurrentExamObject(); osce != nullptr && ReportingPort() != nullptr) {
        if (ReportingPort()->ExportStatistics(*osce)) {
            MainWindowPort().SetStatus(QStringLiteral("Export File Created"));
        }
    }
}

QString TReportCommands::CustomExportName(const TOSCE& osce) const
{
    const int tag = FWindow.Actions().Action(actExportCustom)->Tag();
    // Valid tags run from 0 to Count() - 1: with three custom reports, tag 2 names the last and
    // tag 3 gives an empty name, as does an examination without a client definition.
    if (tag < 0 || !osce.fClientDef || tag >= osce.fClientDef->CustomReports().Count()) {
        return {};
    }
    return osce.fClientDef->CustomReports().Items(tag)->fName;
}

void TReportCommands::RunReport(const TReportFactory& makeReport, bool refreshAfterwards)
{
    // The child's commands follow what the report changed, also when it failed or was cancelled.
    const auto refresh = qScopeGuard([this, refreshAfterwards] {
        if (refreshAfterwards) {
            MainWindowPort().RefreshChildActions();
        }
    });
    TOSCE* osce = FWindow.CurrentExamObject();
    if (osce == nullptr) {
        return;
    }
    // The report lives only as long as this if statement, so it is freed before the guard above
    // refreshes the child. A factory that returns null skips Execute, but the refresh still
    // follows where it was asked for.
    if (const std::unique_ptr<TOSCEReport> report = makeReport(*osce)) {
        report->Execute();
    }
}
