/*
 * Checks the DRS side of scanning in three stages: turning a decode into the reader's command
 * lines, formatting the density and checksum values, and running whole exchanges. The first two
 * compare texts. The exchange tests share a fixture that joins the driver to a simulated reader
 * through a serial link. There a test prepares the reader and calls UseDecode, then
 * RequestSheetBuffer, WaitForSheet and, where the sheet's values matter, GotSheetData. The bytes
 * the reader received and the texts shown on the panels are then compared.
 */
#include <gtest/gtest.h>

#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/DRSDecodeProgram.h"
#include "scanning/DRSScanner.h"
#include "scanning/Decode.h"
#include "scanning/QtSerialLink.h"
#include "tests/scanning/DRSReader.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"

using namespace DecodeLines;

namespace
{
    constexpr int DrsTickMs = 15;

    // Folds text, side and reply flag into one string, so a single list comparison covers all
    // three. The leading U and the trailing note are added here and are not part of the command:
    // +A without an answer gives "+A (no reply)".
    QList<QByteArray> Texts(const TDRSDecodeProgram& program)
    {
        QList<QByteArray> texts;
        for (const TDRSDecodeCommand& command : program.Commands) {
            texts.append((command.RearSide ? "U" : "") + command.Text + (command.AwaitReply ? "" : " (no reply)"));
        }
        return texts;
    }

    // The buffer positions of the mark field lines, in the order sent.
    QList<int> FieldPositions(const TDRSDecodeProgram& program)
    {
        QList<int> positions;
        for (const TDRSDecodeCommand& command : program.Commands) {
            if (command.Text.startsWith("+H") || command.Text.startsWith("+V")) {
                positions.append(command.Text.split(' ').at(1).toInt());
            }
        }
        return positions;
    }

    const QString DoubleSidedR = R(0, 0, 0, 0, 0, true);
} // namespace

// The running position decides the numbers sent. B 20 sets it to 20, the bar code steps to 21 and
// takes 8 characters up to 28, and the next field's + gives 29. The field with - goes back to 28,
// and +10 leads to 38. The R, P, B and X lines and both comments leave no command in the list.
TEST(TDRSDecodeProgramTest, LinesAreRenumberedAndSentAsTheReaderRunsThem)
{
    TPage page;
    page.Length = 60;
    const auto decode =
        Processed({R(0, 0, 0, 0, 0, false),
                   P(page),
                   QStringLiteral("B 20"),
                   QStringLiteral("C +   1 08 *"),
                   Field('H', QStringLiteral("+"), 10, 5, QStringLiteral("ABCD")) + QStringLiteral("  ; a comment"),
                   QStringLiteral("A"),
                   QStringLiteral("M 1 2"),
                   QStringLiteral("T 5"),
                   QStringLiteral("X"),
                   Field('V', QStringLiteral("-"), 3, 7, QStringLiteral("YN")),
                   Field('V', QStringLiteral("+10"), 3, 8, QStringLiteral("YN")),
                   QStringLiteral("; a comment line")});
    const TDRSDecodeProgram program = MakeDRSDecodeProgram(*decode, false);
    EXPECT_EQ(Texts(program),
              QList<QByteArray>({"+l 0 100 21 28+",
                                 "+H 29 010 05 ABCD+",
                                 "+A (no reply)",
                                 "+& 1 2+",
                                 "+t 5+ (no reply)",
                                 "+V 28 003 07 YN+",
                                 "+V 38 003 08 YN+"}));
    // FrontSide is looked up by buffer position, here that of the H field, not by the command's
    // place in the list.
    EXPECT_TRUE(program.FrontSide.at(29));
    EXPECT_EQ(FieldPositions(program), QList<int>({29, 28, 38}));
}

