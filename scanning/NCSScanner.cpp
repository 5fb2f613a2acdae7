/*
 * Drives a mark reader over a serial link and decodes the sheets it sends. RequestSheetBuffer
 * polls the status until a sheet can be requested; GotSheetData then unpacks the received bytes
 * from fScanBuff into fBuffer, a grid of one character per track. The grid holds the front rows
 * first, the rear rows from SideRows + 1 and one row per bar code after both sides. DecodeField
 * and DecodeBarCode read that grid, so they need GotSheetData to have run, and SwapSides, where
 * wanted, must come between the two.
 */
#include "scanning/NCSScanner.h"

#include <algorithm>

#include "model/ModelPrompt.h"
#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ScanningErrors.h"
#include "scanning/SerialLink.h"

namespace
{
    QByteArray Chars(std::initializer_list<int> codes)
    {
        QByteArray bytes;
        for (const int code : codes) {
            bytes.append(static_cast<char>(code));
        }
        return bytes;
    }

    // The two command sets, 23 strings each; see the roles at their use.
    const std::array<QByteArray, 23>& ConfigTable(TNCSConfigType config)
    {
        // Both tables are built on first use and share the order that TConfigEntry indexes, so a
        // string moved in one must move in the other and in the enum. An empty string adds nothing
        // to a command; an empty repeat or initialise entry also switches that feature off.
        static const std::array<QByteArray, 23> tarnwick {Chars({2}),
                                                          QByteArray(),
                                                          Chars({3}),
                                                          QByteArrayLiteral("#"),
                                                          QByteArray(),
                                                          Chars({6}),
                                                          Chars({21}),
                                                          QByteArray(),
                                                          QByteArray(),
                                                          QByteArrayLiteral("r"),
                                                          Chars({14}),
                                                          Chars({18}),
                                                          Chars({27}),
                                                          Chars({28}),
                                                          Chars({29}),
                                                          QByteArray(),
                                                          QByteArrayLiteral("s"),
                                                          QByteArrayLiteral("e"),
                                                          QByteArrayLiteral("1"),
                                                          QByteArrayLiteral("2"),
                                                          Chars({7}),
                                                          Chars({4}),
                                                          QByteArray()};
        // Records end with the bytes 13 and 10 here and have no start string, whereas the other
        // set starts them with byte 2 and has no end-of-record string.
        static const std::array<QByteArray, 23> standard {QByteArray(),
                                                          Chars({13, 10}),
                                                          QByteArray(),
                                                          Chars({21}),
                                                          Chars({17}),
                                                          Chars({17}),
                                                          Chars({26}),
                                                          QByteArray(),
                                                          QByteArray(),
                                                          QByteArrayLiteral("r"),
                                                          Chars({14}),
                                                          Chars({18}),
                                                          Chars({27}),
                                                          Chars({28}),
                                                          Chars({29}),
                                                          QByteArray(),
                                                          QByteArrayLiteral("s"),
                                                          QByteArrayLiteral("e"),
                                                          QByteArrayLiteral("1"),
                                                          QByteArrayLiteral("2"),
                                                          Chars({7}),
                                                          Chars({4}),
                                                          QByteArray()};
        return config == ncsStandard ? standard : tarnwick;
    }

    // Entries of the command sets by role.
    enum TConfigEntry
    {
        // The values are indexes into the tables above, so they cannot be renumbered on their own.
        ceStart = 0,
        ceEndRecord = 1,
        ceEndDocument = 2,
        ceRepeat = 3,
        ceInitialise = 4,
        ceRequestSheet = 5,
        ceStartCommand = 9,
        ceReset = 10,
        ceEject = 11,
        ceRejectPrefix = 12,
        ceStatus = 16,
        ceMode = 17,
        cePrint = 19,
        ceTerminator = 21
    };

    // The steps between the positions of a field: down the rows for a vertical field, along the tracks otherwise,
    // leftwards on the front side for a horizontal one.
    void FieldSteps(const TBufferScanField& field, int& horizInc, int& vertInc)
    {
        // Exactly one of the two steps is non-zero. GetCancelVal relies on this to tell in which
        // direction the neighbouring cell lies.
        if ((field.fStyle & fsVertical) != 0) {
            vertInc = 1;
            horizInc = 0;
            return;
        }
        vertInc = 0;
        horizInc = field.fRowTrack.Side == 1 && (field.fStyle & fsHorizontal) != 0 ? -1 : 1;
    }
} // namespace

