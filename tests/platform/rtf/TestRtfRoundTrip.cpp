/*
 * Checks TRtfWriter, mostly by feeding its output back to TRtfReader. The parameterized test takes
 * each fixture through read, write, read and write, comparing the two documents and then the two
 * outputs. The other tests look at the written bytes themselves: the line layout, the escapes and
 * the way merged table cells are laid out.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "RtfSignature.h"

class RtfRoundTrip : public ::testing::TestWithParam<const char*>
{
};

// A fixture read, written and read again keeps its text and every format; writing again gives the same bytes.
TEST_P(RtfRoundTrip, WriteAndReadAgainKeepsTextAndFormats)
{
    QTextDocument first;
    TRtfReader::Read(RtfTest::Fixture(QString::fromLatin1(GetParam())), first);
    const QByteArray written = TRtfWriter::Write(first);
    // Asserted first because the reader takes data that is not RTF as plain text, and the
    // comparisons below would then be about markup.
    ASSERT_TRUE(TRtfReader::IsRtf(written));
    QTextDocument second;
    TRtfReader::Read(written, second);
    EXPECT_EQ(second.toPlainText(), first.toPlainText());
    // The signatures are compared as std::string, which gtest prints readably when they differ.
    EXPECT_EQ(RtfTest::Signature(second).toStdString(), RtfTest::Signature(first).toStdString());
    EXPECT_EQ(TRtfWriter::Write(second), written);
}

INSTANTIATE_TEST_SUITE_P(Fixtures,
                         RtfRoundTrip,
                         ::testing::Values("formats.rtf",
                                           "paragraphs.rtf",
                                           "lists.rtf",
                                           "table.rtf",
                                           "uneven-table.rtf",
                                           "merged-table.rtf",
                                           "unicode.rtf",
                                           "pictures.rtf",
                                           "unknown.rtf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension and the hyphens are removed: \"uneven-table.rtf\" becomes
                             // \"uneventable\".
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(RtfWriter, WritesTheLayoutThatLineToolsRelyOn)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("first\n<<New Page>>\nlast {x} \\ é € \U0001F600"));
    const QByteArray rtf = TRtfWriter::Write(doc);
    const QList<QByteArray> lines = rtf.split('\n');
    EXPECT_TRUE(lines.value(0).startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("\\viewkind"); }));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.contains("<<New Page>>\\par"); }));
    EXPECT_TRUE(rtf.contains("last \\{x\\} \\\\ \\'e9 \\'80 \\u-10179?\\u-8704?"));
}

// Merged cells are written once, at the row and column where they start, with one cell end over the columns they
// span; a cell spanning rows is marked as the first of a merge down its column, and in the rows under it as
// continuing it. The paragraphs of a table inside a cell become paragraphs of the cell.
TEST(RtfWriter, WritesMergedCellsOnceWhereTheyStart)
{
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>Scores</p><table border=1><tr><td colspan=2>AB</td><td>C</td></tr>"
                               "<tr><td rowspan=2>D</td><td>E</td><td>F<p>G</p></td></tr>"
                               "<tr><td>H</td><td><table><tr><td>N</td></tr></table>I</td></tr></table>"
                               "<table><tr><td rowspan=2>R</td><td>S</td></tr><tr><td>T<p>U</p></td></tr></table>"));
    QStringList rows;
    for (const QByteArray& line : TRtfWriter::Write(doc).split('\n')) {
        // Keeps just the lines that define a table row or hold cell text; the header and the
        // \"Scores\" paragraph are left out.
        if (line.contains("\\intbl") || line.contains("\\trowd")) {
            QByteArray row = line.trimmed();
            // Shortens the borders of a cell's four sides to one | so that the expected lines stay
            // readable. The second table has no border, so its rows show none.
            row.replace(
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10",
                "|");
            rows.append(QString::fromLatin1(row));
        }
    }
    // The width of 9360 twips is shared evenly: three columns end at 3120, 6240 and 9360, two at
    // 4680 and 9360. AB spans two columns, so its row has a single edge at 6240. The values of 180
    // are paragraph margins of 12 pixels at 15 twips each.
    const QStringList expected {
        QStringLiteral("\\trowd\\trgaph0\\trleft0|\\cellx6240|\\cellx9360"),
        QStringLiteral("\\pard\\intbl AB\\cell \\pard\\intbl C\\cell \\row"),
        QStringLiteral("\\trowd\\trgaph0\\trleft0\\clvmgf|\\cellx3120|\\cellx6240|\\cellx9360"),
        QStringLiteral("\\pard\\intbl D\\cell \\pard\\intbl E\\cell \\pard\\intbl F\\par"),
        QStringLiteral("\\pard\\intbl\\sb180\\sa180 G\\cell \\row"),
        QStringLiteral("\\trowd\\trgaph0\\trleft0\\clvmrg|\\cellx3120|\\cellx6240|\\cellx9360"),
        QStringLiteral("\\pard\\intbl \\cell \\pard\\intbl H\\cell \\pard\\intbl \\par"),
        QStringLiteral("\\pard\\intbl N\\par"),
        QStringLiteral("\\pard\\intbl I\\cell \\row"),
        QStringLiteral("\\trowd\\trgaph0\\trleft0\\clvmgf\\cellx4680\\cellx9360"),
        QStringLiteral("\\pard\\intbl R\\cell \\pard\\intbl S\\cell \\row"),
        QStringLiteral("\\trowd\\trgaph0\\trleft0\\clvmrg\\cellx4680\\cellx9360"),
        QStringLiteral("\\pard\\intbl \\cell \\pard\\intbl T\\par"),
        QStringLiteral("\\pard\\intbl\\sb180\\sa180 U\\cell \\row"),
    };
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());

    // Read back, the cells are merged again; the table inside a cell has become its paragraphs.
    QTextDocument again;
    TRtfReader::Read(TRtfWriter::Write(doc), again);
    // A span is given as {rows x columns}, < continues the cell to the left and ^ the one above.
    // The cell with the inner table begins with an empty paragraph, hence the U+2029 before N.
    const std::vector<std::string> tables {
        "3x3", "AB{1x2}|<|C", "D{2x1}|E|F\u2029G", "^|H|\u2029N\u2029I", "2x2", "R{2x1}|S", "^|T\u2029U"};
    EXPECT_EQ(RtfTest::Tables(again), tables);
}