// Mirroring counts the 40 rear rows from the other end. The H field at row 10 goes to 40 - 10 + 1
// = 31, and its two cells start from the far one, track 3 + 2 - 1 = 4, with AB sent as BA. The
// group's rows 20 and 23 become 21 and 18. Buffer positions 5 to 8 are the same in both programs,
// so the values land in the same places.
TEST(TDRSDecodeProgramTest, RearFieldsAreMirroredOnlyForAReaderWithOneHead)
{
    TPage page;
    page.Rear = 40;
    const QStringList lines = {DoubleSidedR,
                               P(page),
                               QStringLiteral("U"),
                               Field('V', QStringLiteral("5"), 5, 3, QStringLiteral("WXYZ")),
                               Field('H', QStringLiteral("+"), 10, 3, QStringLiteral("AB")),
                               QStringLiteral("G"),
                               Field('H', QStringLiteral("+"), 20, 1, QStringLiteral("A")),
                               GroupEnd(2, 3, 0)};
    const auto decode = Processed(lines);
    const TDRSDecodeProgram mirrored = MakeDRSDecodeProgram(*decode, true);
    // 40 - 5 + 1 = 36, then 36 - 4 + 1 for the four rows the field runs up; the characters follow.
    EXPECT_EQ(Texts(mirrored),
              QList<QByteArray>({"U+V 5 033 03 ZYXW+", "U+H 6 031 04 BA+", "U+H 7 021 01 A+", "U+H 8 018 01 A+"}));
    EXPECT_FALSE(mirrored.FrontSide.at(5));
    // The same decode object is used again, which also shows that making the mirrored program left
    // its rows and characters as they were.
    const TDRSDecodeProgram bothHeads = MakeDRSDecodeProgram(*decode, false);
    EXPECT_EQ(Texts(bothHeads),
              QList<QByteArray>({"U+V 5 005 03 WXYZ+", "U+H 6 010 03 AB+", "U+H 7 020 01 A+", "U+H 8 023 01 A+"}));
}

TEST(TDRSDecodeProgramTest, EveryFieldIsSentAtTheBufferPositionTheDecodeReads)
{
    TScanEnvironment environment;
    const auto decode = Golden();
    QList<int> expected;
    for (const auto& field : decode->Fields()) {
        expected.append(field->fBuffPos);
    }
    // Guards the comparisons below, since two empty lists would be equal too.
    ASSERT_EQ(expected.size(), 18);
    for (const bool mirror : {false, true}) {
        const TDRSDecodeProgram program = MakeDRSDecodeProgram(*decode, mirror);
        EXPECT_EQ(FieldPositions(program), expected) << mirror;
        // Nested groups offset their fields by both groups' steps, as the decode does.
        QList<QByteArray> rows;
        for (const TDRSDecodeCommand& command : program.Commands) {
            if (command.Text.endsWith(" YN+") || command.Text.endsWith(" NY+")) {
                // Cuts out row and track. The search starts at index 3, past the space after the
                // command letter: in "+V 28 003 07 YN+" it finds the space at index 5, and the six
                // characters from index 6 are "003 07".
                rows.append(command.Text.mid(command.Text.indexOf(' ', 3) + 1, 6));
            }
        }
        // The inner group steps 3 tracks and the outer one 4 rows. Mirrored, the tracks stay and
        // the rows run backwards, 10 then 6 in place of 30 then 34.
        EXPECT_EQ(rows,
                  mirror ? QList<QByteArray>({"010 04", "010 07", "006 04", "006 07"})
                         : QList<QByteArray>({"030 04", "030 07", "034 04", "034 07"}));
    }
}

