/*
 * Checks how decode lines become pages, mark fields and bar codes, and then the small text
 * routines beside them. SetDecodeFile, or the constructor with a file name, reads the R, NAME and
 * page records; Process expands the layout lines into fields, following a running buffer position,
 * open groups and pending modifiers. The two steps fail in different ways. A bad record or a
 * missing file sets LastError and shows a message, which the tests read from FPrompt, while a
 * wrong group structure throws EDecodeError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/StandardFolders.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ScanningErrors.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/ScanningFixture.h"

using namespace DecodeLines;

namespace
{
    class TDecodeTest : public TScanningFixture
    {
    protected:
        static QList<int> Positions(const TDecode& decode)
        {
            QList<int> positions;
            for (const auto& field : decode.Fields()) {
                positions.append(field->fBuffPos);
            }
            return positions;
        }
    };

    const QString OnePage = P(TPage {});
} // namespace

// One position runs through eight fields: 1, 2, then 10 set outright, 10 + 5 = 15 and 15 - 3 = 12.
// Text that is no number and an empty column both leave it at 12, so fields may share a position,
// and a lone - steps back to 11.
TEST_F(TDecodeTest, ThePositionColumnStepsMovesAndSets)
{
    const auto decode = Processed({OnePage,
                                   Field('H', QStringLiteral("+"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("+"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("10"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("+5"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("-3"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("ab"), 1, 1, QStringLiteral("AB")),
                                   Field('H', QString(), 1, 1, QStringLiteral("AB")),
                                   Field('H', QStringLiteral("-"), 1, 1, QStringLiteral("AB"))});
    EXPECT_EQ(Positions(*decode), QList<int>({1, 2, 10, 15, 12, 12, 12, 11}));
}

// The group end gives the number of passes, the row step and the track step: three passes from row
// 5 with a step of 2 give rows 5, 7 and 9. The + in the line runs again on each pass, so the
// positions go 1, 2, 3.
TEST_F(TDecodeTest, GroupsRepeatTheirLinesWithTheirSteps)
{
    const auto single = Processed({OnePage,
                                   QStringLiteral("G"),
                                   Field('H', QStringLiteral("+"), 5, 3, QStringLiteral("ABCDE")),
                                   GroupEnd(3, 2, 0)});
    ASSERT_EQ(single->Fields().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(single->Fields().at(i)->fRowTrack.Row, 5 + 2 * i);
        EXPECT_EQ(single->Fields().at(i)->fRowTrack.Track, 3);
        EXPECT_EQ(single->Fields().at(i)->fBuffPos, i + 1);
        EXPECT_EQ(single->Fields().at(i)->fBuffVals, QByteArray("ABCDE"));
    }

    // The inner group repeats fully on each pass of the outer one, offset by both groups' steps.
    const auto nested = Processed({OnePage,
                                   QStringLiteral("G"),
                                   QStringLiteral("G"),
                                   Field('V', QStringLiteral("+"), 1, 1, QStringLiteral("YN")),
                                   GroupEnd(2, 0, 1),
                                   GroupEnd(2, 10, 0)});
    // The inner end steps one track and the outer one ten rows, so the track changes faster than
    // the row.
    QList<QPair<int, int>> cells;
    for (const auto& field : nested->Fields()) {
        cells.append({field->fRowTrack.Row, field->fRowTrack.Track});
    }
    EXPECT_EQ(cells, (QList<QPair<int, int>> {{1, 1}, {1, 2}, {11, 1}, {11, 2}}));
    EXPECT_EQ(Positions(*nested), QList<int>({1, 2, 3, 4}));

    // Group errors reach the caller as an exception: here for six groups opened and none closed,
    // below for an end without a start.
    QStringList deep {OnePage};
    for (int i = 0; i < 6; ++i) {
        deep.append(QStringLiteral("G"));
    }
    EXPECT_THROW(Processed(deep), EDecodeError);
    EXPECT_THROW(Processed({OnePage, GroupEnd(2, 0, 0)}), EDecodeError);
}

TEST_F(TDecodeTest, ModifiersApplyToTheNextMarkFieldOnly)
{
    const auto decode = Processed({OnePage,
                                   QStringLiteral("I"),
                                   BarCode(QStringLiteral("5"), 1, 8),
                                   Field('H', QStringLiteral("+"), 3, 4, QStringLiteral("ABCDE  ; comment")),
                                   QStringLiteral("A"),
                                   QStringLiteral("X"),
                                   Field('V', QStringLiteral("+"), 0, 4, QStringLiteral("12")),
                                   Field('V', QStringLiteral("+"), 2, 4, QStringLiteral("12"))});
    // The bar code did not use the pending I; the field with row 0 was not made but moved the position and
    // cleared the pending A and X.
    ASSERT_EQ(decode->Fields().size(), 2u);
    ASSERT_EQ(decode->BarCodes().size(), 1u);
    EXPECT_EQ(decode->BarCodes().at(0)->fBuffPos, 5);
    EXPECT_TRUE(decode->BarCodes().at(0)->Blank());
    const TBufferScanField& inverted = *decode->Fields().at(0);
    EXPECT_EQ(inverted.fStyle, fsInverted | fsHorizontal);
    EXPECT_EQ(inverted.fBuffPos, 13); // after the bar code's 8 characters
    EXPECT_EQ(inverted.fBuffVals, QByteArray("ABCDE"));
    EXPECT_EQ(inverted.fRowTrack.Row, 3);
    EXPECT_EQ(inverted.fRowTrack.Track, 4);
    const TBufferScanField& plain = *decode->Fields().at(1);
    EXPECT_EQ(plain.fStyle, fsVertical);
    // The field with row 0 used up position 14, so the next + gives 15.
    EXPECT_EQ(plain.fBuffPos, 15);
}

TEST_F(TDecodeTest, RecordsOfTheRLine)
{
    struct TCase
    {
        const char* Name;
        QStringList Lines;
        int TotalLength;
        bool DoubleSided;
    };

    // This page ends at character 21 + 40 - 1 = 60, which the first case expects as the total
    // length.
    TPage page;
    page.Start = 21;
    page.Length = 40;
    // The record read last sets the total length: 60 from the page when R comes first, 20 from R
    // when it comes last. The side letter counts wherever the R line stands.
    const TCase cases[] = {
        {"R before the pages", {R(4, 2, 1, 1, 20, true), P(page)}, 60, true},
        {"R after the pages", {P(page), R(4, 2, 1, 1, 20, false)}, 20, false},
        {"the R line of the example", {R(4, 2, 1, 1, 120, true)}, 120, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDecode decode;
        decode.SetDecodeFile(c.Lines);
        EXPECT_EQ(decode.LastError(), 0);
        EXPECT_EQ(decode.TotalLength(), c.TotalLength);
        EXPECT_EQ(decode.RLineParams.DocCodeLen, 4);
        EXPECT_EQ(decode.RLineParams.SkewMarks, 2);
        EXPECT_EQ(decode.RLineParams.DoubleSided, c.DoubleSided);
    }
    // A line shorter than column 26 is single-sided.
    TDecode shortLine;
    shortLine.SetDecodeFile({R(4, 2, 1, 1, 120, true).left(25)});
    EXPECT_FALSE(shortLine.RLineParams.DoubleSided);
}

TEST_F(TDecodeTest, PageRecordsAndTheirLimits)
{
    TPage codes;
    codes.DocCodeCount = 2;
    codes.PageNoCount = 1;
    // Two and one make three code characters, and they are read as one number, 427.
    codes.Code = QStringLiteral("427");
    TDecode decode;
    decode.SetDecodeFile({QStringLiteral("NAME  Exam"), P(codes), P(TPage {})});
    // The name is what follows the five characters "NAME ", so the second space stays in it.
    EXPECT_EQ(decode.DecodeName(), QStringLiteral(" Exam"));
    ASSERT_EQ(decode.GetNoSheets(), 2);
    EXPECT_EQ(decode.Page(1).DocCode, 427);
    EXPECT_EQ(decode.Page(2).DocCode, 0);

    // The 51st page record on line 60: reported, error 9001, the 50 pages kept.
    QStringList lines {QStringLiteral("NAME FIFTY")};
    for (int i = 0; i < 8; ++i) {
        lines.append(QString());
    }
    for (int i = 0; i < 51; ++i) {
        lines.append(P(TPage {}));
    }
    TDecode tooMany;
    tooMany.SetDecodeFile(lines);
    EXPECT_EQ(tooMany.LastError(), deFileError);
    EXPECT_EQ(tooMany.GetNoSheets(), 50);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("The decode file is invalid on line 60"));

    TPage badByte;
    badByte.Front = 300;
    for (const QString& invalid : {P(badByte), P(TPage {}).left(20), R(1, 1, 1, 1, 1, false).replace(5, 1, u'x')}) {
        SCOPED_TRACE(invalid.toStdString());
        TDecode decode2;
        decode2.SetDecodeFile({QString(), invalid});
        EXPECT_EQ(decode2.LastError(), deFileError);
        EXPECT_EQ(FPrompt.LastText(), QStringLiteral("The decode file is invalid on line 2"));
    }
}

// First and last are indexes into the lists of the whole family. A page without entries is stored
// as last = first - 1, so a loop from first to last runs no times. In a family without fields that
// makes -1, so the indexes have to be signed.
TEST_F(TDecodeTest, APageWithoutFieldsDecodesNothing)
{
    const QString field = Field('H', QStringLiteral("+"), 1, 1, QStringLiteral("AB"));
    const QString code = BarCode(QStringLiteral("+"), 1, 4);

    struct TCase
    {
        const char* Name;
        QStringList Lines;
        int EmptyPage;
    };

    const TCase cases[] = {
        {"first", {OnePage, OnePage, field, code}, 1},
        {"between two pages with fields", {OnePage, field, code, OnePage, OnePage, field, code}, 2},
        {"in a family without fields", {OnePage, OnePage}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto decode = Processed(c.Lines);
        const TPageLine& page = decode->Page(c.EmptyPage);
        EXPECT_EQ(page.LastField, page.FirstField - 1);
        EXPECT_EQ(page.LastBarCode, page.FirstBarCode - 1);
    }
    const auto none = Processed({OnePage});
    EXPECT_EQ(none->Page(1).FirstField, 0);
    EXPECT_EQ(none->Page(1).LastField, -1);
}

TEST_F(TDecodeTest, ATwoPageFamilyFromItsFile)
{
    // QFile::copy does not replace an existing file, so the assertion also fails when a
    // twopage.dec is already in the folder.
    const QString name = GetCommonAppDataDir(true) + QStringLiteral("twopage.dec");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SCANNING_FIXTURES "/twopage.dec"), name));
    TDecode decode(QStringLiteral("twopage.dec"));
    ASSERT_EQ(decode.LastError(), 0) << FPrompt.LastText().toStdString();
    EXPECT_EQ(decode.DecFileName(), name);
    EXPECT_EQ(decode.DecodeName(), QStringLiteral("TWOPAGE"));
    EXPECT_EQ(decode.GetNoSheets(), 2);
    EXPECT_EQ(decode.TotalLength(), 22);
    EXPECT_TRUE(decode.RLineParams.DoubleSided);
    // The checks above need the records alone; the fields and bar codes are compared after this
    // step has expanded the layout lines.
    decode.Process();

    struct TExpected
    {
        int Position;
        int Row;
        int Track;
        int Side;
        int Sheet;
        int Style;
        const char* Chars;
    };

    // The order is that of the pages, not of the positions: the second page starts again at 2
    // after the first has reached 5.
    const TExpected expected[] = {
        {1, 1, 1, 1, 1, fsHorizontal, "0123456789"},
        {4, 5, 20, 1, 1, fsHorizontal, "ABCD"},
        {5, 6, 20, 1, 1, fsHorizontal | fsCancel, "ABCD"},
        {2, 1, 1, 1, 2, fsHorizontal, "0123456789"},
        {14, 10, 1, 2, 2, fsVertical, "YN"},
        {15, 10, 3, 2, 2, fsVertical, "YN"},
        {16, 10, 5, 2, 2, fsVertical, "YN"},
    };
    ASSERT_EQ(decode.Fields().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const TBufferScanField& field = *decode.Fields().at(i);
        EXPECT_EQ(field.fBuffPos, expected[i].Position);
        EXPECT_EQ(field.fRowTrack.Row, expected[i].Row);
        EXPECT_EQ(field.fRowTrack.Track, expected[i].Track);
        EXPECT_EQ(field.fRowTrack.Side, expected[i].Side);
        EXPECT_EQ(field.fRowTrack.Sheet, expected[i].Sheet);
        EXPECT_EQ(field.fStyle, expected[i].Style);
        EXPECT_EQ(field.fBuffVals, QByteArray(expected[i].Chars));
        EXPECT_EQ(field.fValue, ' ');
    }
    ASSERT_EQ(decode.BarCodes().size(), 1u);
    const TBufferBarCodeField& code = *decode.BarCodes().at(0);
    EXPECT_EQ(code.fBuffPos, 20);
    EXPECT_EQ(code.fNumber, 1);
    EXPECT_EQ(code.fLength, 8);
    EXPECT_EQ(code.fValue, QByteArray("********"));
    EXPECT_FALSE(code.Blank());

    // The seven fields split into 0 to 2 for page 1 and 3 to 6 for page 2. Page 1 has no bar code,
    // so its range ends at -1.
    EXPECT_EQ(decode.Page(1).FirstField, 0);
    EXPECT_EQ(decode.Page(1).LastField, 2);
    EXPECT_EQ(decode.Page(1).LastBarCode, -1);
    EXPECT_EQ(decode.Page(2).FirstField, 3);
    EXPECT_EQ(decode.Page(2).LastField, 6);
    EXPECT_EQ(decode.Page(2).FirstBarCode, 0);
    EXPECT_EQ(decode.Page(2).LastBarCode, 0);
    EXPECT_EQ(decode.Page(1).DocCode, 5);
    EXPECT_EQ(decode.Page(2).DocCodeField, 4);

    TDecode missing(QStringLiteral("nothing.dec"));
    EXPECT_EQ(missing.LastError(), deFileError);
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("The decode file (") + GetCommonAppDataDir(true)
                  + QStringLiteral("nothing.dec) was not found."));
}

// Small letters and characters that are no hex digit come back as 0, so a result of 0 does not
// prove that the digit was valid.
TEST(DecodeRoutines, HexDigitsAndTexts)
{
    const QPair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 0}, {'G', 0}, {'\0', 0}};
    for (const auto& [character, value] : digits) {
        EXPECT_EQ(HexToValue(character), value) << character;
    }
    EXPECT_EQ(ValueToHex(12), 'C');
    EXPECT_EQ(FillString('x', 3), QByteArray("xxx"));
    EXPECT_EQ(ZeroPad("42", 5), QByteArray("00042"));
    // Longer text comes back whole and is not cut to the width.
    EXPECT_EQ(ZeroPad("123456", 5), QByteArray("123456"));
    char chars[4] = {'q', 'q', 'q', 'q'};
    // The last place is kept for a zero byte, so four places take abc. The q put there beforehand
    // shows that the zero is really written.
    StringToChars("abcdef", chars, 4);
    EXPECT_EQ(QByteArray(chars, 4), QByteArray("abc\0", 4));
    EXPECT_EQ(CharsToString(chars, 4, 2), QByteArray("ab"));
    // A length beyond the array is limited to its 4 places, and the zero byte is copied with the
    // rest.
    EXPECT_EQ(CharsToString(chars, 4, 9), QByteArray("abc\0", 4));
}

// 16 does not fit in one hex digit, so the call shows a message and still returns a usable
// character. The fixture is needed here for FPrompt, which records that message.
TEST_F(TDecodeTest, AnOversizedHexValueIsReportedAndReadsAsZero)
{
    EXPECT_EQ(ValueToHex(16), '0');
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Error in Hex conversion  16"));
}
