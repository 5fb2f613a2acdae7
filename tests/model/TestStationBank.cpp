/*
 * Checks that a station of an examination can be saved to a question bank and loaded back, and
 * what is refused, asked or inherited on the way. FillStation builds a known station,
 * SaveStationToBank writes it, and the tests then count rows in the bank tables or load the
 * question again through Load. The fixture's examination, prompt recorder and databases are shared
 * state: examination settings must be changed before the save or load that reads them, and an
 * answer must be queued before the save that asks. Other tests place question rows in the bank
 * directly, to cover styles that FillStation does not produce.
 */
#include <gtest/gtest.h>

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/RichTextTools.h"
#include "model/StationBankTransfer.h"
#include "tests/model/BankFixture.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    const QString Bank = QStringLiteral("CARDIO");

    // The upper end is included, so Boxes(2) gives "0", "1", "2": a score of n is offered as n + 1
    // boxes.
    QStringList Boxes(int last)
    {
        QStringList boxes;
        for (int i = 0; i <= last; ++i) {
            boxes << QString::number(i);
        }
        return boxes;
    }

    // A station of three sheets: per person type items with responses, a special response and its text.
    void FillStation(TOSCEStation& station, int candidateItems = 2)
    {
        // Number and version within the examination. They are separate from the bank number below,
        // and a bank copy gets a number of its own.
        station.Header().fNumber = 1;
        station.Header().fVersion = 1;
        station.SetTitle(QStringLiteral("Chest pain"));
        station.Header().fQnTime = 480;
        station.Header().fSkill = QStringLiteral("History");
        station.Header().fCreatedDate = QDateTime(QDate(2025, 11, 2), QTime(0, 0));
        station.StationDetail().fStnStyle = ossRolePlay;
        station.StationDetail().fShortTitle = QStringLiteral("Chest");
        // The bank question this station claims to come from. A save asks about overwriting only
        // if question 5 exists in the bank; otherwise it takes the next free number without
        // asking.
        station.fBNBankNumber = 5;
        station.fItemNumbering = nsLowerCase;
        station.fItemSeparator = QStringLiteral(")");
        station.fTestQn = true;
        station.fCategory = 2;
        station.fFeedback = TestRtf(QStringLiteral("Well done"));
        // The person type doubles as the index of the sheet, 0 to 2, and as the number in the
        // texts, so "Text of sheet 1" belongs to the examiner.
        for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
            const auto person = static_cast<TPersonType>(p);
            station.GetText(person) = TestRtf(QStringLiteral("Text of sheet %1").arg(p));
            // Only the candidate's sheet varies in length. By default the station has 2 + 1 + 1 =
            // 4 items with one response each, and with the three special responses 7 responses in
            // all; the row counts in the tests rest on these sums.
            const int count = p == ptCandidate ? candidateItems : 1;
            for (int i = 0; i < count; ++i) {
                TCustomOSCEItem& item = station.AddItem(person);
                item.CreateItem(i);
                item.fText = TestRtf(QStringLiteral("Item %1 of sheet %2").arg(i).arg(p));
                TCustomOSCEResponse& response = item.AddResponse();
                response.CreateResponse(0);
                response.fScoreList = {QStringLiteral("0"), QStringLiteral("2")};
                response.fText = TestRtf(QStringLiteral("Asks about the pain"));
            }
            // Special responses belong to the sheet and not to an item, and their bank rows carry
            // item number -1.
            TOSCEResponse& special = station.AddSpecial(person);
            special.CreateResponse(0);
            special.fKind = rtGrade;
            special.fScoreList = {QStringLiteral("1"), QStringLiteral("2")};
            special.fTextList = {QStringLiteral("Fail"), QStringLiteral("Pass")};
        }
    }

    class StationBank : public TBankTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The base set-up comes first, then the bank that the tests save to and load from is
            // added to the database.
            TBankTest::SetUpDatabase();
            AddBank(Bank);
        }

        // Loads a new station of the examination from the bank question.
        std::unique_ptr<TOSCEStation> Load(int number, int version = 1, bool expected = true)
        {
            // The station takes its settings from the fixture's examination, so changes to FExam
            // must come before this call. A result other than the expected one is reported without
            // ending the test, and the station is returned even after a refusal so that the caller
            // can check that it was left unlinked.
            auto station = std::make_unique<TOSCEStation>(FExam.get());
            EXPECT_EQ(LoadStationFromBank(*station, BankDb(), Bank, number, version), expected);
            return station;
        }

        QString BankText(const QString& sql, const QVariantList& values = {})
        {
            return BankScalar(sql, values).toString();
        }
    };
} // namespace