TNCSScanner::TNCSScanner(ISerialLink* comport)
    : TScanner(comport)
{
    // Darkness runs from 0 to 15. With these defaults 7 is the lightest mark that counts, and two
    // marks must differ by more than 5 for the darker one to win.
    fMinVal = 6;
    fMinDiff = 5;
}

// An index outside the table gives an empty string, which sends nothing when written.
QByteArray TNCSScanner::ConfigEntry(TNCSConfigType config, int entry)
{
    const auto& table = ConfigTable(config);
    return entry >= 0 && entry < static_cast<int>(table.size()) ? table[static_cast<size_t>(entry)] : QByteArray();
}

QByteArray TNCSScanner::Entry(int entry) const
{
    return ConfigEntry(fConfig, entry);
}

void TNCSScanner::SetDensities(quint8 minVal, quint8 minDiff, quint8 minAdd)
{
    fMinVal = minVal;
    fMinDiff = minDiff;
    fMinAdd = minAdd;
}

TNCSConfigType TNCSScanner::Config() const
{
    return fConfig;
}

void TNCSScanner::SetConfig(TNCSConfigType config)
{
    fConfig = config;
}

bool TNCSScanner::AutoStart() const
{
    return fAutoStart;
}

void TNCSScanner::SetAutoStart(bool autoStart)
{
    fAutoStart = autoStart;
}

bool TNCSScanner::Printer() const
{
    return fPrinter;
}

void TNCSScanner::SetPrinter(bool printer)
{
    fPrinter = printer;
}

quint8 TNCSScanner::GetTxDelay() const
{
    return fTXDelay;
}

void TNCSScanner::SetTxDelay(quint8 delay)
{
    fTXDelay = delay;
}

quint8 TNCSScanner::GetMinVal() const
{
    return fMinVal;
}

void TNCSScanner::SetMinVal(quint8 value)
{
    fMinVal = value;
}

quint8 TNCSScanner::GetMinDiff() const
{
    return fMinDiff;
}

void TNCSScanner::SetMinDiff(quint8 value)
{
    fMinDiff = value;
}

quint8 TNCSScanner::GetMinAdd() const
{
    return fMinAdd;
}

void TNCSScanner::SetMinAdd(quint8 value)
{
    fMinAdd = value;
}

// These are copies, so a change made through SetConfig reaches them only when this runs again.
// GotSheetData uses the length of fStartChars to find the first record.
void TNCSScanner::SetChars()
{
    fStartChars = Entry(ceStart);
    fEndRecChars = Entry(ceEndRecord);
    fEndDocChars = Entry(ceEndDocument);
}

bool TNCSScanner::IsNCSFamily() const
{
    return true;
}

bool TNCSScanner::IsDecodeRequired() const
{
    return false;
}

void TNCSScanner::WriteString(const QByteArray& text)
{
    for (const char byte : text) {
        // A pause before each byte for readers that cannot take them at full speed.
        if (fTXDelay > 0) {
            Delay(fTXDelay);
        }
        PutChar(byte);
    }
}

// Counts from 0. Outside the buffer it gives a zero character, so the letter and bit tests made on
// it simply fail.
char TNCSScanner::StatusByte(int n) const
{
    return n >= 0 && n < static_cast<int>(fStatusBuff.size()) ? fStatusBuff[static_cast<size_t>(n)] : '\0';
}

// The flags are cleared and the input flushed before the command goes out, so that an old reply
// cannot pass for the new one. The caller must check fGotStatus afterwards, as the wait can also
// end without a reply.
void TNCSScanner::GetStatus()
{
    Delay(500);
    fStatBuffCount = 0;
    fTimedOut = false;
    fGotStatus = false;
    fLinkLost = false;
    fLastCommand = scStatus;
    fComport->FlushInBuffer();
    SetStatus(QStringLiteral("Polling Status"));
    ArmTimeOut();
    WriteString(Entry(ceStatus) + '0');
    WaitForReply(fGotStatus);
}

// Resets the reader, sends the mode letter and polls until status byte 48 shows that letter. For
// the letter w the tarnwick set sends byte 2, "ew" and byte 4. A time-out, Cancel or a lost link
// also ends the polling, and the caller is not told which it was.
void TNCSScanner::SendFramedCommand(char letter)
{
    fComport->FlushInBuffer();
    WriteString(Entry(ceReset));
    Delay(200);
    WriteString(Entry(ceStart) + Entry(ceMode) + letter + Entry(ceTerminator) + Entry(ceEndRecord));
    Delay(200);
    do {
        GetStatus();
    } while (!fTimedOut && !fCancelled && !fLinkLost && StatusByte(48) != letter);
}

