/*
 * Receives sheets from a reader that sends unasked, and turns the packed bytes into one cell per
 * track in fBuffer. RequestSheetBuffer prepares reception, GotSheetData unpacks what arrived, and
 * Eject answers the reader. Front rows lie at 1 to SideRows and rear rows directly after them; the
 * row and track methods at the end rely on that layout to find a field's marks.
 */
#include "scanning/XR5Scanner.h"

#include <QFile>

#include "foundation/FileUtils.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"
#include "scanning/BufferScanField.h"
#include "scanning/SerialLink.h"

namespace
{
    constexpr int BytesPerRow = 8;
    constexpr int CellsPerByte = 6;
    constexpr char Etx = 3;
} // namespace

TXR5Scanner::TXR5Scanner(ISerialLink* comport)
    : TNCSScanner(comport)
{
    fMinVal = 0;
    fMinDiff = 0;
    fMinAdd = 0;
    fStartChars = QByteArray(1, '\x02');
    // Rows follow one another with no end mark of their own; ETX closes the whole sheet.
    fEndRecChars.clear();
    fEndDocChars = QByteArray(1, Etx);
}

TXR5Scanner::~TXR5Scanner() = default;

QString TXR5Scanner::LogFileName()
{
    return JoinPath(GetLocalAppDataDir(false), QStringLiteral("omrout.log"));
}

void TXR5Scanner::GetStatus()
{
    fDoubleSided = false;
}

// Wipes fScanBuff, so a side already received must have been unpacked before this is called, as
// GotSheetData does between front and rear.
void TXR5Scanner::RequestSheetBuffer()
{
    ResetSheetReceive();
    fScanBuff.fill('\0');
    fComport->FlushInBuffer();
    // The reader sends a sheet once one is fed, unasked.
    fSheetRequested = true;
    SetAction(QStringLiteral("Insert a sheet in the scanner."));
    SetStatus(QStringLiteral("Waiting"));
}

int TXR5Scanner::UnpackSide(int firstRow, QFile& log)
{
    // STX, two digits with the number of rows, the rows, ETX.
    const int headerRows = QByteArray(fScanBuff.constData() + 1, 2).toInt();
    // The announced number serves only as this limit; on a normal return the length comes from the
    // rows really unpacked. A sheet that is too long leaves fBuffer untouched.
    if (headerRows > SideRows) {
        PromptError(QStringLiteral("The sheet in the reader is too long"));
        fLastError = -102;
        return headerRows;
    }
    const int lastRow = 2 * SideRows;
    int row = firstRow;
    int cell = 0;
    // Positions count from 1, so 4 is the first byte after STX and the two digits.
    for (int pos = 4; pos < fEnd && fScanBuff.at(pos - 1) != Etx && row <= lastRow; ++pos) {
        const auto bits = static_cast<unsigned char>(fScanBuff.at(pos - 1));
        // The lowest bit is the leftmost cell and the top two bits are ignored: byte 0x45 gives
        // F0F000.
        for (int bit = 0; bit < CellsPerByte; ++bit) {
            const char value = (bits & (1U << bit)) != 0 ? 'F' : '0';
            fBuffer[(row - 1) * Tracks + cell] = value;
            log.write(&value, 1);
            ++cell;
        }
        // A row spans several bytes, so the cell count runs on across them and starts again only
        // here. Cells of an unfinished last row reach the buffer but do not raise the row number.
        if (cell == Tracks) {
            log.write("\r\n");
            cell = 0;
            ++row;
        }
    }
    // The log stays open while the rear side is awaited; flushing puts the front rows in the file
    // before that.
    log.flush();
    // Only whole rows count: a cut or padded sheet then fails the length check instead of reading blank rows.
    return row - firstRow;
}

void TXR5Scanner::GotSheetData(bool doubleSided)
{
    SetStatus(QStringLiteral("Processing sheet"));
    SetAction(QStringLiteral("Please Feed a Sheet"));
    QFile log(LogFileName());
    // The log shows the last sheet; a log that cannot be written does not stop scanning.
    [[maybe_unused]] const bool logOpen = log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    fSheetLength = UnpackSide(1, log);
    // The front must be acknowledged before the second feed. The rear prompt is set after
    // RequestSheetBuffer because that call sets its own action text. If no rear side arrives,
    // fOneSideOnly stays true and fSheetLengthRear is not updated.
    if (doubleSided && !IsDoubleSided()) {
        Eject(Good);
        fOneSideOnly = true;
        RequestSheetBuffer();
        SetAction(QStringLiteral("Please Feed Rear Side of Sheet"));
        WaitForSheet();
        if (fGotSheet) {
            AutoDetectSucceeded();
            fSheetLengthRear = UnpackSide(SideRows + 1, log);
            fOneSideOnly = false;
        }
    }
}

// The lengths must change places with the rows, since GetActualRow counts rear rows back from the
// length.
void TXR5Scanner::SwapSides()
{
    const qsizetype sideBytes = SideRows * Tracks;
    const QByteArray front = fBuffer.left(sideBytes);
    fBuffer.replace(0, sideBytes, fBuffer.mid(sideBytes, sideBytes));
    fBuffer.replace(sideBytes, sideBytes, front);
    std::swap(fSheetLength, fSheetLengthRear);
}

// fSwapOutput reverses the answer: a good sheet then gets NAK and any other gets ACK.
void TXR5Scanner::Eject(TEjectType ejectType)
{
    PutChar((ejectType == Good) != fSwapOutput ? Ack : Nak);
    fComport->FlushInBuffer();
}

// Rear rows are counted from the far end, so successive marks move backwards through the buffer.
// With a length of 60 and an increment of 2, row 1 lies at SideRows + 60 and its next mark at
// SideRows + 58. The length must therefore be that of the rear side.
int TXR5Scanner::GetActualRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const
{
    if (field.fRowTrack.Side == 2) {
        return sheetLength - field.fRowTrack.Row - vertInc * marks + SideRows + 1;
    }
    return field.fRowTrack.Row + vertInc * marks;
}

// Tracks are not mirrored for the rear side. Mark 0 is the field's own track; track 5 with
// increment 2 puts mark 3 at track 11.
int TXR5Scanner::GetActualTrack(const TBufferScanField& field, int horizInc, int marks) const
{
    return field.fRowTrack.Track + horizInc * marks;
}

// UnpackSide already stores the rear behind the front, so the actual row needs no further shift.
int TXR5Scanner::BufferRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const
{
    return GetActualRow(field, sheetLength, vertInc, marks);
}

int TXR5Scanner::GetScannedVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks)
{
    return CellValue(BufferRow(field, sheetLength, vertInc, marks), GetActualTrack(field, horizInc, marks));
}
