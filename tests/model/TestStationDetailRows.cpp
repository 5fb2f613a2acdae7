/*
 * Checks how a station detail travels between memory and a row of the osce table. FillDetail
 * supplies a known detail, SaveNew writes it into a fresh row, and the tests then either look at
 * single raw columns or load the row into a second detail and compare the two. Passing an
 * examination's border and score details as parents changes what is stored, since values equal to
 * the parent's are left null. The last test stays in memory and covers copying and comparing.
 */
#include <gtest/gtest.h>

#include <QtNumeric>

#include "data/twQuery.h"
#include "model/OSCEStationDetail.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    class StationDetailRows : public TModelDatabaseTest
    {
    protected:
        // Writes the detail into a new osce row of examination 1, station 1, with the given parents.
        void SaveNew(TOSCEStationDetail& detail, TOSCEBorderDetail* border, TOSCEScoreDetail* score)
        {
            // The key fields and the detail's own columns are all filled between Append and Post,
            // so they reach the table as one record. The key is fixed, so a test that saves twice
            // empties the table first.
            auto table = OpenTable(QStringLiteral("osce"));
            table->Append();
            table->FieldByName(QStringLiteral("examno")).SetAsInteger(1);
            table->FieldByName(QStringLiteral("qnnumber")).SetAsInteger(1);
            table->FieldByName(QStringLiteral("version")).SetAsInteger(1);
            table->FieldByName(QStringLiteral("language")).SetAsInteger(0);
            detail.SaveToFile(table.get(), border, score);
            table->Post();
        }

        QVariant Column(const char* name)
        {
            // There is no WHERE clause, so the result is only meaningful while osce holds a single
            // row. The name is pasted into the SQL text and has to be a plain column name.
            return Scalar(QStringLiteral("SELECT %1 FROM osce").arg(QLatin1String(name)));
        }
    };

    void FillDetail(TOSCEStationDetail& detail)
    {
        // Comes before the assignments, so nothing it initialises can overwrite them.
        detail.CreateQuestion();
        detail.fStnStyle = ossRolePlay;
        detail.fShortTitle = QStringLiteral("Chest pain");
        detail.fDoubleStn = true;
        detail.fResponseNumbering = nsRoman;
        detail.fResponseSeparator = QStringLiteral(")");
        detail.fTickBoxEx = true;
        // The second heading contains a comma on purpose: the round trip below must return two
        // headings, not three.
        detail.fTickBoxHeadingsEx = {QStringLiteral("Done"), QStringLiteral("Not done, or partly")};
        detail.fTickBoxRP = true;
        detail.fTickBoxHeadingsRP = {QStringLiteral("Felt heard")};
        detail.ScoreDetail().fPassMark = 10;
        detail.ScoreDetail().fQnMaxScore = 6;
        detail.BorderDetail().fHeaderBorder = TBorder {bsTop};
        detail.BorderDetail().fHeaderBorderLine = blDash;
        detail.BorderDetail().fHeaderBorderWidth = blwThick;
        detail.BorderDetail().fQuestionBorder = TBorder {bsLeft};
        detail.BorderDetail().fResponseBorder = rbsEach;
        detail.BorderDetail().fRespBorderLine = blDouble;
        detail.BorderDetail().fRespBorderWidth = blwHairline;
        detail.ScoreDetail().fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
        detail.ScoreDetail().fGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass")};
    }
} // namespace

TEST_P(StationDetailRows, ShortTitleAndSeparatorAreCutAtFifty)
{
    TOSCEStationDetail detail;
    FillDetail(detail);
    // Ten characters over the limit, with a different letter for each field so that a mix-up of
    // columns would show.
    detail.fShortTitle = QString(60, u's');
    detail.fResponseSeparator = QString(60, u'-');
    SaveNew(detail, nullptr, nullptr);
    EXPECT_EQ(Column("shorttitle").toString(), QString(50, u's'));
    EXPECT_EQ(Column("number").toString(), QString(50, u's')) << "the short title is mirrored into number";
    EXPECT_EQ(Column("respsep").toString(), QString(50, u'-'));
    // The two flags are stored with different letters, Y for the double station and T for the tick
    // box.
    EXPECT_EQ(Column("doublestn").toString(), QStringLiteral("Y"));
    EXPECT_EQ(Column("tickbox").toString(), QStringLiteral("T"));
}

