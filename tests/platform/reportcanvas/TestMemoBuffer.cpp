/*
 * Checks how a memo's text is broken into lines and how the canvas prints them. The parameterised
 * test asks TMemoBuffer directly for its lines, with bounds measured from a sample text so that no
 * width is written as a number. The later tests print through a TReportCanvas and inspect the
 * recorded text items. Printing consumes the memo, so the order of the PrintMemo and MemoLines
 * calls matters there.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/reportcanvas/MemoBuffer.h"
#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportFonts.h"

namespace
{
    struct TWrapCase
    {
        // It becomes part of the test's name, so it may hold only letters, digits and underscores.
        const char* Name;
        const char* Text;
        // The bounds are as wide as this text (plus a hair).
        const char* WidthOf;
        std::vector<const char*> Lines;
    };

    class MemoWrap : public ::testing::TestWithParam<TWrapCase>
    {
    };

    // Reduces the lines to their texts, so that a mismatch is reported as two whole lists;
    // ParagraphEnd has a test of its own.
    QStringList LineTexts(const QList<TMemoBuffer::TLine>& lines)
    {
        QStringList texts;
        for (const TMemoBuffer::TLine& line : lines) {
            texts << line.Text;
        }
        return texts;
    }
} // namespace

TEST_P(MemoWrap, BreaksBetweenWords)
{
    const TWrapCase& c = GetParam();
    const TCanvasFont font;
    TMemoBuffer memo;
    memo.SetText(QString::fromUtf8(c.Text));
    memo.PrintStart = 1;
    // The bounds start at 1 instead of 0, so the wrapping has to use the distance between them.
    // The tiny addition keeps rounding from pushing out the very text that the width was measured
    // on.
    memo.PrintEnd = 1 + TMemoBuffer::LineWidth(font, QString::fromUtf8(c.WidthOf)) + 1e-6;
    QStringList expected;
    for (const char* line : c.Lines) {
        expected << QString::fromUtf8(line);
    }
    EXPECT_EQ(LineTexts(memo.Lines(font)), expected);
}

// In long_word_cut ten letters at a width of four are cut into 4, 4 and 2, and the last two share
// their line with the next word. In paragraphs CR LF, LF and CR each count as one break, so two
// LFs in a row leave an empty line.
INSTANTIATE_TEST_SUITE_P(
    ReportCanvas,
    MemoWrap,
    ::testing::Values(
        TWrapCase {"words", "aaa bbb ccc ddd", "aaa bbb", {"aaa bbb", "ccc ddd"}},
        TWrapCase {"inner_blanks_kept_and_blanks_at_a_break_dropped",
                   "aaa  bbb   ccc",
                   "aaa  bbb",
                   {"aaa  bbb", "ccc"}},
        TWrapCase {"long_word_cut", "aaaaaaaaaa kl", "aaaa", {"aaaa", "aaaa", "aa kl"}},
        TWrapCase {"paragraphs", "one\r\ntwo\n\nthree\rfour", "three four five", {"one", "two", "", "three", "four"}},
        TWrapCase {"trailing_break_ends_the_text", "one\n", "one two", {"one"}},
        TWrapCase {"tab_moves_to_the_next_stop", "a\tb c", "a\tb", {"a\tb", "c"}}),
    [](const ::testing::TestParamInfo<TWrapCase>& info) { return std::string(info.param.Name); });

TEST(ReportCanvas, MemoLineEndsMarkParagraphs)
{
    const TCanvasFont font;
    TMemoBuffer memo;
    memo.SetText(QStringLiteral("aaa bbb ccc\nddd"));
    memo.PrintEnd = ReportTextWidth(font, QStringLiteral("aaa bbb")) + 1e-6;
    const QList<TMemoBuffer::TLine> lines = memo.Lines(font);
    ASSERT_EQ(lines.size(), 3);
    // The first line ends only because "ccc" no longer fits; the second ends at the break and the
    // third at the end of the text.
    EXPECT_FALSE(lines[0].ParagraphEnd);
    EXPECT_TRUE(lines[1].ParagraphEnd);
    EXPECT_TRUE(lines[2].ParagraphEnd);
}

TEST(ReportCanvas, MemoOfRichTextPrintsItsPlainText)
{
    TMemoBuffer memo;
    // The font table leaves no text behind, the blank after a control word belongs to that word,
    // and \par becomes a line break.
    memo.SetRichText(QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello \\b world\\b0\\par again}"));
    EXPECT_EQ(memo.Text(), QStringLiteral("Hello world\nagain"));
}

TEST(ReportCanvas, MemoPrintsBlockJustifiedLinesAndContinuesWhereItStopped)
{
    TReportCanvas canvas;
    canvas.SetMargins(0.5, 0.5, 0.5, 0.5);
    canvas.SetLineHeight(0.25);
    canvas.BeginDocument(QString());
    TMemoBuffer memo;
    memo.SetText(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));
    memo.PrintStart = 1;
    // The width of three words splits the eight words into lines of 3, 3 and 2.
    memo.PrintEnd = 1 + canvas.TextWidth(QStringLiteral("alpha beta gamma")) + 0.01;
    memo.Justify = pjBlock;
    ASSERT_EQ(canvas.MemoLines(memo), 3);

    const double top = canvas.LineTop();
    // A limit of one line takes that line out of the memo: three lines become two, and the next
    // call goes on with "delta".
    EXPECT_EQ(canvas.PrintMemo(memo, 1), 1);
    EXPECT_DOUBLE_EQ(canvas.LineTop(), top + 0.25);
    EXPECT_EQ(canvas.MemoLines(memo), 2);
    memo.NoNewLine = true;
    EXPECT_EQ(canvas.PrintMemo(memo), 2);
    EXPECT_TRUE(memo.Empty());
    // Without a new line after the last one the canvas stays on it.
    EXPECT_DOUBLE_EQ(canvas.LineTop(), top + 0.5);

    const TReportDocument document = canvas.EndDocument();
    QList<TReportText> texts;
    for (const TReportItem& item : document.Pages.first().Items) {
        // std::get throws for another kind of item, so this also proves that the memo records
        // nothing but text.
        texts.append(std::get<TReportText>(item));
    }
    // Lines 1 and 2: their words spread to the right bound; line 3 ends its paragraph and stays as it is.
    ASSERT_EQ(texts.size(), 3 + 3 + 1);
    EXPECT_NEAR(texts[2].Origin.x() + ReportTextWidth(texts[2].Font, QStringLiteral("gamma")), memo.PrintEnd, 1e-9);
    EXPECT_NEAR(texts[5].Origin.x() + ReportTextWidth(texts[5].Font, QStringLiteral("zeta")), memo.PrintEnd, 1e-9);
    EXPECT_EQ(texts[6].Text, QStringLiteral("eta theta"));
    EXPECT_DOUBLE_EQ(texts[6].Origin.x(), 1);
}

TEST(ReportCanvas, MemoStartsNewPagesWhenAskedTo)
{
    int headers = 0;
    TReportCanvas canvas;
    canvas.SetMargins(0.5, 0.5, 0.5, 0.5);
    canvas.SetLineHeight(1.0);
    canvas.SetPageEvents([&](TReportCanvas&) { ++headers; }, nullptr);
    canvas.BeginDocument(QString());
    TMemoBuffer memo;
    memo.SetText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14"));
    memo.PrintEnd = 7;
    // 10.69 inches hold ten lines of one inch.
    EXPECT_EQ(canvas.PrintMemo(memo, 0, true), 14);
    EXPECT_EQ(canvas.CurrentPage(), 2);
    // The header runs for the page that BeginDocument starts as well as for the one the memo adds.
    EXPECT_EQ(headers, 2);
    const TReportDocument document = canvas.EndDocument();
    // The page height of 11.69 less two margins of 0.5 leaves room for ten lines, and the other
    // four go to the second page.
    EXPECT_EQ(document.Pages[0].Items.size(), 10);
    EXPECT_EQ(document.Pages[1].Items.size(), 4);
}