// The i must come last, because RequestSheetBuffer expects status byte 48 to show it before it
// goes on.
void TNCSScanner::ResetReader()
{
    SendFramedCommand('w');
    Delay(200);
    SendFramedCommand('i');
    Delay(200);
}

// Unlike GetStatus, this waits for the status reply without a time limit. The flags must be
// cleared before the command is written, or a reply from an earlier poll would end the wait at
// once.
void TNCSScanner::SendCommandWaitStatus(const QByteArray& command, const QString& statusText)
{
    if (Entry(ceStart).isEmpty() && Entry(ceEndRecord).isEmpty()) {
        WriteString(command);
        return;
    }
    fStatBuffCount = 0;
    fGotStatus = false;
    fGotSheetStart = false;
    fLinkLost = false;
    fLastCommand = scCommand;
    fComport->FlushInBuffer();
    if (!statusText.isEmpty()) {
        SetStatus(statusText);
    }
    ArmTimeOut();
    WriteString(command);
    Delay(200);
    // A slow reader may take longer than the time-out: only the operator's Cancel (or a failed line) ends this.
    while (!fGotStatus && !fCancelled && !fLinkLost) {
        PumpMessages();
    }
}

// Each round of the loop takes a fresh status and deals with one obstacle: no reply, wrong mode,
// initialising, printer, no sheet, no start. The sheet is requested only in a round that finds
// none of the last two, and Cancel ends the loop at the next check.
void TNCSScanner::RequestSheetBuffer()
{
    ResetSheetReceive();
    fScanBuff.fill('\0');
    fComport->FlushInBuffer();
    bool requested = false;
    while (!requested && !fCancelled) {
        GetStatus();
        if (!fGotStatus) {
            if (!fCancelled) {
                // The result of TryNextPortBaud goes straight into fCancelled: true gives up,
                // false polls again with the new settings. The error stays at -100 here even if a
                // later poll succeeds.
                fCancelled = TryNextPortBaud();
                fLastError = -100;
            }
            continue;
        }
        AutoDetectSucceeded();
        if (StatusByte(48) != 'i') {
            ResetReader();
        }
        // The tarnwick set has no initialise string, so this step is skipped for it. After the
        // command the status is polled again, since the tests below must not work on the old one.
        if (StatusByte(34) == 'I' && !Entry(ceInitialise).isEmpty()) {
            SendCommandWaitStatus(Entry(ceInitialise), QStringLiteral("Initialising Scanner"));
            GetStatus();
        }
        if (fPrinter && (StatusByte(8) & 8) != 0) {
            Eject(Bad);
            GetStatus();
        }
        if (fCancelled) {
            break;
        }
        // Both low bits must be set: a value of 1 or 2 in them still means single-sided.
        fDoubleSided = (StatusByte(49) & 3) == 3;
        const bool startSignal = StatusByte(44) == 's';
        // Tested before bit 1, so when both bits are set the operator is asked for a sheet and no
        // start command is sent.
        if ((StatusByte(9) & 2) != 0) {
            SetAction(startSignal && !fAutoStart ? QStringLiteral("Insert a sheet in the scanner and press Start")
                                                 : QStringLiteral("Insert a sheet in the scanner"));
            continue;
        }
        if ((StatusByte(9) & 1) != 0) {
            if (!startSignal) {
                SetAction(QStringLiteral("Insert a sheet in the scanner"));
            } else if (fAutoStart) {
                WriteString(Entry(ceStartCommand));
            } else {
                SetAction(QStringLiteral("Press Start"));
            }
            continue;
        }
        fLastCommand = scRequestSheet;
        // Receiving positions count from 1, which is why the unpacking below reads fScanBuff at
        // pos - 1.
        fBuffCount = 1;
        WriteString(Entry(ceRequestSheet));
        fSheetRequested = true;
        SetStatus(QStringLiteral("Requested Sheet"));
        requested = true;
    }
    // A cancelled request leaves the reader reset.
    if (!requested && fCancelled) {
        WriteString(Entry(ceReset));
    }
}