// The text carries five numbers. The third, 5, and the last, 3, are the same in both cases
// although the densities differ. The sum adds all five: 6 + 5 + 5 + 6 + 3 = 25.
TEST(TDRSScannerTest, TheDiscriminationString)
{
    struct TCase
    {
        quint8 MinVal;
        quint8 MinDiff;
        quint8 MinAdd;
        QByteArray Text;
        // An int, because the total can pass the range of the quint8 densities: 100 + 100 + 5 +
        // 100 + 3 = 308.
        int Sum;
    };

    const TCase cases[] = {{6, 5, 6, "+Q 6 5 5 6 3+", 25}, {100, 100, 100, "+Q 100 100 5 100 3", 308}};
    TScanEnvironment environment;
    for (const TCase& c : cases) {
        TQtSerialLink link;
        TDRSScanner driver(&link);
        EXPECT_EQ(driver.DiscriminationString(), QByteArray("+q"));
        driver.SetDensities(c.MinVal, c.MinDiff, c.MinAdd);
        EXPECT_EQ(driver.DiscriminationString(), c.Text);
        EXPECT_EQ(driver.DiscriminationSum(), c.Sum);
    }
}

// The checksum takes the six characters from index 19, and the columns around it must not move
// because the line is read by position. The value is padded to three digits, then to five columns,
// and a space closes the field: 57 gives "  057 " and 12345 gives "12345 ". The D that marks a
// double-sided family stays at index 25.
TEST(TDRSScannerTest, TheReadersChecksumIsWrittenIntoTheRLineAndReadsBack)
{
    TScanEnvironment environment;
    for (const quint16 checkSum : {quint16(57), quint16(12345)}) {
        TDecode decode;
        decode.SetDecodeFile({QStringLiteral("R 1  4  2  1  1 120   770D  kept")});
        decode.StoreCheckSum(checkSum);
        const QString line = decode.DecodeFile().at(0);
        EXPECT_EQ(line.mid(19, 6),
                  QString::number(checkSum).rightJustified(3, QLatin1Char('0')).rightJustified(5) + QLatin1Char(' '));
        EXPECT_EQ(line.left(19), QStringLiteral("R 1  4  2  1  1 120"));
        EXPECT_EQ(line.mid(25), QStringLiteral("D  kept"));
        TDecode reread;
        reread.SetDecodeFile(decode.DecodeFile());
        EXPECT_EQ(reread.RLineParams.CheckSum, checkSum);
        EXPECT_TRUE(reread.RLineParams.DoubleSided);
        EXPECT_EQ(reread.RLineParams.CommonAreaLen, 120);
    }
}

namespace
{
    // A DRS driver on the serial link to a simulated reader.
    class TDRSExchangeTest : public TScanningFixture
    {
    protected:
        TDRSExchangeTest()
        {
            ResetScannerTimerTrigger();
            Link.SetTickMs(DrsTickMs);
            Link.SetPortNumber(1);
            Link.Open();
            // A second of the reader's waits is 25 ms: replies have room on a busy machine.
            Driver.SetSpeed(9600);
            Driver.SetDensities(6, 5, 6);
            Driver.SetStatusPanel(&Status);
            Driver.SetActionPanel(&Action);
            Driver.SetMessageEdit(&Message);
        }

        // A one-page family: fields at positions 1 to 3 and a bar code at 4 to 6.
        void UseDecode(int checkSum, bool doubleSided = false)
        {
            TPage page;
            page.Front = 40;
            page.Rear = doubleSided ? 30 : 0;
            page.Length = 6;
            QString r = R(0, 0, 0, 0, 0, doubleSided);
            // Overwrites the checksum columns in place, so the side letter after them does not
            // move: 123 becomes "   123".
            r.replace(19, 6, QString::number(checkSum).rightJustified(6));
            // The third field lies on the rear side in both kinds of family, and F returns to the
            // front before the bar code. The first field sets position 1 outright; the others step
            // on from it.
            Decode = Processed({r,
                                P(page),
                                Field('H', QStringLiteral("1"), 10, 5, QStringLiteral("ABCD")),
                                Field('H', QStringLiteral("+"), 11, 5, QStringLiteral("ABCD")),
                                QStringLiteral("U"),
                                Field('H', QStringLiteral("+"), 12, 5, QStringLiteral("ABCD")),
                                QStringLiteral("F"),
                                QStringLiteral("C +   1 03 *")});
            Driver.SetDecode(Decode.get());
        }