TEST_P(StationDetailRows, OlderRowsReadTheShortTitleFromNumberAndOnlyAnUpperYDoubles)
{
    // shorttitle is left null here, which makes the load fall back to number. The lower-case y
    // counts as true for tickbox but as false for doublestn.
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, number, doublestn, tickbox, tickboxrp) "
                        "VALUES (1, 1, 1, 0, 'Old title', 'y', 'y', 'F')"));
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, shorttitle, number, doublestn) "
                        "VALUES (1, 2, 1, 0, 'New title', 'Old title', 'Y')"));
    auto table = OpenTable(QStringLiteral("osce"));
    // Fixes the record order, so the first load sees station 1 and Next moves to station 2.
    table->SetIndexFieldNames(QStringLiteral("qnnumber"));
    TOSCEStationDetail detail;
    ASSERT_TRUE(detail.LoadFromFile(table.get(), nullptr, nullptr));
    EXPECT_EQ(detail.fShortTitle, QStringLiteral("Old title"));
    EXPECT_FALSE(detail.fDoubleStn);
    EXPECT_TRUE(detail.fTickBoxEx);
    EXPECT_FALSE(detail.fTickBoxRP);
    table->Next();
    // Reuses the same object, so the load must also replace what the first row left in it.
    ASSERT_TRUE(detail.LoadFromFile(table.get(), nullptr, nullptr));
    EXPECT_EQ(detail.fShortTitle, QStringLiteral("New title"));
    EXPECT_TRUE(detail.fDoubleStn);
}

TEST_P(StationDetailRows, SavedAgainstParentsOnlyDifferencesAndNoInheritValuesAreStored)
{
    // Against the values of FillDetail, the header border, pass mark and grades are equal, while
    // the item maximum differs, 6 against 5.
    TOSCEBorderDetail examBorder;
    examBorder.fHeaderBorder = TBorder {bsTop};
    TOSCEScoreDetail examScore;
    examScore.CreateQuestion();
    examScore.fPassMark = 10;
    examScore.fMaxScore = 20;
    examScore.fQnMaxScore = 5;
    examScore.fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
    examScore.fGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass")};

    TOSCEStationDetail detail;
    FillDetail(detail);
    detail.ScoreDetail().fMaxScore = 20;
    // The maximum equals the examination's 20 and would otherwise be left null; listing it here
    // forces it to be stored.
    detail.ScoreDetail().fNoInherit = TOSCENoInherits {oniMaxScore};
    SaveNew(detail, &examBorder, &examScore);

    EXPECT_TRUE(Column("passmark").isNull()) << "equal to the examination's";
    EXPECT_TRUE(Column("hborder").isNull());
    EXPECT_TRUE(Column("gradetext").isNull());
    EXPECT_DOUBLE_EQ(Column("maxscore").toDouble(), 20) << "never inherited, so stored as its own";
    EXPECT_DOUBLE_EQ(Column("qnmaxscore").toDouble(), 6);

    auto table = OpenTable(QStringLiteral("osce"));
    TOSCEStationDetail loaded;
    // Given the same exceptions as the saved detail, so both treat the maximum alike when loading
    // and comparing.
    loaded.ScoreDetail().fNoInherit = TOSCENoInherits {oniMaxScore};
    ASSERT_TRUE(loaded.LoadFromFile(table.get(), &examBorder, &examScore));
    EXPECT_TRUE(loaded.Compare(&detail));
    EXPECT_EQ(loaded.fTickBoxHeadingsEx, detail.fTickBoxHeadingsEx);
    // The column is null, so this 10 comes from examScore.
    EXPECT_FLOAT_EQ(loaded.ScoreDetail().fPassMark, 10);

    // Frees the key for the second save and keeps Column looking at one row.
    Exec(QStringLiteral("DELETE FROM osce"));
    SaveNew(detail, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(Column("passmark").toDouble(), 10) << "without parents every value is written as held";
    EXPECT_EQ(Column("gradetext").toString(), QStringLiteral("Fail,Pass"));
}

TEST_P(StationDetailRows, ARowThatCannotBeReadLoadsFalse)
{
    Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (1, 1, 1, 0)"));
    TtwQuery query;
    // The row exists but the query delivers only two key columns, so the load fails for want of
    // the other fields, not for want of a record.
    query.SQL() = {QStringLiteral("SELECT examno, qnnumber FROM osce")};
    query.Open();
    TOSCEStationDetail detail;
    EXPECT_FALSE(detail.LoadFromFile(&query, nullptr, nullptr));
    EXPECT_FALSE(detail.LoadFromFile(nullptr, nullptr, nullptr));
}

TEST(StationDetail, AssignCopiesEverythingButTheParentAndPrintPositions)
{
    TOSCEStationDetail parent;
    TOSCEStationDetail source;
    FillDetail(source);
    source.SetParent(&parent);
    source.fPage = 3;
    TOSCEStationDetail copy;
    copy.Assign(&source);
    // Holds although page and parent differ, so Compare leaves both out of account.
    EXPECT_TRUE(copy.Compare(&source));
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.fPage, 0);
    // Changes the copy's list alone; if the two details shared it, they would still compare equal.
    copy.fTickBoxHeadingsRP.append(QStringLiteral("More"));
    EXPECT_FALSE(copy.Compare(&source));
    EXPECT_FALSE(copy.Compare(nullptr));
}

// Supplies the parameters for the TEST_P cases above, which would not run without an
// instantiation.
VT_INSTANTIATE_DIALECT_TESTS(StationDetailRows);
