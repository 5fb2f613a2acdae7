#pragma once

#include <map>

#include "model/ModelDefs.h"
#include "shell/ActionCatalogue.h"
#include "shell/MainWindowRules.h"

// What decides the commands of the candidate and examiner list.
struct TCandidateListFacts
{
    bool HasExam = false;
    TExamStatus ExamStatus = esNone;
    // The table has a current row, and how many rows are selected.
    bool HasRows = false;
    int Selected = 0;
    // Docked in the main window (not a floating picker).
    bool Docked = true;
    bool Examiners = false;
    // The term of the people listed ("Candidate", "Examiner"), for the hints naming them.
    QString Label;
    // What the examination's records hold.
    bool HasCands = false;
    bool HasResponses = false;
    bool HasExaminers = false;
    bool CanModifyExam = false;
    // The services the commands call: the responses window, the printed list, the check list, the export.
    bool ResponsesWindow = false;
    bool ListReport = false;
    bool CheckListReport = false;
    bool ListExport = false;
};

// The commands of the list and how each is shown; the Sort submenu follows the sort commands. A command whose
// service is missing stays disabled and says why in its hint.
struct TCandidateListState
{
    std::map<TActionId, TCommandState> Actions;
    bool SortMenuEnabled = false;
};

TCandidateListState CandidateListActionsFor(const TCandidateListFacts& facts);
