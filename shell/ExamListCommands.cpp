#include "shell/ExamListCommands.h"

#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/base/TwError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "platform/sql/SqlTransaction.h"
#include "data/DatasetRoutines.h"
#include "data/Lock.h"
#include "data/SqlUtilities.h"
#include "data/twDataset.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "shell/FilterLifted.h"

namespace
{
    QDateTime Today()
    {
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    }

    void Audit(TGlobals& session, const QString& text, int examNo)
    {
        if (session.Options().AuditEnabled) {
            session.Audit(text, examNo);
        }
    }

    bool NumberTaken(QSqlDatabase& db, int examNo)
    {
        return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = ?"), {examNo}).toInt() > 0;
    }

    // Puts the table on the row of the bank examination's earlier import; the filter must be lifted.
    bool LocateBankCopy(TtwDataset& table, int bankExamNo)
    {
        return bankExamNo > 0 && table.Active()
               && table.Locate(QStringLiteral("bnexamno;version"), QVariantList {bankExamNo, -1});
    }

    // Edits the row of the number, or appends one when there is none; the filter must be lifted.
    void EditOrAppend(TOSCE& exam, int examNo)
    {
        TtwDataset& table = *exam.ExamTable();
        if (TOSCE::LocateRow(table, examNo)) {
            table.Edit();
        } else {
            table.Append();
        }
    }

    // The examination's editor takes no lock, so another user may have saved the examination, or deleted it, while
    // it was open: writing the whole row then would put their change back without a word. The row is held for the
    // rest of the transaction (a write that changes nothing), read again and compared with what the editor read.
    void CheckStoredAsRead(TtwDataset& table, TGlobals& session, const TOSCE& asRead, int examNo)
    {
        QSqlDatabase db = table.Database();
        const QString& label = session.ExamSettings().ExamLabel;
        const bool held =
            ExecSqlCount(
                db, QStringLiteral("UPDATE exams SET status = status WHERE examno = ? AND version = -1"), {examNo})
            > 0;
        if (!held || !TOSCE::LocateRow(table, examNo) || !table.RefreshRecord()) {
            throw EExamChanged(RowDeletedMessage(label));
        }
        TOSCE stored(&session, &table);
        stored.LoadFromFile();
        if (!stored.Compare(&asRead)) {
            throw EExamChanged(QStringLiteral("This %1 has been changed by another user since you opened it, so your "
                                              "changes have not been saved. Open it again to see what is stored now.")
                                   .arg(label));
        }
    }
} // namespace

bool SaveEditedExam(TOSCE& exam, int oldExamNo, const QString& userName, const TOSCE* asRead)
{
    TtwDataset& table = *exam.ExamTable();
    const int newExamNo = exam.fExamNo;
    const bool renumber = oldExamNo > 0 && newExamNo > 0 && oldExamNo != newExamNo;
    exam.fChangeDate = Today();
    exam.fChanger = userName;
    {
        const TFilterLifted lifted(&table);
        QSqlDatabase db = table.Database();
        // Declared first, so that it runs after the rollback.
        auto resync = qScopeGuard([&table] { table.RefreshOrClose(); });
        TSqlTransaction transaction(db);
        if (asRead != nullptr) {
            CheckStoredAsRead(table, exam.Session(), *asRead, oldExamNo);
        }
        EditOrAppend(exam, oldExamNo);
        exam.SaveToFile();
        if (renumber) {
            UpdateColumnInTables(db,
                                 {QStringLiteral("audit"),
                                  QStringLiteral("osce"),
                                  QStringLiteral("osceit"),
                                  QStringLiteral("osceresp"),
                                  QStringLiteral("cands"),
                                  QStringLiteral("candresps"),
                                  QStringLiteral("examiners")},
                                 QStringLiteral("examno"),
                                 oldExamNo,
                                 newExamNo);
            UpdateColumnInTables(db,
                                 {QStringLiteral("userconfig")},
                                 QStringLiteral("configroot"),
                                 QStringLiteral("exam") + QString::number(oldExamNo),
                                 QStringLiteral("exam") + QString::number(newExamNo));
        }
        transaction.Commit();
        resync.dismiss();
    }
    TGlobals& session = exam.Session();
    const QString& examLabel = session.ExamSettings().ExamLabel;
    Audit(session, QStringLiteral("Changed ") + examLabel + QLatin1Char(' ') + QString::number(newExamNo), newExamNo);
    if (renumber) {
        session.SetCurrentExam(newExamNo);
        Audit(session,
              QStringLiteral("Changed ") + examLabel + QStringLiteral(" number from ") + QString::number(oldExamNo)
                  + QStringLiteral(" to ") + QString::number(newExamNo),
              newExamNo);
    }
    return renumber;
}