// Rows and tracks count from 1, so row 2, track 1 lies at index Tracks. A position outside the
// grid throws instead of reading a neighbouring row, and a character that is no hexadecimal digit
// reads as darkness 0.
int TNCSScanner::CellValue(int row, int track) const
{
    if (row < 1 || row > Rows || track < 1 || track > Tracks) {
        throw EScannerError(QStringLiteral("Row %1, Track %2").arg(row).arg(track));
    }
    return HexToValue(fBuffer.at((row - 1) * Tracks + (track - 1)));
}

void TNCSScanner::FillRow(int row, char character)
{
    if (row >= 1 && row <= Rows) {
        std::fill_n(fBuffer.begin() + (row - 1) * Tracks, Tracks, character);
    }
}

// Reads one run at the 1-based position and moves past it. A plain byte is a run of 1; the repeat
// character is followed by a count byte raised by 64 and the value. In the tarnwick set "#E0"
// means five zeros, as E is 69. The position moves on even after a bad count, so the callers'
// loops come to an end.
TNCSScanner::TRun TNCSScanner::ReadRun(int& pos)
{
    const QByteArray escape = Entry(ceRepeat);
    const char byte = fScanBuff.at(pos - 1);
    if (escape.isEmpty() || byte != escape.front()) {
        ++pos;
        return TRun {1, byte};
    }
    // Data cut off within a run gives a count of 0, which is then reported as an error below.
    const auto count = static_cast<unsigned char>(pos < fEnd - 1 ? fScanBuff.at(pos) : '\0');
    const char value = pos + 1 < fEnd - 1 ? fScanBuff.at(pos + 1) : '0';
    pos += 3;
    if (count <= 64) {
        PromptError(QStringLiteral("An Error occurred during scanning"));
        fLastError = -101;
        return TRun {0, '0'};
    }
    return TRun {count - 64, value};
}

// Gives false when the data ends before the row is full. The caller then does not count the row,
// and the next one of that side overwrites it.
bool TNCSScanner::ReadRow(int& pos, int bufferRow)
{
    int cells = 0;
    while (cells < Tracks && pos < fEnd) {
        const TRun run = ReadRun(pos);
        // Cells beyond the last track are dropped.
        for (int i = 0; i < run.Count && cells < Tracks; ++i) {
            fBuffer[(bufferRow - 1) * Tracks + cells] = run.Value;
            ++cells;
        }
    }
    return cells == Tracks;
}

// Skips two bytes after the type letter and copies characters up to the closing d. The row is
// blanked first, so a shorter code ends in spaces; more characters than Tracks make it fail.
bool TNCSScanner::ReadBarCode(int& pos, int bufferRow)
{
    pos += 2;
    FillRow(bufferRow, ' ');
    int characters = 0;
    while (pos < fEnd && fScanBuff.at(pos - 1) != 'd') {
        const TRun run = ReadRun(pos);
        for (int i = 0; i < run.Count; ++i) {
            if (characters >= Tracks) {
                return false;
            }
            fBuffer[(bufferRow - 1) * Tracks + characters] = run.Value;
            ++characters;
        }
    }
    ++pos;
    return true;
}

void TNCSScanner::ReportSideTooLong(int front, int rear)
{
    if (front > SideRows) {
        PromptErrorDetails(QStringLiteral("The sheet front side in the reader is too long"), nullptr);
    } else if (rear > SideRows) {
        PromptErrorDetails(QStringLiteral("The sheet rear side in the reader is too long"), nullptr);
    }
}

// Goes through the records by type letter: a for a front row, b for a rear row, c for a bar code.
// Other bytes are stepped over one at a time, which also passes the end strings between records.
void TNCSScanner::GotSheetData(bool /*doubleSided*/)
{
    SetStatus(QStringLiteral("Processing sheet"));
    SetAction(QStringLiteral("Please Wait..."));
    int front = 0;
    int rear = 0;
    int barCodes = 0;
    // Position 2 for the one-byte start string of the tarnwick set, 1 for the standard set, which
    // has none.
    int pos = static_cast<int>(fStartChars.size()) + 1;
    while (pos < fEnd) {
        const char type = fScanBuff.at(pos - 1);
        ++pos;
        if (type == 'a') {
            front += ReadRow(pos, front + 1) ? 1 : 0;
        } else if (type == 'b') {
            rear += ReadRow(pos, SideRows + rear + 1) ? 1 : 0;
        } else if (type == 'c') {
            ++barCodes;
            // The count is tested first, so a bar code too many is not written behind the last bar
            // code row.
            if (barCodes > MaxBarCodes || !ReadBarCode(pos, 2 * SideRows + barCodes)) {
                fLastError = -102;
                ReportSideTooLong(front, rear);
                // The count was raised before the test, so it is brought back to the rows that
                // exist.
                barCodes = std::min(barCodes, MaxBarCodes);
                break;
            }
        }
        if (front > SideRows || rear > SideRows) {
            break;
        }
    }
    fSheetLength = front;
    fSheetLengthRear = rear;
    fBarCodesRead = barCodes;
}

