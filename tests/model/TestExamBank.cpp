/*
 * Tests taking an examination over from the question bank. LoadFromBN fills a TOSCE with the
 * header and the bank's settings, and CopyStationsFromBN turns the bank's examination questions
 * into stations of the main database. Bank rows are prepared through the fixture's helpers on one
 * connection, and results are read back on the main one. User messages land in FPrompt, where the
 * tests count them to tell a refusal with a message from a silent one.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "model/OSCE.h"
#include "model/OSCEBorderDetail.h"
#include "tests/model/BankFixture.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    class ExamBank : public TBankTest
    {
    protected:
        QVariant MainScalar(const QString& sql, const QVariantList& values = {})
        {
            // A QSqlDatabase is a handle, so this local copy works on the same connection.
            QSqlDatabase main = MainDb();
            return SqlScalar(main, sql, values);
        }

        // "number:title" of the examination's stations in number order.
        QStringList Stations()
        {
            // One string per station lets a test compare numbers, titles and gaps at once. The
            // ORDER BY matters, as rows have no order of their own.
            QSqlDatabase main = MainDb();
            QSqlQuery rows = ExecSql(
                main, QStringLiteral("SELECT qnnumber, title FROM osce WHERE examno = ? ORDER BY qnnumber"), {ExamNo});
            QStringList stations;
            while (rows.next()) {
                stations << rows.value(0).toString() + QLatin1Char(':') + rows.value(1).toString();
            }
            return stations;
        }
    };
} // namespace

TEST_P(ExamBank, LoadTakesTheHeaderAndTheSettingsOfTheFirstQuestionsBank)
{
    AddBankExam(BankExamNo, qsOSCE, 3);
    // LATER is created first, and its question is added first but with number 2. Settings must
    // come from the bank of question number 1, not from whichever row was inserted first.
    AddBank(QStringLiteral("LATER"));
    AddBank(QStringLiteral("FIRST"));
    // Distinct values per column make a mix-up visible. The NULL weighted score has to load as 0,
    // and the three print letters differ so that each detail shows a mode of its own.
    BankExec(QStringLiteral("UPDATE banks SET hborder = ?, qborder = ?, rborder = ?, respscore = '0,1,2', "
                            "resptext = 'No,Partly,Yes', stationscore = '1,2', gradescore = '0,5', gradetext = 'F,P', "
                            "qnmaxscore = 4, qnweightedscore = NULL, qnpassmark = 2, respprint = 'X', "
                            "stationprint = 'Z', gradeprint = 'Y' WHERE filename = 'FIRST'"),
             {BorderToStored(TBorder {bsTop}), BorderToStored(TBorder {bsLeft, bsRight}), int(rbsEach)});
    // Would appear as the response scores if the wrong bank were read.
    BankExec(QStringLiteral("UPDATE banks SET respscore = '9' WHERE filename = 'LATER'"));
    AddExamQuestion(2, QStringLiteral("LATER"), 1, 1);
    AddExamQuestion(1, QStringLiteral("FIRST"), 1, 1);

    TOSCE exam(FGlobals.get());
    ASSERT_TRUE(exam.LoadFromBN(BankDb(), BankExamNo));
    EXPECT_EQ(FPrompt.Count(), 0);
    EXPECT_EQ(exam.fStyle, osOSCE);
    EXPECT_EQ(exam.fBNExamNo, BankExamNo);
    EXPECT_EQ(exam.fVersion, 2);
    EXPECT_EQ(exam.fName, QStringLiteral("Spring finals"));
    EXPECT_EQ(exam.fStatus, esInactive);
    EXPECT_EQ(exam.fExamDuration, 180);
    EXPECT_EQ(exam.fQuestionDuration, 9);
    EXPECT_EQ(exam.fCreator, QStringLiteral("bob"));
    EXPECT_EQ(exam.fExamDate.date(), QDate(2026, 4, 20));
    EXPECT_TRUE(exam.fScanCandidates);
    EXPECT_EQ(exam.fStartQn, 4);
    EXPECT_EQ(exam.fQnNumbering, nsRoman);
    EXPECT_EQ(exam.fQnSeparator, QStringLiteral(")"));
    EXPECT_EQ(exam.fItemNumbering, nsLowerCase);
    EXPECT_EQ(exam.fItemSeparator, QStringLiteral(":"));
    EXPECT_TRUE(exam.fGiveFeedback);

    EXPECT_EQ(exam.BorderDetail().fHeaderBorder, TBorder {bsTop});
    EXPECT_EQ(exam.BorderDetail().fQuestionBorder, (TBorder {bsLeft, bsRight}));
    EXPECT_EQ(exam.BorderDetail().fResponseBorder, rbsEach);
    EXPECT_EQ(exam.ScoreDetail().fResponseScore, Texts({"0", "1", "2"}));
    EXPECT_EQ(exam.ScoreDetail().fResponseText, Texts({"No", "Partly", "Yes"}));
    EXPECT_EQ(exam.ScoreDetail().fStationScore, Texts({"1", "2"}));
    EXPECT_EQ(exam.ScoreDetail().fGradeText, Texts({"F", "P"}));
    EXPECT_EQ(exam.ScoreDetail().fQnMaxScore, 4);
    EXPECT_EQ(exam.ScoreDetail().fQnWeightedScore, 0);
    EXPECT_EQ(exam.ScoreDetail().fQnPassMark, 2);
    EXPECT_TRUE(exam.ScoreDetail().PrintRespScore());
    // Z prints on the first only, while Y below prints on all and without scores.
    EXPECT_TRUE(exam.ScoreDetail().PrintStation() && exam.ScoreDetail().StationFirstOnly());
    EXPECT_TRUE(exam.ScoreDetail().PrintGrade() && !exam.ScoreDetail().GradeFirstOnly()
                && !exam.ScoreDetail().PrintGradeScore());
}

TEST_P(ExamBank, PrintLettersSetTheModeThroughThreeWrites)
{
    struct TCase
    {
        const char* Letter;
        bool Score;
        bool Print;
        bool FirstOnly;
    };

    // X prints with scores and leaves PrintResponse() false; Y and Z print without scores, Z on
    // the first only. N and an empty letter turn printing off.
    const TCase cases[] = {
        {"X", true, false, false},
        {"Y", false, true, false},
        {"Z", false, true, true},
        {"N", false, false, false},
        {"", false, false, false},
    };
    AddBankExam(BankExamNo, qsEssay, 1);
    AddBank(QStringLiteral("B1"));
    AddExamQuestion(1, QStringLiteral("B1"), 1, 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Letter);
        // No WHERE clause is needed, since B1 is the only bank this test adds.
        BankExec(QStringLiteral("UPDATE banks SET respprint = ?"), {QString::fromLatin1(c.Letter)});
        // A new examination for each letter, so no mode is carried over from the case before.
        TOSCE exam(FGlobals.get());
        // Printing with scores before: any other letter turns it off.
        exam.ScoreDetail().SetPrintRespScore(true);
        ASSERT_TRUE(exam.LoadFromBN(BankDb(), BankExamNo));
        EXPECT_EQ(exam.ScoreDetail().PrintRespScore(), c.Score);
        EXPECT_EQ(exam.ScoreDetail().PrintResponse(), c.Print);
        EXPECT_EQ(exam.ScoreDetail().RespFirstOnly(), c.FirstOnly);
        EXPECT_EQ(exam.fStatus, esInactive);
    }
}

TEST_P(ExamBank, OnlyStatusThreeStartsInactive)
{
    const struct
    {
        int Stored;
        TExamStatus Loaded;
    } cases[] = {{0, esNone}, {1, esInactive}, {2, esActive}, {3, esInactive}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // Adding the stored status gives each case an examination number of its own, so the four
        // rows do not collide.
        AddBankExam(BankExamNo + c.Stored, qsOSCE, c.Stored);
        TOSCE exam(FGlobals.get());
        ASSERT_TRUE(exam.LoadFromBN(BankDb(), BankExamNo + c.Stored));
        EXPECT_EQ(exam.fStatus, c.Loaded);
    }
}

TEST_P(ExamBank, OtherStylesAreRefusedAndMissingExaminationsSilently)
{
    AddBankExam(41, qsExtended, 1);
    TOSCE exam(FGlobals.get());
    EXPECT_FALSE(exam.LoadFromBN(BankDb(), 41));
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Exam style not supported."));
    EXPECT_EQ(FPrompt.Messages().first().Buttons, TPromptButtons {pbCancel});
    // The refused style is not taken over; the examination still has none.
    EXPECT_EQ(exam.fStyle, osNone);

    // An unknown number and an invalid connection both return false without a message, so the
    // count stays at the 1 from the refused style.
    EXPECT_FALSE(exam.LoadFromBN(BankDb(), 99));
    EXPECT_FALSE(exam.LoadFromBN(QSqlDatabase(), 41));
    EXPECT_EQ(FPrompt.Count(), 1);
}

// The bank examination: B1 question 3 version 1 (beside question 1 version 3, which the version and number taken
// the wrong way round would load), a question that cannot be a station, the banks "ABC" and "AB" (named in lower
// case), and a question of the second block.
TEST_P(ExamBank, CopyNumbersNewStationsAndUpdatesCopiesInPlace)
{
    AddBankExam(BankExamNo, qsOSCE, 1);
    for (const char* bank : {"B1", "AB", "ABC"}) {
        AddBank(QString::fromLatin1(bank));
    }
    AddOsceQuestion(QStringLiteral("B1"), 3, 1, QStringLiteral("Three"));
    AddOsceQuestion(QStringLiteral("B1"), 1, 3, QStringLiteral("One v3"));
    AddQuestion(QStringLiteral("B1"), 2, 1, qsMultipleCA, QStringLiteral("Two"));
    AddOsceQuestion(QStringLiteral("ABC"), 1, 1, QStringLiteral("ABC one"));
    AddOsceQuestion(QStringLiteral("AB"), 1, 1, QStringLiteral("AB one"));
    AddExamQuestion(1, QStringLiteral("B1"), 3, 1, QStringLiteral("T"));
    AddExamQuestion(2, QStringLiteral("B1"), 2, 1);
    AddExamQuestion(3, QStringLiteral("ABC"), 1, 1);
    // Lower case on purpose: the bank AB must be found, neither missed nor confused with ABC, and
    // the station must carry the bank's own spelling, "AB".
    AddExamQuestion(4, QStringLiteral("ab"), 1, 1);
    // Number 10000 puts this question in the second block, which is not copied: "One v3" appears
    // in none of the station lists below.
    AddExamQuestion(10000, QStringLiteral("B1"), 1, 3);
    QSqlDatabase main = MainDb();
    // A station that did not come from the bank. It must survive a copy without replacing, and new
    // numbers start after it, at 8.
    ExecSql(
        main,
        QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (?, 7, 1, 0, 'Seven')"),
        {ExamNo});
    // Tells the copy which bank examination to read, so it must be set before the call.
    FExam->fBNExamNo = BankExamNo;

    // With false, existing stations stay. The refused question 2 uses up no number, so the three
    // accepted ones become 8, 9 and 10 without a gap.
    FExam->CopyStationsFromBN(main, BankDb(), false);
    EXPECT_EQ(Stations(), Texts({"7:Seven", "8:Three", "9:ABC one", "10:AB one"}));
    // The question of another style was refused with its box and left out.
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Bank station style (Multiple Correct Answer) not supported."));
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT marker FROM osce WHERE qnnumber = 8")).toString(), QStringLiteral("T"));
    // The station remembers its origin apart from its own number: station 8 comes from bank
    // question 3. The bank's name goes to bankname, and the column bank stays NULL.
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT banknumber FROM osce WHERE qnnumber = 8")).toInt(), 3);
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT bankname FROM osce WHERE qnnumber = 10")).toString(),
              QStringLiteral("AB"));
    EXPECT_TRUE(MainScalar(QStringLiteral("SELECT bank FROM osce WHERE qnnumber = 8")).isNull());
    EXPECT_EQ(
        MainScalar(QStringLiteral("SELECT COUNT(*) FROM osceit WHERE examno = ? AND qnnumber = 8"), {ExamNo}).toInt(),
        1);

    // A second copy updates the copied stations in place, keeping their numbers and versions.
    ExecSql(main, QStringLiteral("UPDATE osce SET version = 5 WHERE qnnumber = 8"));
    // Items and responses are raised to version 5 together with their station, because they belong
    // to it by number and version.
    ExecSql(main, QStringLiteral("UPDATE osceit SET version = 5 WHERE qnnumber = 8"));
    ExecSql(main, QStringLiteral("UPDATE osceresp SET version = 5 WHERE qnnumber = 8"));
    // A changed title at the source proves that the second copy really rewrites the station.
    BankExec(QStringLiteral("UPDATE qn SET title = 'Three again' WHERE bank = 'B1' AND number = 3"));
    FExam->CopyStationsFromBN(main, BankDb(), false);
    EXPECT_EQ(Stations(), Texts({"7:Seven", "8:Three again", "9:ABC one", "10:AB one"}));
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT version FROM osce WHERE qnnumber = 8")).toInt(), 5);
    // One item at version 5 and one in total: the old item was replaced, not joined by a second
    // one under the question's version 1.
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT COUNT(*) FROM osceit WHERE qnnumber = 8 AND version = 5")).toInt(), 1);
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT COUNT(*) FROM osceit WHERE qnnumber = 8")).toInt(), 1);

    // With true, the former stations go, number 7 included, and numbering starts again at 1. Each
    // of the three stations has one item, so a total of 3 shows that no old items remain.
    FExam->CopyStationsFromBN(main, BankDb(), true);
    EXPECT_EQ(Stations(), Texts({"1:Three again", "2:ABC one", "3:AB one"}));
    EXPECT_EQ(MainScalar(QStringLiteral("SELECT COUNT(*) FROM osceit WHERE examno = ?"), {ExamNo}).toInt(), 3);
}

TEST_P(ExamBank, AFailedCopyLeavesTheStationsAsTheyWere)
{
    AddBankExam(BankExamNo, qsOSCE, 1);
    AddBank(QStringLiteral("B1"));
    AddOsceQuestion(QStringLiteral("B1"), 3, 1, QStringLiteral("Three"));
    AddOsceQuestion(QStringLiteral("B1"), 4, 1, QStringLiteral("Four"));
    AddExamQuestion(1, QStringLiteral("B1"), 3, 1);
    AddExamQuestion(2, QStringLiteral("B1"), 4, 1);
    QSqlDatabase main = MainDb();
    ExecSql(
        main,
        QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (?, 7, 1, 0, 'Seven')"),
        {ExamNo});
    // Replacing numbers from 1, so "Four" becomes station 2 and its item is refused, while nothing
    // stops station 1. The copy thus fails partway.
    RefuseInserts(main, Kind(), QStringLiteral("osceit"), QStringLiteral("NEW.qnnumber = 2"));
    FExam->fBNExamNo = BankExamNo;
    EXPECT_ANY_THROW(FExam->CopyStationsFromBN(main, BankDb(), true));
    // Station 7 is back and "Three" is not there, so removal and new stations are undone as a
    // whole. The exception must also reach the caller.
    EXPECT_EQ(Stations(), Texts({"7:Seven"}));
}

// Runs the tests above once per dialect; the failure test passes Kind() on because its refusal is
// set up per database kind.
VT_INSTANTIATE_DIALECT_TESTS(ExamBank);
