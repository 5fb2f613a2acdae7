/*
 * Checks the rules behind a grid of scanned responses: reading marks from the stored text,
 * choosing cell colours, adding up scores, sharing out column widths and accepting typed input,
 * then filling the response and question lists. Marks, colours and widths run as tables, where a
 * struct row holds the inputs beside the expected result. The other tests carry their numbers
 * inline. Item() supplies the three-box response used by the colour and marked-score tests, so
 * changing its score list changes what both must expect.
 */
#include <gtest/gtest.h>

#include "scanning/RespGridRules.h"
#include "scanning/RespList.h"

namespace
{
    // Boxes 0, 1 and 2 carry the letters A, B, C and the scores 0, 1, 2.5. The fractional 2.5
    // makes a sum (1 + 2.5 = 3.5) distinguishable from taking the last mark (2.5).
    TCandRespItem Item(const QString& responses, bool scanned = true, bool takeLast = false)
    {
        TCandRespItem item;
        item.ScoreList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2.5")};
        item.TextList = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        item.Responses = responses;
        item.Scanned = scanned;
        item.TakeLast = takeLast;
        return item;
    }

    struct TMarkCase
    {
        // Becomes the test's name suffix, so it must be unique within the table and use only
        // letters, digits or underscores.
        const char* Name;
        const char* Responses;
        int BoxCount;
        // Indexed by box from the left and read with at(), so it needs at least BoxCount entries.
        QList<bool> Marked;
    };

    class BoxMarks : public ::testing::TestWithParam<TMarkCase>
    {
    };

    TEST_P(BoxMarks, ReadFromTheResponsesText)
    {
        const TMarkCase& row = GetParam();
        for (int box = 0; box < row.BoxCount; ++box) {
            EXPECT_EQ(IsBoxMarked(QString::fromLatin1(row.Responses), box, row.BoxCount), row.Marked.at(box))
                << "box " << box;
        }
        // The index one past the last box must read as unmarked rather than fail.
        EXPECT_FALSE(IsBoxMarked(QString::fromLatin1(row.Responses), row.BoxCount, row.BoxCount));
    }