// Decode rows run against the order in which the rows were received. On a sheet of 60 rows, decode
// row 1 is received row 60, and the third position of a vertical field at row 10 is 60 - 10 - 2 +
// 1 = 49.
int TNCSScanner::GetActualRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const
{
    return sheetLength - field.fRowTrack.Row - vertInc * (marks - 1) + 1;
}

// A field at track 20 that runs leftwards has its third position at track 18.
int TNCSScanner::GetActualTrack(const TBufferScanField& field, int horizInc, int marks) const
{
    return field.fRowTrack.Track + horizInc * (marks - 1);
}

int TNCSScanner::BufferRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const
{
    return GetActualRow(field, sheetLength, vertInc, marks) + (field.fRowTrack.Side == 2 ? SideRows : 0);
}

int TNCSScanner::GetScannedVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks)
{
    try {
        return CellValue(BufferRow(field, sheetLength, vertInc, marks), GetActualTrack(field, horizInc, marks));
    } catch (const EScannerError& e) {
        // The reader's image has no such cell: reported, and read as unmarked.
        PromptErrorDetails(e.Message(), nullptr);
        return 0;
    }
}

// Errors are not caught here as in GetScannedVal; they pass to DecodeField and end that field.
int TNCSScanner::GetCancelVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks)
{
    // The cell of the next decode row for a field along the tracks, of the next track for one down the rows.
    TBufferScanField beside = field;
    const int row = field.fRowTrack.Row + (vertInc == 0 ? 1 : 0);
    const int track = field.fRowTrack.Track + (horizInc == 0 ? 1 : 0);
    // Checked while still int, because 256 stored in a quint8 would wrap to 0.
    if (row > 255 || track > 255) {
        throw EScannerError(QStringLiteral("Row %1, Track %2").arg(row).arg(track));
    }
    beside.fRowTrack.Row = static_cast<quint8>(row);
    beside.fRowTrack.Track = static_cast<quint8>(track);
    return CellValue(BufferRow(beside, sheetLength, vertInc, marks), GetActualTrack(beside, horizInc, marks));
}

// Takes the field's positions in order and builds fValue from the characters of the marked ones.
// The field must start out as a space, as TDecode::ClearFields leaves it; otherwise the old value
// competes with the new marks.
void TNCSScanner::DecodeField(TBufferScanField& field, int sheetLength)
{
    int horizInc = 0;
    int vertInc = 0;
    FieldSteps(field, horizInc, vertInc);
    const bool inverted = (field.fStyle & fsInverted) != 0;
    try {
        for (int m = 1; m <= field.fBuffVals.size(); ++m) {
            // Only cells of the side's rows are read.
            const int sideRow = BufferRow(field, sheetLength, vertInc, m) - (field.fRowTrack.Side == 2 ? SideRows : 0);
            // On a side of 60 rows, decode row 61 gives side row 0. Such a position counts as
            // darkness 0, that is as unmarked.
            const bool inRange = sideRow >= 1 && sideRow <= sheetLength;
            int darkness = inRange ? GetScannedVal(field, sheetLength, horizInc, vertInc, m) : 0;
            if ((field.fStyle & fsCancel) != 0) {
                const int cancel = inRange ? GetCancelVal(field, sheetLength, horizInc, vertInc, m) : 0;
                // With the default limits a mark of 12 is cancelled by a neighbour of 7, but a
                // mark of 13 stands, since 7 is below 13 - 5.
                if (cancel > fMinVal && cancel >= darkness - fMinDiff) {
                    darkness = 0;
                }
            }
            const char character = field.fBuffVals.at(m - 1);
            if (darkness <= fMinVal) {
                // An inverted field takes the character of its first unmarked position; later ones
                // find fValue already set.
                if (inverted && field.fValue == ' ') {
                    field.fValue = character;
                }
                continue;
            }
            // A repeated character is no conflict, so two marks that stand for the same value do
            // not give ">".
            if (inverted || field.fValue == character) {
                continue;
            }
            if (field.fValue == ' ') {
                field.fValue = character;
                field.fLastVal = static_cast<quint8>(darkness);
            } else if ((field.fStyle & fsAdditive) != 0) {
                // Marks add up as hexadecimal digits: 8 and 4 give C. A sum above 15 is reported
                // by ValueToHex and becomes 0.
                field.fValue = ValueToHex(HexToValue(field.fValue) + HexToValue(character));
            } else if (character == ' ') {
                continue;
            } else if (field.fLastVal + fMinDiff < darkness) {
                // With the default limits, after a first mark of 9 a mark of 15 wins and one of 12
                // gives ">". The ">" keeps the first mark's darkness in fLastVal, so a later mark
                // that is dark enough still replaces it.
                field.fValue = character;
                field.fLastVal = static_cast<quint8>(darkness);
            } else if (field.fLastVal - fMinDiff <= darkness) {
                // Two marks of about the same darkness.
                field.fValue = '>';
            }
        }
    } catch (const EScannerError& e) {
        // The remaining positions are skipped, and fValue keeps what was found up to then.
        fLastError = -103;
        PromptErrorDetails(QStringLiteral("An error occurred during decoding"), &e);
    }
}

