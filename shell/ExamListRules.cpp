/*
 * Turns the facts about the selected examination, the user's rights and the services present into
 * the state of the list's commands, and builds the SQL condition for the rows shown. Nothing is
 * read from the database or kept between calls, so a caller has to ask again when a fact changes.
 */
#include "shell/ExamListRules.h"

namespace
{
    TCommandState Enabled(bool enabled)
    {
        TCommandState state;
        state.Enabled = enabled;
        return state;
    }

    // A command whose service is not there yet says so in its hint.
    TCommandState Service(bool available, bool enabled, const QString& missing)
    {
        // The hint depends on the service alone: a command disabled by status or rights gets none.
        TCommandState state = Enabled(available && enabled);
        if (!available) {
            state.Hint = missing;
        }
        return state;
    }
} // namespace

std::map<TActionId, TCommandState> ExamListActionsFor(const TExamListFacts& facts)
{
    // Bank loading, new and file import do not test this, so they can be enabled on an empty list.
    const bool rows = facts.HasRows;
    const bool deleted = facts.Status == esDeleted;
    const bool exported = facts.Status == esExported;
    std::map<TActionId, TCommandState> actions;
    const QString noMerge = QStringLiteral("Merging is not available in this version");
    const QString noBank = QStringLiteral("Bank transfer is not available in this version");
    const QString noArchive = QStringLiteral("Examination archives are not available in this version");
    actions[actExamMerge] = Service(facts.Merge, !deleted && !exported && facts.CanCreateExam && rows, noMerge);
    actions[actExamDelete] = Enabled(!deleted && !exported && facts.CanDeleteExam && rows);
    actions[actExamEdit] = Enabled(!deleted && !exported && facts.CanModifyExam && rows);
    actions[actExamLoadFromBN] = Service(facts.BankImport, !exported && facts.CanCreateExam, noBank);
    actions[actExamNew] = Enabled(facts.CanCreateExam);
    actions[actExamOpen] = Enabled(!deleted && facts.CanViewExam && rows);
    actions[actExamSaveToBN] = Service(facts.BankSave, !exported && !deleted && rows, noBank);
    actions[actExamUndelete] = Enabled(!exported && deleted && facts.CanDeleteExam && rows);
    actions[actExamLock] = Enabled(facts.Status == esInactive && facts.CanModifyExam && rows);
    actions[actExamUnlock] =
        Enabled((facts.Status == esActive || facts.Status == esComplete || facts.Status == esImported)
                && facts.CanModifyExam && rows);
    // Without logon the administrator test passes for everyone. When the result is false the
    // command is hidden, not just disabled.
    const bool audit = rows && (!facts.Logon || facts.Administrator) && facts.AuditEnabled;
    actions[actExamViewAuditLog].Visible = audit;
    actions[actExamViewAuditLog].Enabled = audit;
    actions[actExamExportToFile] = Service(facts.Archives, !deleted && facts.CanCreateExam && rows, noArchive);
    actions[actExamImportFromFile] = Service(facts.Archives, facts.CanCreateExam, noArchive);
    return actions;
}

QString ExamListFilter(bool deletedVisible)
{
    QString filter = QStringLiteral("(examno <> 0)");
    if (!deletedVisible) {
        // Gives "(examno <> 0) and (status <> n)", n being the number of esDeleted.
        filter += QStringLiteral(" and (status <> ") + QString::number(esDeleted) + QLatin1Char(')');
    }
    return filter;
}
