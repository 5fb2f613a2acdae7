/*
 * Checks how a candidate's response is saved to a row, loaded back and searched for, and how its
 * text is classed as a missing or multiple mark. The first three tests use the candresps table in
 * each dialect, through a dataset opened on it and through direct SQL that bypasses the object.
 * The last needs no database, since it calls static functions on plain strings.
 */
#include <gtest/gtest.h>

#include "data/twTable.h"
#include "model/CandResp.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    class CandRespRows : public TModelDatabaseTest
    {
    protected:
        // Stores the id in the text column, so a test can tell which row a search stopped on.
        // Candidate 7 and station 3 are the same for all rows.
        void AddRow(int id, int sheet, int examiner, int item, int response, double score = 0)
        {
            Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                                "responseno, scanned, score, text) VALUES (1, 7, 3, ?, ?, ?, ?, 1, ?, ?)"),
                 {sheet, examiner, item, response, score, QString::number(id)});
        }
    };
} // namespace

TEST_P(CandRespRows, RowRoundTripsWithExtraFieldsAndTheGradeLetter)
{
    TExtraFields fields;
    // The response is built from this list and so has a value slot for the field; the object that
    // reads the row back is given the same list.
    fields.AddField(QStringLiteral("Sheet"));
    TCandResp response(&fields);
    response.fExamNo = 1;
    response.fCandRef = 7;
    response.fStationNo = 3;
    response.fPersonType = ptExaminer;
    response.fExaminerNo = 12;
    response.fQuestionNo = 4;
    response.fResponseNo = 2;
    response.fScanned = true;
    response.fResponses = QStringLiteral("AB");
    response.fGrade = true;
    response.fScore = 2.5F;
    response.fText = QStringLiteral("note");
    response.fExtraFields.Items(0)->fValue = QStringLiteral("B");
    auto table = OpenTable(QStringLiteral("candresps"));
    table->Append();
    response.SaveToFile(table.get());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT grade FROM candresps")).toString(), QStringLiteral("T"));

    // Puts a whole word where saving wrote the single letter T, so that loading has to accept both
    // forms.
    Exec(QStringLiteral("UPDATE candresps SET grade = 'true'"));
    // The update went round the dataset, which must fetch the row again before the load can see
    // it.
    table->Refresh();
    TCandResp read(&fields);
    ASSERT_TRUE(read.LoadFromFile(table.get()));
    EXPECT_TRUE(read.fGrade) << "read by its first letter";
    EXPECT_EQ(read.fPersonType, ptExaminer);
    EXPECT_EQ(read.fExaminerNo, 12);
    EXPECT_EQ(read.fQuestionNo, 4);
    EXPECT_EQ(read.fResponseNo, 2);
    EXPECT_EQ(read.fStationNo, 3);
    EXPECT_TRUE(read.fScanned);
    EXPECT_EQ(read.fResponses, QStringLiteral("AB"));
    EXPECT_EQ(read.fScore, 2.5F);
    EXPECT_EQ(read.fText, QStringLiteral("note"));
    EXPECT_EQ(read.fExtraFields.Items(0)->fValue, QStringLiteral("B"));
    EXPECT_EQ(read.fInitialScore, 0);
    EXPECT_FALSE(read.LoadFromFile(nullptr));
}

TEST_P(CandRespRows, ScoresLoadRoundedToFourDecimalsHalfToEven)
{
    // Ties go to the even digit: 2.71825 lies halfway and becomes 2.7182 because 2 is even, while
    // 0.00015 becomes 0.0002 because 1 is odd. In the same way 0.00005 drops to 0 and -1.00005 to
    // -1. The value 1.23456 is no tie and simply rounds up to 1.2346.
    const struct
    {
        double Stored;
        float Loaded;
    } rows[] = {{1.23456, 1.2346F}, {7, 7}, {0.00005, 0}, {0.00015, 0.0002F}, {2.71825, 2.7182F}, {-1.00005, -1}};

    auto table = OpenTable(QStringLiteral("candresps"));
    TCandResp response;
    for (const auto& row : rows) {
        table->Append();
        table->FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        table->FieldByName(QStringLiteral("candref")).SetAsInteger(1);
        table->FieldByName(QStringLiteral("scanned")).SetAsBoolean(false);
        table->FieldByName(QStringLiteral("score")).SetAsFloat(row.Stored);
        // Posted before loading, so the score comes from a stored row; the new row stays current
        // for LoadFromFile.
        table->Post();
        ASSERT_TRUE(response.LoadFromFile(table.get()));
        EXPECT_EQ(response.fScore, row.Loaded) << row.Stored;
    }
}

