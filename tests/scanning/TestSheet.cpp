/*
 * Checks how a sheet object turns fed sheets into one data buffer, and how it refuses sheets that
 * do not fit. A test describes a family of pages as decode lines, and Use builds a sheet object
 * with a scripted driver around them. Feed then sets what the next sheet looks like, and
 * BufferDecode identifies the page, reads its fields and merges them into the buffer. The outcome
 * shows in the buffers, the recorded texts, the prompts and the driver's ejects. Use must come
 * before Feed, and Feed before BufferDecode.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "scanning/BufferScanField.h"
#include "scanning/Decode.h"
#include "scanning/Scanner.h"
#include "scanning/Sheet.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/MemoryLink.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"

using namespace DecodeLines;

namespace
{
    // A driver whose sheets are scripted: the mark each field position reads (as fed, and turned over), and the
    // lengths reported.
    class TScriptedDriver final : public TScanner
    {
    public:
        using TScanner::TScanner;

        // Puts in place the sheet that the next BufferDecode sees. The map keys are buffer
        // positions counted from 1. Turned goes back to false, since a new sheet starts as fed
        // even if the last one ended up turned over.
        void Feed(int front, int rear, const QMap<int, char>& marks, const QMap<int, char>& turnedMarks = {})
        {
            fSheetLength = front;
            fSheetLengthRear = rear;
            Marks = marks;
            TurnedMarks = turnedMarks;
            Turned = false;
        }

        void DecodeField(TBufferScanField& field, int /*sheetLength*/) override
        {
            const QMap<int, char>& marks = Turned ? TurnedMarks : Marks;
            // A position without a scripted mark leaves the field as it was, which is how a blank
            // is played. The 12 is an arbitrary density that the tests look for in DensityBuffer.
            if (marks.contains(field.fBuffPos)) {
                field.fValue = marks.value(field.fBuffPos);
                field.fLastVal = 12;
            }
        }

        // Marks and lengths have to change sides together, or the sheet object would judge the
        // marks of one side by the length of the other. A second call restores the sheet as fed.
        void SwapSides() override
        {
            Turned = !Turned;
            std::swap(fSheetLength, fSheetLengthRear);
        }

        void Eject(TEjectType ejectType) override
        {
            Ejects += ejectType == Good ? 'G' : 'B';
        }

        QMap<int, char> Marks;
        QMap<int, char> TurnedMarks;
        bool Turned = false;
        QByteArray Ejects;
    };

    class TSheetTest : public TScanningFixture
    {
    protected:
        // The sheet object over the family's lines with a scripted driver.
        TScriptedDriver& Use(const QStringList& lines)
        {
            // Replacing the sheet object destroys the previous one together with the driver it was
            // given, so a reference returned by an earlier call must not be used any more. The
            // recorders belong to the fixture and keep their texts.
            FSheet = std::make_unique<TSheet>();
            Sheet = FSheet.get();
            Sheet->SetDecodeList(lines);
            Sheet->Decode().Process();
            auto driver = std::make_unique<TScriptedDriver>(&Link);
            driver->SetMessageEdit(&Message);
            driver->SetActionPanel(&Action);
            driver->SetGoodEdit(&Good);
            driver->SetBadEdit(&Bad);
            // Taken before the move below, which leaves the local pointer empty. The reference
            // stays good for as long as the sheet object keeps the driver.
            TScriptedDriver& result = *driver;
            Sheet->SetScanner(std::move(driver));
            return result;
        }

        // Declared ahead of FSheet so that it outlives the driver, which holds its address.
        TMemoryLink Link;
        std::unique_ptr<TSheet> FSheet;
        // A new sheet object for each family.
        TSheet* Sheet = nullptr;
        TScanTextRecorder Message;
        TScanTextRecorder Action;
        // In the test bodies this name and Bad below hide the eject types of the same names, which
        // the driver class above uses.
        TScanTextRecorder Good;
        TScanTextRecorder Bad;
    };

    // A page covers the positions from start to start + length - 1, so a start of 4 and a length
    // of 3 give 4 to 6. Pages that use one side have a rear length of 0 here.
    TPage Page(int pageNo, int front, int rear, int start, int length)
    {
        TPage page;
        page.PageNo = pageNo;
        page.Front = front;
        page.Rear = rear;
        page.Start = start;
        page.Length = length;
        return page;
    }

    // Adds a document code, and a page number if pageNoField is above 0, to a copy of the page.
    // Both field arguments are numbers of fields in the decode lines, counted from 1 across all
    // pages, and not buffer positions: in the merge test the code field of page 2 is number 3 but
    // has position 4.
    TPage Coded(TPage page, int docCodeField, const QString& code, int pageNoField = 0)
    {
        page.DocCodeField = docCodeField;
        page.DocCodeCount = 1;
        page.PageNoField = pageNoField;
        page.PageNoCount = pageNoField > 0 ? 1 : 0;
        page.Code = code;
        return page;
    }

    const QString Digits = QStringLiteral("0123456789");
    const QString Letters = QStringLiteral("ABCD");
} // namespace