void SaveExamTemplate(TOSCE& exam, const QString& userName)
{
    TtwDataset& table = *exam.ExamTable();
    exam.fChangeDate = Today();
    exam.fChanger = userName;
    const TFilterLifted lifted(&table);
    QSqlDatabase db = table.Database();
    // Declared first, so that it runs after the rollback.
    auto resync = qScopeGuard([&table] { table.RefreshOrClose(); });
    TSqlTransaction transaction(db);
    EditOrAppend(exam, 0);
    exam.SaveToFile();
    transaction.Commit();
    resync.dismiss();
}

void SetExamStatus(TtwDataset& examTable, int examNo, TExamStatus status)
{
    {
        const TFilterLifted lifted(&examTable);
        if (!TOSCE::LocateRow(examTable, examNo)) {
            return;
        }
        examTable.Edit();
        examTable.FieldByName(QStringLiteral("status")).SetAsInteger(status);
        examTable.Post();
    }
    examTable.Locate(QStringLiteral("examno;version"), QVariantList {examNo, -1});
}

bool InsertNewExam(TOSCE& exam, const QString& userName)
{
    TtwDataset& table = *exam.ExamTable();
    const TFilterLifted lifted(&table);
    QSqlDatabase db = table.Database();
    const auto numberTaken = [&db, &exam] { return NumberTaken(db, exam.fExamNo); };
    exam.fCreator = userName;
    exam.fChanger = userName;
    exam.fCreateDate = Today();
    exam.fChangeDate = Today();
    try {
        // Declared first, so that it runs after the rollback.
        auto resync = qScopeGuard([&table] { table.RefreshOrClose(); });
        TSqlTransaction transaction(db);
        // Another user may have taken the number since the dialog looked.
        if (numberTaken()) {
            return false;
        }
        table.Append();
        exam.SaveToFile();
        transaction.Commit();
    } catch (const ETwError&) {
        // Taken between the look and the write: the unique key refused the row.
        if (numberTaken()) {
            return false;
        }
        throw;
    }
    Audit(exam.Session(),
          QStringLiteral("Created ") + exam.Session().ExamSettings().ExamLabel + QLatin1Char(' ')
              + QString::number(exam.fExamNo),
          exam.fExamNo);
    return true;
}

void RunDefinitionSql(const QString& sql, int examNo)
{
    if (sql.trimmed().isEmpty()) {
        return;
    }
    QString script = sql;
    script.replace(QStringLiteral("${examno}"), QString::number(examNo));
    QSqlDatabase db = QSqlDatabase::database(MainConnectionName(), false);
    TSqlTransaction transaction(db);
    for (const QString& statement : SplitSqlScript(script)) {
        ExecSql(db, statement);
    }
    transaction.Commit();
}

std::optional<TBankExamCopy> FindBankExamCopy(TtwDataset& examTable, int bankExamNo)
{
    const TFilterLifted lifted(&examTable);
    if (!LocateBankCopy(examTable, bankExamNo)) {
        return std::nullopt;
    }
    return TBankExamCopy {examTable.FieldByName(QStringLiteral("examno")).AsInteger(),
                          examTable.FieldByName(QStringLiteral("status")).AsInteger() == esDeleted};
}

bool SaveBankExam(TOSCE& exam,
                  const QSqlDatabase& bank,
                  bool overwrite,
                  const QString& userName,
                  const std::function<void()>& copyGone)
{
    TtwDataset& table = *exam.ExamTable();
    exam.fChangeDate = Today();
    exam.fChanger = userName;
    // The row is this database's examination row, whatever version the bank examination had: an examination is
    // found by its number and version -1.
    exam.fVersion = -1;
    const TFilterLifted lifted(&table);
    QSqlDatabase db = table.Database();
    const bool found = overwrite && LocateBankCopy(table, exam.fBNExamNo);
    if (overwrite && !found && copyGone) {
        copyGone();
    }
    try {
        // Declared first, so that it runs after the rollback.
        auto resync = qScopeGuard([&table] { table.RefreshOrClose(); });
        TSqlTransaction transaction(db);
        if (found) {
            LocateBankCopy(table, exam.fBNExamNo);
            table.Edit();
        } else if (NumberTaken(db, exam.fExamNo)) {
            // Another user (or an earlier import) has the number: the unique key keeps both apart.
            return false;
        } else {
            table.Append();
        }
        exam.SaveToFile();
        exam.CopyStationsFromBN(db, bank, found);
        transaction.Commit();
    } catch (const ETwError&) {
        // Taken between the look and the write: the unique key refused the row.
        if (!found && NumberTaken(db, exam.fExamNo)) {
            return false;
        }
        throw;
    }
    return true;
}
