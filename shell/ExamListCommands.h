#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/base/TwError.h"
#include "model/ModelDefs.h"

class QSqlDatabase;
class TOSCE;
class TtwDataset;

// The writes of the examination list's commands, without windows. Each runs in one transaction on the
// examination table's connection and leaves the table's filter as it found it.

// Raised by a save that finds the examination's row no longer as its editor read it: changed by another user
// meanwhile, or deleted. Nothing is written; the message says which.
class EExamChanged final : public ERefusal
{
public:
    using ERefusal::ERefusal;
};

// Saves an edited examination into the row of its old number (inserted when that row is gone). When both numbers
// are above 0 and differ, the examination's rows in audit, osce, osceit, osceresp, cands, candresps and examiners
// and its settings root follow it to the new number in the same transaction. The change date becomes today and the
// changer the user; the audit lines are written when the audit log is on. True when it was renumbered.
// With asRead, the examination as its editor read it, the row is held for the transaction and compared with it
// first: EExamChanged, with nothing written, when it is gone or differs.
bool SaveEditedExam(TOSCE& exam, int oldExamNo, const QString& userName, const TOSCE* asRead = nullptr);

// Saves the template (number 0) into its row, inserted when there is none, keeping the sheet definition name the
// object holds.
void SaveExamTemplate(TOSCE& exam, const QString& userName);

// Writes the status of the examination into its row whatever the table's filter hides, and puts the table back on
// that row when it still shows it.
void SetExamStatus(TtwDataset& examTable, int examNo, TExamStatus status);

// Inserts a new examination's row, with the user as creator and changer and today as its dates. False, with nothing
// written, when a row with its number exists by now (made meanwhile by another user).
bool InsertNewExam(TOSCE& exam, const QString& userName);

// Runs a definition's SQL text for the examination: "${examno}" replaced by its number, the statements in one
// transaction, so a failing statement leaves none of them. Nothing for an empty text.
void RunDefinitionSql(const QString& sql, int examNo);

// An earlier import of a bank examination: the row whose bnexamno is the bank examination's number.
struct TBankExamCopy
{
    int ExamNo = 0;
    bool Deleted = false;
};

// Looks for the earlier import whatever the table's filter hides.
std::optional<TBankExamCopy> FindBankExamCopy(TtwDataset& examTable, int bankExamNo);

// Writes an examination taken from the bank examination exam.fBNExamNo and copies that examination's stations from
// the bank into it, all in one transaction on the examination table's connection. Overwriting, the row of the earlier
// import takes it and its stations are replaced; when that row is gone by now, copyGone is told and a row inserted.
// Otherwise a row is inserted: false, with nothing written, when its number is taken by now. The row takes version -1
// (the bank examination's own version is the bank's), today as change date and the user as changer.
bool SaveBankExam(TOSCE& exam,
                  const QSqlDatabase& bank,
                  bool overwrite,
                  const QString& userName,
                  const std::function<void()>& copyGone = {});
