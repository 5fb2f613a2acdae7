/*
 * Works out how each list command appears from one set of facts, and keeps nothing between calls,
 * so a caller asks again when a fact changes. Enabling is settled first, from a shared test of the
 * examination's status and from what the list holds. The hints follow from the same service flags,
 * so they agree with it.
 */
#include "shell/CandidateActionRules.h"

TCandidateListState CandidateListActionsFor(const TCandidateListFacts& f)
{
    TCandidateListState state;
    // Indexing the map creates the entry, so a command not named below is absent from the result,
    // not disabled.
    auto& a = state.Actions;
    // Adding, deleting, editing, importing and sorting need this; printing and exporting the list
    // do not.
    const bool usable =
        f.HasExam && (f.ExamStatus == esInactive || f.ExamStatus == esActive || f.ExamStatus == esImported);
    state.SortMenuEnabled = usable && f.HasRows;
    for (const TActionId id : {actCandsSortByName, actCandsSortByNumber, actCandsSortByOrder}) {
        a[id].Enabled = state.SortMenuEnabled;
    }
    a[actCandsAdd].Enabled = usable && f.Docked;
    // Deleting works on the selection, editing on a current row: with rows but Selected 0, edit is
    // enabled and delete is not.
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
                               actExportToBN}) {
        a[id].Enabled = f.HasResponses;
    }
    // As the main window has them: both export examiners' marks, so without examiners they have nothing to write.
    for (const TActionId id : {actExportExaminersScores, actExportCustom}) {
        a[id].Enabled = f.HasResponses && f.HasExaminers;
    }
    // Visibility and enabling are set independently, so the command can be enabled while hidden
    // for examiners.
    a[actCandsScores].Visible = !f.Examiners;
    a[actCandsScores].Enabled = f.ResponsesWindow && f.HasResponses && f.HasRows && f.Docked;
    a[actCandsImport].Enabled = usable && f.CanModifyExam;
    a[actCandsImport].Hint = QStringLiteral("Import ") + f.Label + QStringLiteral(" List");
    // A service that comes or goes changes the hint back and forth.
    const auto serviceHint = [&a](TActionId id, bool available, const QString& what, const QString& hint) {
        a[id].Hint = available ? hint : MissingServiceHint(what);
    };
    // This hint is built here because it names the people listed: Label "Examiner" gives "Print
    // Examiner List".
    serviceHint(actCandsList,
                f.ListReport,
                QStringLiteral("Printing the list"),
                QStringLiteral("Print ") + f.Label + QStringLiteral(" List"));
    serviceHint(actCandsCheckList,
                f.CheckListReport,
                QStringLiteral("Printing the check list"),
                ActionDef(actCandsCheckList).Hint);
    serviceHint(actCandsExport, f.ListExport, QStringLiteral("Exporting the list"), ActionDef(actCandsExport).Hint);
    serviceHint(
        actCandsScores, f.ResponsesWindow, QStringLiteral("Viewing the responses"), ActionDef(actCandsScores).Hint);
    return state;
}
