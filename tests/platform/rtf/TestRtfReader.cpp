/*
 * Feeds RTF to TRtfReader::Read and checks the QTextDocument it fills through Qt's own model of
 * blocks, runs, lists, tables and image resources. Fixture tests go through Load and then find
 * their place by searching for a piece of text, so a searched word has to occur first at the spot
 * that is meant. Damaged and very large inputs are built in the code as byte strings. Two
 * parameterized suites each run many cases through one test body: damaged documents are compared
 * as plain text, table shapes as the list of strings that RtfTest::Tables returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "RtfSignature.h"

namespace
{
    // Walks the blocks in document order, those inside table cells included, and returns the first
    // whose text contains the given piece. With no match the result is an invalid block, which has
    // no list and a default format, so a test that depends on the block being there checks
    // isValid() or compares its text.
    QTextBlock BlockWith(const QTextDocument& doc, const QString& text)
    {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(text)) {
                return b;
            }
        }
        return {};
    }

    // Searches run by run, where a run is a stretch of one character format. The text must
    // therefore lie inside a single run: a piece that begins in bold and ends in normal weight is
    // not found, although BlockWith would find it.
    QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text)
    {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().text().contains(text)) {
                    return it.fragment().charFormat();
                }
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on, and unlike the ASSERT macros it
        // may stand in a function that returns a value. The caller then goes on with a default
        // format.
        ADD_FAILURE() << "no run with " << text.toStdString();
        return {};
    }

    // Collects the format of each image run in document order, so an index into the result follows
    // the order of the pictures in the text.
    QList<QTextImageFormat> Images(const QTextDocument& doc)
    {
        QList<QTextImageFormat> images;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat()) {
                    images.append(it.fragment().charFormat().toImageFormat());
                }
            }
        }
        return images;
    }

    // Fills the caller's document and returns its address, so the caller keeps ownership. An empty
    // fixture is reported by name first, which tells a file that was not found from a reader that
    // produced nothing.
    QTextDocument* Load(QTextDocument& doc, const QString& fixture)
    {
        const QByteArray data = RtfTest::Fixture(fixture);
        EXPECT_FALSE(data.isEmpty()) << fixture.toStdString();
        TRtfReader::Read(data, doc);
        return &doc;
    }
} // namespace

TEST(RtfReader, CharacterFormats)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("formats.rtf"));
    // The whole line is compared, so a control word that leaks into the text, or a space lost
    // after one, fails here before the formats are looked at.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("plain")).text(), QStringLiteral("plain bold italic under struck x2 H2O"));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("plain")).fontFamilies().toStringList(),
              QStringList {QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("plain")).fontPointSize(), 10.0);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("plain")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("under")).fontUnderline());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("struck")).fontStrikeOut());
    // The first run containing a 2 is the one in \"x2\"; the 2 of \"H2O\" comes later in the same
    // line and is not reached by this search.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Times 16")).fontFamilies().toStringList().value(0),
              QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Times 16")).fontPointSize(), 16.0);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("courier")).fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New"));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("green")).foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("green")).background().color(), QColor(255, 255, 0));
    // One run has to carry all three formats at once, which shows that switching one on does not
    // switch another off.
    const QTextCharFormat all = FormatOf(doc, QStringLiteral("all"));
    EXPECT_TRUE(all.fontItalic() && all.fontUnderline() && all.fontWeight() == QFont::Bold);
    const QTextCharFormat reset = FormatOf(doc, QStringLiteral("reset"));
    EXPECT_FALSE(reset.fontItalic() || reset.fontUnderline() || reset.fontWeight() == QFont::Bold);
    EXPECT_DOUBLE_EQ(reset.fontPointSize(), 12.0); // \plain restores the default size
    // The property must be absent, not just black: a reader that set black explicitly after the
    // reset would fail here.
    EXPECT_FALSE(reset.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, ParagraphFormats)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("paragraphs.rtf"));
    // The alignment value can also hold vertical flags, so the mask leaves only the horizontal
    // part for the comparison.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("centred")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("right")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("justified")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    const QTextBlockFormat indented = BlockWith(doc, QStringLiteral("indented")).blockFormat();
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 96.0); // 1440 twips = 1 inch = 96 layout pixels
    // At 15 twips to a pixel, 48 pixels are 720 twips, and the first line indent of -24 is -360
    // twips, a hanging indent that starts left of the margin.
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 48.0);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -24.0);
    const QTextBlockFormat spaced = BlockWith(doc, QStringLiteral("spaced")).blockFormat();
    // The same scale applies to the space around a paragraph: 16 pixels above are 240 twips and 8
    // below are 120.
    EXPECT_DOUBLE_EQ(spaced.topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(spaced.bottomMargin(), 8.0);
    EXPECT_EQ(spaced.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // A proportional height is a percentage, so 150 means one and a half lines. The fixed height
    // further down is in pixels instead, which is why the type is checked along with each value.
    EXPECT_DOUBLE_EQ(spaced.lineHeight(), 150.0);
    const QTextBlockFormat exact = BlockWith(doc, QStringLiteral("exact")).blockFormat();
    EXPECT_EQ(exact.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(exact.lineHeight(), 20.0);
    // The search text holds a real tab character, so the block is found only if the tab was read
    // as one.
    const QList<QTextOption::Tab> tabs = BlockWith(doc, QStringLiteral("a\tb")).blockFormat().tabPositions();
    // The size is asserted because the lines below index the list up to 3.
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs[0].position, 96.0);
    EXPECT_EQ(tabs[1].type, QTextOption::CenterTab);
    EXPECT_EQ(tabs[2].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
    // A line break inside a paragraph becomes U+2028, the line separator, so both lines stay in
    // one block. A paragraph break here would leave \"line one\" alone in its block.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("line one")).text(), QStringLiteral("line one\u2028line two"));
    // The page break is kept as a property of the paragraph that follows it and adds no character
    // to the text. The next check shows that another paragraph keeps the default policy.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("after the break")).blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("line one")).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
}

TEST(RtfReader, BulletsAndNumbering)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("lists.rtf"));
    const QTextBlock one = BlockWith(doc, QStringLiteral("bullet one"));
    const QTextBlock two = BlockWith(doc, QStringLiteral("bullet two"));
    ASSERT_NE(one.textList(), nullptr);
    // Comparing the pointers shows that both paragraphs are items of one QTextList. Two separate
    // lists of the same style would look alike but count separately.
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(one.text(), QStringLiteral("bullet one")); // the \pntext bullet is not text

    const QTextBlock first = BlockWith(doc, QStringLiteral("first"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_NE(first.textList(), one.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDecimal);
    // Qt works out the item text from the position in the list, so \"2.\" proves that \"second\"
    // joined the list of \"first\" instead of starting one of its own.
    EXPECT_EQ(first.textList()->itemText(BlockWith(doc, QStringLiteral("second"))), QStringLiteral("2."));
    EXPECT_EQ(BlockWith(doc, QStringLiteral("roman")).textList()->format().style(), QTextListFormat::ListLowerRoman);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("word letter")).textList()->format().style(),
              QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("word bullet")).textList()->format().style(), QTextListFormat::ListDisc);
    // The letter in front of the item belongs to the list format, so it must not appear in the
    // paragraph's text as well.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("word letter")).text(), QStringLiteral("word letter"));
    EXPECT_EQ(BlockWith(doc, QStringLiteral("plain again")).textList(), nullptr);
    // the text starts at \li whether or not a list marker stands before it
    const QTextBlock bullet = BlockWith(doc, QStringLiteral("bullet one"));
    // A list indent counts in steps of indentWidth, so the two parts are added to get the text's
    // position. With a step of 40, for example, an indent of 1 needs a left margin of 8 to reach
    // 48 pixels, which are 720 twips.
    EXPECT_DOUBLE_EQ(bullet.blockFormat().leftMargin() + bullet.textList()->format().indent() * doc.indentWidth(),
                     48.0);
}

TEST(RtfReader, SimpleTable)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("table.rtf"));
    QTextTable* table = nullptr;
    int blocksBefore = 0;
    // The root frame's iterator yields either a child frame or a block that lies directly in the
    // root. Paragraphs inside cells belong to the table's frame, so blocksBefore counts just the
    // top-level paragraphs ahead of the table.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) {
            table = t;
            break;
        }
        ++blocksBefore;
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(blocksBefore, 1); // "Before" directly followed by the table, no empty paragraph in between
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_GT(table->format().border(), 0);
    const auto cellText = [table](int r, int c) {
        const QTextTableCell cell = table->cellAt(r, c);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), QStringLiteral("Item"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Score"));
    EXPECT_EQ(cellText(1, 2), QStringLiteral("two\u2029lines"));
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().charFormat().fontWeight(), QFont::Bold);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 192.0); // 2880 twips
    EXPECT_TRUE(BlockWith(doc, QStringLiteral("After")).isValid());
    // The block must also lie outside the table: text swallowed by the last cell would still be
    // found by the check above.
    EXPECT_EQ(QTextCursor(BlockWith(doc, QStringLiteral("After"))).currentTable(), nullptr);
}

// Each row defines the same two cell edges again, yet all rows must join into one table. The texts
// carry their row number, so the first and the last cell together with the row count show that no
// row was dropped or moved.
TEST(RtfReader, ATableOfManyRowsKeepsEveryRow)
{
    QByteArray rtf = "{\\rtf1\\ansi Before\\par\r\n";
    constexpr int Rows = 40000;
    for (int row = 0; row < Rows; ++row) {
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl r" + QByteArray::number(row) + "a\\cell r"
               + QByteArray::number(row) + "b\\cell\\row\r\n";
    }
    rtf += "\\pard After\\par}";
    QTextDocument doc;
    TRtfReader::Read(rtf, doc);
    QTextTable* table = RtfTest::FirstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), Rows);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(RtfTest::CellText(table, 0, 0), QStringLiteral("r0a"));
    // Row numbers start at 0, so 40,000 rows end with 39999; the literal has to follow if Rows is
    // changed.
    EXPECT_EQ(RtfTest::CellText(table, Rows - 1, 1), QStringLiteral("r39999b"));
    EXPECT_TRUE(BlockWith(doc, QStringLiteral("After")).isValid());
}

TEST(RtfReader, ARowWithMoreCellsThanATableMayHaveKeepsTheirTextInItsLastCell)
{
    // A damaged row: two cell definitions and 30,000 cells. Each cell a column of its own would take gigabytes.
    QByteArray rtf = "{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000\\intbl ";
    constexpr int Cells = 30000;
    for (int cell = 0; cell < Cells; ++cell) {
        rtf += "c" + QByteArray::number(cell) + "\\cell ";
    }
    rtf += "\\row\\trowd\\cellx1000\\cellx2000\\intbl x\\cell y\\cell\\row\\pard After\\par}";
    QTextDocument doc;
    TRtfReader::Read(rtf, doc);
    QTextTable* table = RtfTest::FirstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    // Cells c0 to c61 get a column each. The 63rd column, index 62, takes c62 to c29999, which are
    // 29,938 texts joined by tabs.
    EXPECT_EQ(table->columns(), 63);
    EXPECT_EQ(RtfTest::CellText(table, 0, 0), QStringLiteral("c0"));
    EXPECT_EQ(RtfTest::CellText(table, 0, 61), QStringLiteral("c61"));
    const QString last = RtfTest::CellText(table, 0, 62);
    // A failure prints only 40 characters, as the whole cell holds tens of thousands of words.
    EXPECT_TRUE(last.startsWith(QStringLiteral("c62\tc63\t"))) << last.left(40).toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral("\tc29999"))) << last.right(40).toStdString();
    // The normal row after the damaged one must still start in column 0, with its two cells in the
    // first two columns.
    EXPECT_EQ(RtfTest::CellText(table, 1, 0), QStringLiteral("x"));
    EXPECT_EQ(RtfTest::CellText(table, 1, 1), QStringLiteral("y"));
}

TEST(RtfReader, UnicodeAndCodePages)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("unicode.rtf"));
    // The emoji lies beyond the 16-bit range and takes two QChars, a surrogate pair. Both halves
    // have to arrive next to each other for the strings to be equal.
    EXPECT_EQ(doc.begin().text(), QStringLiteral("Привет café € αβ done 😀 “q”"));
}

TEST(RtfReader, PicturesThatCanBeShown)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("pictures.rtf"));
    const QList<QTextImageFormat> images = Images(doc);
    ASSERT_EQ(images.size(),
              4); // PNG, JPEG, DIB, the bitmap inside the metafile; the EMF and the alternate are skipped
    EXPECT_DOUBLE_EQ(images[0].width(), 40.0); // \picwgoal600 twips
    EXPECT_DOUBLE_EQ(images[0].height(), 20.0);
    // At 15 twips to a pixel, 60 twips are 4 pixels, and the 200 % scale doubles them to 8. This
    // is the shown size; the stored image keeps its own 4 by 2 pixels, as checked in the loop.
    EXPECT_DOUBLE_EQ(images[2].width(), 8.0); // 60 twips scaled by 200 %
    for (const QTextImageFormat& format : images) {
        // The name in the image format is the key under which the document keeps the picture. The
        // resource may be a QImage or the encoded bytes, so both are turned into a QImage before
        // the comparison.
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image = resource.userType() == QMetaType::QImage ? resource.value<QImage>()
                                                                : QImage::fromData(resource.toByteArray());
        ASSERT_FALSE(image.isNull()) << format.name().toStdString();
        EXPECT_EQ(image.size(), QSize(4, 2));
        // Looks at the bottom right pixel of the 4 by 2 image. Only the red channel is compared,
        // so a small shift of green or blue from JPEG's lossy coding does not matter.
        EXPECT_EQ(QColor(image.pixel(3, 1)).red(), QColor(Qt::red).red());
    }
    // The text after a skipped picture must survive, so the paragraph still has to reach its last
    // word.
    EXPECT_TRUE(BlockWith(doc, QStringLiteral("EMF")).text().endsWith(QStringLiteral("end")));
}

TEST(RtfReader, UnknownWordsAndDestinationsAreSkipped)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("unknown.rtf"));
    // The complete text is compared, so both content that should have been skipped and visible
    // text lost along with it would show.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("visible one link two three"));
}

TEST(RtfReader, PlainTextIsReadAsPlainText)
{
    QTextDocument doc;
    Load(doc, QStringLiteral("plain.txt"));
    // The line end at the close of the file makes a last, empty paragraph, which toPlainText shows
    // as the final newline.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Plain line one\nline two café\n"));
    EXPECT_FALSE(TRtfReader::IsRtf(RtfTest::Fixture(QStringLiteral("plain.txt"))));
    // Line ends and spaces before the opening brace do not stop the data from being recognised as
    // RTF.
    EXPECT_TRUE(TRtfReader::IsRtf(QByteArrayLiteral("\r\n {\\rtf1 x}")));
    QTextDocument again;
    // The document is now taken through the writer, so its empty last paragraph has to survive as
    // RTF too.
    TRtfReader::Read(TRtfWriter::Write(doc), again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

struct TDamagedCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* Name;
    QByteArray Data;
    // The text expected from toPlainText, where a newline stands between two paragraphs and not
    // after the last.
    QString Text;
};

class RtfReaderDamaged : public ::testing::TestWithParam<TDamagedCase>
{
};

TEST_P(RtfReaderDamaged, ReadsWhatItCanWithoutFailing)
{
    QTextDocument doc;
    TRtfReader::Read(GetParam().Data, doc);
    EXPECT_EQ(doc.toPlainText(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RtfReaderDamaged,
    ::testing::Values(
        TDamagedCase {"truncated", QByteArrayLiteral("{\\rtf1\\ansi abc\\par de"), QStringLiteral("abc\nde")},
        TDamagedCase {"extraClosingBraces", QByteArrayLiteral("{\\rtf1 a}}}} b"), QStringLiteral("a")},
        TDamagedCase {"deepNesting",
                      "{\\rtf1 x" + QByteArray(5000, '{') + "y" + QByteArray(5000, '}') + "z}",
                      QStringLiteral("xz")},
        TDamagedCase {"hugeBin", QByteArrayLiteral("{\\rtf1 a\\bin999999999 bc}"), QStringLiteral("a")},
        TDamagedCase {"badHex", QByteArrayLiteral("{\\rtf1 a\\'zzb\\'4}"), QStringLiteral("azzb4")},
        TDamagedCase {"hugeNumbers",
                      QByteArrayLiteral("{\\rtf1\\fs99999999999\\li-99999999999 a\\u99999999?}"),
                      QStringLiteral("a")},
        TDamagedCase {"lastMarkOpensNoParagraph", QByteArrayLiteral("{\\rtf1 a\\par}"), QStringLiteral("a")},
        TDamagedCase {"emptyLastParagraph", QByteArrayLiteral("{\\rtf1 a\\par\\par}"), QStringLiteral("a\n")},
        TDamagedCase {"backslashAtEnd", QByteArrayLiteral("{\\rtf1 a\\"), QStringLiteral("a")},
        TDamagedCase {"pictureWithoutData",
                      QByteArrayLiteral("{\\rtf1 a{\\pict\\pngblip 0102}b}"),
                      QStringLiteral("ab")}),
    [](const ::testing::TestParamInfo<TDamagedCase>& info) { return std::string(info.param.Name); });

namespace
{
    // Encodes a small red image in memory and returns it as hex digits, the form in which a \\pict
    // group holds its data.
    QByteArray PngHex()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        // A QImage made from a size has uninitialised pixels, so it is filled before it is
        // encoded.
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        // The buffer writes straight into png and must be open for writing before the image is
        // saved to it.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png.toHex();
    }
} // namespace

struct TTableShapeCase
{
    const char* Name;
    // The test puts this between the header with the \"Before\" paragraph and the closing brace,
    // so a body brings neither of its own.
    QByteArray Body;
    // For each table its size as rows x columns, then one string per row with the cells joined by
    // |. Several tables follow one another: \"2x1\", \"a\", \"b\", \"1x2\", \"c|d\" are two
    // tables.
    std::vector<std::string> Tables;
};

class RtfReaderTableShapes : public ::testing::TestWithParam<TTableShapeCase>
{
};

// Tables are made at the size their rows ahead give; each shape ends with the rows and cells the text has.
TEST_P(RtfReaderTableShapes, RowsAndCellsAsWritten)
{
    QTextDocument doc;
    TRtfReader::Read("{\\rtf1\\ansi Before\\par " + GetParam().Body + "}", doc);
    EXPECT_EQ(RtfTest::Tables(doc), GetParam().Tables);
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Before")));
}

// The widest row sets the column count: rows of 2, 3 and 1 cells give 3x3, with the short ones
// filled up by empty cells as in \"f||\". A \\pard followed by text outside a table ends it, but
// one inside a \\listtext or unknown group does not, so those rows stay in one table. A row
// definition without cells adds no row. A row may begin with a symbol, a picture or nothing at all
// before \\cell; the picture counts as one U+FFFC character, and its \\nonshppict twin adds no
// second one.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RtfReaderTableShapes,
    ::testing::Values(
        TTableShapeCase {"unevenRows",
                         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl c\\cell d\\cell e\\cell\\row"
                         "\\trowd\\cellx1000\\intbl f\\cell\\row\\pard After\\par",
                         {"3x3", "a|b|", "c|d|e", "f||"}},
        TTableShapeCase {"moreCellsThanDefined",
                         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell c\\cell\\row\\pard After\\par",
                         {"1x3", "a|b|c"}},
        TTableShapeCase {"lastRowWithoutRowMark",
                         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell"
                         "\\pard After\\par",
                         {"2x2", "a|b", "c|d"}},
        TTableShapeCase {
            "twoTables",
            "\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\intbl b\\cell\\row"
            "\\pard Between\\par\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row\\pard After\\par",
            {"2x1", "a", "b", "1x2", "c|d"}},
        TTableShapeCase {"rowsInGroups",
                         "{\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}"
                         "{\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row}\\pard After\\par",
                         {"2x2", "a|b", "c|d"}},
        TTableShapeCase {"listNumbersBeforeRows",
                         "\\trowd\\cellx1000\\intbl a\\cell\\row{\\listtext\\pard 1.\\tab}\\pard\\intbl b\\cell\\row"
                         "{\\*\\unknown\\pard text}\\pard\\intbl c\\cell\\row\\pard After\\par",
                         {"3x1", "a", "b", "c"}},
        TTableShapeCase {"trailingRowDefinition",
                         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard After\\par",
                         {"1x2", "a|b"}},
        TTableShapeCase {"tableAtTheEnd",
                         "\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\intbl b\\cell\\row",
                         {"2x1", "a", "b"}},
        TTableShapeCase {"symbolsStartRows",
                         "\\trowd\\cellx1000\\intbl a\\cell\\row\\intbl\\'e9\\cell\\row\\intbl\\bullet\\cell\\row"
                         "\\intbl\\u8364?\\cell\\row\\intbl\\cell\\row\\pard After\\par",
                         {"5x1", "a", "é", "\u2022", "€", ""}},
        TTableShapeCase {"picturesStartRows",
                         "\\trowd\\cellx1000\\intbl a\\cell\\row\\intbl{\\*\\shppict{\\pict\\pngblip " + PngHex()
                             + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}\\cell\\row\\pard After\\par",
                         {"2x1", "a", "\uFFFC"}}),
    [](const ::testing::TestParamInfo<TTableShapeCase>& info) { return std::string(info.param.Name); });
