#pragma once

#include <map>

#include "model/ModelDefs.h"
#include "shell/ActionCatalogue.h"
#include "shell/MainWindowRules.h"

// The most stations an examination holds: adding stops there.
inline constexpr int MaxStations = 255;

// What decides the commands of the station list.
struct TStationListFacts
{
    TExamStatus Status = esNone;
    // The user's privileges.
    bool CanCreateQn = false;
    bool CanViewQn = false;
    bool CanModifyQn = false;
    bool CanDeleteQn = false;
    bool CanModifyExam = false;
    // False while a command works: every station command is then disabled.
    bool Enable = true;
    // The station table is open, its rows, the current row's number and style, and whether its linked group
    // has a group before and after it.
    bool Open = false;
    int Rows = 0;
    int CurrentNumber = 0;
    TOSCEStnStyle Style = ossNone;
    bool CanMoveUp = false;
    bool CanMoveDown = false;
    // The candidates' term, which names the sheet Open opens.
    QString CandLabel = QStringLiteral("Candidate");
    // The client definition has examiner or role-player sheets.
    bool ExaminerSheet = false;
    bool RolePlayerSheet = false;
    // The examination has candidates, or scans them in.
    bool ScanCandidates = false;
    // The services the other commands call: sheet layout, sheet printing, scanning, the grade statistics for
    // pass marks, the banks, the station list report.
    bool Sheets = false;
    bool Printing = false;
    bool Scanning = false;
    bool GradeStatistics = false;
    bool Banks = false;
    bool StationList = false;
};

// The commands of the list and how each is shown; whether the sheet submenu (candidate, examiner, role player)
// replaces the single candidate-sheet item. A command whose service is missing stays disabled and says why in its
// hint.
struct TStationListState
{
    std::map<TActionId, TCommandState> Actions;
    bool SheetSubmenu = false;
};

TStationListState StationActionsFor(const TStationListFacts& facts);