        // The sheet's decoded values: the three fields and the bar code.
        QByteArray Values()
        {
            return DecodedValues(Driver, *Decode);
        }

        // Members are built in this order: the reader exists before the link that opens its port,
        // and the link before the driver that takes its address. The fixture owns Decode, and the
        // driver gets a plain pointer to it.
        TDRSReader Reader {1};
        TQtSerialLink Link;
        TDRSScanner Driver {&Link};
        TScanTextRecorder Status;
        TScanTextRecorder Action;
        TScanTextRecorder Message;
        std::unique_ptr<TDecode> Decode;
    };

    const QByteArray LinkSetup = "+#+=%+M+=%";
    const QByteArray Arm = QByteArray("+P+=\x02+L+U+L+=\x03");
} // namespace

// The reader and the R line both hold 123, so the driver goes from the checksum question +C
// straight to Arm and sends no field lines. GotSheetData then asks with +S for positions 1 to 6,
// the page's length.
TEST_F(TDRSExchangeTest, AMatchingChecksumSkipsTheDownload)
{
    Reader.Model = 8000;
    Reader.CheckSum = 123;
    UseDecode(123);
    Reader.QueueSheet(40, 0, "BCA12x");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    Driver.GotSheetData(false);
    const QByteArray expected = LinkSetup + "+#+B+Q 6 5 5 6 3++=%+C+=%" + Arm + "+S 1 6++=%";
    EXPECT_TRUE(Reader.WaitForReceived(expected));
    EXPECT_EQ(Reader.Received(), expected);
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Checksums match, Decode already loaded")));
    EXPECT_TRUE(Message.History.contains(QStringLiteral("DRS Model 8000 detected")));
    // This follows the reader's model, not the decode, which is single-sided here. The model 2250
    // of the next test gives false.
    EXPECT_TRUE(Driver.IsDoubleSided());
    EXPECT_FALSE(Driver.DecodeChanged());
    EXPECT_EQ(Driver.SheetLength(), 40);
    EXPECT_EQ(Values(), QByteArray("BCA/12x"));

    // The next sheet only arms the reader; after SetDecodeLoaded the checksum is asked again.
    Reader.ClearReceived();
    Reader.QueueSheet(40, 0, "DDD123");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    // GotSheetData is not called for this sheet, so no +S request follows Arm.
    EXPECT_TRUE(Reader.WaitForReceived(Arm));
    EXPECT_EQ(Reader.Received(), Arm);
    Driver.SetDecodeLoaded(true);
    EXPECT_FALSE(Driver.GetDecodeLoaded());
}

// With 0 in the R line the layout is sent down, and the checksum question comes last, once the
// reader has all of it. The answer, 57, is stored both as a value and in the text of the R line,
// and DecodeChanged reports that the decode has been altered.
TEST_F(TDRSExchangeTest, AZeroChecksumDownloadsTheDecodeAndWritesTheReadersBack)
{
    UseDecode(0);
    Reader.QueueSheet(40, 0, "ABCxyz");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    EXPECT_EQ(Reader.DecodeLines(),
              QList<QByteArray>(
                  {"+H 1 010 05 ABCD+", "+H 2 011 05 ABCD+", "+U", "+H 3 012 05 ABCD+", "+l 0 100 4 6+", "+C+=%"}));
    EXPECT_TRUE(Driver.DecodeChanged());
    EXPECT_EQ(Decode->RLineParams.CheckSum, 57);
    EXPECT_EQ(Decode->DecodeFile().at(0).mid(19, 6), QStringLiteral("  057 "));
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Saving decode checksum - 57")));
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Decode downloaded")));
    EXPECT_TRUE(Message.History.contains(QStringLiteral("DRS Model 2250 detected")));
    EXPECT_FALSE(Driver.IsDoubleSided());
}