TEST_F(TSheetTest, ASingleSidedPageTakesAnyRearLengthAndStoresItsMarks)
{
    TScriptedDriver& driver = Use({R(1, 0, 0, 0, 0, false),
                                   P(Coded(Page(1, 40, 0, 1, 4), 1, QStringLiteral("7"))),
                                   Field('H', QStringLiteral("1"), 1, 1, Digits),
                                   Field('H', QStringLiteral("2"), 5, 20, Letters),
                                   Field('H', QStringLiteral("+"), 6, 20, Letters),
                                   BarCode(QStringLiteral("+"), 1, 1)});
    // The page has no rear side, so the reported rear length of 33 must not matter. Positions 3
    // and 4 get no mark and stay blank in the buffer.
    driver.Feed(40, 33, {{1, '7'}, {2, 'B'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_EQ(Sheet->DataBuffer(), QByteArray("7B  "));
    // The index counts from 0, so this is the B at position 2; the next line is the unmarked
    // position 3.
    EXPECT_EQ(Sheet->DensityBuffer().at(1), 12);
    EXPECT_EQ(Sheet->DensityBuffer().at(2), 0);
    EXPECT_EQ(Action.Text(), QString());
    EXPECT_TRUE(Sheet->AllSheetsRead());
    Sheet->StoreBuffer();
    EXPECT_EQ(Message.Text(), QStringLiteral("Sheet Accepted"));
    EXPECT_EQ(Good.Text(), QStringLiteral("1"));
    EXPECT_EQ(driver.Ejects, QByteArray("G"));
    EXPECT_EQ(FPrompt.Count(), 0);

    // Another length is a length error; no length at all fails without a word.
    driver.Feed(39, 0, {{1, '7'}});
    EXPECT_FALSE(Sheet->BufferDecode());
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("Sheet error\r\nIncorrect sheet fed\r\n\r\nFront Sheet length 39\r\nRear Sheet length 0"));
    EXPECT_EQ(FPrompt.Messages().last().HelpContext, TSheet::SheetLengthErrorID);
    EXPECT_EQ(Message.Text(), QStringLiteral("Sheet Rejected, Length Error"));
    EXPECT_EQ(Sheet->Decode().LastError(), deLengthError);
    Sheet->Reject();
    EXPECT_EQ(Bad.Text(), QStringLiteral("1"));
    driver.Feed(0, 0, {});
    // Without this, the length error shown above would be counted as a prompt for the empty feed.
    FPrompt.Clear();
    EXPECT_FALSE(Sheet->BufferDecode());
    EXPECT_EQ(FPrompt.Count(), 0);
    // The stored sheet no longer counts, and neither failed feed has added one.
    EXPECT_EQ(Sheet->GetSheetCount(), 0);
}

TEST_F(TSheetTest, PagesOfEqualLengthsAreToldApartByTheirCodesAndMergeIntoOneBuffer)
{
    // Both pages are 40 long, so the length cannot tell them apart and the code has to: 5 at
    // position 1 or 6 at position 4. The last field of page 2 refers to position 2, which belongs
    // to page 1, to make the two collide.
    TScriptedDriver& driver = Use({R(1, 0, 0, 0, 0, false),
                                   P(Coded(Page(1, 40, 0, 1, 3), 1, QStringLiteral("5"))),
                                   Field('H', QStringLiteral("1"), 1, 1, Digits),
                                   Field('H', QStringLiteral("2"), 5, 20, Letters),
                                   P(Coded(Page(2, 40, 0, 4, 3), 3, QStringLiteral("6"))),
                                   Field('H', QStringLiteral("4"), 1, 1, Digits),
                                   Field('H', QStringLiteral("2"), 7, 20, Letters)});
    driver.Feed(40, 0, {{1, '5'}, {2, 'A'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_EQ(Sheet->GetPage(), 1);
    EXPECT_EQ(Action.Text(), QStringLiteral("Please Feed Sheet 2"));
    EXPECT_FALSE(Sheet->AllSheetsRead());

    // Page 2 marks position 2 too, with another letter: two marks for one position.
    driver.Feed(40, 0, {{4, '6'}, {2, 'B'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_EQ(Sheet->GetPage(), 2);
    // The A from page 1 and the B from page 2 meet at position 2 and become '>', the sign for more
    // than one mark. The buffer has 3 + 3 = 6 positions, and the codes stand at 1 and 4.
    EXPECT_EQ(Sheet->DataBuffer(), QByteArray("5> 6  "));
    EXPECT_EQ(Sheet->GetSheetCount(), 2);
    EXPECT_TRUE(Sheet->AllSheetsRead());

    // A code that no page expects.
    driver.Feed(40, 0, {{1, '9'}});
    EXPECT_FALSE(Sheet->BufferDecode());
    EXPECT_EQ(
        FPrompt.LastText(),
        QStringLiteral("Sheet error\r\nDocument No. expected = 6\r\nDocument No. found    = 9\r\nSheet length = 40"));
    EXPECT_EQ(Message.Text(), QStringLiteral("Sheet Rejected, Doc Code Error"));
}

TEST_F(TSheetTest, ASheetFedTurnedOverIsReadFromItsOtherSide)
{
    TScriptedDriver& driver = Use({R(1, 0, 0, 0, 0, true),
                                   P(Coded(Page(1, 30, 30, 1, 2), 1, QStringLiteral("3"))),
                                   Field('H', QStringLiteral("1"), 1, 1, Digits),
                                   Field('H', QStringLiteral("2"), 5, 20, Letters)});
    // Both sides are 30 long, so the lengths fit either way and the code decides. The 8 does not
    // match, the sheet is turned, and the 3 does.
    driver.Feed(30, 30, {{1, '8'}}, {{1, '3'}, {2, 'D'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_TRUE(driver.Turned);
    // The 8 from the first attempt must not stay behind: merged with the 3 it would have shown as
    // '>'.
    EXPECT_EQ(Sheet->DataBuffer(), QByteArray("3D"));

    // Lengths that fit only the other way round turn the sheet before the code is read.
    TScriptedDriver& other = Use({R(1, 0, 0, 0, 0, true),
                                  P(Coded(Page(1, 30, 20, 1, 1), 1, QStringLiteral("3"))),
                                  Field('H', QStringLiteral("1"), 1, 1, Digits)});
    other.Feed(20, 30, {}, {{1, '3'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_EQ(other.SheetLength(), 30);
}

TEST_F(TSheetTest, SheetsOutOfSequenceStartTheDocumentAgain)
{
    // The code is written 05, yet a single code field that reads 5 satisfies it. Page 1 has fields
    // 1 to 3, so the code and page number of page 2 are fields 4 and 5.
    const QStringList family {R(1, 0, 0, 0, 0, false),
                              P(Coded(Page(1, 40, 0, 1, 3), 1, QStringLiteral("05"), 2)),
                              Field('H', QStringLiteral("1"), 1, 1, Digits),
                              Field('H', QStringLiteral("2"), 2, 1, Digits),
                              Field('H', QStringLiteral("3"), 5, 20, Letters),
                              P(Coded(Page(2, 40, 0, 4, 3), 4, QStringLiteral("05"), 5)),
                              Field('H', QStringLiteral("4"), 1, 1, Digits),
                              Field('H', QStringLiteral("5"), 2, 1, Digits),
                              Field('H', QStringLiteral("6"), 5, 20, Letters)};
    TScriptedDriver& driver = Use(family);
    driver.Feed(40, 0, {{1, '5'}, {2, '1'}, {3, 'C'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    EXPECT_TRUE(Sheet->SomeSheetsRead());

    struct TCase
    {
        const char* Name;
        char PageNumber;
        QString Text;
    };

    const TCase cases[] = {
        {"another page",
         '1',
         QStringLiteral("Sheets out of sequence.\r\nSheet 1 read.\r\nSheet 2 expected.\r\n"
                        "Start again from first sheet of document.")},
        {"no page of the family",
         '7',
         QStringLiteral("Unknown sheet read.\r\nExpected sheet 2.\r\nStart again from first sheet of document.")},
    };
    for (const TCase& c : cases) {
        // Page 1 read: page 2 is expected, and the sheet fed says it is another.
        if (Sheet->NextSheet() != 2) {
            driver.Feed(40, 0, {{1, '5'}, {2, '1'}, {3, 'C'}});
            ASSERT_TRUE(Sheet->BufferDecode());
        }
        // Positions 4 and 5 are the code and page number of page 2. The code is right, which
        // leaves the page number as the one thing wrong with the sheet.
        driver.Feed(40, 0, {{4, '5'}, {5, c.PageNumber}});
        EXPECT_FALSE(Sheet->BufferDecode()) << c.Name;
        EXPECT_EQ(FPrompt.LastText(), c.Text) << c.Name;
        EXPECT_EQ(Sheet->Decode().LastError(), deSequenceError);
        // The marks of page 1 are dropped too: all six positions are blank again and the document
        // starts over at sheet 1.
        EXPECT_EQ(Sheet->DataBuffer(), QByteArray(6, ' ')) << c.Name;
        EXPECT_FALSE(Sheet->SomeSheetsRead());
        EXPECT_EQ(Sheet->NextSheet(), 1);
        EXPECT_EQ(Action.Text(), QStringLiteral("Please Feed Sheet 1"));
    }
}

TEST_F(TSheetTest, SkewMarksAndBlackAndWhiteTests)
{
    // After the document code: two skew marks, two black tests and two white tests, the second of each on the
    // rear side.
    TPage page = Coded(Page(1, 40, 40, 1, 7), 1, QStringLiteral("1"));
    page.Skew = 1;
    page.Black = 1;
    page.White = 1;
    // The lines are not in order of position: 2, 4 and 6 are the front fields, and 3, 5 and 7,
    // which follow the U line, are on the rear. With the code that makes 1 + 2 + 2 + 2 = 7
    // positions, the length of the page.
    TScriptedDriver& driver = Use({R(1, 2, 2, 2, 0, true),
                                   P(page),
                                   Field('H', QStringLiteral("1"), 1, 1, Digits),
                                   Field('H', QStringLiteral("2"), 2, 1, QStringLiteral("B")),
                                   Field('H', QStringLiteral("4"), 3, 1, QStringLiteral("B")),
                                   Field('H', QStringLiteral("6"), 4, 1, QStringLiteral("W")),
                                   QStringLiteral("U"),
                                   Field('H', QStringLiteral("3"), 2, 1, QStringLiteral("B")),
                                   Field('H', QStringLiteral("5"), 3, 1, QStringLiteral("B")),
                                   Field('H', QStringLiteral("7"), 4, 1, QStringLiteral("W"))});

    struct TCase
    {
        const char* Name;
        QMap<int, char> Marks;
        QString Text;
        int HelpContext;
        QString LastSheet;
    };

    // Here a test field that reads something is an error and one left blank is fine. The position
    // tells the test and the side: 2 is skew on the front, 3 skew on the rear, 5 black on the rear
    // and 6 white on the front. The '>' at 3 shows that a multiple mark counts as well.
    const TCase cases[] = {
        {"skew, front",
         {{1, '1'}, {2, 'B'}},
         QStringLiteral("Sheet error, Skew error (front)"),
         TSheet::SheetSkewErrorID,
         QStringLiteral("Sheet Rejected, Skew Error")},
        {"skew, rear",
         {{1, '1'}, {3, '>'}},
         QStringLiteral("Sheet error, Skew error (rear)"),
         TSheet::SheetSkewErrorID,
         QStringLiteral("Sheet Rejected, Skew Error")},
        {"black test, rear",
         {{1, '1'}, {5, 'B'}},
         QStringLiteral("Sheet error, Black test error (rear)"),
         TSheet::SheetBlackErrorID,
         QStringLiteral("Sheet Rejected, B/W error")},
        {"white test, front",
         {{1, '1'}, {6, 'W'}},
         QStringLiteral("Sheet error, White test error (front)"),
         TSheet::SheetWhiteErrorID,
         QStringLiteral("Sheet Rejected, B/W error")},
    };
    for (const TCase& c : cases) {
        FPrompt.Clear();
        driver.Feed(40, 40, c.Marks);
        EXPECT_FALSE(Sheet->BufferDecode()) << c.Name;
        EXPECT_EQ(FPrompt.LastText(), c.Text) << c.Name;
        EXPECT_EQ(FPrompt.Messages().last().HelpContext, c.HelpContext) << c.Name;
        EXPECT_EQ(Message.Text(), c.LastSheet) << c.Name;
    }
    // Nothing but the code is marked, so all six test fields are blank and the sheet is accepted.
    driver.Feed(40, 40, {{1, '1'}});
    EXPECT_TRUE(Sheet->BufferDecode());
}

TEST_F(TSheetTest, ADecodeListThatCannotBeReadIsTheSheetsError)
{
    // Made by hand instead of through Use, because the error is already expected from
    // SetDecodeList, with no Process call and no scanner.
    TSheet sheet;
    // The second page record is cut short.
    sheet.SetDecodeList({P(Page(1, 40, 0, 1, 2)), P(Page(2, 40, 0, 1, 2)).left(20)});
    EXPECT_NE(sheet.LastError(), 0);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("The decode file is invalid on line 2"));
}

TEST_F(TSheetTest, FieldsOutsideTheBufferStopTheDecode)
{
    // The page is 2 positions long; its second field lies beyond, the first before any position was set.
    for (const QString& position : {QStringLiteral("3"), QStringLiteral("0")}) {
        // Valid positions here are 1 and 2, so 3 is just past the end and 0 just before the start.
        // The first field is sound and marked, yet BufferDecode still fails as a whole.
        TScriptedDriver& driver = Use({P(Page(1, 40, 0, 1, 2)),
                                       Field('H', QStringLiteral("1"), 1, 1, Letters),
                                       Field('H', position, 2, 1, Letters)});
        driver.Feed(40, 0, {{1, 'A'}});
        EXPECT_FALSE(Sheet->BufferDecode());
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("Internal error in buffer data ") + position + QStringLiteral(", 2"));
    }
}

TEST_F(TSheetTest, MissingPagesAndIncompleteDocumentsAreAskedAbout)
{
    // No codes are needed, since the lengths 40 and 30 are enough to tell the pages apart.
    const QStringList family {P(Page(1, 40, 0, 1, 1)),
                              Field('H', QStringLiteral("1"), 1, 1, Letters),
                              P(Page(2, 30, 0, 2, 1)),
                              Field('H', QStringLiteral("2"), 1, 1, Letters)};
    for (const TPromptButton answer : {pbYes, pbNo}) {
        TScriptedDriver& driver = Use(family);
        // Page 1 read; the last page is taken as read while page 2 never was.
        driver.Feed(40, 0, {{1, 'A'}});
        ASSERT_TRUE(Sheet->BufferDecode());
        // Moves the sheet object to the last page without feeding it, so that AllSheetsRead finds
        // page 2 missing.
        Sheet->SetPage(2);
        FPrompt.AddAnswers({answer});
        // AllSheetsRead does more than report: with a page missing it asks the operator and
        // returns the answer. Afterwards no sheets count as read, whether the data was accepted or
        // not, so a caller has to act on the result of this one call.
        EXPECT_EQ(Sheet->AllSheetsRead(), answer == pbYes);
        EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Sheet no 2 missing from set,\r\nAccept data?"));
        EXPECT_FALSE(Sheet->SomeSheetsRead());
    }

    TScriptedDriver& driver = Use(family);
    driver.Feed(40, 0, {{1, 'A'}});
    ASSERT_TRUE(Sheet->BufferDecode());
    // Answering No must leave the document as it is; the second call below can ask again because
    // it is still incomplete.
    FPrompt.AddAnswers({pbNo});
    EXPECT_FALSE(Sheet->CanCancelIncomplete());
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("An incomplete document has been read.\r\nAre you sure?"));
    EXPECT_EQ(FPrompt.Messages().last().Kind, pkWarning);
    FPrompt.AddAnswers({pbYes});
    EXPECT_TRUE(Sheet->CanCancelIncomplete());
    EXPECT_EQ(Bad.Text(), QStringLiteral("1"));
    // One eject for two calls: the refused cancel left the sheet alone, and the confirmed one sent
    // it out as bad.
    EXPECT_EQ(driver.Ejects, QByteArray("B"));
}
