#include "shell/CandidateActionRules.h"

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
        a[actCandsList].Hint = MissingServiceHint(QStringLiteral("Printing the list"));
    }
    if (!f.CheckListReport) {
        a[actCandsCheckList].Hint = MissingServiceHint(QStringLiteral("Printing the check list"));
    }
    if (!f.ListExport) {
        a[actCandsExport].Hint = MissingServiceHint(QStringLiteral("Exporting the list"));
    }
    if (!f.ResponsesWindow) {
        a[actCandsScores].Hint = MissingServiceHint(QStringLiteral("Viewing the responses"));
    }
    if (!f.Import) {
        a[actCandsImport].Hint = MissingServiceHint(QStringLiteral("Importing a list"));
    }
    return state;
}
