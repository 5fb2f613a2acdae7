/*
 * Runs TSaveStatsBN against two real databases, the examination's and a separate bank, and reads
 * the tables of both back with plain SQL. The fixture stores marked stations and candidates, fills
 * the bank and writes the data-link file that leads the saver to it; a callback stands in for the
 * dialog and a scripted prompt for the messages. Tests vary the date, the link, the triggers or
 * the answers before they call Save. Besides the figures, several of them check that the bank
 * module is back on the examination database and that no locks remain.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>

#include "platform/sql/SqlExec.h"
#include "data/UpgradeDatabase.h"
#include "model/ModelPrompt.h"
#include "model/OSCEStationDetail.h"
#include "model/ScriptedPrompt.h"
#include "reporting/BankStatsChoice.h"
#include "reporting/SaveStatsBN.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/reporting/AnalysisReportFixture.h"
#include "tests/support/TestDatabase.h"

// The statistics saved to a bank database of the same dialect as the examination's: station 1 (two examiner questions)
// under an OSCE question, station 2 (a role-player question) under an essay question, station 4 (written, no marks)
// under another OSCE question; test station 3 is left out. The figures are worked out here from the marks.
namespace
{
    class SaveStatsBN : public TAnalysisReportTest
    {
    protected:
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            // The day identifies the test, not the time: a later run at 17:00 on 5 March edits the
            // same rows, one on 6 March adds new ones.
            FOSCE.fExamDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
            TOSCEStation& first = AddMarkedStations();
            first.Values().fBNBankName = QStringLiteral("GEN");
            first.Values().fBNBankNumber = 41;
            AddTestStation();
            AddItem(AddStation(4, ossWritten),
                    ptCandidate,
                    {{1, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}}});
            for (const auto& station : FStations) {
                // -1 is also the version of the questions inserted by PrepareBank and the one
                // expected in the saved oscest row.
                station->Header().fVersion = -1;
            }
            // Stored only now, when the bank question of station 1, the written station 4 and the
            // versions are all set.
            SaveStations();
            AddMarkedCandidates(true);
            ResponsesWritten();
            FBankDatabase = std::make_unique<TestSupport::TTestDatabase>(Kind());
            PrepareBank(FBankDatabase->Db());
            // The link needs the parameters of the bank database, so that is created and filled
            // first.
            TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), FBankDatabase->Params());
            // Stations 2 and 4 go to GEN 42 and 43; station 1 keeps GEN 41.
            FWindows.BankQuestions = [](TBankStatsChoice& choice) {
                // The first argument is the row counted from 0, not the station: the test station
                // has no row, so row 0 is station 1, row 1 station 2 and row 2 station 4. Bank
                // index 0 is General, the one bank offered.
                choice.SetQuestionNo(1, 42, false);
                choice.ChooseBank(1, 0);
                choice.SetQuestionNo(2, 43, false);
                TBankStatsField field = bsfNone;
                int row = -1;
                // The callback's result stands for the dialog's: true goes on to save, false
                // cancels. The field and row that Validate fills in are not looked at here.
                return choice.Validate(field, row);
            };
            FScope.emplace(FPrompt);
        }

        void TearDown() override
        {
            // The prompt scope goes before the databases and the base fixture, the reverse of the
            // set-up.
            FScope.reset();
            FBankDatabase.reset();
            TAnalysisReportTest::TearDown();
        }

        // A bank database as the bank product makes it: the active bank GEN with two OSCE questions, 41 and 43, and
        // an essay question, 42.
        static void PrepareBank(QSqlDatabase db)
        {
            ASSERT_TRUE(UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, QString(), QStringLiteral("Brenholt")));
            ExecSql(db, QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('GEN', 'General', 2)"));
            // The bank OLD has another status and must not be offered: the cancel test expects
            // General alone in BankNames.
            ExecSql(db, QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('OLD', 'Old', 1)"));
            // Style 8 makes 41 and 43 OSCE questions, style 6 makes 42 an essay. Giving station 2
            // the essay leads to the prompt about different styles and to the table essayst.
            for (const auto& [number, style] : std::initializer_list<std::pair<int, int>> {{41, 8}, {42, 6}, {43, 8}}) {
                ExecSql(db,
                        QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status) "
                                       "VALUES ('GEN', ?, -1, ?, 'Question', 2)"),
                        {number, style});
            }
        }

        bool Save()
        {
            // A new saver on each call, so a second run knows of the first only what is in the
            // databases and the shared model. An exception passes through to the test.
            TSaveStatsBN saver(&FOSCE, nullptr, *FGlobals);
            saver.Execute();
            return saver.Saved();
        }

        QVariant Bank(const QString& sql)
        {
            return SqlScalar(FBankDatabase->Db(), sql);
        }

        int BankRows(const QString& table)
        {
            return Bank(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        }

        // The bank question stored on the station: "GEN 42".
        QString StoredQuestion(int station)
        {
            QSqlQuery query = ExecSql(Db(),
                                      QStringLiteral("SELECT bankname, banknumber FROM osce WHERE examno = ? "
                                                     "AND qnnumber = ?"),
                                      {ExamNo, station});
            // Only the name is trimmed, so a station without a bank question gives an empty name,
            // the space and the number: " -1". A missing row gives an empty string.
            return query.next() ? query.value(0).toString().trimmed() + u' ' + query.value(1).toString() : QString();
        }

        // The bank module serves the examination database again.
        void ExpectPointedBack()
        {
            EXPECT_TRUE(FBank->Connected());
            // Connected alone would also hold while the module still points at the bank, so the
            // database name is compared too.
            EXPECT_EQ(FBank->Database().databaseName(), Db().databaseName());
        }

        std::unique_ptr<TestSupport::TTestDatabase> FBankDatabase;
        TScriptedPrompt FPrompt;
        // Declared after FPrompt, so it is destroyed first even where TearDown has not reset it;
        // optional, because the scope starts only at the end of the set-up.
        std::optional<TPromptScope> FScope;
    };

    // A trigger that refuses every change of a row of the table, for a save that fails on the examination side.
    void RefuseUpdatesOfStations(QSqlDatabase& db, TSqlDialectKind kind)
    {
        // SQLite takes the refusal in the trigger's body; PostgreSQL needs a function that returns
        // trigger, created before the trigger that names it.
        if (kind == TSqlDialectKind::skSQLite) {
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER vt_refuse_osce BEFORE UPDATE ON osce BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            ExecSql(db,
                    QStringLiteral("CREATE FUNCTION vt_refuse_osce() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                   "'refused'; END $$ LANGUAGE plpgsql"));
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER vt_refuse_osce BEFORE UPDATE ON osce FOR EACH ROW EXECUTE "
                                   "FUNCTION vt_refuse_osce()"));
        }
    }
} // namespace

TEST_P(SaveStatsBN, StationQuestionsItemsAndResponsesWithTheBankQuestionsStored)
{
    ASSERT_TRUE(Save());
    EXPECT_EQ(FWindows.BankQuestionsAsked, 1);
    // Station 2's bank question is an essay: asked whether to go on.
    EXPECT_TRUE(FPrompt.LastText().contains(QStringLiteral("questions having a different style")));

    std::vector<double> station1;
    for (std::size_t c = 0; c < 4; ++c) {
        // The station's score is each candidate's sum over both questions. The sums come first
        // because the deviation of the totals does not follow from the two single deviations.
        station1.push_back(MarksQ1[c] + MarksQ2[c]);
    }
    QSqlQuery first = ExecSql(FBankDatabase->Db(),
                              QStringLiteral("SELECT version, testno, testname, cands, testqnno, mean, stddev, "
                                             "subject, testdate FROM oscest WHERE bank = 'GEN' AND qnnumber = 41"));
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.value(0).toInt(), -1);
    EXPECT_EQ(first.value(1).toInt(), ExamNo);
    EXPECT_EQ(first.value(2).toString(), QStringLiteral("Finals"));
    EXPECT_EQ(first.value(3).toInt(), 4);
    EXPECT_EQ(first.value(4).toInt(), 1);
    EXPECT_NEAR(first.value(5).toDouble(), Mean(station1), 1e-5);
    EXPECT_NEAR(first.value(6).toDouble(), StdDev(station1), 1e-5);
    EXPECT_EQ(first.value(7).toString(), QString());
    // The dialect converts the value because the databases differ in how they store a date; only
    // the day is compared.
    EXPECT_EQ(Dialect().ToDateTime(first.value(8)).date(), QDate(2024, 3, 5));
    EXPECT_FALSE(first.next());

    // Its two examiner questions as items of sheet 1, each with its one response.
    QSqlQuery items = ExecSql(FBankDatabase->Db(),
                              QStringLiteral("SELECT sheetno, itemnumber, cands, mean, stddev FROM osceitst "
                                             "WHERE qnnumber = 41 ORDER BY itemnumber"));
    // ORDER BY itemnumber brings the rows into the order of the marks; the item number itself is
    // not compared.
    for (const auto* marks : {&MarksQ1, &MarksQ2}) {
        ASSERT_TRUE(items.next());
        EXPECT_EQ(items.value(0).toInt(), 1);
        EXPECT_EQ(items.value(2).toInt(), 4);
        EXPECT_NEAR(items.value(3).toDouble(), Mean(*marks), 1e-5);
        EXPECT_NEAR(items.value(4).toDouble(), StdDev(*marks), 1e-5);
    }
    EXPECT_FALSE(items.next());
    EXPECT_EQ(Bank(QStringLiteral("SELECT COUNT(*) FROM oscerespst WHERE qnnumber = 41 AND sheetno = 1 "
                                  "AND respnumber = 1"))
                  .toInt(),
              2);

    // Station 2 into the essay's own table, its role-player question an item of sheet 2.
    EXPECT_EQ(BankRows(QStringLiteral("essayst")), 1);
    EXPECT_NEAR(
        Bank(QStringLiteral("SELECT mean FROM essayst WHERE qnnumber = 42")).toDouble(), Mean(MarksRolePlay), 1e-5);
    EXPECT_EQ(Bank(QStringLiteral("SELECT sheetno FROM osceitst WHERE qnnumber = 42")).toInt(), 2);

    // Station 4, without marks: its question row with the test and the candidates, its figures missing.
    EXPECT_EQ(Bank(QStringLiteral("SELECT cands FROM oscest WHERE qnnumber = 43")).toInt(), 4);
    // The null mean is a condition of the query, so one check covers both: a row with a mean would
    // not give the station number 4.
    EXPECT_EQ(Bank(QStringLiteral("SELECT testqnno FROM oscest WHERE qnnumber = 43 AND mean IS NULL")).toInt(), 4);
    EXPECT_EQ(Bank(QStringLiteral("SELECT cands FROM osceitst WHERE qnnumber = 43 AND mean IS NULL")).toInt(), 0);
    // Questions 41 and 43; the essay 42 has its row in essayst.
    EXPECT_EQ(BankRows(QStringLiteral("oscest")), 2);

    EXPECT_EQ(StoredQuestion(1), QStringLiteral("GEN 41"));
    EXPECT_EQ(StoredQuestion(2), QStringLiteral("GEN 42"));
    EXPECT_EQ(StoredQuestion(4), QStringLiteral("GEN 43"));
    EXPECT_EQ(StoredQuestion(3), QStringLiteral(" -1"));
    ExpectPointedBack();
    EXPECT_EQ(BankRows(QStringLiteral("locks")), 0);
}

TEST_P(SaveStatsBN, ASecondRunOfTheSameTestAndDayEditsTheRowsInPlace)
{
    ASSERT_TRUE(Save());
    // The id tells an edited row from one deleted and inserted again, which a row count alone
    // would not.
    const int id = Bank(QStringLiteral("SELECT id FROM oscest WHERE qnnumber = 41")).toInt();
    const double mean = Bank(QStringLiteral("SELECT mean FROM oscest WHERE qnnumber = 41")).toDouble();
    // Wrong figures and a surplus item 9 are planted: the second run must overwrite the former and
    // delete the latter, which brings the items of question 41 back to 2.
    ExecSql(FBankDatabase->Db(), QStringLiteral("UPDATE oscest SET mean = 99, testname = 'Old' WHERE qnnumber = 41"));
    ExecSql(FBankDatabase->Db(),
            QStringLiteral("INSERT INTO osceitst (bank, qnnumber, version, testno, itemnumber, sheetno) "
                           "VALUES ('GEN', 41, -1, ?, 9, 1)"),
            {ExamNo});
    // Later the same day.
    FOSCE.fExamDate = QDateTime(QDate(2024, 3, 5), QTime(17, 0));
    // Without this, the first message below would still be one from the first run.
    FPrompt.Clear();
    ASSERT_TRUE(Save());
    EXPECT_TRUE(FPrompt.Messages().first().Text.startsWith(QStringLiteral("Some Stations already have statistics.")))
        << FPrompt.Messages().first().Text.toStdString();
    EXPECT_EQ(BankRows(QStringLiteral("oscest")), 2);
    EXPECT_EQ(BankRows(QStringLiteral("essayst")), 1);
    EXPECT_EQ(Bank(QStringLiteral("SELECT id FROM oscest WHERE qnnumber = 41")).toInt(), id);
    EXPECT_EQ(Bank(QStringLiteral("SELECT mean FROM oscest WHERE qnnumber = 41")).toDouble(), mean);
    EXPECT_EQ(Bank(QStringLiteral("SELECT testname FROM oscest WHERE qnnumber = 41")).toString(),
              QStringLiteral("Finals"));
    EXPECT_EQ(Bank(QStringLiteral("SELECT COUNT(*) FROM osceitst WHERE qnnumber = 41")).toInt(), 2);
    // One response for each item: two of station 1, one of station 2 and one of station 4.
    EXPECT_EQ(BankRows(QStringLiteral("oscerespst")), 4);

    // Another day is another test.
    FOSCE.fExamDate = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    ASSERT_TRUE(Save());
    // The two rows of 5 March stay and two of 6 March are added.
    EXPECT_EQ(BankRows(QStringLiteral("oscest")), 4);
}

TEST_P(SaveStatsBN, TheExaminationDatabaseIsNoBankDatabase)
{
    // Registered for this program, it is refused as the bank product's database.
    TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), Database().Params());
    // The No answers the error prompt, and the save ends without reaching the dialog.
    FPrompt.AddAnswers({pbNo});
    EXPECT_FALSE(Save());
    EXPECT_EQ(FWindows.BankQuestionsAsked, 0);
    EXPECT_EQ(FPrompt.Messages().last().Kind, pkError);
    // The examination database has an oscest table of its own, which must stay empty too.
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM oscest")).toInt(), 0);
    ExpectPointedBack();
}

TEST_P(SaveStatsBN, AFailureOnEitherSideWritesNothing)
{
    // The bank side goes first and its trigger is dropped at the end of the pass, so the second
    // pass meets only the refused station update. The trigger on osce may stay, as no pass
    // follows.
    for (const bool examSide : {false, true}) {
        SCOPED_TRACE(examSide ? "examination side" : "bank side");
        if (examSide) {
            RefuseUpdatesOfStations(Db(), Kind());
        } else {
            // Only responses of question 42 are refused. Rows of 41 and 43 could be stored, so the
            // zero counts below also cover rows that were acceptable by themselves.
            RefuseInserts(
                FBankDatabase->Db(), Kind(), QStringLiteral("oscerespst"), QStringLiteral("NEW.qnnumber = 42"));
        }
        EXPECT_ANY_THROW(Save());
        EXPECT_EQ(BankRows(QStringLiteral("oscest")), 0);
        EXPECT_EQ(BankRows(QStringLiteral("osceitst")), 0);
        EXPECT_EQ(BankRows(QStringLiteral("oscerespst")), 0);
        EXPECT_EQ(BankRows(QStringLiteral("locks")), 0);
        // Both databases succeed or fail together: with a refusal in the bank, the station in the
        // examination keeps -1 as well.
        EXPECT_EQ(StoredQuestion(2), QStringLiteral(" -1"));
        ExpectPointedBack();
        if (!examSide) {
            // PostgreSQL wants the table named in DROP TRIGGER, SQLite does not accept it there.
            ExecSql(FBankDatabase->Db(),
                    QStringLiteral("DROP TRIGGER vt_refuse_oscerespst")
                        + (Kind() == TSqlDialectKind::skSQLite ? QString() : QStringLiteral(" ON oscerespst")));
        }
    }
}

TEST_P(SaveStatsBN, CancelWritesNothingAndPointsTheBankModuleBack)
{
    // At the scoring style, before the dialog.
    FWindows.ConfirmScoring = false;
    EXPECT_FALSE(Save());
    EXPECT_EQ(FWindows.BankQuestionsAsked, 0);
    ExpectPointedBack();

    // At the dialog.
    FWindows.ConfirmScoring = true;
    FWindows.BankQuestions = [](TBankStatsChoice& choice) {
        EXPECT_EQ(choice.BankNames(), QStringList {QStringLiteral("General")});
        EXPECT_EQ(choice.Description, QStringLiteral("Finals"));
        EXPECT_EQ(choice.TestNo, ExamNo);
        // Stations 1, 2 and 4; test station 3 has no row.
        EXPECT_EQ(choice.RowCount(), 3);
        return false;
    };
    EXPECT_FALSE(Save());
    // One in total, as the first Save did not reach the dialog.
    EXPECT_EQ(FWindows.BankQuestionsAsked, 1);
    EXPECT_EQ(BankRows(QStringLiteral("oscest")), 0);
    EXPECT_EQ(StoredQuestion(2), QStringLiteral(" -1"));
    ExpectPointedBack();
    // The prompt about different styles comes after the dialog, so neither way of cancelling shows
    // a message.
    EXPECT_EQ(FPrompt.Count(), 0);
}

TEST_P(SaveStatsBN, ABankDatabaseThatCannotBeReachedIsReported)
{
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing data-link file" : "no database there");
        // Drops the messages of the pass before, so that the count is 1 for each way of failing.
        FPrompt.Clear();
        if (missing) {
            ASSERT_TRUE(QFile::remove(FGlobals->BNDataLinkFile()));
        } else {
            TSqlConnectionParams params = FBankDatabase->Params();
            // SQLite would create a missing file but not a missing folder, so the path lies in a
            // folder that does not exist. For PostgreSQL a host that begins with a slash is the
            // folder of the server's socket.
            params.DataSource = params.Kind == TSqlDialectKind::skSQLite
                                    ? FDir.filePath(QStringLiteral("no/such/folder/bank.db"))
                                    : QStringLiteral("/no/such/socket/folder");
            TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), params);
        }
        FPrompt.AddAnswers({pbNo});
        EXPECT_FALSE(Save());
        ASSERT_EQ(FPrompt.Count(), 1);
        EXPECT_EQ(FPrompt.Messages().first().Kind, pkError);
        EXPECT_EQ(FWindows.BankQuestionsAsked, 0);
        // BankRows uses the fixture's own connection and can still read the bank that the link no
        // longer reaches.
        EXPECT_EQ(BankRows(QStringLiteral("oscest")), 0);
        ExpectPointedBack();
    }
}

TEST_P(SaveStatsBN, NothingWithoutCandidateResponses)
{
    ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
    ResponsesWritten();
    // Without responses the save gives up before the dialog and, unlike with an unreachable bank,
    // without a message.
    EXPECT_FALSE(Save());
    EXPECT_EQ(FWindows.BankQuestionsAsked, 0);
    EXPECT_EQ(FPrompt.Count(), 0);
}

VT_INSTANTIATE_DIALECT_TESTS(SaveStatsBN);
