/*
 * Checks how rows of differing cells are fitted into one Qt table, both when cell edges differ and
 * when cells carry merge marks. The parameterized test reads each shape, compares it with the
 * expected grid, then writes and reads it again to show that the merges survive. Separate tests
 * cover merge marks without cells, rows with too many different edges and a fixture that combines
 * several kinds of merge.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTextDocument>
#include <QTextTable>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "RtfSignature.h"

namespace
{
    // Sets the table between two paragraphs. The \\pard in front of \"After\" ends the table, so a
    // body can stop right after its last \\row.
    QByteArray MergeDocument(const QByteArray& body)
    {
        return "{\\rtf1\\ansi Before\\par " + body + "\\pard After\\par}";
    }
} // namespace

struct TMergeCase
{
    // Serves as the test's name, which allows letters, digits and underscores only, and as the
    // text PrintTo shows.
    const char* Name;
    // Each \\cellx gives the right edge of a cell in twips, and the marks in front of it belong to
    // that cell. \\clmgf and \\clmrg start and continue a merge along the row, \\clvmgf and
    // \\clvmrg one down the column.
    QByteArray Body;
    // The size comes first, then a string per row. The cell that starts a merge shows its span as
    // {rows x columns}; the places it covers show < when it comes from the left and ^ when it
    // comes from above. In \"big{2x2}|<|a\" the first cell takes two columns and two rows.
    std::vector<std::string> Tables;
};

// gtest finds this overload through the argument's type and uses it to show the parameter. Without
// it the struct would be printed as raw bytes.
void PrintTo(const TMergeCase& mergeCase, std::ostream* os)
{
    *os << mergeCase.Name;
}

class RtfTableMerges : public ::testing::TestWithParam<TMergeCase>
{
};

// Each shape is read with its cells under the columns their edges and marks give, no text lost; written and read
// again it keeps that shape, and writing it once more gives the same bytes.
TEST_P(RtfTableMerges, ReadAndRoundTripped)
{
    QTextDocument doc;
    TRtfReader::Read(MergeDocument(GetParam().Body), doc);
    EXPECT_EQ(RtfTest::Tables(doc), GetParam().Tables);
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Before\n")));
    // The last \\par opens no further paragraph, so the text ends with \"After\" and no newline.
    EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("\nAfter")));

    const QByteArray written = TRtfWriter::Write(doc);
    QTextDocument again;
    TRtfReader::Read(written, again);
    // Compared with the expected shape and not with the first document, so this check stands on
    // its own if the first reading was wrong.
    EXPECT_EQ(RtfTest::Tables(again), GetParam().Tables);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(TRtfWriter::Write(again), written);
}

// The columns are the edges of all rows together. Edges 3000, 6000 and 2000, 4000, 6000 give four
// columns ending at 2000, 3000, 4000 and 6000, so a, b and d cover two each. Edges less than a
// pixel of 15 twips apart count as one, as 2000 and 2010 do. Texts merged along a row are joined
// by a space, those merged down a column become paragraphs. A continuing mark without a start, or
// under a cell of other columns, leaves an ordinary cell. A cell beyond the defined ones gets a
// new column at the right.
INSTANTIATE_TEST_SUITE_P(
    Shapes,
    RtfTableMerges,
    ::testing::Values(
        TMergeCase {"wideCellByEdge",
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl a\\cell b\\cell c\\cell\\row"
                    "\\trowd\\cellx4000\\cellx6000\\intbl wide\\cell d\\cell\\row",
                    {"2x3", "a|b|c", "wide{1x2}|<|d"}},
        TMergeCase {"wideRowFirst",
                    "\\trowd\\cellx2000\\cellx6000\\intbl a\\cell wide\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl b\\cell c\\cell d\\cell\\row",
                    {"2x3", "a|wide{1x2}|<", "b|c|d"}},
        TMergeCase {"edgesOfDifferentRowsInterleave",
                    "\\trowd\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl c\\cell d\\cell e\\cell\\row",
                    {"2x4", "a{1x2}|<|b{1x2}|<", "c|d{1x2}|<|e"}},
        TMergeCase {"edgesAPixelApartAreOne",
                    "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx2010\\cellx3995\\intbl c\\cell d\\cell\\row",
                    {"2x2", "a|b", "c|d"}},
        TMergeCase {"byMarks",
                    "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000\\intbl ab\\cell\\cell c\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl d\\cell e\\cell f\\cell\\row",
                    {"2x3", "ab{1x2}|<|c", "d|e|f"}},
        TMergeCase {"byMarksKeepsTheTextOfEveryCell",
                    "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\clmrg\\cellx6000\\intbl a\\cell b\\cell c\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl d\\cell e\\cell f\\cell\\row",
                    {"2x3", "a b c{1x3}|<|<", "d|e|f"}},
        TMergeCase {"vertical",
                    "\\trowd\\clvmgf\\cellx2000\\cellx4000\\intbl top\\cell x\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl\\cell y\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl\\cell z\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\intbl u\\cell v\\cell\\row",
                    {"4x2", "top{3x1}|x", "^|y", "^|z", "u|v"}},
        TMergeCase {"verticalKeepsTheTextUnderTheFirst",
                    "\\trowd\\clvmgf\\cellx2000\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx2000\\intbl b\\cell\\row",
                    {"2x1", "a\u2029b{2x1}", "^"}},
        TMergeCase {"twoVerticalMergesOneAfterTheOther",
                    "\\trowd\\clvmgf\\cellx2000\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx2000\\intbl\\cell\\row"
                    "\\trowd\\clvmgf\\cellx2000\\intbl b\\cell\\row\\trowd\\clvmrg\\cellx2000\\intbl\\cell\\row",
                    {"4x1", "a{2x1}", "^", "b{2x1}", "^"}},
        TMergeCase {"bothByEdge",
                    "\\trowd\\clvmgf\\cellx4000\\cellx6000\\intbl big\\cell a\\cell\\row"
                    "\\trowd\\clvmrg\\cellx4000\\cellx6000\\intbl\\cell b\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl c\\cell d\\cell e\\cell\\row",
                    {"3x3", "big{2x2}|<|a", "^|^|b", "c|d|e"}},
        TMergeCase {
            "bothByMarks",
            "\\trowd\\clmgf\\clvmgf\\cellx2000\\clmrg\\clvmgf\\cellx4000\\cellx6000\\intbl big\\cell\\cell a\\cell"
            "\\row\\trowd\\clmgf\\clvmrg\\cellx2000\\clmrg\\clvmrg\\cellx4000\\cellx6000\\intbl\\cell\\cell b\\cell"
            "\\row\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl c\\cell d\\cell e\\cell\\row",
            {"3x3", "big{2x2}|<|a", "^|^|b", "c|d|e"}},
        TMergeCase {"rowWithFewerCellsThanDefined",
                    "\\trowd\\cellx2000\\cellx6000\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl c\\cell\\row",
                    {"2x3", "a|b{1x2}|<", "c||"}},
        TMergeCase {"firstMarkWithoutCellsFollowing",
                    "\\trowd\\cellx2000\\clmgf\\cellx4000\\intbl a\\cell b\\cell\\row",
                    {"1x2", "a|b"}},
        TMergeCase {"nextMarkWithoutAFirst",
                    "\\trowd\\clmrg\\cellx2000\\cellx4000\\clmrg\\cellx6000\\intbl a\\cell b\\cell c\\cell\\row",
                    {"1x3", "a|b|c"}},
        TMergeCase {"verticalNextWithoutAFirst",
                    "\\trowd\\clvmrg\\cellx2000\\intbl a\\cell\\row\\trowd\\cellx2000\\intbl b\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\intbl c\\cell\\row",
                    {"3x1", "a", "b", "c"}},
        TMergeCase {"verticalNextUnderACellOfOtherColumns",
                    "\\trowd\\clvmgf\\cellx4000\\intbl wide\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row",
                    {"2x2", "wide{1x2}|<", "a|b"}},
        TMergeCase {"marksWithoutACellDefinition",
                    "\\trowd\\cellx2000\\intbl a\\cell\\row\\trowd\\clmgf\\clvmgf\\intbl b\\cell\\row",
                    {"2x1", "a", "b"}},
        TMergeCase {"moreCellsThanDefinedAfterAWideOne",
                    "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row\\trowd\\cellx4000\\intbl w\\cell x\\cell"
                    "\\row",
                    {"2x3", "a|b|", "w{1x2}|<|x"}}),
    [](const ::testing::TestParamInfo<TMergeCase>& info) { return std::string(info.param.Name); });

// A damaged definition with merge marks and no cells makes no table and loses no text.
TEST(RtfTableMerges, MarksWithoutCellsMakeNoTable)
{
    QTextDocument doc;
    // The definition is followed by \\par with no \\intbl or \\cell in between, so no row ever
    // starts. That \\par ends an empty paragraph, which is the blank line between \"Before\" and
    // \"Middle\".
    TRtfReader::Read(MergeDocument("\\trowd\\clmgf\\cellx1000\\clmrg\\clvmrg\\cellx2000\\clvmgf\\par Middle\\par"),
                     doc);
    EXPECT_EQ(RtfTest::FirstTable(doc), nullptr);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Before\n\nMiddle\nAfter"));
}

// Rows whose edges together make more boundaries than a table may have columns keep their cells one column each,
// in their order, rather than a table of thousands of columns or cells lost.
TEST(RtfTableMerges, RowsWithMoreEdgesThanATableMayHaveArePlacedInTheirOrder)
{
    QByteArray body;
    for (int row = 0; row < 2; ++row) {
        body += "\\trowd";
        for (int cell = 1; cell <= 40; ++cell) {
            // The first row has edges 100, 200 and so on to 4000, the second 150, 250 and so on to
            // 4050. They lie 50 twips apart, more than a pixel of 15, so none fall together and
            // the two rows make 80 boundaries.
            body += "\\cellx" + QByteArray::number(cell * 100 + row * 50);
        }
        body += "\\intbl";
        for (int cell = 0; cell < 40; ++cell) {
            body += " r" + QByteArray::number(row) + "c" + QByteArray::number(cell) + "\\cell";
        }
        body += "\\row";
    }
    QTextDocument doc;
    TRtfReader::Read(MergeDocument(body), doc);
    QTextTable* table = RtfTest::FirstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    // Forty columns, not 80: the cells are placed by their number in the row and their edges are
    // not used to line them up.
    EXPECT_EQ(table->columns(), 40);
    EXPECT_EQ(RtfTest::CellText(table, 0, 0), QStringLiteral("r0c0"));
    EXPECT_EQ(RtfTest::CellText(table, 1, 39), QStringLiteral("r1c39"));
    // Placed by edges, a cell of one row would reach across an edge of the other and span two
    // columns. A span of 1 shows that this did not happen.
    EXPECT_EQ(table->cellAt(1, 39).columnSpan(), 1);
}

// A word processor's table: a heading over two columns by marks, a total over two rows, comments in a cell as wide
// as two.
TEST(RtfTableMerges, AWordProcessorsTable)
{
    QTextDocument doc;
    TRtfReader::Read(RtfTest::Fixture(QStringLiteral("merged-table.rtf")), doc);
    // \"Station 1\" is merged over two columns, 17 over two rows, and the comments cell over two
    // columns in the last row. The 9 and 8 to the left of ^ show that the merge downwards leaves
    // its neighbours in their own columns.
    const std::vector<std::string> expected {"4x3",
                                             "Station 1{1x2}|<|Total",
                                             "History|Examination|17{2x1}",
                                             "9|8|^",
                                             "Comments over two columns{1x2}|<|pass"};
    EXPECT_EQ(RtfTest::Tables(doc), expected);
    QTextTable* table = RtfTest::FirstTable(doc);
    ASSERT_NE(table, nullptr);
    // The columns are the rows' edges together: three of 2880 twips, as a layout pixel is 15 twips.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    // Asserted because the lines below read the entries at 0 and 2. Each is 2880 / 15 = 192
    // pixels.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths.at(0).rawValue(), 192);
    EXPECT_EQ(widths.at(2).rawValue(), 192);
    // Merging must keep the character format of the heading, not only its text.
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().charFormat().fontWeight(), QFont::Bold);
}
