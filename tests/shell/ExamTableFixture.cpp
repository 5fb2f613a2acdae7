/*
 * Opens the exams table on a connected session and releases it before the session's own teardown.
 */
#include "tests/shell/ExamTableFixture.h"

#include <gtest/gtest.h>

#include "data/dmOSCEADOData.h"
#include "model/Globals.h"
#include "model/OSCE.h"

void TExamTableTest::SetUpDatabase()
{
    TModelSessionTest::SetUpDatabase();
    // A returned value ends the set-up here, so FExams stays null.
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    FExams = std::make_unique<TtwTable>();
    FExams->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
    FExams->SetTableName(QStringLiteral("exams"));
    FExams->Open();
}

void TExamTableTest::TearDown()
{
    FExams.reset();
    TModelSessionTest::TearDown();
}

void TExamTableTest::SaveExam(int examNo, TExamStatus status, const QString& name)
{
    TOSCE exam(FGlobals.get(), FExams.get());
    exam.fExamNo = examNo;
    exam.fStatus = status;
    exam.fName = name;
    // Append comes first so that SaveToFile fills a new row.
    FExams->Append();
    exam.SaveToFile();
}