TEST_F(TDRSExchangeTest, ASleepingReaderIsWokenByThePattern)
{
    Reader.Asleep = true;
    UseDecode(57);
    Reader.CheckSum = 57;
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Reader.WaitForReceived(Arm));
    EXPECT_TRUE(Reader.Commands().contains("+^"));
    EXPECT_EQ(Driver.GetTxDelay(), 1);
    EXPECT_FALSE(Driver.Cancelled());
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Setting up scanner *")));
}

TEST_F(TDRSExchangeTest, ASilentReaderAsksWhetherToTryAgain)
{
    Reader.Silent = true;
    // The whole wake-up goes by before the question: shorter waits keep it short.
    Driver.SetSpeed(38400);
    UseDecode(0);
    // The answer must be queued first, because the question comes up inside RequestSheetBuffer.
    FPrompt.AddAnswers({pbCancel});
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_EQ(Driver.LastError(), -100);
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("The scanner is not responding, ensure it is switched on and connected"));
    EXPECT_FALSE(Reader.Received().contains("+Z"));
}

// The front pass gives positions 1, 2 and 4 to 6, and the rear pass gives position 3, where the
// front data has a dash. The merge takes the R out of rrRrrr and nothing else, hence ABR/123.
TEST_F(TDRSExchangeTest, ADoubleSidedFamilyOnAOneHeadReaderIsReadInTwoPassesAndMerged)
{
    Reader.CheckSum = 57;
    UseDecode(57, true);
    // The rear side comes once the front has been taken; its data holds only the rear field's byte.
    bool turned = false;
    Action.OnText = [&](const QString& text) {
        // The flag keeps a repeated prompt from queuing a second rear sheet.
        if (text == QStringLiteral("Please Feed Rear Side of Sheet") && !turned) {
            turned = true;
            Reader.QueueSheet(30, 0, "rrRrrr");
        }
    };
    Reader.QueueSheet(40, 0, "AB-123");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    Driver.GotSheetData(true);
    // The reader's checksum does not count for a layout sent mirrored: the decode went down again.
    EXPECT_TRUE(Reader.Commands().contains("+Z"));
    EXPECT_TRUE(Reader.Commands().contains("+G"));
    EXPECT_EQ(Driver.SheetLength(), 40);
    EXPECT_EQ(Driver.SheetLengthRear(), 30);
    EXPECT_FALSE(Driver.OneSideOnly());
    EXPECT_EQ(Values(), QByteArray("ABR/123"));
}

// Three sheets run through one driver, which also checks that nothing stays from the sheet before:
// the overflow flag must fall with the second sheet, and the values must be blank after the third.
TEST_F(TDRSExchangeTest, ARepliesLongerThanTheBufferAndSheetsOfNoLength)
{
    Reader.CheckSum = 57;
    UseDecode(57);
    Reader.ExtraData = ScanBufferSize;
    Reader.QueueSheet(40, 0, "ABC123");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    Driver.GotSheetData(false);
    EXPECT_TRUE(Driver.SheetOverflowed());

    Reader.ExtraData = 0;
    Reader.QueueSheet(40, 0, "ABC123");
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    Driver.GotSheetData(false);
    EXPECT_FALSE(Driver.SheetOverflowed());
    EXPECT_EQ(Values(), QByteArray("ABC/123"));

    // A sheet the reader could not measure: nothing is asked for, and the last sheet is gone.
    Reader.ClearReceived();
    Reader.QueueSheet(0, 0, QByteArray());
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 0);
    EXPECT_EQ(Reader.Received(), Arm);
    EXPECT_EQ(Values(), QByteArray("   /   "));
}

TEST_F(TDRSExchangeTest, EjectsToTheirStackers)
{
    UseDecode(0);
    Driver.Eject(Good);
    Driver.Eject(Bad);
    Driver.SetSwapOutput(true);
    Driver.Eject(Good);
    EXPECT_TRUE(Reader.WaitForReceived("+G+B+B"));
}
