/*
 * Copies an examination to and from the template row, number 0 in the exams table, by pointing the
 * same TOSCE object at another number or table for a moment and letting its own load and save do
 * the field work. Scope guards put the borrowed number, table and sheet file name back, also when
 * a call throws.
 */
#include "shell/ExamTemplateWrites.h"

#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/sql/SqlTransaction.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "model/OSCE.h"
#include "shell/FilterLifted.h"

namespace
{
    QDateTime TemplateToday()
    {
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    }
} // namespace

void SaveExamAsTemplate(TOSCE& exam, const QString& userName)
{
    TtwDataset* table = exam.ExamTable();
    if (table == nullptr) {
        return;
    }
    const int examNo = exam.fExamNo;
    const auto restoreNumber = qScopeGuard([&exam, examNo] { exam.fExamNo = examNo; });
    // The object must hold number 0 while SaveToFile fills the appended row, which is to be the
    // template's.
    exam.fExamNo = 0;
    exam.fChangeDate = TemplateToday();
    exam.fChanger = userName;

    const TFilterLifted lifted(table);
    QSqlDatabase db = table->Database();
    // The dataset's rows follow the database again after a failure, the old template back; declared first, so that
    // it runs after the rollback.
    auto resync = qScopeGuard([table] { table->RefreshOrClose(); });
    // Destroyed without Commit, the transaction rolls back, so the Delete below cannot outlast a
    // failed Append or save.
    TSqlTransaction transaction(db);
    // Only the row is looked up: the template's own sheet definition and status are not taken over.
    if (exam.Find(0, false)) {
        table->Delete();
    }
    table->Append();
    exam.SaveToFile();
    transaction.Commit();
}

TTemplateReset ResetExamToTemplate(TOSCE& exam, const QString& userName)
{
    TtwDataset* table = exam.ExamTable();
    const int examNo = exam.fExamNo;
    const QString sheetFile = exam.fSheetDef->fFileName;
    TtwQuery templateRow;
    templateRow.SetDatabaseName(table != nullptr ? table->DatabaseName() : MainConnectionName());
    templateRow.SQL() = QStringList {QStringLiteral("SELECT * FROM exams WHERE examno = ? AND version = ?")};
    templateRow.Params() = QVariantList {0, -1};
    templateRow.Open();
    if (templateRow.IsEmpty()) {
        return trNoTemplate;
    }
    {
        // The block ends before Find below needs the real table again, and before templateRow,
        // which the examination must not go on pointing to, is destroyed.
        const auto restore = qScopeGuard([&exam, table, examNo, &sheetFile] {
            exam.SetExamTable(table);
            exam.fExamNo = examNo;
            exam.fSheetDef->fFileName = sheetFile;
        });
        exam.SetExamTable(&templateRow);
        exam.LoadFromFile();
    }
    exam.fChangeDate = TemplateToday();
    exam.fChanger = userName;
    if (table == nullptr) {
        return trLoaded;
    }
    const TFilterLifted lifted(table);
    if (!exam.Find(examNo, true)) {
        // Without a row of that number the template's values stay in the object only.
        return trLoaded;
    }
    table->Edit();
    exam.SaveToFile();
    return trWritten;
}