TEST_P(CandRespRows, FindUsesOnlyTheNumbersThatAreKnown)
{
    AddRow(1, 0, 0, 0, 0);
    AddRow(2, 1, 12, 0, 1);
    AddRow(3, 1, 14, 3, 0);
    AddRow(4, 2, 14, 3, 2);
    auto table = OpenTable(QStringLiteral("candresps"));
    // Several rows can match, and the order by id settles which of them is the first.
    table->SetIndexFieldNames(QStringLiteral("id"));

    // A -1 leaves that number out of the search, whereas 0 is a value to match. With sheet 1 and
    // item 3 given, row 2 fails on its item 0 and row 3 is found. Sheet 0 with response 1 finds
    // nothing: row 1 has that sheet but response 0, and row 2 has that response but sheet 1.
    const struct
    {
        int Sheet, Examiner, Item, Response;
        int Found; // the row's text; 0 for none
    } rows[] = {
        {-1, -1, -1, -1, 1},
        {1, -1, -1, -1, 2},
        {1, -1, 3, -1, 3},
        {-1, 14, -1, -1, 3},
        {-1, 14, -1, 2, 4},
        {2, 14, 3, 2, 4},
        {1, 12, 0, 1, 2},
        {1, 12, 3, -1, 0},
        {0, -1, -1, 1, 0},
    };

    TCandResp response;
    for (const auto& row : rows) {
        const bool found = response.FindCandRespNo(table.get(), 7, 3, row.Sheet, row.Examiner, row.Item, row.Response);
        EXPECT_EQ(found, row.Found != 0) << row.Sheet << " " << row.Examiner << " " << row.Item << " " << row.Response;
        if (found) {
            EXPECT_EQ(table->FieldByName(QStringLiteral("text")).AsInteger(), row.Found);
        }
    }
    // Another candidate or another station finds nothing even with all other numbers unknown, so
    // these two are always compared.
    EXPECT_FALSE(TCandResp::FindCandResp(*table, 8, 3, -1, -1, -1, -1));
    EXPECT_FALSE(TCandResp::FindCandResp(*table, 7, 2, -1, -1, -1, -1));
    EXPECT_FALSE(response.FindCandRespNo(nullptr, 7, 3, -1, -1, -1, -1));
}

VT_INSTANTIATE_DIALECT_TESTS(CandRespRows);

TEST(CandRespMarks, MissingAndMultipleMarks)
{
    // Blanks around a lone sign don't matter: "<" stands for a missing mark and ">" for a multiple
    // one. An empty text is missing too, but one made of blanks is not, and "<>" is neither.
    const struct
    {
        const char* Text;
        bool Missing, Multiple;
    } rows[] = {{" < ", true, false},
                {"", true, false},
                {"  ", false, false},
                {">", false, true},
                {" >  ", false, true},
                {"A", false, false},
                {"<>", false, false}};

    for (const auto& row : rows) {
        const QString text = QString::fromLatin1(row.Text);
        EXPECT_EQ(TCandResp::IsMissing(text), row.Missing) << row.Text;
        EXPECT_EQ(TCandResp::IsMultiple(text), row.Multiple) << row.Text;
        EXPECT_EQ(TCandResp::IsErrorInResponse(text), row.Missing || row.Multiple) << row.Text;
    }
}