TEST_P(StationBank, SavedStationLoadsBackWithItemsSpecialsAndTexts)
{
    // Both flags are needed, together with the role play style that FillStation sets, for all
    // three sheets to be saved.
    FExam->fClientDef->fExaminerSheet = true;
    FExam->fClientDef->fRolePlayerSheet = true;
    TOSCEStation station(FExam.get());
    FillStation(station);

    // The bank is still empty, so the station's claimed number 5 is not found: no box appears and
    // the question becomes number 1.
    EXPECT_EQ(SaveStationToBank(station, BankDb(), Bank), 1);
    EXPECT_EQ(FPrompt.Count(), 0);
    EXPECT_EQ(BankScalar(QStringLiteral("SELECT style FROM qn")).toInt(), int(qsOSCE));
    EXPECT_EQ(BankScalar(QStringLiteral("SELECT status FROM qn")).toInt(), int(qstActive));
    EXPECT_EQ(BankText(QStringLiteral("SELECT createdby FROM qn")), QStringLiteral("ann"));
    EXPECT_EQ(BankText(QStringLiteral("SELECT locked FROM qn")), QStringLiteral("F"));
    EXPECT_EQ(
        BankCount(QStringLiteral("qncat"),
                  QStringLiteral("bank = ? AND qnnumber = 1 AND qnversion = 1 AND catnumber = 1 AND itemnumber = -1"),
                  {Bank}),
        1);
    // The sheet rows have no examination number at all (null), whereas the item and response rows
    // below hold 0; a query for bank copies has to respect the difference.
    EXPECT_EQ(BankCount(QStringLiteral("osce"), QStringLiteral("bank = ? AND examno IS NULL"), {Bank}), 3);
    // Bank copies carry no examination number.
    EXPECT_EQ(BankCount(QStringLiteral("osceit"), QStringLiteral("bank = ? AND examno = 0"), {Bank}), 4);
    // Four responses belong to items, and one special response belongs to each of the three
    // sheets.
    EXPECT_EQ(BankCount(QStringLiteral("osceresp"), QStringLiteral("bank = ? AND examno = 0"), {Bank}), 4 + 3);
    // The language column holds the person type here, so 2 selects the role player's sheet.
    EXPECT_EQ(BankCount(QStringLiteral("osceresp"), QStringLiteral("language = 2 AND itemnumber = -1")), 1);

    const auto loaded = Load(1);
    // The station was saved with number 1 but comes back with 0: its place in an examination is
    // not restored from the bank, and only the two bank fields below tell where it came from.
    EXPECT_EQ(loaded->Header().fNumber, 0);
    EXPECT_EQ(loaded->fBNBankName, Bank);
    EXPECT_EQ(loaded->fBNBankNumber, 1);
    EXPECT_EQ(loaded->Header().fTitle, station.Header().fTitle);
    EXPECT_EQ(loaded->Header().fQnTime, 480);
    EXPECT_EQ(loaded->Header().fSkill, QStringLiteral("History"));
    EXPECT_EQ(loaded->StationDetail().fStnStyle, ossRolePlay);
    EXPECT_EQ(loaded->StationDetail().fShortTitle, QStringLiteral("Chest"));
    EXPECT_EQ(loaded->fItemNumbering, nsLowerCase);
    EXPECT_EQ(loaded->fItemSeparator, QStringLiteral(")"));
    EXPECT_TRUE(loaded->fTestQn);
    EXPECT_EQ(loaded->fCategory, 2);
    EXPECT_TRUE(SameRichText(loaded->fFeedback, station.fFeedback));
    for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
        const auto person = static_cast<TPersonType>(p);
        SCOPED_TRACE(p);
        EXPECT_TRUE(SameRichText(loaded->GetText(person), station.GetText(person)));
        const auto& items = loaded->fItems[static_cast<std::size_t>(p)];
        ASSERT_EQ(items.Count(), station.fItems[static_cast<std::size_t>(p)].Count());
        for (int i = 0; i < items.Count(); ++i) {
            EXPECT_TRUE(items[i].Compare(&station.fItems[static_cast<std::size_t>(p)][i]));
        }
        ASSERT_EQ(loaded->fSpecials[static_cast<std::size_t>(p)].Count(), 1);
        EXPECT_EQ(loaded->fSpecials[static_cast<std::size_t>(p)][0].fTextList, Texts({"Fail", "Pass"}));
    }
}

