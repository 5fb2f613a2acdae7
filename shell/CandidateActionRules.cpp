#include "shell/CandidateActionRules.h"

namespace
{
    // The hint of a command that waits for a service: the short part for the tool tip, the long one for the status
    // bar.
    QString MissingService(const QString& what)
    {
        return what + QStringLiteral(" not available|") + what
               + QStringLiteral(" is not available in this version of the program.");
    }
} // namespace

TCandidateListState CandidateListActionsFor(const TCandidateListFacts& f)
{
    TCandidateListState state;
    auto& a = state.Actions;
    const bool usable =
        f.HasExam && (f.ExamStatus == esInactive || f.ExamStatus == esActive || f.ExamStatus == esImported);
    state.SortMenuEnabled = usable && f.HasRows;
    for (const TActionId id : {actCandsSortByName, actCandsSortByNumber, actCandsSortByOrder}) {
        a[id].Enabled = state.SortMenuEnabled;
    }
    a[actCandsAdd].Enabled = usable && f.Docked;
    a[actCandsDelete].Enabled = usable && f.HasRows && f.Selected > 0 && f.Docked;
    a[actCandsEdit].Enabled = usable && f.HasRows && f.Docked;
    a[actCandsList].Enabled = f.ListReport && f.HasRows && f.Docked;
    a[actCandsCheckList].Enabled = f.CheckListReport && f.HasRows && f.Docked && f.HasCands;
    a[actCandsExport].Enabled = f.ListExport && f.HasRows && f.Docked;
    for (const TActionId id : {actPrintMissing,
                               actPrintStationScores,
                               actFeedback,
                               actPrintStats,
                               actPrintHistograms,
                               actPercentileFeedback,
                               actBoxWhisker,
                               actGradeReport,
                               actResultsList,
                               actExportScores,
                               actExportStats,
                               actExportToBN,
                               actExportExaminersScores,
                               actExportCustom}) {
        a[id].Enabled = f.HasResponses;
    }
    a[actCandsScores].Visible = !f.Examiners;
    a[actCandsScores].Enabled = f.ResponsesWindow && f.HasResponses && f.HasRows && f.Docked;
    a[actCandsImport].Enabled = f.Import && usable && f.CanModifyExam;
    if (!f.ListReport) {
        a[actCandsList].Hint = MissingService(QStringLiteral("Printing the list"));
    }
    if (!f.CheckListReport) {
        a[actCandsCheckList].Hint = MissingService(QStringLiteral("Printing the check list"));
    }
    if (!f.ListExport) {
        a[actCandsExport].Hint = MissingService(QStringLiteral("Exporting the list"));
    }
    if (!f.ResponsesWindow) {
        a[actCandsScores].Hint = MissingService(QStringLiteral("Viewing the responses"));
    }
    if (!f.Import) {
        a[actCandsImport].Hint = MissingService(QStringLiteral("Importing a list"));
    }
    return state;
}
