/*
 * Checks how the marks of one response turn into a status, score and text, and how a sheet's data
 * string is cut into its sections. Each row of the parameter table feeds three boxes through
 * EvaluateMarks and compares what that leaves in the item. The buffer tests share the small
 * definition from Define, cut a string with it and read the sections back through Marks, GridCell
 * and Special. Positions given to Cut, GridCell and Special count from 1, while boxes and byte
 * indexes count from 0.
 */
#include <functional>

#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "model/ExtraField.h"
#include "model/ExtraFields.h"
#include "model/SheetDef.h"
#include "scanning/MarkEvaluation.h"
#include "scanning/OSCEBuffer.h"
#include "scanning/RespList.h"

namespace
{
    // The lists are matched to boxes by index, so box 1 is worth 1 with text b. The 2.5 makes the
    // sum of boxes 1 and 2, 3.5, a score that no single box gives.
    TCandRespItem Response(bool multiMark = false, bool takeLast = false)
    {
        TCandRespItem item;
        item.ScoreList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2.5")};
        item.TextList = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        item.MultiMark = multiMark;
        item.TakeLast = takeLast;
        return item;
    }

    // One table row: the inputs first, then what the item must hold afterwards. Marks needs a
    // character for each of the three boxes, a space standing for an empty one.
    struct TMarksCase
    {
        const char* Name;
        bool MultiMark;
        bool TakeLast;
        // Per box: the character read and its darkness.
        const char* Marks;
        std::array<quint8, 3> Densities;
        // '#' for an accepted response, '<' when no box is marked, '>' when two marks are too
        // close to choose between.
        char Status;
        float Score;
        const char* Text;
        // A '#', then the status, then one character per box with a blank written as '*': " B "
        // accepted gives ##*B*.
        const char* Responses;
        // The darkness of the mark that decided the result; the rows with MultiMark or TakeLast
        // set expect 0.
        quint8 Density;
    };

    class MarkRules : public ::testing::TestWithParam<TMarksCase>
    {
    };

    TEST_P(MarkRules, ScoreTextAndResponses)
    {
        const TMarksCase& row = GetParam();
        TCandRespItem item = Response(row.MultiMark, row.TakeLast);
        // The last argument is the darkness margin. The table's densities are chosen around 9 - 5
        // = 4 and 9 + 5 = 14, so changing it changes the expected results.
        const QChar status = EvaluateMarks(
            item,
            [&row](int box) {
                return TBoxMark {row.Marks[box], row.Densities[std::size_t(box)]};
            },
            5);
        EXPECT_EQ(status, QLatin1Char(row.Status));
        EXPECT_FLOAT_EQ(item.Score, row.Score);
        EXPECT_EQ(item.Text, QString::fromLatin1(row.Text));
        EXPECT_EQ(item.Responses, QString::fromLatin1(row.Responses));
        EXPECT_EQ(item.Density, row.Density);
        EXPECT_TRUE(item.Scanned);
    }

    // The lambda puts Name into the test's name, so names must be unique and hold only letters,
    // digits or underscores.
    INSTANTIATE_TEST_SUITE_P(
        Boxes,
        MarkRules,
        ::testing::Values(TMarksCase {"OneMark", false, false, " B ", {0, 9, 0}, '#', 1, "b", "##*B*", 9},
                          TMarksCase {"NoMark", false, false, " <<", {0, 0, 0}, '<', 0, "<", "#<***", 0},
                          // The second box taken first at 9; the third at 12 is within 5 of it: ambiguous.
                          TMarksCase {"DensityTie", false, false, " BC", {0, 9, 12}, '>', 0, ">", "#>*BC", 12},
                          // At 15 it is darker than 9 + 5: it replaces the second.
                          TMarksCase {"DensityReplaces", false, false, " BC", {0, 9, 15}, '#', 2.5f, "c", "##*BC", 15},
                          // A mark lighter than 9 - 5 is ignored.
                          TMarksCase {"LighterIgnored", false, false, " BC", {0, 9, 3}, '#', 1, "b", "##*BC", 9},
                          TMarksCase {"MultiMarkSums", true, false, " BC", {0, 9, 12}, '#', 3.5f, "b,c", "##*BC", 0},
                          TMarksCase {"MultiMarkTakeLast", true, true, "AB ", {4, 9, 0}, '#', 1, "a,b", "##AB*", 0},
                          TMarksCase {"TakeLastAlone", false, true, "AB ", {4, 9, 0}, '#', 1, "b", "##AB*", 0}),
        [](const auto& info) { return std::string(info.param.Name); });

