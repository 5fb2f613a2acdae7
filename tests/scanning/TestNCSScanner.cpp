/*
 * Checks the NCS driver and the XR5 driver, which share a buffer of 48 cells per row with front
 * rows from 1 and rear rows from 126. The first tests use a link in memory: a reply is fed in,
 * GotSheetData converts it into the buffer, and DecodeField or DecodeBarCode reads values out of
 * it. Some write the cells and side lengths directly. The exchange tests run the NCS driver
 * against a simulated reader, once for each of two command sets, and compare the bytes it
 * receives. The XR5 tests at the end cover its packed rows, field geometry and second feed.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "model/ModelPrompt.h"
#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/NCSScanner.h"
#include "scanning/QtSerialLink.h"
#include "scanning/ScanningErrors.h"
#include "scanning/XR5Scanner.h"
#include "tests/scanning/MemoryLink.h"
#include "tests/scanning/NCSReader.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"

namespace
{
    // 54 ticks of 15 ms: a time-out after 810 ms.
    constexpr int NcsTickMs = 15;

    QByteArray Bytes(std::initializer_list<int> codes)
    {
        QByteArray bytes;
        for (const int code : codes) {
            bytes.append(static_cast<char>(code));
        }
        return bytes;
    }

    // A driver whose received sheet is fed straight through the receive handling.
    template <class TDriver> class TFedDriver final : public TDriver
    {
    public:
        explicit TFedDriver(TMemoryLink* link)
            : TDriver(link)
            , FLink(link)
        {}

        void Receive(const QByteArray& reply)
        {
            // Drops what the last reply left behind, so one driver can take several replies in a
            // test. The call is written with this-> because the base class depends on the template
            // parameter, and a plain name would not be looked up there.
            this->ResetSheetReceive();
            FLink->Feed(reply);
        }

        char Cell(int row, int track) const
        {
            // Rows and tracks count from 1, while the buffer is one flat run of rows: row 2, track
            // 1 is index 48, and the first rear row, 126, starts at 125 * 48 = 6000.
            return this->fBuffer.at((row - 1) * TNCSScanner::Tracks + (track - 1));
        }

        QByteArray BufferRow(int row) const
        {
            return this->fBuffer.mid((row - 1) * TNCSScanner::Tracks, TNCSScanner::Tracks);
        }

        void SetCell(int row, int track, char value)
        {
            this->fBuffer[(row - 1) * TNCSScanner::Tracks + (track - 1)] = value;
        }

        void SetLengths(int front, int rear)
        {
            // For tests that fill the cells by hand: without a converted sheet the driver has no
            // side lengths to work from.
            this->fSheetLength = front;
            this->fSheetLengthRear = rear;
        }

        TMemoryLink* FLink;
    };

    using TFedNCS = TFedDriver<TNCSScanner>;
    using TFedXR5 = TFedDriver<TXR5Scanner>;

    TBufferScanField NcsField(const char* chars, int row, int track, int side, quint8 style)
    {
        TBufferScanField field(QByteArray(chars), 1);
        field.fRowTrack =
            TRowTrack {static_cast<quint8>(row), static_cast<quint8>(track), static_cast<quint8>(side), 1};
        field.fStyle = style;
        return field;
    }

    class TNCSTest : public TScanningFixture
    {
    protected:
        TNCSTest()
        {
            ResetScannerTimerTrigger();
            Driver.SetConfig(ncsTarnwick);
            Driver.SetChars();
            Driver.SetMessageEdit(&Message);
        }

        TMemoryLink Link;
        TFedNCS Driver {&Link};
        TScanTextRecorder Message;
    };
} // namespace

// In a row record # starts a repeat: the next character gives the count plus 64, and the one after
// it the cell. P is 80, so #P5 stands for 80 - 64 = 16 cells of 5, and with the 32 digits the row
// has its 48. With @, which is 64, the count would be 0, and the row is left with 32 cells.
TEST_F(TNCSTest, RowRecordsFillFortyEightCellsWithTheRepeatEscape)
{
    const QByteArray digits = QByteArray("0123456789ABCDEF").repeated(2);
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the a of the record is one.
    Driver.Receive("\x02"
                   "a#P5"
                   + digits + "\x03");
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 1);
    EXPECT_EQ(Driver.BufferRow(1), QByteArray(16, '5') + digits);
    EXPECT_EQ(Driver.LastError(), 0);

    // A count character of 64 or less is reported and its three bytes skipped; the row then lacks cells.
    Driver.Receive("\x02"
                   "a#@5"
                   + digits + "\x03");
    Driver.GotSheetData(false);
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("An Error occurred during scanning"));
    EXPECT_EQ(Driver.LastError(), -101);
    // The incomplete row is not counted, so the sheet ends up with no rows.
    EXPECT_EQ(Driver.SheetLength(), 0);
}

// Row r of a side with n rows lies in buffer row n - r + 1: of 40 front rows the first goes to
// buffer row 40 and the last to row 1. The two rear rows are turned round in the same way within
// 126 and 127.
TEST_F(TNCSTest, RowsArriveBottomFirstAndTheReaderMarksDecodeInTheirOwnRows)
{
    TNCSReader::TImage image;
    for (int row = 1; row <= 40; ++row) {
        QByteArray cells = TNCSReader::Row();
        // The two marks together differ in all 40 rows, since the pair repeats after 208 rows at
        // the earliest. A row in the wrong place therefore cannot pass for the right one.
        cells[0] = "0123456789ABCDEF"[row % 16];
        cells[1] = static_cast<char>('A' + row % 26);
        image.Front.append(cells);
    }
    image.Rear = {TNCSReader::Row('1'), TNCSReader::Row('2')};
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 40);
    EXPECT_EQ(Driver.SheetLengthRear(), 2);
    // Decode row 1 is the last row the reader sent.
    EXPECT_EQ(Driver.BufferRow(40), image.Front.at(0));
    EXPECT_EQ(Driver.BufferRow(1), image.Front.at(39));
    EXPECT_EQ(Driver.BufferRow(126), image.Rear.at(1));
    EXPECT_EQ(Driver.BufferRow(127), image.Rear.at(0));
}

// A mark must be darker than 6 to count. Of two marks the clearly darker one wins, and four alike
// give >. Additive fields add their characters, 1 + 8 = 9, and an inverted field returns the
// position left unmarked. A cancel cell has to pass the threshold and be close to the mark: 9
// cancels a mark of 12, but neither 6 against 12 nor 9 against 15 does.
TEST_F(TNCSTest, MarkFieldsAgainstTheDarknessThresholds)
{
    struct TCase
    {
        const char* Name;
        const char* Chars;
        quint8 Style;
        QList<int> Darkness; // per position
        QList<int> Cancel;   // per position, the cell of the next row
        char Value;
    };

    const TCase cases[] = {
        {"four similar marks", "ABCD", fsHorizontal, {12, 12, 12, 12}, {}, '>'},
        {"one mark", "ABCD", fsHorizontal, {0, 0, 12, 0}, {}, 'C'},
        {"a clearly darker second mark", "ABCD", fsHorizontal, {8, 15, 0, 0}, {}, 'B'},
        {"a clearly lighter second mark", "ABCD", fsHorizontal, {15, 8, 0, 0}, {}, 'A'},
        {"a mark at the threshold", "ABCD", fsHorizontal, {6, 0, 0, 0}, {}, ' '},
        {"additive", "1248", fsHorizontal | fsAdditive, {12, 0, 0, 12}, {}, '9'},
        {"inverted", "YN", fsHorizontal | fsInverted, {12, 0}, {}, 'N'},
        {"a cancelled mark", "ABCD", fsHorizontal | fsCancel, {12, 0, 0, 0}, {9, 0, 0, 0}, ' '},
        {"a light cancel cell", "ABCD", fsHorizontal | fsCancel, {12, 0, 0, 0}, {6, 0, 0, 0}, 'A'},
        {"a cancel cell clearly lighter", "ABCD", fsHorizontal | fsCancel, {15, 0, 0, 0}, {9, 0, 0, 0}, 'A'},
    };
    const int sheetLength = 40;
    for (const TCase& c : cases) {
        TBufferScanField field = NcsField(c.Chars, 10, 20, 1, c.Style);
        for (int row = 1; row <= sheetLength; ++row) {
            for (int track = 1; track <= TNCSScanner::Tracks; ++track) {
                // The cases share one buffer, so the marks of the case before have to be wiped
                // first.
                Driver.SetCell(row, track, '0');
            }
        }
        // Row 10 of 40 is buffer row 31; a front field along the tracks runs leftwards from track 20; its cancel
        // cells lie in decode row 11, buffer row 30.
        for (int m = 0; m < c.Darkness.size(); ++m) {
            Driver.SetCell(31, 20 - m, ValueToHex(c.Darkness.at(m)));
            // value(m) gives 0 past the end of the list, so a case without cancel marks can leave
            // its list empty.
            Driver.SetCell(30, 20 - m, ValueToHex(c.Cancel.value(m)));
        }
        Driver.DecodeField(field, sheetLength);
        EXPECT_EQ(field.fValue, c.Value) << c.Name;
    }
}

TEST_F(TNCSTest, RearSideFieldsReadTheRearRows)
{
    TNCSReader::TImage image;
    image.Front = {TNCSReader::Row(), TNCSReader::Row()};
    image.Rear = {TNCSReader::Row(), TNCSReader::Row(), TNCSReader::Row()};
    // Rear decode row 2, track 5 (along the tracks rightwards on the rear side): the second position marked.
    image.Rear[1][5] = 'C';
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(true);
    TBufferScanField field = NcsField("XY", 2, 5, 2, fsHorizontal);
    Driver.DecodeField(field, Driver.SheetLengthRear());
    EXPECT_EQ(field.fValue, 'Y');
    EXPECT_EQ(field.fLastVal, 12);

    // Swapped, the same cells are front rows read from the other end.
    Driver.SwapSides();
    EXPECT_EQ(Driver.SheetLength(), 3);
    EXPECT_EQ(Driver.SheetLengthRear(), 2);
    EXPECT_EQ(Driver.BufferRow(2), image.Rear.at(1));
}

// The sides change places and each is reversed, so the rows keep their decode order when read from
// the other end. Rows past the new length must be emptied: front row 3 was in use before, and the
// X in row 4 was already outside the side.
TEST_F(TNCSTest, SwappingSidesReversesBothAndFillsTheRest)
{
    for (int row = 1; row <= 3; ++row) {
        Driver.SetCell(row, 1, static_cast<char>('0' + row));
    }
    for (int row = 1; row <= 2; ++row) {
        Driver.SetCell(125 + row, 1, static_cast<char>('A' + row - 1));
    }
    Driver.SetCell(4, 1, 'X');
    Driver.SetLengths(3, 2);
    Driver.SwapSides();
    EXPECT_EQ(Driver.SheetLength(), 2);
    EXPECT_EQ(Driver.SheetLengthRear(), 3);
    // Old rear row 2 becomes front row 1; old front row 3 becomes rear row 1, old front row 1 rear row 3.
    EXPECT_EQ(Driver.Cell(1, 1), 'B');
    EXPECT_EQ(Driver.Cell(2, 1), 'A');
    EXPECT_EQ(Driver.Cell(126, 1), '3');
    EXPECT_EQ(Driver.Cell(128, 1), '1');
    EXPECT_EQ(Driver.Cell(3, 1), '0');
    EXPECT_EQ(Driver.Cell(4, 1), '0');
}

// The second field asks for bar code 2 when the sheet had one, and keeps the fill characters that
// Clear gave it. When the limits are passed, what was converted before stays: the first six bar
// codes in one case, the row in the other.
TEST_F(TNCSTest, BarCodesAndTheirLimits)
{
    TNCSReader::TImage image;
    image.Front = {TNCSReader::Row()};
    image.BarCodes = {"12345678"};
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.BarCodesRead(), 1);
    TBufferBarCodeField first(1, 1, 8, '*');
    TBufferBarCodeField second(9, 2, 8, '*');
    first.Clear();
    second.Clear();
    Driver.DecodeBarCode(first);
    Driver.DecodeBarCode(second);
    EXPECT_EQ(first.fValue, QByteArray("12345678"));
    EXPECT_EQ(second.fValue, QByteArray("********"));

    // A seventh bar code, or one of 49 characters, stops the conversion.
    image.BarCodes = QList<QByteArray>(7, "1");
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.LastError(), -102);
    EXPECT_EQ(Driver.BarCodesRead(), 6);
    image.BarCodes = {QByteArray(49, '7')};
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.LastError(), -102);
    EXPECT_EQ(Driver.SheetLength(), 1);
}

// The front side has room for 125 rows, and row 126 is where the rear side begins. Conversion ends
// there, so the bar code that follows the rows in the reply is not reached and none is counted.
TEST_F(TNCSTest, ASideOfMoreThanAHundredAndTwentyFiveRowsStopsTheConversion)
{
    TNCSReader::TImage image;
    image.Front = QList<QByteArray>(130, TNCSReader::Row('3'));
    image.BarCodes = {"12"};
    Driver.Receive(TNCSReader::Encode(ncsTarnwick, image));
    Driver.GotSheetData(false);
    // The length of 126 fails the page-length check; nothing was written past the front side's first rear row.
    EXPECT_EQ(Driver.SheetLength(), 126);
    EXPECT_EQ(Driver.BarCodesRead(), 0);
    EXPECT_EQ(Driver.BufferRow(127), TNCSReader::Row('0'));
}

TEST_F(TNCSTest, CellsOutsideTheBufferAreReportedNeverRead)
{
    // A rear field along the tracks from track 48: its second position lies beyond the last track.
    TBufferScanField scanned = NcsField("AB", 1, 48, 2, fsHorizontal);
    Driver.SetLengths(40, 40);
    Driver.DecodeField(scanned, 40);
    // The first row of a 40-row rear side is buffer row 125 + 40 = 165, and the second position is
    // track 48 + 1 = 49. The message names the cell, and the field stays blank.
    EXPECT_EQ(FPrompt.Messages().first().Text, QStringLiteral("Row 165, Track 49"));
    EXPECT_EQ(scanned.fValue, ' ');

    // A vertical field's cancel cell is in the next track: beyond the last one it ends the field.
    FPrompt.Clear();
    TBufferScanField cancelled = NcsField("AB", 1, 48, 1, fsVertical | fsCancel);
    Driver.DecodeField(cancelled, 40);
    EXPECT_EQ(Driver.LastError(), -103);
    EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("An error occurred during decoding")));
}

TEST_F(TNCSTest, EjectsToTheirStackers)
{
    struct TCase
    {
        TEjectType Type;
        bool Swap;
        QByteArray Sent;
    };

    const TCase cases[] = {{Bad, false, Bytes({27, 18})},
                           {Good, false, Bytes({18})},
                           {Good, true, Bytes({27, 18})},
                           {Bad, true, Bytes({18})}};
    for (const TCase& c : cases) {
        // Swapping exchanges the two commands: Good sends what Bad sent before, and the other way
        // round.
        Driver.SetSwapOutput(c.Swap);
        Driver.Eject(c.Type);
        EXPECT_EQ(Link.TakeSent(), c.Sent) << c.Type << c.Swap;
    }
}

namespace
{
    // An NCS driver on the serial link to a simulated reader.
    class TNCSExchangeTest : public TScanningFixture, public ::testing::WithParamInterface<TNCSConfigType>
    {
    protected:
        TNCSExchangeTest()
        {
            ResetScannerTimerTrigger();
            Link.SetTickMs(NcsTickMs);
            Link.SetPortNumber(1);
            Link.Open();
            Driver.SetConfig(GetParam());
            Driver.SetChars();
            Driver.SetSpeed(38400);
            Driver.SetStatusPanel(&Status);
            Driver.SetActionPanel(&Action);
            Driver.SetMessageEdit(&Message);
        }

        QByteArray Mode(char letter) const
        {
            // Built from the driver's own table of command entries, so the same expectation serves
            // both command sets.
            return TNCSScanner::ConfigEntry(GetParam(), 0) + 'e' + letter + '\x04'
                   + TNCSScanner::ConfigEntry(GetParam(), 1);
        }

        QByteArray RequestSheet() const
        {
            return TNCSScanner::ConfigEntry(GetParam(), 5);
        }

        // GoogleTest sets the parameter before it builds the fixture, so GetParam can be used in
        // this initialiser. The reader thus speaks the same command set as the one the constructor
        // gives the driver.
        TNCSReader Reader {1, GetParam()};
        TQtSerialLink Link;
        TNCSScanner Driver {&Link};
        TScanTextRecorder Status;
        TScanTextRecorder Action;
        TScanTextRecorder Message;
    };
} // namespace

// The driver polls with s0 and changes the mode one step at a time: byte 14 and the w command, a
// new poll, byte 14 and the i command, and a third poll. The sheet request goes out after that
// last poll, so a change of mode is confirmed before the driver goes on.
TEST_P(TNCSExchangeTest, AReaderInAnotherModeIsBroughtThroughWToI)
{
    Reader.SetStatusByte(48, 'w');
    TNCSReader::TImage image;
    image.Front = {TNCSReader::Row('9')};
    Reader.QueueSheet(TNCSReader::Encode(GetParam(), image));
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    const QByteArray expected = "s0" + Bytes({14}) + Mode('w') + "s0" + Bytes({14}) + Mode('i') + "s0" + RequestSheet();
    EXPECT_TRUE(Reader.WaitForReceived(expected));
    EXPECT_EQ(Reader.Received(), expected);
    EXPECT_TRUE(Status.History.contains(QStringLiteral("Requested Sheet")));
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 1);
    EXPECT_EQ(Driver.GetBuffer().left(TNCSScanner::Tracks), TNCSReader::Row('9'));
}

// Byte 9 says what holds the reader up and byte 44 whether it has a start signal; with auto start
// they decide the text shown. In four cases the operator's action makes the reader ready, so a
// second poll and the request follow. In the fifth the driver sends r itself and shows no text.
TEST_P(TNCSExchangeTest, NotReadyReadersAreAskedForSheetsAndStarted)
{
    struct TCase
    {
        char Byte9;
        bool StartSignal;
        bool AutoStart;
        QString Action; // empty: the action is left as it was
        QByteArray Sent;
    };

    const TCase cases[] = {
        {'2', true, false, QStringLiteral("Insert a sheet in the scanner and press Start"), "s0"},
        {'2', true, true, QStringLiteral("Insert a sheet in the scanner"), "s0"},
        {'1', false, false, QStringLiteral("Insert a sheet in the scanner"), "s0"},
        {'1', true, false, QStringLiteral("Press Start"), "s0"},
        // The reader starts on "r": it is ready at the next poll.
        {'1', true, true, QString(), "s0r"},
    };
    for (const TCase& c : cases) {
        Reader.SetStatusByte(9, c.Byte9);
        Reader.SetStatusByte(44, c.StartSignal ? 's' : '0');
        Driver.SetAutoStart(c.AutoStart);
        // The handler of the case before is still attached. It passes over empty text, as
        // otherwise this reset could make the reader ready and undo the status set above. Clearing
        // the history afterwards makes entry 0 the driver's first text.
        Action.SetText(QString());
        Action.History.clear();
        // The operator loads a sheet once asked.
        Action.OnText = [&](const QString& text) {
            if (!text.isEmpty()) {
                Reader.SetStatusByte(9, '0');
            }
        };
        Reader.ClearReceived();
        Driver.RequestSheetBuffer();
        const QByteArray expected = c.Sent + "s0" + RequestSheet();
        EXPECT_TRUE(Reader.WaitForReceived(expected));
        EXPECT_EQ(Reader.Received(), expected) << c.Byte9 << c.StartSignal << c.AutoStart;
        EXPECT_EQ(Action.History.value(0), c.Action) << c.Byte9 << c.StartSignal << c.AutoStart;
    }
}

TEST_P(TNCSExchangeTest, AReaderAskingForInitialisationIsInitialised)
{
    Reader.SetStatusByte(34, 'I');
    // The acknowledgement comes after the time-out: the wait goes on until it arrives.
    Reader.AckDelayMs = 1200;
    Driver.RequestSheetBuffer();
    if (GetParam() == ncsTarnwick) {
        // This command set has no initialise command.
        EXPECT_TRUE(Reader.WaitForReceived("s0" + RequestSheet()));
        EXPECT_EQ(Reader.Received(), "s0" + RequestSheet());
        return;
    }
    // The status is polled again after the acknowledgement, and the sheet is requested after that.
    EXPECT_TRUE(Reader.WaitForReceived("s0" + Bytes({17}) + "s0" + RequestSheet()));
    EXPECT_EQ(Reader.Received(), "s0" + Bytes({17}) + "s0" + RequestSheet());
    EXPECT_TRUE(Status.History.contains(QStringLiteral("Initialising Scanner")));
    EXPECT_EQ(Message.Text(), QStringLiteral("Scanner Initialised"));
}

TEST_P(TNCSExchangeTest, ASilentReaderAndACancelledRequest)
{
    Reader.Silent = true;
    // Queued beforehand, because the question is asked inside RequestSheetBuffer.
    FPrompt.AddAnswers({pbCancel});
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_EQ(Driver.LastError(), -100);
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("The scanner is not responding, ensure it is switched on and connected"));
    // The reset byte tells the reader the request is off.
    EXPECT_TRUE(Reader.WaitForReceived(Bytes({14})));
    EXPECT_EQ(Reader.Received(), "s0" + Bytes({14}));
}

// The first sheet has three rows of F and the second two rows of 2, so cells or rows left from the
// broken reply would show in the length or in the buffer. One prompt is expected, for the lost
// link, and Retry lets the same WaitForSheet go on to the second sheet.
TEST_P(TNCSExchangeTest, ACableCutMidSheetLeavesNothingForTheNextSheet)
{
    TNCSReader::TImage first;
    first.Front = QList<QByteArray>(3, TNCSReader::Row('F'));
    TNCSReader::TImage second;
    second.Front = {TNCSReader::Row('2'), TNCSReader::Row('2')};
    const QByteArray firstReply = TNCSReader::Encode(GetParam(), first);
    // Retry once the cable is back: the next sheet arrives whole.
    FPrompt.AddAnswers({pbRetry});
    Driver.RequestSheetBuffer();
    Reader.SendAndCut(firstReply, firstReply.size() / 2);
    QObject context;
    // Connected before WaitForSheet, which is where the cut is noticed. The handler uses locals of
    // the test by reference; context is declared after them, so the connection ends before they
    // are gone.
    QObject::connect(&Link, &ISerialLink::LinkError, &context, [&] {
        Reader.Reconnect();
        Reader.QueueSheet(TNCSReader::Encode(GetParam(), second));
    });
    Driver.WaitForSheet();
    EXPECT_EQ(FPrompt.Count(), 1);
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 2);
    EXPECT_EQ(Driver.GetBuffer().left(2 * TNCSScanner::Tracks), TNCSReader::Row('2').repeated(2));
}

TEST_P(TNCSExchangeTest, ACommandCutShortByThePulledCableIsGoneWithTheOldLine)
{
    TNCSReader::TImage image;
    image.Front = {TNCSReader::Row('3')};
    // The cable is pulled after the first byte of a status poll; the reader hears the next poll whole.
    Link.PutChar('s');
    ASSERT_TRUE(Reader.WaitForReceived("s"));
    // The lone s was heard on the old line. If it were kept, the next poll would reach the reader
    // as ss0. Reconnect and the new Open start both ends afresh, so the request goes through
    // without a prompt.
    Reader.Reconnect();
    Reader.QueueSheet(TNCSReader::Encode(GetParam(), image));
    Link.Open();
    Driver.RequestSheetBuffer();
    Driver.WaitForSheet();
    EXPECT_EQ(FPrompt.Count(), 0);
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 1);
}

// Runs each TEST_P above once per command set. The function supplies the last part of the test
// name, and GoogleTest accepts letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(CommandSets,
                         TNCSExchangeTest,
                         ::testing::Values(ncsTarnwick, ncsStandard),
                         [](const auto& info) {
                             return std::string(info.param == ncsTarnwick ? "Tarnwick" : "Standard");
                         });

namespace
{
    // An XR5 sheet side: STX, the row count in two digits, eight bytes of six mark bits per row (0x40 added so
    // that no data byte is ETX), ETX.
    QByteArray XR5Side(const QList<QByteArray>& rows, int headerRows = -1)
    {
        QByteArray bytes("\x02");
        // A negative headerRows announces the true number of rows; another value makes the header
        // disagree with the data.
        bytes += QByteArray::number(headerRows < 0 ? rows.size() : headerRows).rightJustified(2, '0');
        for (const QByteArray& row : rows) {
            for (int group = 0; group < 8; ++group) {
                int bits = 0;
                for (int bit = 0; bit < 6; ++bit) {
                    // Bit 0 is the leftmost cell of its group, and a cell other than 0 counts as a
                    // mark, so its darkness is lost. Marks in cells 1 and 3 give 1 + 4 = 5, sent
                    // as 0x45. Each row needs 48 cells, 8 groups of 6.
                    bits |= row.at(group * 6 + bit) != '0' ? 1 << bit : 0;
                }
                bytes += static_cast<char>(0x40 | bits);
            }
        }
        return bytes + '\x03';
    }

    class TXR5Test : public TScanningFixture
    {
    protected:
        TXR5Test()
        {
            ResetScannerTimerTrigger();
        }

        TMemoryLink Link;
        TFedXR5 Driver {&Link};
    };
} // namespace

// A set bit becomes F and a clear one 0, so 0x45 opens the row with F0F000. The literal is split
// after \x02 because the digits 01 would otherwise be read as part of the hex escape.
TEST_F(TXR5Test, SixCellsPerByteAndWholeRowsOnly)
{
    // Bits 0 and 2 of the first byte.
    Driver.Receive("\x02"
                   "01"
                   + QByteArray(1, 0x45) + QByteArray(7, 0x40) + "\x03");
    Driver.GotSheetData(false);
    EXPECT_EQ(Driver.SheetLength(), 1);
    EXPECT_EQ(Driver.BufferRow(1), "F0F000" + QByteArray(42, '0'));
    // The log holds the converted row as text with a carriage return and line feed. It is opened
    // without text mode, so both characters are there to compare.
    QFile log(TXR5Scanner::LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "F0F000" + QByteArray(42, '0') + "\r\n");

    struct TCase
    {
        const char* Name;
        int RowsSent;
        int HeaderRows;
        int Length;
    };

    // The rows that arrive decide the length, not the number in the header: 2 rows announced as 3
    // give 2, and 4 announced as 3 give 4.
    const TCase cases[] = {{"as announced", 3, 3, 3}, {"cut short", 2, 3, 2}, {"padded", 4, 3, 4}};
    for (const TCase& c : cases) {
        FPrompt.Clear();
        Driver.Receive(XR5Side(QList<QByteArray>(c.RowsSent, TNCSReader::Row('F')), c.HeaderRows));
        Driver.GotSheetData(false);
        EXPECT_EQ(Driver.SheetLength(), c.Length) << c.Name;
    }
}

// On this driver front rows count down from the top of the buffer, so the mark in buffer row 4 is
// the second position, B. The rear cell is row 125 + 10 - 2 = 133, one step further than the 134
// of the NCS layout, and it is the first position, A.
TEST_F(TXR5Test, GeometryIsOneStepFurtherAlongAndTheRearSideDecodes)
{
    Driver.SetLengths(10, 10);
    // Front: a vertical field at row 2 reads rows 3 and 4; rear: rows counted from the bottom of the side.
    Driver.SetCell(4, 7, 'F');
    Driver.SetCell(125 + 10 - 2 - 1 + 1, 7, 'F');
    TBufferScanField front = NcsField("AB", 2, 7, 1, fsVertical);
    TBufferScanField rear = NcsField("AB", 2, 7, 2, fsVertical);
    Driver.DecodeField(front, 10);
    Driver.DecodeField(rear, 10);
    EXPECT_EQ(front.fValue, 'B');
    EXPECT_EQ(rear.fValue, 'A');

    // Ejects answer ACK and NAK, exchanged with the stackers.
    Driver.Eject(Good);
    Driver.Eject(Bad);
    Driver.SetSwapOutput(true);
    Driver.Eject(Good);
    EXPECT_EQ(Link.TakeSent(), Bytes({6, 21, 21}));
}

// The simulated NCS reader serves here as the far end of the line: the test has it send XR5 data
// and looks at what it receives. GotSheetData(true) takes the front, ejects the sheet, asks for
// the rear side and waits for it, so the action handler has to be in place by then.
TEST_F(TXR5Test, ADoubleSidedFamilyFeedsTheRearSideAgain)
{
    TNCSReader reader(1, ncsTarnwick);
    TQtSerialLink link;
    link.SetTickMs(NcsTickMs);
    link.SetPortNumber(1);
    link.Open();
    TXR5Scanner driver(&link);
    TScanTextRecorder action;
    driver.SetActionPanel(&action);
    QList<QByteArray> frontRows(2, TNCSReader::Row());
    frontRows[0][0] = '1';
    QList<QByteArray> rearRows(3, TNCSReader::Row());
    rearRows[2][47] = '1';
    // The rear side comes once the front has been taken.
    action.OnText = [&](const QString& text) {
        if (text == QStringLiteral("Please Feed Rear Side of Sheet")) {
            reader.Send(XR5Side(rearRows));
        }
    };
    driver.RequestSheetBuffer();
    reader.Send(XR5Side(frontRows));
    driver.WaitForSheet();
    driver.GotSheetData(true);
    EXPECT_TRUE(reader.WaitForReceived(Bytes({6})));
    // The one byte received is the ACK of a Good eject after the front side; asking for the sheet
    // sent nothing.
    EXPECT_EQ(reader.Received(), Bytes({6}));
    EXPECT_EQ(driver.SheetLengthRear(), 3);
    EXPECT_FALSE(driver.OneSideOnly());
    const QByteArray buffer = driver.GetBuffer();
    EXPECT_EQ(buffer.at(0), 'F');
    // The mark in the third rear row, last track, lands at (125 + 3 - 1) * 48 + 47 = 6143. The
    // rows stay in the order sent, unlike those of the NCS reader, and the 1 put into the row
    // comes back as F.
    EXPECT_EQ(buffer.at((125 + 3 - 1) * TNCSScanner::Tracks + 47), 'F');
}