// A bar code that the sheet did not deliver leaves the field as it was. Otherwise the first
// characters of fValue are overwritten, at most Tracks of them.
void TNCSScanner::DecodeBarCode(TBufferBarCodeField& barCode)
{
    if (barCode.fNumber < 1 || barCode.fNumber > MaxBarCodes || fBarCodesRead < barCode.fNumber) {
        return;
    }
    const int length = std::min<int>(barCode.fLength, Tracks);
    const int start = (2 * SideRows + barCode.fNumber - 1) * Tracks;
    barCode.fValue.replace(0, length, fBuffer.mid(start, length));
}

// Exchanges front and rear and reverses the row order of each. With 60 rear rows, buffer row
// SideRows + 60 moves to row 1 and SideRows + 1 to row 60. The bar code rows behind both sides
// stay where they are.
void TNCSScanner::SwapSides()
{
    // GotSheetData can stop with a count one above SideRows, so the lengths are limited before
    // rows are copied by them.
    const int front = std::clamp(fSheetLength, 0, SideRows);
    const int rear = std::clamp(fSheetLengthRear, 0, SideRows);
    // Both sides are overwritten below, so the rows are taken from a copy.
    const QByteArray old = fBuffer.left(2 * SideRows * Tracks);
    auto copyRow = [this, &old](int fromRow, int toRow) {
        std::copy_n(old.begin() + (fromRow - 1) * Tracks, Tracks, fBuffer.begin() + (toRow - 1) * Tracks);
    };
    for (int row = 1; row <= SideRows; ++row) {
        // Rows beyond the new length then read as darkness 0 instead of keeping marks of the other
        // side.
        FillRow(row, '0');
        FillRow(SideRows + row, '0');
    }
    for (int i = 1; i <= rear; ++i) {
        copyRow(SideRows + rear - i + 1, i);
    }
    for (int i = 1; i <= front; ++i) {
        copyRow(front - i + 1, SideRows + i);
    }
    // The lengths must move with the rows, because GetActualRow counts back from the length.
    std::swap(fSheetLength, fSheetLengthRear);
}

void TNCSScanner::Eject(TEjectType ejectType)
{
    // The prefix goes out for a bad sheet, or for a good one when fSwapOutput is set. Both command
    // sets then send byte 27 followed by 18, and 18 alone otherwise.
    if ((ejectType == Bad) != fSwapOutput) {
        WriteString(Entry(ceRejectPrefix));
    }
    WriteString(Entry(ceEject));
}

// In the tarnwick set this is byte 2, the digit 2, the text and byte 4; the standard set leaves
// out the first byte and adds 13 and 10.
void TNCSScanner::Print(const QByteArray& text)
{
    WriteString(Entry(ceStart) + Entry(cePrint) + text + Entry(ceTerminator) + Entry(ceEndRecord));
}

QByteArray TNCSScanner::GetBuffer() const
{
    return fBuffer;
}