    // The widths add up to 4 + 3 + 2 + 2 + 2 + 2 * 3 = 19 characters; the slices expected below
    // depend on each of them.
    void Define(TSheetDef& def)
    {
        def.fSheetIDLength = 4;
        def.fCandNoLength = 3;
        def.fExaminerNoLength = 2;
        def.fStationNoLength = 2;
        def.fNoOfSpecials = 2;
        def.fNoOfQuestions = 2;
        def.fNoOfColumns = 3;
    }

    TEST(OSCEBuffer, CutsTheSectionsInOrderFromThePageStart)
    {
        TSheetDef def;
        Define(def);
        auto field = std::make_unique<TExtraField>();
        // With the page starting at data position 3, field position 3 is data position 5. Its four
        // characters overlap the end of SheetID and the start of CandNo.
        field->fBufferPos = 3;
        field->fBufferLength = 4;
        def.ExtraFields().Add(std::move(field));
        const QByteArray data = QByteArrayLiteral("xx1010C07E1S4PQabcdefZZ");
        QByteArray densities(data.size(), '\0');
        // Index 16 is the b: the page starts at index 2 and 13 characters precede the grid, which
        // puts cell (1, 1) at index 15.
        densities[16] = 12;
        TOSCEBuffer buffer;
        buffer.Cut(data, densities, 3, def);
        EXPECT_EQ(buffer.SheetID.Marks, QByteArrayLiteral("1010"));
        EXPECT_EQ(buffer.CandNo.Marks, QByteArrayLiteral("C07"));
        EXPECT_EQ(buffer.ExaminerNo.Marks, QByteArrayLiteral("E1"));
        EXPECT_EQ(buffer.StationNo.Marks, QByteArrayLiteral("S4"));
        EXPECT_EQ(buffer.Specials.Marks, QByteArrayLiteral("PQ"));
        quint8 density = 0;
        EXPECT_EQ(buffer.GridCell(1, 2, &density), 'b');
        EXPECT_EQ(density, 12);
        // The grid runs question by question: (2 - 1) * 3 + 3 = 6, the sixth grid character.
        EXPECT_EQ(buffer.GridCell(2, 3), 'f');
        // Beyond the definition's grid the cells are empty.
        EXPECT_EQ(buffer.GridCell(3, 1), ' ');
        EXPECT_EQ(buffer.Special(2), 'Q');
        EXPECT_EQ(buffer.Special(3), ' ');
        // An extra field at its own position from the page start.
        EXPECT_EQ(buffer.Extras[0].Marks, QByteArrayLiteral("10C0"));
    }

    TEST(OSCEBuffer, DataShorterThanTheDefinitionReadsAsSpaces)
    {
        TSheetDef def;
        Define(def);
        TOSCEBuffer buffer;
        // SheetID takes four of the six characters, which leaves C0 for the three of CandNo; the
        // gap is filled on the right, so a section keeps its defined width.
        buffer.Cut(QByteArrayLiteral("1010C0"), QByteArray(6, '\0'), 1, def);
        EXPECT_EQ(buffer.CandNo.Marks, QByteArrayLiteral("C0 "));
        EXPECT_EQ(buffer.GridCell(2, 3), ' ');
    }

    TEST(OSCEBuffer, SectionsBeyondTheirLimitsRaise)
    {
        // Long enough for every widened definition, the largest needing 13 + 201 * 3 = 616
        // characters, so short data plays no part in the exceptions.
        const QByteArray data(2000, ' ');
        const QByteArray densities(2000, '\0');
        // Each change oversizes a single width of a freshly defined sheet, so one limit cannot
        // hide another.
        const std::function<void(TSheetDef&)> widen[] = {[](TSheetDef& def) { def.fSheetIDLength = 33; },
                                                         [](TSheetDef& def) { def.fNoOfColumns = 27; },
                                                         [](TSheetDef& def) { def.fNoOfQuestions = 201; },
                                                         [](TSheetDef& def) { def.fNoOfSpecials = 11; }};
        for (const auto& change : widen) {
            TSheetDef def;
            Define(def);
            change(def);
            TOSCEBuffer buffer;
            EXPECT_THROW(buffer.Cut(data, densities, 1, def), EConvertError);
        }
        TSheetDef def;
        Define(def);
        TOSCEBuffer buffer;
        buffer.Cut(data, densities, 1, def);
        // Unlike cell (3, 1) above, which is merely outside the definition and reads as a space,
        // these indexes lie outside the buffer's own limits.
        EXPECT_THROW(buffer.GridCell(201, 1), EConvertError);
        EXPECT_THROW(buffer.GridCell(1, 27), EConvertError);
        EXPECT_THROW(buffer.Special(0), EConvertError);
        EXPECT_THROW(buffer.Special(11), EConvertError);
    }
} // namespace