namespace
{
    // One stored question, the user's answer to the box, and the state of the bank that must
    // follow.
    struct TOverwriteCase
    {
        const char* Name;
        int StoredStyle;
        TPromptButton Answer;
        // The number that the save returns: 5 when the stored question is overwritten, 9 + 1 = 10
        // when a new one is created, 0 when nothing is written.
        int Result;
        // Style and title are those of question 5 after the save, so a new question 10 must leave
        // them as they were.
        int StyleAfter;
        const char* Title;
    };
} // namespace

// The stored question is number 5, the bank's highest is 9.
TEST_P(StationBank, SaveOverAnExistingQuestionAsTheAnswerSays)
{
    // The meaning of Yes depends on the stored style: for an OSCE question it overwrites, for an
    // essay it creates a new question. A change to one box must not be carried over to the other.
    const TOverwriteCase cases[] = {
        {"osce yes overwrites", qsOSCE, pbYes, 5, qsOSCE, "Chest pain"},
        {"osce no creates new", qsOSCE, pbNo, 10, qsOSCE, "Old 'pain'"},
        {"osce cancel writes nothing", qsOSCE, pbCancel, 0, qsOSCE, "Old 'pain'"},
        {"osce box closed writes nothing", qsOSCE, pbClose, 0, qsOSCE, "Old 'pain'"},
        {"essay yes creates new", qsEssay, pbYes, 10, qsEssay, "Old 'pain'"},
        {"essay no overwrites as osce", qsEssay, pbNo, 5, qsOSCE, "Chest pain"},
    };
    for (const TOverwriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one database. Without this, question 10 of an earlier case would still
        // be there and the next new question would get number 11.
        for (const char* table : {"qn", "qncat", "osce", "osceit", "osceresp"}) {
            BankExec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
        // The quotes in the title show that it is stored as it is but appears in the box with each
        // inner quote doubled.
        AddQuestion(Bank, 5, 1, c.StoredStyle, QStringLiteral("Old 'pain'"));
        // Raises the highest number above 5, which tells "highest plus one" apart from "stored
        // number plus one".
        AddQuestion(Bank, 9, 1, qsEssay, QStringLiteral("Another"));
        FPrompt.Clear();
        FPrompt.AddAnswers({c.Answer});
        TOSCEStation station(FExam.get());
        FillStation(station);

        EXPECT_EQ(SaveStationToBank(station, BankDb(), Bank), c.Result);
        ASSERT_EQ(FPrompt.Count(), 1);
        const TPromptMessage& box = FPrompt.Messages().first();
        EXPECT_EQ(box.Kind, pkConfirmation);
        EXPECT_TRUE(box.DefaultButton == pbYes);
        EXPECT_TRUE(box.Buttons.Contains(pbYes) && box.Buttons.Contains(pbNo) && box.Buttons.Contains(pbCancel));
        EXPECT_EQ(box.Captions.value(pbCancel), QStringLiteral("    Cancel    "));
        if (c.StoredStyle == qsOSCE) {
            EXPECT_EQ(box.Text,
                      QStringLiteral("Station number 5\r\n'Old ''pain'''\r\nis already in the Bank\r\n\r\n"
                                     "Do you want to overwrite it?"));
            EXPECT_EQ(box.Captions.value(pbYes), QStringLiteral("  Yes, overwrite  "));
            EXPECT_EQ(box.Captions.value(pbNo), QStringLiteral("  No, create new  "));
        } else {
            EXPECT_EQ(box.Text,
                      QStringLiteral("Station number 5\r\n'Old ''pain'''\r\nis already in the Bank as a Modified Essay "
                                     "Station.\r\n\r\nDo you want to save it as a new OSCE Station to preserve the "
                                     "scoring?"));
            EXPECT_EQ(box.Captions.value(pbYes), QStringLiteral("  Yes, create OSCE Station  "));
            EXPECT_EQ(box.Captions.value(pbNo), QStringLiteral("  No, overwrite  "));
        }
        // Two questions were placed beforehand, and only a newly created one adds a third.
        EXPECT_EQ(BankCount(QStringLiteral("qn"), QStringLiteral("1 = 1")), c.Result == 10 ? 3 : 2);
        EXPECT_EQ(BankScalar(QStringLiteral("SELECT style FROM qn WHERE number = 5")).toInt(), c.StyleAfter);
        EXPECT_EQ(BankText(QStringLiteral("SELECT title FROM qn WHERE number = 5")), QLatin1String(c.Title));
        // Only a new question is linked to the first category.
        EXPECT_EQ(BankCount(QStringLiteral("qncat"), QStringLiteral("1 = 1")), c.Result == 10 ? 1 : 0);
        // The questions were added without sheet rows, so a single row here would mean that a
        // cancelled save had written something.
        if (c.Result == 0) {
            EXPECT_EQ(BankCount(QStringLiteral("osce"), QStringLiteral("1 = 1")), 0);
        }
    }
}

TEST_P(StationBank, ChangeLineNamesUserTimeDateAndExamStyle)
{
    // Qt reads "MM" as the month and "mm" as minutes, so the month part of the format has to be
    // changed before QDate can use it.
    const QString date =
        QDate(2026, 3, 14).toString(Globals().DateFormat().replace(QStringLiteral("mm"), QStringLiteral("MM")));
    // An empty format would give an empty date, and the expected line would then no longer check
    // the date at all.
    ASSERT_FALSE(date.isEmpty());
    // The sentence is left open because its end depends on the examination's style: a bare full
    // stop at first, the name of the style further down.
    const QString start = QStringLiteral("ann\t09:05\t") + date + QStringLiteral("\tImported from Vantrel");
    AddQuestion(Bank, 5, 1, qsOSCE, QStringLiteral("Old"));
    // An earlier entry, to show that overwriting puts the new line in front of the history and
    // keeps the rest.
    BankExec(QStringLiteral("UPDATE qn SET changes = ?"), {QStringLiteral("bob\t08:00\t01/01/2026\tCreated.\r\n")});
    TOSCEStation station(FExam.get());
    FillStation(station);
    FPrompt.AddAnswers({pbYes});
    ASSERT_EQ(SaveStationToBank(station, BankDb(), Bank), 5);
    EXPECT_EQ(BankText(QStringLiteral("SELECT changes FROM qn WHERE number = 5")),
              start + QStringLiteral(".\r\nbob\t08:00\t01/01/2026\tCreated.\r\n"));
    EXPECT_EQ(BankText(QStringLiteral("SELECT changedby FROM qn WHERE number = 5")), QStringLiteral("ann"));

    FExam->fStyle = osWritten;
    // Question 5 is now an OSCE question, so No creates number 6. Its history starts afresh with a
    // single line and takes nothing over from question 5.
    FPrompt.AddAnswers({pbNo});
    ASSERT_EQ(SaveStationToBank(station, BankDb(), Bank), 6);
    EXPECT_EQ(BankText(QStringLiteral("SELECT changes FROM qn WHERE number = 6")),
              start + QStringLiteral(" as Continuing Assessment Station.\r\n"));
}

TEST_P(StationBank, ExaminationsOfOtherStylesAndMissingBanksWriteNothing)
{
    TOSCEStation station(FExam.get());
    FillStation(station);
    FExam->fStyle = osExtended;
    EXPECT_EQ(SaveStationToBank(station, BankDb(), Bank), 0);
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Can only save OSCE style Stations."));
    EXPECT_EQ(FPrompt.Messages().first().Kind, pkInformation);
    EXPECT_EQ(FPrompt.Messages().first().Buttons, TPromptButtons {pbCancel});

    // From here on the style is one that can be saved, so the refusals below come from the missing
    // bank and the invalid connection. Neither shows a box, which is why the count stays at 1.
    FExam->fStyle = osCritical;
    EXPECT_EQ(SaveStationToBank(station, BankDb(), QStringLiteral("NOBANK")), 0);
    EXPECT_EQ(SaveStationToBank(station, QSqlDatabase(), Bank), 0);
    EXPECT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(BankCount(QStringLiteral("qn"), QStringLiteral("1 = 1")), 0);
}

TEST_P(StationBank, OverwritingWithFewerItemsLeavesNoStaleRows)
{
    TOSCEStation station(FExam.get());
    FillStation(station, 3);
    ASSERT_EQ(SaveStationToBank(station, BankDb(), Bank), 1);
    EXPECT_EQ(BankCount(QStringLiteral("osceit"), QStringLiteral("language = 0")), 3);

    TOSCEStation fewer(FExam.get());
    FillStation(fewer, 1);
    // FillStation claims question 5, which does not exist here. Without this line the save would
    // create question 2 beside the first and no overwriting would be tested.
    fewer.fBNBankNumber = 1;
    FPrompt.AddAnswers({pbYes});
    ASSERT_EQ(SaveStationToBank(fewer, BankDb(), Bank), 1);
    EXPECT_EQ(BankCount(QStringLiteral("osceit"), QStringLiteral("language = 0")), 1);
    // The condition on the item number leaves out the special response, which is stored under -1;
    // only the response of the one remaining item may be left.
    EXPECT_EQ(BankCount(QStringLiteral("osceresp"), QStringLiteral("language = 0 AND itemnumber >= 0")), 1);
    EXPECT_EQ(Load(1)->fItems[ptCandidate].Count(), 1);
}

TEST_P(StationBank, AFailureMidwayWritesNothing)
{
    AddQuestion(Bank, 5, 1, qsOSCE, QStringLiteral("Old"));
    // Refuses just the rows of special responses, so the save breaks off on a part of the station
    // while its other inserts are accepted.
    RefuseInserts(BankDb(), Kind(), QStringLiteral("osceresp"), QStringLiteral("NEW.itemnumber = -1"));
    TOSCEStation station(FExam.get());
    FillStation(station);
    // No asks for a new question, so the counts below would show any row of it that outlived the
    // failure; the one question left is number 5, added above.
    FPrompt.AddAnswers({pbNo});
    EXPECT_THROW(SaveStationToBank(station, BankDb(), Bank), ETwError);
    EXPECT_EQ(BankCount(QStringLiteral("qn"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(BankCount(QStringLiteral("qncat"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(BankCount(QStringLiteral("osce"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(BankCount(QStringLiteral("osceit"), QStringLiteral("1 = 1")), 0);
}

TEST_P(StationBank, SheetRowsFollowClientDefinitionAndStationStyle)
{
    // The client definition says which extra sheets exist and the station's style which of them it
    // uses; Rows is the number of sheets saved once both have been applied.
    struct TCase
    {
        bool Examiner;
        bool RolePlayer;
        TOSCEStnStyle Style;
        int Rows;
    };

    // The candidate's sheet is saved in all five cases. The fourth differs from the third only in
    // style, and that alone adds the role player's sheet; a rest station keeps one row although
    // both flags are set.
    const TCase cases[] = {
        {false, false, ossRolePlay, 1},
        {true, false, ossWritten, 2},
        {true, true, ossInteractive, 2},
        {true, true, ossRolePlay, 3},
        {true, true, ossRest, 1},
    };
    int number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(++number);
        FExam->fClientDef->fExaminerSheet = c.Examiner;
        FExam->fClientDef->fRolePlayerSheet = c.RolePlayer;
        TOSCEStation station(FExam.get());
        FillStation(station);
        station.StationDetail().fStnStyle = c.Style;
        // With -1 the station claims no bank question, so each save creates a new one without
        // asking. The numbers then run from 1 upwards in step with the case counter.
        station.fBNBankNumber = -1;
        ASSERT_EQ(SaveStationToBank(station, BankDb(), Bank), number);
        EXPECT_EQ(BankCount(QStringLiteral("osce"), QStringLiteral("qnnumber = ?"), {number}), c.Rows);
    }
}

// The bank may be the examination database itself: its copy never touches the examination's station of the same
// number.
TEST_P(StationBank, BankInsideTheExaminationDatabaseLeavesTheStationAlone)
{
    QSqlDatabase main = MainDb();
    AddBank(main, Bank);
    TOSCEStation station(FExam.get());
    FillStation(station);
    station.fExamNo = ExamNo;
    {
        // The scope ends the table object before the bank save uses the same connection.
        TtwTable table;
        table.SetDatabaseName(main.connectionName());
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        table.Append();
        // SaveToFile fills the record that Append has opened, so it has to stand between Append
        // and Post.
        station.SaveToFile(&table);
        table.Post();
    }
    // The examination number is the only value bound, so each condition must contain exactly one
    // question mark.
    const auto count = [&main](const char* table, const char* condition) {
        return SqlScalar(main,
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                             .arg(QLatin1String(table), QLatin1String(condition)),
                         {ExamNo})
            .toInt();
    };
    EXPECT_EQ(count("osceit", "examno = ?"), 2 + 1 + 1);

    // Makes the bank copy a new question. It becomes number 1, the same number as the station in
    // the examination, which is the clash this test needs.
    station.fBNBankNumber = -1;
    ASSERT_EQ(SaveStationToBank(station, main, Bank), 1);
    EXPECT_EQ(count("osce", "examno = ? AND qnnumber = 1"), 1);
    EXPECT_EQ(count("osceit", "examno = ?"), 4);
    EXPECT_EQ(count("osceresp", "examno = ?"), 4 + 3);
    // The bank's own four item rows, told apart by their examination number. A null there would
    // fail the comparison and would not be counted.
    EXPECT_EQ(count("osceit", "bank IS NOT NULL AND examno <> ?"), 4);

    TOSCEStation reloaded(FExam.get());
    // Loads by examination number, so it must find the examination's rows and not those of the
    // bank question with the same number.
    ASSERT_TRUE(reloaded.PartialLoadFromDatabase(main.connectionName(), ExamNo, 1, 1, 0, TOSCEStation::LevelAll));
    EXPECT_EQ(reloaded.fItems[ptCandidate].Count(), 2);
    EXPECT_TRUE(SameRichText(reloaded.GetText(ptExaminer), TestRtf(QStringLiteral("Text of sheet 1"))));
}

namespace
{
    struct TStyleCase
    {
        int QuestionStyle;
        TOSCEStyle ExamStyle;
        // The text of the box, or null when the load must succeed; the expected result of Load is
        // derived from it.
        const char* Refusal;
    };
} // namespace

TEST_P(StationBank, QuestionStylesSuitOnlyTheirExaminationStyles)
{
    // There are two kinds of refusal. "Not suitable" names a pair of styles that do not go
    // together, while "not supported" rejects the question's style whatever the examination; a
    // style without a name, such as 12, appears as its number.
    const TStyleCase cases[] = {
        {qsExtended, osExtended, nullptr},
        {qsExtended, osOSCE, "Bank station style (Extended Matching) not suitable for OSCE style Exam"},
        {qsOSCE, osExtended, "Bank station style (OSCE Station) not suitable for Extended Matching style Exam"},
        {qsEssay, osWritten, nullptr},
        {qsShortEssay, osCritical, nullptr},
        {qsPMP, osEssay, nullptr},
        {qsOSCE, osNone, "Bank station style (OSCE Station) not suitable for (no style defined) style Exam"},
        {qsSingleCA, osOSCE, "Bank station style (Single Correct Answer) not supported."},
        {12, osOSCE, "Bank station style (12) not supported."},
    };
    int number = 0;
    for (const TStyleCase& c : cases) {
        SCOPED_TRACE(++number);
        AddQuestion(Bank, number, 1, c.QuestionStyle, QStringLiteral("Q"));
        FExam->fStyle = c.ExamStyle;
        FPrompt.Clear();
        const auto station = Load(number, 1, c.Refusal == nullptr);
        if (c.Refusal == nullptr) {
            EXPECT_EQ(FPrompt.Count(), 0);
            EXPECT_EQ(station->fBNBankNumber, number);
            EXPECT_EQ(station->Header().fTitle, QStringLiteral("Q"));
        } else {
            ASSERT_EQ(FPrompt.Count(), 1);
            EXPECT_EQ(FPrompt.LastText(), QLatin1String(c.Refusal));
            EXPECT_EQ(FPrompt.Messages().first().Kind, pkInformation);
            EXPECT_EQ(FPrompt.Messages().first().Buttons, TPromptButtons {pbCancel});
            // A refused question must not leave its number behind, or a later save could take the
            // station for a copy of it.
            EXPECT_EQ(station->fBNBankNumber, -1);
        }
    }
    // A question or bank that does not exist is refused without a box.
    FPrompt.Clear();
    Load(99, 1, false);
    TOSCEStation other(FExam.get());
    EXPECT_FALSE(LoadStationFromBank(other, BankDb(), QStringLiteral("NOBANK"), 1, 1));
    EXPECT_EQ(FPrompt.Count(), 0);
}

TEST_P(StationBank, EssayItemsBecomeResponsesOfOneItem)
{
    // The bank's item score, used for the last part, which has none of its own.
    BankExec(QStringLiteral("UPDATE banks SET correct = 4"));
    AddQuestion(Bank, 2, 1, qsEssay);
    AddQuestionRow(QStringLiteral("essay"), Bank, 2, 1, 0, QStringLiteral("The case"), 20, 10);
    AddEssayItem(Bank, 2, 1, 0, 0, 2);
    AddEssayItem(Bank, 2, 1, 0, 1, 3);
    AddEssayItem(Bank, 2, 1, 0, 2, 2.5);
    // A part without a score is worth the bank's item score.
    AddEssayItem(Bank, 2, 1, 0, 3, QVariant());

    const auto station = Load(2);
    // The case text becomes the text of the single item, so the sheet's own text must be empty and
    // the case does not appear twice.
    EXPECT_TRUE(station->GetText(ptCandidate).isEmpty());
    ASSERT_EQ(station->fItems[ptCandidate].Count(), 1);
    const TCustomOSCEItem& item = station->fItems[ptCandidate][0];
    EXPECT_TRUE(SameRichText(item.fText, TestRtf(QStringLiteral("The case"))));
    ASSERT_EQ(item.Responses().Count(), 4);
    // The scores 2 and 3 give the boxes 0 to 2 and 0 to 3. A score of 2.5 cannot be reached in
    // whole steps and gives no boxes, and the missing score becomes the bank's 4.
    const QStringList expected[] = {Boxes(2), Boxes(3), {}, Boxes(4)};
    for (int i = 0; i < 4; ++i) {
        const TCustomOSCEResponse& response = item.Responses()[i];
        EXPECT_EQ(response.fScoreList, expected[i]) << i;
        EXPECT_EQ(response.fTextList, expected[i]) << i;
        EXPECT_TRUE(response.fPrintScore);
        EXPECT_FALSE(response.fPrintText);
        EXPECT_EQ(response.fKind, rtNormal);
        EXPECT_TRUE(SameRichText(response.fText, TestRtf(QStringLiteral("Part %1").arg(i))));
    }
    EXPECT_EQ(station->StationDetail().fStnStyle, ossWritten);
    EXPECT_EQ(station->StationDetail().ScoreDetail().fMaxScore, 20);
    EXPECT_EQ(station->StationDetail().ScoreDetail().fPassMark, 10);

    // The examination's response scale wins over the item scores.
    FExam->ScoreDetail().fResponseScore = {QStringLiteral("0"), QStringLiteral("5")};
    FExam->ScoreDetail().fResponseText = {QStringLiteral("No"), QStringLiteral("Yes")};
    const auto scaled = Load(2);
    EXPECT_EQ(scaled->fItems[ptCandidate][0].Responses()[2].fTextList, Texts({"No", "Yes"}));

    // Without one, the station's own scale (that of a station updated in place).
    FExam->ScoreDetail().fResponseScore = {};
    FExam->ScoreDetail().fResponseText = {};
    // Built by hand instead of through Load, because the station's scale has to be set before the
    // question is loaded into it.
    TOSCEStation own(FExam.get());
    own.ScoreDetail().fResponseScore = Texts({"0", "4"});
    own.ScoreDetail().fResponseText = Texts({"None", "All"});
    ASSERT_TRUE(LoadStationFromBank(own, BankDb(), Bank, 2, 1));
    ASSERT_EQ(own.fItems[ptCandidate].Count(), 1);
    EXPECT_EQ(own.fItems[ptCandidate][0].Responses()[2].fScoreList, Texts({"0", "4"}));
    EXPECT_EQ(own.fItems[ptCandidate][0].Responses()[2].fTextList, Texts({"None", "All"}));
}

TEST_P(StationBank, StationStyleAndMarksOfWrittenQuestions)
{
    // The bank's fallback for the maximum score (30) and for the pass mark (15) of a question that
    // has none.
    BankExec(QStringLiteral("UPDATE banks SET incorrect = 30, void = 15"));

    struct TCase
    {
        int Style;
        QVariant MaxScore;
        QVariant PassMark;
        TOSCEStnStyle StnStyle;
        float Max;
        float Pass;
    };

    // Each mark falls back on its own: the last question keeps its maximum of 8 and takes only the
    // pass mark of 15 from the bank.
    const TCase cases[] = {
        {qsPMP, 12, 6, ossInteractive, 12, 6},
        {qsEssay, QVariant(), QVariant(), ossWritten, 30, 15},
        {qsShortEssay, 8, QVariant(), ossWritten, 8, 15},
    };
    int number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(++number);
        AddQuestion(Bank, number, 1, c.Style);
        // Each written style has its own table, found by using the style as the index.
        AddQuestionRow(QuestionTableNames[static_cast<std::size_t>(c.Style)],
                       Bank,
                       number,
                       1,
                       0,
                       QStringLiteral("Case"),
                       c.MaxScore,
                       c.PassMark);
        const auto station = Load(number);
        EXPECT_EQ(station->StationDetail().fStnStyle, c.StnStyle);
        EXPECT_EQ(station->StationDetail().ScoreDetail().fMaxScore, c.Max);
        EXPECT_EQ(station->StationDetail().ScoreDetail().fPassMark, c.Pass);
    }
}

TEST_P(StationBank, ShortAnswerGoesOnTheExaminersSheetWhenThereIsOne)
{
    AddQuestion(Bank, 4, 1, qsShortEssay);
    // Row 0 is the candidate's sheet and row 1 the examiner's. Only the first has marks, yet its 5
    // must reach the item on whichever sheet that is placed.
    AddQuestionRow(QStringLiteral("swa"), Bank, 4, 1, 0, QStringLiteral("Candidate task"), 5, 3);
    AddQuestionRow(QStringLiteral("swa"), Bank, 4, 1, 1, QStringLiteral("Examiner notes"));
    for (const bool examinerSheet : {false, true}) {
        SCOPED_TRACE(examinerSheet);
        FExam->fClientDef->fExaminerSheet = examinerSheet;
        const auto station = Load(4);
        const TPersonType person = examinerSheet ? ptExaminer : ptCandidate;
        const TPersonType other = examinerSheet ? ptCandidate : ptExaminer;
        EXPECT_EQ(station->fPerson, person);
        EXPECT_TRUE(station->fItems[other].IsEmpty());
        ASSERT_EQ(station->fItems[person].Count(), 1);
        const TCustomOSCEItem& item = station->fItems[person][0];
        EXPECT_EQ(item.fScore, 5);
        EXPECT_EQ(item.MaxScore(), 5);
        ASSERT_EQ(item.Responses().Count(), 1);
        EXPECT_EQ(item.Responses()[0].fScoreList, Boxes(5));
        // The text of the chosen sheet moves into the response, which leaves that sheet without
        // text; the other sheet keeps its own.
        const QString moved = examinerSheet ? QStringLiteral("Examiner notes") : QStringLiteral("Candidate task");
        EXPECT_TRUE(SameRichText(item.Responses()[0].fText, TestRtf(moved)));
        EXPECT_TRUE(station->GetText(person).isEmpty());
        EXPECT_FALSE(station->GetText(other).isEmpty());
    }
}

TEST_P(StationBank, OsceSettingsInheritFromExaminationOrBankBySetting)
{
    // The bank's scale differs from the examination's in its last value, so the loaded list shows
    // which of the two was used.
    BankExec(QStringLiteral("UPDATE banks SET respscore = '0,5'"));
    FExam->ScoreDetail().fResponseScore = {QStringLiteral("0"), QStringLiteral("1")};
    AddQuestion(Bank, 6, 1, qsOSCE);
    AddQuestionRow(QStringLiteral("osce"), Bank, 6, 1, 0, QStringLiteral("Task"));
    // The option is read while loading, so the same question is loaded once under each setting.
    FGlobals->Options().InheritStations = true;
    EXPECT_EQ(Load(6)->ScoreDetail().fResponseScore, Texts({"0", "1"}));
    FGlobals->Options().InheritStations = false;
    const auto fromBank = Load(6);
    EXPECT_EQ(fromBank->ScoreDetail().fResponseScore, Texts({"0", "5"}));
    // A station with no style of its own is a written one.
    EXPECT_EQ(fromBank->StationDetail().fStnStyle, ossWritten);
}

// GoogleTest runs the TEST_P bodies only for the parameters of an instantiation, so without this
// line none of them would run.
VT_INSTANTIATE_DIALECT_TESTS(StationBank);