    // In the current format two leading characters precede one character per box, with * for an
    // unmarked box: ##*B* marks box 1. Older text holds column numbers, where the box is BoxCount
    // minus the column, so 3,2 with three boxes marks boxes 0 and 1.
    INSTANTIATE_TEST_SUITE_P(
        Formats,
        BoxMarks,
        ::testing::Values(TMarkCase {"CurrentOneMark", "##*B*", 3, {false, true, false}},
                          TMarkCase {"CurrentAmbiguous", "#>A*C", 3, {true, false, true}},
                          TMarkCase {"CurrentNoMark", "#<***", 3, {false, false, false}},
                          // A damaged row shorter than the response's boxes: the missing boxes are unmarked.
                          TMarkCase {"CurrentShort", "##A", 3, {true, false, false}},
                          TMarkCase {"CurrentStatusOnly", "#", 3, {false, false, false}},
                          // Older rows name the marked columns counted from the right.
                          TMarkCase {"OlderOneColumn", "1", 3, {false, false, true}},
                          TMarkCase {"OlderTwoColumns", "3,2", 3, {true, true, false}},
                          TMarkCase {"OlderMultiple", ">", 3, {false, false, false}},
                          TMarkCase {"Empty", "", 2, {false, false}}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(RespGridRules, StoredMarksErrorsInBothFormats)
    {
        EXPECT_TRUE(IsResponsesError(QStringLiteral("#>A*C")));
        EXPECT_TRUE(IsResponsesError(QStringLiteral("#<***")));
        EXPECT_FALSE(IsResponsesError(QStringLiteral("##*B*")));
        // A lone > is the older format's error, while a plain column number such as 2 is valid.
        // Empty text counts as an error too, although IsBoxMarked simply finds no marks in it.
        EXPECT_TRUE(IsResponsesError(QStringLiteral(">")));
        EXPECT_TRUE(IsResponsesError(QString()));
        EXPECT_FALSE(IsResponsesError(QStringLiteral("2")));
    }

    struct TColourCase
    {
        const char* Name;
        const char* Responses;
        bool Scanned;
        bool GradeChanged;
        // The text now in the grid, which may differ from the stored Responses; comparing the two
        // is how a corrected row is told from one still in error.
        const char* Text;
        const char* Score;
        // Columns 0 and 1, then 2 and 3.
        TRespCellColour Left;
        TRespCellColour Right;
    };

    class CellColours : public ::testing::TestWithParam<TColourCase>
    {
    };

    TEST_P(CellColours, FirstRuleThatApplies)
    {
        const TColourCase& row = GetParam();
        TCandRespItem item = Item(QString::fromLatin1(row.Responses), row.Scanned);
        item.GradeChanged = row.GradeChanged;
        // The view points at the local item instead of holding a copy, so the item has to outlive
        // it.
        const TRespRowView view {&item, QString::fromLatin1(row.Text), QString::fromLatin1(row.Score)};
        EXPECT_EQ(CellColour(view, 0), row.Left);
        EXPECT_EQ(CellColour(view, 1), row.Left);
        EXPECT_EQ(CellColour(view, 2), row.Right);
        EXPECT_EQ(CellColour(view, 3), row.Right);
    }

    // ScoreDiffers stores a mark on B, worth 1, against a score cell of 2; ScoreMatches stores B
    // and C, and 1 + 2.5 equals its 3.5. The right-hand columns ignore text errors and score
    // differences, so they stay editable in those rows, but they do follow a grade change or an
    // unscanned row. MissingText shows that blanks around < do not hide the error.
    INSTANTIATE_TEST_SUITE_P(
        Rules,
        CellColours,
        ::testing::Values(
            // An error in the text wins over everything after it, a grade change included.
            TColourCase {"TextError", "#>A*C", true, true, ">", "3.5", rccError, rccGradeChanged},
            TColourCase {"MissingText", "##*B*", true, false, " < ", "1", rccError, rccEditable},
            TColourCase {"CorrectedSince", "#>A*C", true, false, "A", "0", rccCorrected, rccEditable},
            TColourCase {"GradeChanged", "##*B*", true, true, "B", "1", rccGradeChanged, rccGradeChanged},
            TColourCase {"NotScanned", "##*B*", false, false, "", "1", rccNotScanned, rccNotScanned},
            TColourCase {"ScoreDiffers", "##*B*", true, false, "B", "2", rccScoreDiffers, rccEditable},
            TColourCase {"ScoreMatches", "##*BC", true, false, "B,C", "3.5", rccScanned, rccEditable},
            // A score cell that is no number counts as equal.
            TColourCase {"ScoreNoNumber", "##*B*", true, false, "B", "", rccScanned, rccEditable}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(RespGridRules, HeaderRowsShowTheHeaderColour)
    {
        // A default view has no item, and that is what identifies a header row, whatever the
        // column.
        EXPECT_EQ(CellColour(TRespRowView {}, 0), rccHeader);
        EXPECT_EQ(CellColour(TRespRowView {}, 3), rccHeader);
    }

    TEST(RespGridRules, MarkedScoreSumsOrTakesTheLast)
    {
        EXPECT_DOUBLE_EQ(MarkedScore(Item(QStringLiteral("##*BC"))), 3.5);
        EXPECT_DOUBLE_EQ(MarkedScore(Item(QStringLiteral("##*BC"), true, true)), 2.5);
        EXPECT_DOUBLE_EQ(MarkedScore(Item(QStringLiteral("#<***"))), 0);
        EXPECT_DOUBLE_EQ(ChoiceValue({1, 2.5, 4}, false), 7.5);
        EXPECT_DOUBLE_EQ(ChoiceValue({1, 2.5, 4}, true), 4);
        // Taking the last of no values must give 0, not read past an empty list.
        EXPECT_DOUBLE_EQ(ChoiceValue({}, true), 0);
    }

    struct TWidthCase
    {
        const char* Name;
        int Available;
        int GridLine;
        int MaxBoxes;
        bool Decimals;
        std::array<int, 4> Widths;
    };

    class ColumnWidthRule : public ::testing::TestWithParam<TWidthCase>
    {
    };

    TEST_P(ColumnWidthRule, SharesOfTheGrid)
    {
        const TWidthCase& row = GetParam();
        EXPECT_EQ(ColumnWidths(row.Available, row.GridLine, row.MaxBoxes, row.Decimals), row.Widths);
    }

    // The second width grows with the box count (100 for five boxes, 200 for ten) and with
    // decimals (250), up to 600 of 1000. The third and fourth stay at a fifth and a tenth, and the
    // first takes what is left: 1000 - 600 - 200 - 100 = 100. With a grid line of 1 the four
    // widths add up to 992, leaving 8 for the lines.
    INSTANTIATE_TEST_SUITE_P(
        Boxes,
        ColumnWidthRule,
        ::testing::Values(TWidthCase {"FiveBoxes", 1000, 1, 5, false, {592, 100, 200, 100}},
                          TWidthCase {"TenBoxes", 1000, 1, 10, false, {492, 200, 200, 100}},
                          TWidthCase {"Decimals", 1000, 1, 5, true, {442, 250, 200, 100}},
                          TWidthCase {"CappedAtSixTenths", 1000, 0, 40, true, {100, 600, 200, 100}},
                          TWidthCase {"NoGridLines", 500, 0, 3, false, {300, 50, 100, 50}}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(RespGridRules, TotalsByGradeLeaveOutDisabledAndNonNumbers)
    {
        // The score total is 2 + 0.5 + 3 = 5.5. The row without a number adds nothing, not even
        // its 1 in the third field, and the disabled 9 is skipped. The last row is a grade, so its
        // 4 goes to the separate grade total.
        const QList<TRespTotalRow> rows {{2.0, true, 0.5f, false},
                                         {3.0, true, 0, false},
                                         {9.0, false, 0, false},
                                         {std::nullopt, true, 1, false},
                                         {4.0, true, 0, true}};
        const TRespTotals totals = Totals(rows);
        EXPECT_DOUBLE_EQ(totals.Score, 5.5);
        EXPECT_DOUBLE_EQ(totals.Grade, 4);
        EXPECT_TRUE(totals.HasGrade);
        // A grade row without a number does not count as having a grade.
        EXPECT_FALSE(Totals({{1.0, true, 0, false}, {std::nullopt, true, 0, true}}).HasGrade);
    }

    TEST(RespGridRules, GradeKindTakenOnlyWhenAllowed)
    {
        // The calls below build on one another through this one item, so their order matters.
        TCandRespItem item;
        item.Grade = false;
        ApplyGradeKind(item, rtGrade, false);
        EXPECT_FALSE(item.Grade);
        EXPECT_FALSE(item.GradeChanged);
        ApplyGradeKind(item, rtGrade, true);
        EXPECT_TRUE(item.Grade);
        EXPECT_TRUE(item.GradeChanged);
        // Applying the same kind again clears GradeChanged: the flag reports the latest call, not
        // whether the grade was ever changed.
        ApplyGradeKind(item, rtGrade, true);
        EXPECT_FALSE(item.GradeChanged);
        ApplyGradeKind(item, rtNormal, true);
        EXPECT_FALSE(item.Grade);
        EXPECT_TRUE(item.GradeChanged);
    }

    TEST(RespGridRules, ScoreCellsAndTypedCharacters)
    {
        EXPECT_EQ(ScoreCellValue(QStringLiteral("2")), 2.0);
        // No value and 0 are different results here: text that is not a number gives an empty
        // optional, which the totals leave out.
        EXPECT_FALSE(ScoreCellValue(QStringLiteral(">")).has_value());
        EXPECT_FALSE(ScoreCellValue(QString()).has_value());
        // Looks like a number but does not convert: 0.
        EXPECT_EQ(ScoreCellValue(QStringLiteral("1-2")), 0.0);
        EXPECT_EQ(FormatGridScore(2.5f), QStringLiteral("2.5"));
        // Four decimals are kept here, while the six-digit value below loses its fraction, .75
        // rounding 123456 up to 123457.
        EXPECT_EQ(FormatGridScore(1.234567), QStringLiteral("1.2346"));
        EXPECT_EQ(FormatGridScore(123456.75), QStringLiteral("123457"));
        for (const QChar c : QStringLiteral("0123456789<>")) {
            EXPECT_TRUE(IsAcceptedGridChar(c));
        }
        // The decimal point and comma are refused as typed characters, even though a formatted
        // score can contain a point.
        for (const QChar c : QStringLiteral("aZ.-, ")) {
            EXPECT_FALSE(IsAcceptedGridChar(c));
        }
    }

    TEST(RespList, AssignsFromTheStationResponseAndTheStoredRow)
    {
        TCustomOSCEResponse response;
        response.fFirstResp = 4;
        response.fLastResp = 6;
        response.fInitialScore = 0.5f;
        response.fMultiMark = true;
        response.fTakeLast = true;
        response.fPage = 2;
        response.fScoring = orsDisabled;
        response.fScoreList = {QStringLiteral("1"), QStringLiteral("2")};
        response.fTextList = {QStringLiteral("a"), QStringLiteral("b")};
        TCandRespItem item;
        item.Assign(response);
        EXPECT_EQ(item.FirstResp, 4);
        EXPECT_EQ(item.LastResp, 6);
        EXPECT_FLOAT_EQ(item.InitialScore, 0.5f);
        EXPECT_TRUE(item.MultiMark && item.TakeLast);
        EXPECT_EQ(item.PageNo, 2);
        EXPECT_FALSE(item.ScoringEnabled());
        // The box count follows the two list entries, not the range 4 to 6, which spans three
        // numbers.
        EXPECT_EQ(item.BoxCount(), 2);
        EXPECT_EQ(item.TextList.at(1), QStringLiteral("b"));

        TCandQuestionList list;
        // Add() returns a reference to the stored element, so the edits below must show up when
        // read back through the list. A copy would leave list[0] without its responses.
        TCandQuestionItem& question = list.Add();
        question.QuestionNo = 3;
        question.CandRespList.Add().ResponseNo = 1;
        question.CandRespList.Add().ResponseNo = 2;
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list[0].CandRespList[1].ResponseNo, 2);
    }
} // namespace
