/*
 * Tests the Axiome reader's support in two halves. The conversion tests turn a processed decode
 * into the reader's program and compare its lines with expected text. The exchange tests run the
 * real driver over a serial link against a simulated reader: a test queues sheets or errors, calls
 * RequestSheetBuffer, checks GotSheet, and reads the values only after GotSheetData. What the
 * reader received, the texts shown and the boxes raised are then checked from the recorders and
 * the scripted prompt.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/StandardFolders.h"
#include "scanning/AxiomeConversion.h"
#include "scanning/AxiomeScanner.h"
#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/Decode.h"
#include "scanning/QtSerialLink.h"
#include "scanning/ReaderProgramFile.h"
#include "tests/scanning/AxiomeReader.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"

using namespace DecodeLines;

namespace
{
    constexpr int AxiomeTickMs = 15;

    class TAxiomeConversionTest : public TScanningFixture
    {
    };
} // namespace

TEST_F(TAxiomeConversionTest, TheFixtureDecodeGivesTheProgramWorkedOutByHand)
{
    const auto decode = Golden();
    // The comparison is byte for byte, line ends included. VT_SCANNING_FIXTURES must be a string
    // literal, since it is joined to the file name at compile time.
    EXPECT_EQ(FileBytes(ConvertToAxiomeProgram(*decode)), ReadFile(QStringLiteral(VT_SCANNING_FIXTURES "/golden.aur")));
}

TEST_F(TAxiomeConversionTest, FieldsTestsAndTables)
{
    TPage page;
    page.Length = 40;
    // The marks of "1 1 1" stand at offsets 0, 2 and 4, so the skew field starting at 10 gives
    // three FIELD lines at 10, 8 and 6, stored at 1000 to 1002. The fields numbered 10 and 20 are
    // stored at 2009 and 2019, that is 1999 higher, and the bar code given with "+" follows the
    // field before it, at 2010.
    const auto decode = Processed({QStringLiteral("NAME Small"),
                                   R(0, 3, 0, 0, 3, false),
                                   // A skew field with three marked positions.
                                   Field('H', QStringLiteral("2"), 1, 10, QStringLiteral("1 1 1")),
                                   P(page),
                                   Field('H', QStringLiteral("10"), 5, 20, QStringLiteral("A BC D")),
                                   QStringLiteral("C +   2 04 *"),
                                   QStringLiteral("A"),
                                   Field('V', QStringLiteral("20"), 5, 1, QStringLiteral("0123"))});
    const QList<QByteArray> program = ConvertToAxiomeProgram(*decode);
    // A missing line gives -1 + 1 = 0, which the first assertion below catches; the second makes
    // sure that the length passed to mid is positive.
    const qsizetype start = program.indexOf(" CLOCK 1997 2") + 1;
    const qsizetype end = program.indexOf("SEND 1994 2039");
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    EXPECT_EQ(program.mid(start, end - start),
              QList<QByteArray>({" FILL FROM 1000 TO 1002 WITH 42",
                                 " FIELD 1000 1 1 10 1 1 1 42 HOR DOWN 0 0 1 1 3",
                                 " FIELD 1001 1 1 8 1 1 1 42 HOR DOWN 0 0 1 1 3",
                                 " FIELD 1002 1 1 6 1 1 1 42 HOR DOWN 0 0 1 1 3",
                                 " IFFOUND \"B\" INTO 1000 LENGTH 3 GOTO 10",
                                 " GOTO 11",
                                 "LABEL 10",
                                 " WRITEC 2001 \"B\"",
                                 "LABEL 11",
                                 " IFERROR 0 NO 3E 0 0 0 0 0 0 IGNORE",
                                 " FIELD 2009 1 5 20 6 1 2 20 HOR DOWN 0 0 1 0 1",
                                 "BARCODE 2010 2 N",
                                 " FIELD 2019 1 5 1 4 1 3 20 VER RIGHT 0 0 1 0 1"}));
    // The blanks in "A BC D" become asterisks in the second table, while the field of digits gets
    // a TABLEN with its values separated by commas. The tables are numbered in the order of their
    // fields, the skew field's being the first.
    EXPECT_EQ(program.mid(end),
              QList<QByteArray>({"SEND 1994 2039",
                                 "",
                                 "@DEFINITION",
                                 "",
                                 "TABLEA 1,*",
                                 " BW-",
                                 "",
                                 "TABLEA 2,*",
                                 " A*BC*D",
                                 "",
                                 "TABLEN 3",
                                 " 0,1,2,3",
                                 "",
                                 "@END"}));
}

TEST_F(TAxiomeConversionTest, ADecodeWithoutPagesHasNoProgramStart)
{
    // There is no page line here, so the field yields neither a FIELD line nor a table: only the
    // SEND line and the empty definition frame are left.
    const auto decode = Processed({QStringLiteral("NAME None"),
                                   R(0, 0, 0, 0, 4, false),
                                   Field('H', QStringLiteral("1"), 1, 1, QStringLiteral("AB"))});
    EXPECT_EQ(ConvertToAxiomeProgram(*decode), QList<QByteArray>({"SEND 1994 2003", "", "@DEFINITION", "", "@END"}));
}

namespace
{
    class TAxiomeExchangeTest : public TScanningFixture
    {
    protected:
        TAxiomeExchangeTest()
        {
            ResetScannerTimerTrigger();
            Link.SetTickMs(AxiomeTickMs);
            // This is the number Reader was built with. Members are built before this body runs,
            // so COM1 is already mapped to the reader's pseudo-terminal when the link opens.
            Link.SetPortNumber(1);
            Link.Open();
            Driver.SetSpeed(38400);
            Driver.SetStatusPanel(&Status);
            Driver.SetActionPanel(&Action);
            Driver.SetMessageEdit(&Message);
            UseDecode(QStringLiteral("NAME EXAM1"));
        }

        void UseDecode(const QString& nameLine)
        {
            // The sheet has two single marks out of "ABCD" and a bar code of three characters. A
            // sheet sent as "CA123" therefore gives "CA/123": both marks together, then the bar
            // code after a slash.
            Decode = Processed({nameLine,
                                R(0, 0, 0, 0, 0, false),
                                P(TPage {}),
                                Field('H', QStringLiteral("1"), 10, 5, QStringLiteral("ABCD")),
                                Field('H', QStringLiteral("+"), 11, 5, QStringLiteral("ABCD")),
                                QStringLiteral("C +   1 03 *")});
            // The assignment above destroyed the decode used before, so the driver must be given
            // the new one before it does anything else.
            Driver.SetDecode(Decode.get());
        }

        QByteArray Values()
        {
            return DecodedValues(Driver, *Decode);
        }

        // The reader is declared before the link and the driver and so outlives both: members are
        // destroyed in reverse order.
        TAxiomeReader Reader {1};
        TQtSerialLink Link;
        TAxiomeScanner Driver {&Link};
        TScanTextRecorder Status;
        TScanTextRecorder Action;
        TScanTextRecorder Message;
        std::unique_ptr<TDecode> Decode;
    };
} // namespace

TEST_F(TAxiomeExchangeTest, AReaderRunningTheDecodesProgramIsNotSentItAgain)
{
    Reader.SetProgram("EXAM1");
    Reader.QueueSheet(40, 12, "CA123");
    Driver.RequestSheetBuffer();
    ASSERT_TRUE(Driver.GotSheet());
    Driver.GotSheetData(false);
    // One V opens the dialogue and one L goes out for the read, with no program line sent.
    EXPECT_EQ(Reader.Commands(), QByteArray("VL"));
    EXPECT_TRUE(Reader.ProgramLines().isEmpty());
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Decode 'EXAM1' loaded.")));
    EXPECT_EQ(Driver.SheetLength(), 40);
    EXPECT_EQ(Driver.SheetLengthRear(), 12);
    EXPECT_EQ(Values(), QByteArray("CA/123"));
}

TEST_F(TAxiomeExchangeTest, AReaderRunningNoProgramIsSentTheDecodesProgram)
{
    Reader.QueueSheet(40, 0, "BD456");
    Driver.RequestSheetBuffer();
    ASSERT_TRUE(Driver.GotSheet());
    // The expected lines come from the program file the driver names, so the test holds whatever
    // the conversion writes: the reader must have got exactly that file.
    const QList<QByteArray> program = ReadReaderProgram(Driver.ProgramFileName());
    EXPECT_EQ(Reader.ProgramLines(), program);
    EXPECT_EQ(Reader.Program(), QByteArray("EXAM1"));
    EXPECT_TRUE(Driver.GetDecodeLoaded());
    // The number in the text is the program's line count, so the progress display must have
    // reached the last line.
    EXPECT_TRUE(
        Status.History.contains(QStringLiteral("Downloading decode - Line ") + QString::number(program.size())));
    Driver.GotSheetData(false);
    EXPECT_EQ(Values(), QByteArray("BD/456"));
}

TEST_F(TAxiomeExchangeTest, ADecodeWithoutANameIsAlwaysSent)
{
    // The constructor has already set the decode named EXAM1; this one has a different first line
    // and no NAME at all.
    UseDecode(QStringLiteral("; no name"));
    Reader.QueueSheet(40, 0, "AA111");
    Driver.RequestSheetBuffer();
    EXPECT_FALSE(Reader.ProgramLines().isEmpty());
    EXPECT_TRUE(Driver.GotSheet());
}

TEST_F(TAxiomeExchangeTest, ARefusedProgramLineStopsTheDownload)
{
    Reader.RefusedLine = 3;
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_FALSE(Driver.GetDecodeLoaded());
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Decode File Error - Line 3."));
    // The refused line counts among the three received, and nothing follows it. The commands below
    // hold a V and no L, so no read was started either.
    EXPECT_EQ(Reader.ProgramLines().size(), 3);
    EXPECT_EQ(Reader.Commands(), QByteArray("V"));
}

TEST_F(TAxiomeExchangeTest, ReaderErrorsWhileReading)
{
    Reader.SetProgram("EXAM1");
    // Three errors are queued ahead of the sheet but only two boxes are expected. Each error costs
    // one more L, which makes four after the V: three for the errors and one for the sheet.
    Reader.QueueError(6);
    Reader.QueueError(30);
    Reader.QueueError(3);
    Reader.QueueSheet(40, 0, "DC789");
    Driver.RequestSheetBuffer();
    ASSERT_TRUE(Driver.GotSheet());
    EXPECT_TRUE(Action.History.contains(QStringLiteral("Load Sheets, and Press Button on Reader.")));
    ASSERT_EQ(FPrompt.Count(), 2);
    EXPECT_EQ(
        FPrompt.Messages().at(0).Text,
        QStringLiteral("Reader Error - 'Unknown Error'\r\nClear Problem, Press Button on Reader, then click 'OK'"));
    EXPECT_EQ(FPrompt.Messages().at(1).Text,
              QStringLiteral("Reader Error - 'JAM UNDER HEAD'\r\nClear Problem, Press Button on Reader, then click "
                             "'OK'"));
    EXPECT_EQ(Reader.Commands(), QByteArray("VLLLL"));
    Driver.GotSheetData(false);
    EXPECT_EQ(Values(), QByteArray("DC/789"));
}

TEST_F(TAxiomeExchangeTest, ASilentReaderAsksAndCancels)
{
    Reader.Silent = true;
    // The answer is scripted beforehand because the box comes up while RequestSheetBuffer is still
    // running.
    FPrompt.AddAnswers({pbCancel});
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("The Scanner is not responding.\r\nEnsure it is switched on and connected."));
}
