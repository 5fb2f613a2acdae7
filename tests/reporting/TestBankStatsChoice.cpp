/*
 * Drives a TBankStatsChoice over a seeded database and reads its state back as row strings,
 * remarks, recorded prompts and a count of lock rows. NewChoice or Filled builds the starting
 * rows, a test edits them through ChooseBank and SetQuestionNo, and CheckRow or Validate then
 * judges the result. Rows count from 0 while stations count from 1, and a row holds its bank as an
 * index into the list given to SetBanks. Answers to a question must be queued in the scripted
 * prompt before the Validate call that asks it.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "data/Lock.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/BankStatsChoice.h"
#include "reporting/SaveStatsBN.h"
#include "tests/model/ModelDatabaseFixture.h"

// The choices of "Save Exam Statistics" over a bank database on each dialect: the row checks against the bank's
// questions and statistics, the fill-down of banks and the continuation of numbers (never over a value), each
// validation warning with where the focus goes, and the locks on the chosen bank questions.
namespace
{
    constexpr int TestNo = 5;
    // A day without a time. Statistics rows store a timestamp, so the tests add a time of day when
    // they insert one.
    const QDate TestDay(2024, 3, 5);

    // Fixture with two banks, a handful of questions and a scripted prompt that is in place for
    // the whole test body.
    class BankStatsChoice : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            Exec(QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('GEN', 'General', 2)"));
            Exec(QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('CAR', 'Cardiology', 2)"));
            // 41 to 45 are stations, 50 an essay, 51 a single-answer question, 52 a multiple-answer one.
            for (const auto& [number, style] : std::initializer_list<std::pair<int, int>> {
                     {41, 8}, {42, 8}, {43, 8}, {44, 8}, {45, 8}, {50, 6}, {51, 1}, {52, 2}}) {
                // Only number and style vary. All the questions go into GEN and CAR gets none, so
                // CAR serves the tests that look at bank indexes rather than at found questions.
                Exec(QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status) "
                                    "VALUES ('GEN', ?, -1, ?, 'Question', 2)"),
                     {number, style});
            }
            // Started after the inserts and ended first in TearDown, so the scripted prompt is
            // active only while the base fixture's database is there.
            FScope.emplace(FPrompt);
        }

        void TearDown() override
        {
            FScope.reset();
            TModelDatabaseTest::TearDown();
        }

        // Stations numbered from 1 with their stored bank questions (file name and number).
        std::unique_ptr<TBankStatsChoice> NewChoice(const std::vector<std::pair<QString, int>>& stored)
        {
            // The last argument is the user name that the locks are stored under; a later test
            // reads it back from lockedby.
            auto choice = std::make_unique<TBankStatsChoice>(
                Db(), QStringLiteral("Exam"), QStringLiteral("Station"), QStringLiteral("me"));
            // The two lists run in parallel, and their order gives the bank indexes used
            // throughout: GEN is 0 and CAR is 1.
            choice->SetBanks({QStringLiteral("GEN"), QStringLiteral("CAR")},
                             {QStringLiteral("General"), QStringLiteral("Cardiology")});
            // Number and date must be set before the rows are checked, because a row without them
            // counts as not found.
            choice->TestNo = TestNo;
            choice->TestDate = TestDay;
            choice->Description = QStringLiteral("Finals");
            int station = 0;
            for (const auto& [bank, number] : stored) {
                ++station;
                // The station number is already raised here, so the first pair becomes station 1
                // in row 0.
                choice->AddStation(station, QStringLiteral("S%1").arg(station), bank, number);
            }
            choice->CheckRows();
            return choice;
        }

        // Five stations, the first with its stored bank question.
        std::unique_ptr<TBankStatsChoice> NewChoice()
        {
            // An empty pair is a null bank name and number 0, which a row shows as no bank and no
            // number.
            return NewChoice({{QStringLiteral("GEN"), 41}, {}, {}, {}, {}});
        }

        // Five stations on GEN 41 to 45, chosen by filling down and continuing.
        std::unique_ptr<TBankStatsChoice> Filled()
        {
            // Choosing GEN in row 0 also gives it to the four empty rows below. Typing 42 under
            // the stored 41 then makes a run of two, which continues as 43, 44 and 45.
            auto choice = NewChoice();
            choice->ChooseBank(0, 0);
            choice->SetQuestionNo(1, 42, true);
            // Callers rely on these exact rows. EXPECT is used because the ASSERT macros of
            // GoogleTest return without a value and cannot stand in a function that returns one.
            EXPECT_EQ(Rows(*choice), QStringLiteral("0:41,0:42,0:43,0:44,0:45"));
            return choice;
        }

        // Every row's bank index and number, as "bank:number" joined by ",", "-" for none.
        static QString Rows(const TBankStatsChoice& choice)
        {
            QStringList rows;
            for (int row = 0; row < choice.RowCount(); ++row) {
                const TBankStatsRow& r = choice.Row(row);
                // Index 0 is a real bank, so only a negative index means none, whereas for the
                // number it is 0 that means none.
                rows << (r.Bank < 0 ? QStringLiteral("-") : QString::number(r.Bank)) + u':'
                            + (r.QuestionNo == 0 ? QStringLiteral("-") : QString::number(r.QuestionNo));
            }
            return rows.join(u',');
        }

        // Counts question locks of every holder, not just those of "me", so a lock taken by
        // another user shows up here too.
        int Locks()
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM locks WHERE type = 'qn'")).toInt();
        }

        // Declared before FScope, which refers to it: members are destroyed in reverse order, so
        // the prompt outlives the scope.
        TScriptedPrompt FPrompt;
        std::optional<TPromptScope> FScope;
    };
} // namespace

TEST_P(BankStatsChoice, TheStoredQuestionIsCheckedAndARowNeedsAllFourValues)
{
    const auto choice = NewChoice();
    EXPECT_EQ(Rows(*choice), QStringLiteral("0:41,-:-,-:-,-:-,-:-"));
    EXPECT_EQ(choice->Remark(0), QStringLiteral("OK"));
    EXPECT_EQ(choice->Remark(1), QStringLiteral("Not found"));

    // A bank not among the active ones, or a number below 1, is none.
    TBankStatsChoice other(Db(), QStringLiteral("Exam"), QStringLiteral("Station"), QStringLiteral("me"));
    other.SetBanks({QStringLiteral("GEN")}, {QStringLiteral("General")});
    other.AddStation(1, QStringLiteral("One"), QStringLiteral("OLD"), 41);
    other.AddStation(2, QStringLiteral("Two"), QStringLiteral("GEN"), 0);
    // Bank and number are resolved separately: the unknown bank "OLD" becomes none while its
    // number 41 is kept.
    EXPECT_EQ(Rows(other), QStringLiteral("-:41,0:-"));

    // Without a test number or date no row is found.
    choice->TestNo = 0;
    // Assigning TestNo does not touch the remarks; a row has to be checked again before its remark
    // reflects the new value.
    choice->CheckRow(0);
    EXPECT_EQ(choice->Remark(0), QStringLiteral("Not found"));
    // The number is restored first, so that the missing date alone causes the next result.
    choice->TestNo = TestNo;
    choice->TestDate = QDate();
    choice->CheckRow(0);
    EXPECT_EQ(choice->Remark(0), QStringLiteral("Not found"));
}

TEST_P(BankStatsChoice, RemarksFollowTheQuestionsStyleAndStoredStatistics)
{
    const auto choice = NewChoice();

    // A star marks an essay, which is accepted although it is not a station, while styles 1 and 2
    // are refused. A number that is not in the bank leaves the style at 0.
    const struct
    {
        int Number;
        const char* Remark;
        int Style;
    } cases[] = {{99, "Not found", 0}, {50, "OK *", 6}, {51, "Wrong Style", 1}, {52, "Wrong Style", 2}, {42, "OK", 8}};

    // The case with 42 has to stay last: the statistics checks after the loop start with row 1
    // still on GEN 42.
    for (const auto& c : cases) {
        choice->ChooseBank(1, 0);
        // The last argument is true in the tests that expect the numbers below to continue; here
        // only this row matters.
        choice->SetQuestionNo(1, c.Number, false);
        EXPECT_EQ(choice->Remark(1), QLatin1String(c.Remark)) << c.Number;
        EXPECT_EQ(choice->Row(1).Style, c.Style) << c.Number;
    }
    // Statistics of the same test on the same day, at another time: they exist; another day or test: they do not.
    Exec(QStringLiteral("INSERT INTO oscest (bank, qnnumber, version, testno, testdate) VALUES ('GEN', 42, -1, ?, ?)"),
         {TestNo, Dialect().DateTimeValue(QDateTime(TestDay, QTime(16, 30)))});
    // The style decides which table is searched: statistics of essay 50 are found in essayst,
    // those of station 42 in oscest.
    Exec(QStringLiteral("INSERT INTO essayst (bank, qnnumber, version, testno, testdate) VALUES ('GEN', 50, -1, ?, ?)"),
         {TestNo, Dialect().DateTimeValue(QDateTime(TestDay, QTime(0, 0)))});
    choice->CheckRow(1);
    EXPECT_EQ(choice->Remark(1), QStringLiteral("Statistics Exist"));
    choice->SetQuestionNo(1, 50, false);
    EXPECT_EQ(choice->Remark(1), QStringLiteral("Statistics Exist *"));
    choice->TestDate = TestDay.addDays(1);
    choice->CheckRow(1);
    EXPECT_EQ(choice->Remark(1), QStringLiteral("OK *"));
    // The date goes back before the number changes, so each of the two is shown to rule out the
    // stored statistics by itself.
    choice->TestDate = TestDay;
    choice->TestNo = TestNo + 1;
    choice->CheckRow(1);
    EXPECT_EQ(choice->Remark(1), QStringLiteral("OK *"));
}

TEST_P(BankStatsChoice, BanksFillDownAndNumbersContinueWithoutOverwriting)
{
    const QString gen = QStringLiteral("GEN");
    const QString car = QStringLiteral("CAR");

    // After is in the format of Rows. With 41 above, typing 42 gives 43, 44 and 45 below, even in
    // rows without a bank; typing 44 leaves a gap of 3 and continues nothing. When row 3 already
    // holds 50 it is kept, and since 43 and 50 are no run, row 4 stays empty.
    const struct
    {
        const char* Name;
        std::vector<std::pair<QString, int>> Before;
        // The edit: a bank chosen (number -1) or a number typed (bank -1) in the row.
        int Row;
        int Bank;
        int Number;
        const char* After;
    } cases[] = {
        {"a bank fills the later rows", {{gen, 41}, {}, {}, {}, {}}, 1, 1, -1, "0:41,1:-,1:-,1:-,1:-"},
        {"a later bank is kept and fills on", {{gen, 41}, {}, {}, {gen, 0}, {}}, 1, 1, -1, "0:41,1:-,1:-,0:-,0:-"},
        {"earlier rows stay empty", {{gen, 41}, {}, {}, {}, {}}, 2, 1, -1, "0:41,-:-,1:-,1:-,1:-"},
        {"the first row fills down too", {{}, {}, {car, 0}, {}, {}}, 0, 0, -1, "0:-,0:-,1:-,1:-,1:-"},
        {"numbers continue a run", {{gen, 41}, {gen, 0}, {gen, 0}, {}, {}}, 1, -1, 42, "0:41,0:42,0:43,-:44,-:45"},
        {"a typed number is kept and the run stops after it",
         {{gen, 41}, {gen, 0}, {gen, 0}, {gen, 50}, {gen, 0}},
         1,
         -1,
         42,
         "0:41,0:42,0:43,0:50,0:-"},
        {"no run: nothing continues", {{gen, 41}, {gen, 0}, {gen, 0}, {}, {}}, 1, -1, 44, "0:41,0:44,0:-,-:-,-:-"},
        {"a run needs two numbers above", {{}, {}, {}, {}, {}}, 0, -1, 41, "-:41,-:-,-:-,-:-,-:-"},
        {"a run continues below a number typed lower down",
         {{gen, 41}, {gen, 42}, {gen, 0}, {gen, 0}, {gen, 0}},
         2,
         -1,
         43,
         "0:41,0:42,0:43,0:44,0:45"},
    };

    for (const auto& c : cases) {
        const auto choice = NewChoice(c.Before);
        // Bank index 0 is a valid choice, used by the case for the first row, so the test is for 0
        // or more.
        if (c.Bank >= 0) {
            choice->ChooseBank(c.Row, c.Bank);
        } else {
            choice->SetQuestionNo(c.Row, c.Number, true);
        }
        EXPECT_EQ(Rows(*choice), QLatin1String(c.After)) << c.Name;
    }
}

TEST_P(BankStatsChoice, EachValidationWarningWithWhereTheFocusGoes)
{
    // Each change spoils one thing in an otherwise complete choice. Row is -1 when the focus
    // belongs to a field outside the station rows. For a question chosen twice it goes to the
    // later row: 42 stands in rows 1 and 4, and 4 is reported.
    const struct
    {
        const char* Name;
        std::function<void(TBankStatsChoice&)> Change;
        const char* Warning;
        TBankStatsField Field;
        int Row;
    } cases[] = {
        {"no description",
         [](TBankStatsChoice& c) { c.Description = QStringLiteral("  "); },
         "Exam description must be specified.",
         bsfDescription,
         -1},
        {"no test number", [](TBankStatsChoice& c) { c.TestNo = 0; }, "Exam number must be specified.", bsfNumber, -1},
        {"a question not found",
         [](TBankStatsChoice& c) { c.SetQuestionNo(2, 99, false); },
         "Bank name and number must be specified and point to an existing Station.",
         bsfBank,
         2},
        {"a style without station statistics",
         [](TBankStatsChoice& c) { c.SetQuestionNo(3, 51, false); },
         "OSCE Stations Statistics are incompatibile with Single Correct Answer style questions.",
         bsfBank,
         3},
        {"a question chosen twice",
         [](TBankStatsChoice& c) { c.SetQuestionNo(4, 42, false); },
         "Bank name and number must be unique.",
         bsfQuestion,
         4},
    };

    for (const auto& c : cases) {
        const auto choice = Filled();
        c.Change(*choice);
        // Drops the messages of the previous case, so the count of 1 below belongs to this
        // Validate call alone.
        FPrompt.Clear();
        // No case expects bsfNone, so a Validate that fails to set the field is noticed.
        TBankStatsField field = bsfNone;
        int row = -1;
        EXPECT_FALSE(choice->Validate(field, row)) << c.Name;
        // Stops the test here if nothing was shown, since the next lines read the first and last
        // message.
        ASSERT_EQ(FPrompt.Count(), 1) << c.Name;
        EXPECT_EQ(FPrompt.Messages().first().Kind, pkWarning) << c.Name;
        EXPECT_EQ(FPrompt.LastText(), QLatin1String(c.Warning)) << c.Name;
        EXPECT_EQ(field, c.Field) << c.Name;
        EXPECT_EQ(row, c.Row) << c.Name;
        // The rows locked before the warning are free again.
        EXPECT_EQ(Locks(), 0) << c.Name;
    }
}

TEST_P(BankStatsChoice, LocksAreHeldAfterOKUntilTheChoiceGoes)
{
    auto choice = Filled();
    // Replaces station 45 by essay 50, which Validate asks about instead of refusing.
    choice->SetQuestionNo(4, 50, false);
    FPrompt.AddAnswers({pbYes});
    TBankStatsField field = bsfNone;
    int row = -1;
    ASSERT_TRUE(choice->Validate(field, row));
    // Asked once: one question is not a station.
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_TRUE(FPrompt.LastText().startsWith(
        QStringLiteral("Some Stations statistics are exported to questions having a different style.\r\n")));
    // One lock for each of the five rows, the essay included. The locked object is named by bank
    // and number, as in GEN_42.
    EXPECT_EQ(Locks(), 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT lockedby FROM locks WHERE object = 'GEN_42'")).toString(),
              QStringLiteral("me"));
    // OK again starts from no locks and takes them again.
    FPrompt.AddAnswers({pbYes});
    ASSERT_TRUE(choice->Validate(field, row));
    EXPECT_EQ(Locks(), 5);
    // Destroying the choice is what frees the locks; a successful Validate leaves them in place.
    choice.reset();
    EXPECT_EQ(Locks(), 0);
}

TEST_P(BankStatsChoice, NoToAQuestionKeepsTheDialogWithoutLocks)
{
    // Gives station 41 statistics for this very test and day, so row 0 of the filled choice leads
    // to the overwrite question.
    Exec(QStringLiteral("INSERT INTO oscest (bank, qnnumber, version, testno, testdate) VALUES ('GEN', 41, -1, ?, ?)"),
         {TestNo, Dialect().DateTimeValue(QDateTime(TestDay, QTime(0, 0)))});
    const auto choice = Filled();
    FPrompt.AddAnswers({pbNo});
    // Starts on a real field to show that Validate resets it: after a No there is no field to move
    // the focus to.
    TBankStatsField field = bsfQuestion;
    int row = 0;
    EXPECT_FALSE(choice->Validate(field, row));
    EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("Some Stations already have statistics.\r\nDo you want to "
                                                             "overwrite existing statistics for this Exam?")));
    EXPECT_EQ(field, bsfNone);
    EXPECT_EQ(Locks(), 0);
}

TEST_P(BankStatsChoice, AQuestionLockedByAnotherUserIsRefusedWithItsMessage)
{
    // Held through another connection, as another program would.
    QSqlDatabase other = Database().OpenConnection();
    QString holder = QStringLiteral("someone");
    QDateTime since;
    // The rest of the test means nothing unless the other user really holds this lock, hence
    // ASSERT.
    ASSERT_TRUE(GetLock(other, QStringLiteral("qn"), QStringLiteral("GEN_43"), holder, since));
    const auto choice = Filled();
    TBankStatsField field = bsfNone;
    int row = -1;
    EXPECT_FALSE(choice->Validate(field, row));
    EXPECT_EQ(field, bsfQuestion);
    // GEN 43 stands in row 2 of the filled choice, after 41 and 42 in rows 0 and 1.
    EXPECT_EQ(row, 2);
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("This Station is being edited by someone.")))
        << FPrompt.LastText().toStdString();
    // Only the other user's lock is left.
    EXPECT_EQ(Locks(), 1);
}

TEST_P(BankStatsChoice, AStationWithoutARowIsAnError)
{
    const auto choice = NewChoice();
    // The lookups take a station number, not a row: station 1 is row 0.
    EXPECT_EQ(choice->FindBankName(1), QStringLiteral("GEN"));
    EXPECT_EQ(choice->FindBankNo(1), 41);
    // A station that has a row but no bank gives an empty name; only a station without a row is an
    // error.
    EXPECT_EQ(choice->FindBankName(2), QString());
    try {
        choice->FindBankName(9);
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Bank name not found for Station 9");
    }
    EXPECT_ANY_THROW(choice->FindBankNo(9));
}

// The parameterized tests above run only through this instantiation, once for each dialect it
// supplies.
VT_INSTANTIATE_DIALECT_TESTS(BankStatsChoice);
