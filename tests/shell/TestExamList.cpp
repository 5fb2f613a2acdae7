/*
 * Exercises saving, renumbering, locking out, deleting and creating examinations against a real
 * database, and the rules that decide what the examination list shows and allows. The database
 * tests seed rows, drive the code as an editor would (find the row, load it, change fields, save
 * with the number it was read under) and then read the tables back with plain SQL, so the result
 * is not judged through the code that wrote it. They share the fixture's FExams table and its
 * current row, so a Find has to come before a LoadFromFile. The two rule tests at the end need no
 * database: they pass values in and compare what comes back.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "shell/ExamListCommands.h"
#include "shell/ExamListRules.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/shell/ExamTableFixture.h"

namespace
{
    // The tables whose rows belong to an examination by its number.
    const char* const ExamTables[] = {"audit", "osce", "osceit", "osceresp", "cands", "candresps", "examiners"};

    // Seeding is split in two: AddExam makes the row in exams, AddExamRows the rows that depend on
    // it. A test about the row alone can leave the second out.
    class ExamList : public TExamTableTest
    {
    protected:
        void AddExam(int examNo, TExamStatus status = esInactive)
        {
            SaveExam(examNo, status, QStringLiteral("Exam %1").arg(examNo));
        }

        // One row of the examination in each of its tables, and a setting under its root.
        void AddExamRows(int examNo)
        {
            // One row goes into each table of ExamTables, no more: the tests compare RowsOf with
            // the length of that list, so a second row in any table here would break them.
            ExecSql(Db(), QStringLiteral("INSERT INTO osce (examno, qnnumber, version) VALUES (?, 1, -1)"), {examNo});
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                   "VALUES (?, 1, -1, 0, 1)"),
                    {examNo});
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno) "
                                   "VALUES (?, 1, -1, 0, 1, 1)"),
                    {examNo});
            ExecSql(Db(), QStringLiteral("INSERT INTO cands (examno, candref) VALUES (?, 1)"), {examNo});
            ExecSql(
                Db(),
                QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                               "scanned) VALUES (?, 1, 1, 0, 0, 1, 0)"),
                {examNo});
            ExecSql(Db(), QStringLiteral("INSERT INTO examiners (examno, candref) VALUES (?, 1)"), {examNo});
            // This is the one audit row the counting tests expect. They switch auditing off so
            // that a save cannot add another.
            ExecSql(Db(), QStringLiteral("INSERT INTO audit (examno, comment) VALUES (?, 'row')"), {examNo});
            // The number is part of the root's name here, not a column value, so renumbering has
            // to move the root itself. RowsOf does not see settings; tests read them separately.
            WriteSetting(QStringLiteral("exam%1").arg(examNo),
                         QStringLiteral("Labels"),
                         QStringLiteral("k"),
                         QStringLiteral("v"));
        }

        // Adds up the rows of all seven tables, so 7 stands for a full set after AddExamRows and 0
        // for none. The exams row is not in the sum and needs its own query.
        int RowsOf(int examNo)
        {
            int rows = 0;
            for (const char* table : ExamTables) {
                // A table name cannot be a bound parameter, so it is put into the text; the number
                // is bound.
                rows += SqlScalar(Db(),
                                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = ?").arg(QLatin1String(table)),
                                  {examNo})
                            .toInt();
            }
            return rows;
        }
    };
} // namespace

// Moved means gone from the old number as well as present under the new one, so each check on 15
// has a counterpart on 12. A copy would pass the first half only.
TEST_P(ExamList, RenumberingMovesTheSevenTablesAndTheSettingsRootWithTheRow)
{
    FGlobals->Options().AuditEnabled = false;
    AddExam(12);
    AddExamRows(12);
    TOSCE exam(FGlobals.get(), FExams.get());
    ASSERT_TRUE(exam.Find(12, true));
    exam.LoadFromFile();
    // Only the object takes the new number. The 12 passed to SaveEditedExam below still names the
    // stored row, and the difference between the two is what asks for a renumbering.
    exam.fExamNo = 15;
    EXPECT_TRUE(SaveEditedExam(exam, 12, QStringLiteral("ann")));
    EXPECT_EQ(RowsOf(12), 0);
    EXPECT_EQ(RowsOf(15), int(std::size(ExamTables)));
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 15")).toInt(), 1);
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 12")).toInt(), 0);
    EXPECT_EQ(ReadSetting(QStringLiteral("exam15"), QStringLiteral("Labels"), QStringLiteral("k")),
              QStringLiteral("v"));
    EXPECT_TRUE(ReadSetting(QStringLiteral("exam12"), QStringLiteral("Labels"), QStringLiteral("k")).isEmpty());
    // The session has to follow the move, or it would go on pointing at a number that no longer
    // has a row.
    EXPECT_EQ(FGlobals->CurrentExam(), 15);
}

// The false returned here means that nothing was renumbered, not that the save failed: the new
// name is expected in the table after the first call.
TEST_P(ExamList, ChangesWithoutTwoNumbersAboveZeroRenumberNothing)
{
    FGlobals->Options().AuditEnabled = false;
    AddExam(12);
    AddExamRows(12);
    TOSCE exam(FGlobals.get(), FExams.get());
    ASSERT_TRUE(exam.Find(12, true));
    exam.LoadFromFile();
    exam.fName = QStringLiteral("Renamed");
    EXPECT_FALSE(SaveEditedExam(exam, 12, QStringLiteral("ann")));
    EXPECT_EQ(RowsOf(12), int(std::size(ExamTables)));
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 12")).toString(),
              QStringLiteral("Renamed"));
    // From 12 to the template's number: the row is saved under 0, the examination's rows stay.
    exam.fExamNo = 0;
    EXPECT_FALSE(SaveEditedExam(exam, 12, QStringLiteral("ann")));
    EXPECT_EQ(RowsOf(12), int(std::size(ExamTables)));
}

// Renumbering is all or nothing across the exams row, the seven tables and the settings. The test
// makes the move fail and then expects the state from before the call.
TEST_P(ExamList, AFailedRenumberChangesNothing)
{
    FGlobals->Options().AuditEnabled = false;
    AddExam(12);
    AddExamRows(12);
    // The settings root moves last: a setting left under the new root refuses it, which must take the row and the
    // seven tables back.
    WriteSetting(QStringLiteral("exam15"), QStringLiteral("Labels"), QStringLiteral("k"), QStringLiteral("left over"));
    TOSCE exam(FGlobals.get(), FExams.get());
    ASSERT_TRUE(exam.Find(12, true));
    exam.LoadFromFile();
    exam.fExamNo = 15;
    EXPECT_ANY_THROW(SaveEditedExam(exam, 12, QStringLiteral("ann")));
    EXPECT_EQ(RowsOf(12), int(std::size(ExamTables)));
    EXPECT_EQ(RowsOf(15), 0);
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 12")).toInt(), 1);
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 15")).toInt(), 0);
    // The old root must still hold its own value "v", and not the "left over" planted under the
    // new one.
    EXPECT_EQ(ReadSetting(QStringLiteral("exam12"), QStringLiteral("Labels"), QStringLiteral("k")),
              QStringLiteral("v"));
}

// Passing the examination as it was read, as the fourth argument, makes the save depend on the
// stored row still matching it. Each case loads two copies, lets another user write, then saves
// the edited copy; a changed or missing row must end in EExamChanged.
TEST_P(ExamList, AnEditedExaminationIsStoredOnlyOverTheRowItWasReadFrom)
{
    FGlobals->Options().AuditEnabled = false;

    struct TCase
    {
        const char* Name;
        const char* OtherUsersWrite; // what another user stored while the editor was open, if anything
        const char* Refusal;         // the start of the message, or nothing when the save goes through
    };

    // Refusal is compared as a prefix, so a case can give as much of the message as matters to it.
    // The locked case alters the status alone, which shows that the comparison covers more than
    // the name.
    const TCase cases[] = {
        {"nobody changed it", nullptr, nullptr},
        {"renamed meanwhile",
         "UPDATE exams SET examname = 'Renamed by them' WHERE examno = 12",
         "This Exam has been changed by another user"},
        {"locked meanwhile", "UPDATE exams SET status = 2 WHERE examno = 12", "This Exam has been changed"},
        {"deleted meanwhile", "DELETE FROM exams WHERE examno = 12", "This Exam has been deleted by another user."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before may have left the row renamed, locked or deleted, so every case starts
        // from a new one.
        ExecSql(Db(), QStringLiteral("DELETE FROM exams"));
        AddExam(12);
        // The row was replaced underneath the shared table, which has to be read again before Find
        // looks for 12 in it.
        FExams->Refresh();
        TOSCE exam(FGlobals.get(), FExams.get());
        ASSERT_TRUE(exam.Find(12, true));
        exam.LoadFromFile();
        // There is no Find for this copy: it loads from the row that the Find above left current
        // in FExams. It then stays untouched as the picture of what the editor first saw.
        TOSCE asRead(FGlobals.get(), FExams.get());
        asRead.LoadFromFile();
        // The description is a field that no other user's write in the cases touches. A refusal
        // therefore comes from the row having changed at all, not from two edits of one field.
        exam.fDescription = QStringLiteral("Mine");
        if (c.OtherUsersWrite != nullptr) {
            ExecSql(Db(), QString::fromLatin1(c.OtherUsersWrite));
        }
        // Taken after the other user's write, so it holds their state, for example "Exam 12/2" in
        // the locked case. In the deleted case both this query and the one after the save find no
        // row.
        const QString before =
            SqlScalar(Db(), QStringLiteral("SELECT examname || '/' || status FROM exams WHERE examno = 12")).toString();
        if (c.Refusal == nullptr) {
            // False again because the number stays 12; the description read below proves that the
            // save went through.
            EXPECT_FALSE(SaveEditedExam(exam, 12, QStringLiteral("ann"), &asRead));
            EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT description FROM exams WHERE examno = 12")).toString(),
                      QStringLiteral("Mine"));
            continue;
        }
        try {
            SaveEditedExam(exam, 12, QStringLiteral("ann"), &asRead);
            // Reached only if the save did not throw. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "stored over the other user's change";
        } catch (const EExamChanged& changed) {
            EXPECT_TRUE(changed.Message().startsWith(QString::fromLatin1(c.Refusal)))
                << changed.Message().toStdString();
        }
        // Their change stands, the deleted row is not put back, and nothing of the editor's is stored.
        EXPECT_EQ(
            SqlScalar(Db(), QStringLiteral("SELECT examname || '/' || status FROM exams WHERE examno = 12")).toString(),
            before);
        // Looks through the whole table, not only at 12, so a row stored under another number
        // would be noticed too.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE description = 'Mine'")).toInt(), 0);
    }
}

TEST_P(ExamList, DeleteAndUndeleteWriteOnlyTheStatusWhateverTheFilterHides)
{
    // Examination 3 starts as locked, so an undelete that merely restored the earlier status would
    // differ from the esInactive expected below.
    AddExam(3, esActive);
    AddExam(4);
    FExams->SetFilter(ExamListFilter(false));
    FExams->SetFiltered(true);
    // The deleted row drops out of the filtered table at once: of 3 and 4 only 4 is left, hence
    // the count of 1.
    SetExamStatus(*FExams, 3, esDeleted);
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 3")).toInt(), int(esDeleted));
    EXPECT_EQ(FExams->RecordCount(), 1);
    // By now the filter hides examination 3, yet the call must still find it by number. Otherwise
    // nothing could be undeleted while deleted rows are hidden.
    SetExamStatus(*FExams, 3, esInactive);
    // Undelete makes it unlocked whatever it was.
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 3")).toInt(), int(esInactive));
    EXPECT_EQ(FExams->RecordCount(), 2);
    // The row just brought back is also the current one, so a list on this table would stand on
    // it.
    EXPECT_EQ(FExams->FieldByName(QStringLiteral("examno")).AsInteger(), 3);
}

TEST_P(ExamList, ANewExaminationWhoseNumberWasTakenMeanwhileWritesNothing)
{
    // Auditing is on here, unlike in the tests that count rows, because the entry for the new
    // examination is part of what is checked.
    FGlobals->Options().AuditEnabled = true;
    TOSCE exam(FGlobals.get(), FExams.get());
    exam.fExamNo = 7;
    exam.fName = QStringLiteral("Mine");
    // Another connection takes the number after the dialog checked it.
    ExecSql(Db(), QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (7, -1, 'Theirs')"));
    // A taken number is reported by the return value, not by an exception, and the row that was
    // there first keeps its name.
    EXPECT_FALSE(InsertNewExam(exam, QStringLiteral("ann")));
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 7")).toString(),
              QStringLiteral("Theirs"));
    // The same object with a free number goes through, so the refusal above was due to the number
    // alone.
    exam.fExamNo = 8;
    EXPECT_TRUE(InsertNewExam(exam, QStringLiteral("ann")));
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT createdby FROM exams WHERE examno = 8")).toString(),
              QStringLiteral("ann"));
    EXPECT_EQ(SqlScalar(Db(),
                        QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno = 8 AND comment = ?"),
                        {QStringLiteral("Created Exam 8")})
                  .toInt(),
              1);
}

TEST_P(ExamList, DefinitionSqlRunsOnceForTheExaminationOrNotAtAll)
{
    // The table is made here, so its counts start from zero and every row in it comes from the two
    // scripts.
    ExecSql(Db(), QStringLiteral("CREATE TABLE vt_extra (examno INTEGER, note VARCHAR(10))"));
    // Both statements get 9 in place of ${examno}. One run leaves 2 rows; a script run twice would
    // leave 4.
    RunDefinitionSql(QStringLiteral("INSERT INTO vt_extra VALUES (${examno}, 'a');\nINSERT INTO vt_extra VALUES "
                                    "(${examno}, 'b');"),
                     9);
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM vt_extra WHERE examno = 9")).toInt(), 2);
    // The first statement is valid and the second names a table that does not exist. A count of 0
    // for examination 10 shows that the first insert was undone and not merely left unfinished.
    EXPECT_ANY_THROW(RunDefinitionSql(
        QStringLiteral("INSERT INTO vt_extra VALUES (${examno}, 'c');\nINSERT INTO no_such_table VALUES (1);"), 10));
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM vt_extra WHERE examno = 10")).toInt(), 0);
}

// The exact text matters because the list hands it to the table as its filter. The template,
// number 0, is hidden in both forms; the argument decides only about the deleted rows.
TEST(ExamListRules, TheFilterHidesTheTemplateAndDeletedRowsUnlessShown)
{
    EXPECT_EQ(ExamListFilter(false), QStringLiteral("(examno <> 0) and (status <> 4)"));
    EXPECT_EQ(ExamListFilter(true), QStringLiteral("(examno <> 0)"));
}

TEST(ExamListRules, CommandsFollowTheStatusAndThePrivileges)
{
    struct TRow
    {
        const char* Name;
        TExamStatus Status;
        bool Privileged;
        // Holds only the actions a row is about; actions left out are not checked for it.
        std::map<TActionId, bool> Expected;
    };

    const TRow rows[] = {
        {"unlocked",
         esInactive,
         true,
         {{actExamEdit, true},
          {actExamDelete, true},
          {actExamUndelete, false},
          {actExamLock, true},
          {actExamUnlock, false},
          {actExamOpen, true},
          {actExamNew, true}}},
        {"locked", esActive, true, {{actExamLock, false}, {actExamUnlock, true}, {actExamEdit, true}}},
        {"complete and imported unlock", esImported, true, {{actExamUnlock, true}, {actExamLock, false}}},
        {"deleted",
         esDeleted,
         true,
         {{actExamEdit, false}, {actExamDelete, false}, {actExamUndelete, true}, {actExamOpen, false}}},
        {"exported", esExported, true, {{actExamEdit, false}, {actExamDelete, false}, {actExamUndelete, false}}},
        {"no privileges",
         esInactive,
         false,
         {{actExamEdit, false},
          {actExamDelete, false},
          {actExamLock, false},
          {actExamNew, false},
          {actExamOpen, false}}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TExamListFacts facts;
        facts.HasRows = true;
        facts.Status = row.Status;
        // One flag drives all four privileges together, so these rows cover having every one or
        // none, not which privilege each command asks for.
        facts.CanCreateExam = facts.CanDeleteExam = facts.CanModifyExam = facts.CanViewExam = row.Privileged;
        const auto actions = ExamListActionsFor(facts);
        for (const auto& [id, enabled] : row.Expected) {
            SCOPED_TRACE(int(id));
            // An action that leaves Enabled unset counts as disabled here, while one absent from
            // the result makes at() throw and fails the test.
            EXPECT_EQ(actions.at(id).Enabled.value_or(false), enabled);
        }
    }
    // Without rows only the new examination is possible; missing services stay disabled with a reason.
    TExamListFacts empty;
    // Every privilege is granted and HasRows keeps its default, so a disabled Edit can only come
    // from the list having no rows.
    empty.CanCreateExam = empty.CanDeleteExam = empty.CanModifyExam = empty.CanViewExam = true;
    const auto actions = ExamListActionsFor(empty);
    EXPECT_TRUE(*actions.at(actExamNew).Enabled);
    EXPECT_FALSE(*actions.at(actExamEdit).Enabled);
    EXPECT_FALSE(*actions.at(actExamViewAuditLog).Visible);
    EXPECT_FALSE(*actions.at(actExamMerge).Enabled);
    EXPECT_TRUE(actions.at(actExamImportFromFile).Hint.has_value());
}

// Tests written with TEST_P run only once their suite is instantiated. The ExamListRules tests are
// plain TEST and need no such line.
VT_INSTANTIATE_DIALECT_TESTS(ExamList);
