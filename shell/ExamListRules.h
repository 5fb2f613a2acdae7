#pragma once

#include <map>

#include <QString>

#include "model/ModelDefs.h"
#include "shell/ActionCatalogue.h"
#include "shell/MainWindowRules.h"

// What decides the commands of the examination list.
struct TExamListFacts
{
    // The list has rows, and the status of the selected one.
    bool HasRows = false;
    TExamStatus Status = esNone;
    bool CanCreateExam = false;
    bool CanDeleteExam = false;
    bool CanModifyExam = false;
    bool CanViewExam = false;
    // Users log on, the user is an administrator, and the audit log is kept.
    bool Logon = true;
    bool Administrator = false;
    bool AuditEnabled = false;
    // The commands the list runs; one that is missing stays disabled.
    bool Merge = false;
    bool BankImport = false;
    bool BankSave = false;
    bool Archives = false;
};

// The examination commands and how each is shown.
std::map<TActionId, TCommandState> ExamListActionsFor(const TExamListFacts& facts);

// The list's own filter: never the template, and deleted examinations only when they are shown.
QString ExamListFilter(bool deletedVisible);
