/*
 * Works out, from a set of plain facts, which station commands are enabled, visible and how they
 * are hinted. It touches no window or table, so the same facts give the same answer. Enabling
 * comes first, then the sheet items' visibility, and the hints last, because they explain commands
 * whose service is absent.
 */
#include "shell/StationActionRules.h"

#include <algorithm>

namespace
{
    bool AnyOf(TExamStatus status, std::initializer_list<TExamStatus> statuses)
    {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
} // namespace

TStationListState StationActionsFor(const TStationListFacts& f)
{
    TStationListState state;
    auto& a = state.Actions;
    const bool on = f.Enable && f.Open;
    // Adding, deleting, moving and loading stations all need the examination to be inactive.
    const bool unlocked = f.Status == esInactive;
    const bool rows = f.Rows > 0;

    // With 254 rows one more station can be added; with 255 the command is off.
    a[actStationAdd].Enabled = on && f.CanCreateQn && unlocked && f.Rows < MaxStations;
    a[actStationDelete].Enabled = on && f.CanDeleteQn && unlocked && rows;
    a[actStationEdit].Enabled = on && f.CanViewQn && rows;
    a[actStationUp].Enabled = on && f.CanModifyQn && f.Rows > 1 && f.CanMoveUp && unlocked;
    // The current number is also compared with the row count: of 5 stations, number 5 cannot move
    // down whatever CanMoveDown says.
    a[actStationDown].Enabled =
        on && f.CanModifyQn && f.Rows > 1 && f.CanMoveDown && unlocked && f.CurrentNumber < f.Rows;

    // Locking and unlocking depend on the examination's status and the right to change it, not on
    // the station rows.
    a[actStationExamLock].Enabled = f.Status == esInactive && f.CanModifyExam;
    a[actStationExamUnlock].Enabled = AnyOf(f.Status, {esActive, esComplete, esImported}) && f.CanModifyExam;

    a[actStationScan].Enabled = AnyOf(f.Status, {esActive, esImported}) && f.ScanCandidates && f.Scanning;
    a[actStationSetPassMarks].Enabled =
        AnyOf(f.Status, {esInactive, esImported}) && f.CanModifyExam && f.GradeStatistics;
    a[actStationOpen].Enabled = on && f.CanViewQn && rows && f.Sheets;
    a[actStationPrint].Enabled = on && rows && f.Printing;
    a[actStationList].Enabled = on && rows && f.StationList;
    // Saving to a bank leaves the examination as it is, so a locked one will do; only an exported
    // one is refused.
    a[actStationSave].Enabled = on && f.Status != esExported && rows && f.CanCreateQn && f.Banks;
    a[actStationLoad].Enabled = on && unlocked && f.CanCreateQn && f.Banks;

    // The sheet commands show one item per sheet the client definition prints.
    state.SheetSubmenu = f.ExaminerSheet || f.RolePlayerSheet;
    a[actStationExaminer].Visible = f.ExaminerSheet;
    a[actStationExaminer].Enabled = f.ExaminerSheet && f.CanViewQn && rows && f.Sheets
                                    && (f.Style == ossWritten || f.Style == ossInteractive || f.Style == ossRolePlay);
    a[actStationRolePlayer].Visible = f.RolePlayerSheet;
    a[actStationRolePlayer].Enabled = f.RolePlayerSheet && f.CanViewQn && rows && f.Sheets && f.Style == ossRolePlay;

    const QString sheets = QStringLiteral("Laying out station sheets");
    const std::pair<TActionId, std::pair<bool, QString>> services[] = {
        {actStationOpen, {f.Sheets, sheets}},
        {actStationExaminer, {f.Sheets, sheets}},
        {actStationRolePlayer, {f.Sheets, sheets}},
        {actStationPrint, {f.Printing, QStringLiteral("Printing sheets")}},
        {actStationScan, {f.Scanning, QStringLiteral("Scanning sheets")}},
        {actStationSetPassMarks, {f.GradeStatistics, QStringLiteral("Setting pass marks")}},
        {actStationSave, {f.Banks, QStringLiteral("Saving to a bank")}},
        {actStationLoad, {f.Banks, QStringLiteral("Loading from a bank")}},
        {actStationList, {f.StationList, QStringLiteral("Printing the station list")}}};
    // A command whose service came back gets its own hint back; Open's names the sheet it opens, which is the
    // candidates' also where the stations have examiners' sheets.
    for (const auto& [id, service] : services) {
        a[id].Hint = service.first ? ActionDef(id).Hint : MissingServiceHint(service.second);
    }
    // Must follow the loop, which has just given Open its catalogue hint. The label "Candidate"
    // yields "Open Candidates' Sheet".
    if (f.Sheets) {
        a[actStationOpen].Hint = QStringLiteral("Open ") + f.CandLabel + QStringLiteral("s' Sheet");
    }
    return state;
}
