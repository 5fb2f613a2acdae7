#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "reporting/ScoreDefs.h"
#include "shell/ActionCatalogue.h"

class TfrmOSCEMain;
class TOSCE;
class TOSCEReport;

// The Reports and Export commands of the main window. Each report runs over the current examination, which the
// main window has loaded: a dialog asked first is made for that use, the report object is made, executed and freed,
// both also after an error, and the child window's actions are refreshed afterwards where the command asks.
// "Configure Scoring" edits the user's scoring style and "Configure Feedback" the feedback options through the
// report windows. A command whose report is not bound stays disabled, as do all of them while the report windows
// are not registered.
class TReportCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TReportCommands)

public:
    // Makes the report for the examination; none runs nothing (a dialog before it was cancelled).
    using TReportFactory = std::function<std::unique_ptr<TOSCEReport>(TOSCE& osce)>;

    explicit TReportCommands(TfrmOSCEMain& window);

    // Binds a report or export to its action.
    void BindReport(TActionId id, TReportFactory makeReport, bool refreshAfterwards = true);

private:
    void ConfigureScoring();
    void ConfigureFeedback();
    void PercentileFeedback();
    // The candidate window's order, by number while there is none.
    TCandSortType CandidateOrder() const;
    // "Export File Created" only when the export wrote its file.
    void ExportStatistics();
    // The client's custom report at the custom export's tag; empty for a negative tag or none there.
    QString CustomExportName(const TOSCE& osce) const;
    void RunReport(const TReportFactory& makeReport, bool refreshAfterwards);

    TfrmOSCEMain& FWindow;
};
