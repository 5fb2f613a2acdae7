#include "shell/ExamListCommands.h"

#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/base/TwError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "platform/sql/SqlTransaction.h"
#include "data/DatasetRoutines.h"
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

    void Audit(const QString& text, int examNo)
    {
        if (TGlobals* session = TGlobals::Instance(); session != nullptr && session->Options().AuditEnabled) {
            session->Audit(text, examNo);
        }
    }

    QString ExamLabel()
    {
        return TGlobals::Instance() != nullptr ? Globals().ExamSettings().ExamLabel : QStringLiteral("Exam");
    }

    // The table's rows follow the database again after a write that failed halfway.
    void Resync(TtwDataset& table)
    {
        if (table.State() != dsBrowse) {
            table.Cancel();
        }
        table.Refresh();
    }

    // Edits the row of the number, or appends one when there is none; the filter must be lifted.
    void EditOrAppend(TOSCE& exam, int examNo)
    {
        TtwDataset& table = *exam.ExamTable();
        TOSCE probe(&table);
        if (probe.Find(examNo, false)) {
            table.Edit();
        } else {
            table.Append();
        }
    }
} // namespace

bool SaveEditedExam(TOSCE& exam, int oldExamNo, const QString& userName)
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
        auto resync = qScopeGuard([&table] { Resync(table); });
        TSqlTransaction transaction(db);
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
    Audit(QStringLiteral("Changed ") + ExamLabel() + QLatin1Char(' ') + QString::number(newExamNo), newExamNo);
    if (renumber) {
        if (TGlobals* session = TGlobals::Instance()) {
            session->SetCurrentExam(newExamNo);
        }
        Audit(QStringLiteral("Changed ") + ExamLabel() + QStringLiteral(" number from ") + QString::number(oldExamNo)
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
    auto resync = qScopeGuard([&table] { Resync(table); });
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
        TOSCE probe(&examTable);
        if (!probe.Find(examNo, false)) {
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
    const auto numberTaken = [&db, &exam] {
        return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = ?"), {exam.fExamNo}).toInt() > 0;
    };
    exam.fCreator = userName;
    exam.fChanger = userName;
    exam.fCreateDate = Today();
    exam.fChangeDate = Today();
    try {
        // Declared first, so that it runs after the rollback.
        auto resync = qScopeGuard([&table] { Resync(table); });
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
    Audit(QStringLiteral("Created ") + ExamLabel() + QLatin1Char(' ') + QString::number(exam.fExamNo), exam.fExamNo);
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
