/*
 * Drives a DRS reader: sets up the connection, sends the decode and fetches each sheet's
 * characters. RequestSheetBuffer does the first two when needed and asks for a sheet; GotSheetData
 * evaluates the reply and fetches the buffer that the fields are read from. fLastCommand ties
 * replies to commands and is set before writing, because ScanTriggerAvail chooses by it how
 * arriving bytes are taken. The receiving methods raise flags on which the sending methods wait,
 * so a flag is cleared before its command goes out. MergePass joins the two passes of a two-sided
 * sheet on a one-sided reader.
 */
#include "scanning/DRSScanner.h"

#include <algorithm>
#include <exception>

#include <QThread>

#include "scanning/DRSDecodeProgram.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/SerialLink.h"

namespace
{
    constexpr char Stx = 2;
    constexpr char Etx = 3;
    constexpr char CarriageReturn = 13;

    // Ends the commands whose answer is recognised by a "%".
    const QByteArray QueryEnd = QByteArrayLiteral("+=%");

    // A length field of the sheet reply: three decimal digits; anything else counts as 0.
    int ReplyNumber(const QByteArray& reply, int first)
    {
        bool ok = false;
        const int value = reply.mid(first - 1, 3).toInt(&ok);
        return ok ? value : 0;
    }
} // namespace

// Until a decode is sent, all positions count as front side; the extra element lets the position
// itself be the index.
TDRSScanner::TDRSScanner(ISerialLink* comport)
    : TScanner(comport)
    , fFrontSide(ScanBufferSize + 1, true)
{
    fMinVal = 6;
    fMinDiff = 5;
    // The scanning window sets the same framing; a driver made elsewhere frames its sheet replies too.
    fStartChars = QByteArray(1, Stx);
    fEndDocChars = QByteArray(1, Etx);
}

TDRSScanner::~TDRSScanner()
{
    // The last command leaves the line before the port closes.
    QThread::msleep(static_cast<unsigned long>(fComport->TickMs()));
}

void TDRSScanner::SetDensities(quint8 minVal, quint8 minDiff, quint8 minAdd)
{
    fMinVal = minVal;
    fMinDiff = minDiff;
    fMinAdd = minAdd;
    RebuildDiscrimination();
}

quint8 TDRSScanner::GetMinVal() const
{
    return fMinVal;
}

void TDRSScanner::SetMinVal(quint8 value)
{
    fMinVal = value;
    RebuildDiscrimination();
}

quint8 TDRSScanner::GetMinDiff() const
{
    return fMinDiff;
}

void TDRSScanner::SetMinDiff(quint8 value)
{
    fMinDiff = value;
    RebuildDiscrimination();
}

quint8 TDRSScanner::GetMinAdd() const
{
    return fMinAdd;
}

void TDRSScanner::SetMinAdd(quint8 value)
{
    fMinAdd = value;
    RebuildDiscrimination();
}

quint8 TDRSScanner::GetTxDelay() const
{
    return fTXDelay;
}

void TDRSScanner::SetTxDelay(quint8 delay)
{
    fTXDelay = delay;
}

QByteArray TDRSScanner::DiscriminationString() const
{
    return fDiscriminationString;
}

int TDRSScanner::DiscriminationSum() const
{
    return fDiscriminationSum;
}

// Each density setter ends here so that string and sum match the members. A new setting reaches
// the reader when SendDensities next writes the string.
void TDRSScanner::RebuildDiscrimination()
{
    // With 6, 5 and 0 the text is "+Q 6 5 5 0 3+" and the sum 6 + 5 + 0 + 8 = 19, the 8 being the
    // fixed 5 and 3.
    fDiscriminationString = QByteArrayLiteral("+Q ") + QByteArray::number(fMinVal) + ' ' + QByteArray::number(fMinDiff)
                            + " 5 " + QByteArray::number(fMinAdd) + " 3+";
    // Values of up to two digits give at most 16 characters and are not touched by the cut.
    fDiscriminationString.truncate(18);
    fDiscriminationSum = fMinVal + fMinDiff + fMinAdd + 8;
}

void TDRSScanner::WriteString(const QByteArray& text)
{
    for (const char byte : text) {
        Delay(fTXDelay);
        PutChar(byte);
    }
    // Digits left over from an earlier reply would otherwise run into the next number.
    fCharStr.clear();
}

void TDRSScanner::ScanTriggerAvail(int count)
{
    // Replies to the driver's own queries and the sheet buffer are taken byte by byte here. The
    // rest is left to the base class, which is given the start and end characters in the
    // constructor.
    switch (fLastCommand) {
    case scChecksum:
    case scDensities:
    case scDecode:
    case scModel:
    case scSetup:
        for (int n = 0; n < count && fComport->BytesWaiting() > 0; ++n) {
            ReceiveReplyByte(fComport->GetChar());
        }
        return;
    case scRequestBuffer:
        // The bytes after a complete buffer stay in the link until it is flushed.
        for (int n = 0; n < count && !fGotDataBuffer && fComport->BytesWaiting() > 0; ++n) {
            ReceiveDataByte(fComport->GetChar());
        }
        return;
    default:
        TScanner::ScanTriggerAvail(count);
        return;
    }
}

// Emptying the text lets the next number start afresh; text that is no valid number gives 0.
int TDRSScanner::TakeNumber()
{
    const int number = fCharStr.toInt();
    fCharStr.clear();
    return number;
}

// Collects digits until another character arrives, which may complete the reply. Which character
// does so, and whether digits must come before it, depends on the command under way.
void TDRSScanner::ReceiveReplyByte(char byte)
{
    if (byte >= '0' && byte <= '9') {
        // Setup waits for the "%" alone, so its digits are not kept.
        if (fLastCommand != scSetup) {
            fCharStr.append(byte);
        }
        return;
    }
    switch (fLastCommand) {
    case scChecksum:
        // A "%" without digits, such as a late one from the command before, is not taken for a
        // checksum.
        if (byte == '%' && !fCharStr.isEmpty()) {
            fCheckSum = static_cast<quint16>(TakeNumber());
            fGotCheckSum = true;
        }
        break;
    case scDensities:
        if (byte == '%') {
            fCharStr.clear();
            fGotSynchChar = true;
        }
        break;
    case scDecode:
        // An acknowledgement needs at least one digit; a bare carriage return is passed over.
        if (byte == CarriageReturn && !fCharStr.isEmpty()) {
            fCharStr.clear();
            fGotInstSent = true;
        }
        break;
    case scModel:
        if (byte == '%') {
            // A bare "%" still shows that a reader is there; fModel then keeps its value.
            if (!fCharStr.isEmpty()) {
                fModel = static_cast<quint16>(TakeNumber());
            }
            fGotSynchChar = true;
        }
        break;
    default:
        if (byte == '%') {
            fGotSynchChar = true;
        }
        break;
    }
}

void TDRSScanner::ReceiveDataByte(char byte)
{
    // A carriage return ahead of the first character is dropped, as it would move all the
    // positions by one.
    if (fBuffCount == 1 && byte == CarriageReturn && !fSheetOverflow) {
        return;
    }
    if (fBuffCount > ScanBufferSize) {
        // No room: the rest of the buffer up to its "%" is dropped and the sheet rejected.
        fSheetOverflow = true;
    } else {
        // fBuffCount is the position, from 1, that the next byte goes to, so the buffer is full
        // once it exceeds ScanBufferSize.
        fScanBuff[fBuffCount - 1] = byte;
        ++fBuffCount;
    }
    if (byte == '%') {
        // The "%" is stored like the other bytes, so fEnd lies one past it: "AB%" gives 4.
        fEnd = fBuffCount;
        fGotDataBuffer = true;
    }
}

// The flag is a reference because the receiving side raises it during the wait; a copy would never
// change. Fifty waits of 1000 make at most about 50 seconds, and a cancel ends them early.
bool TDRSScanner::WaitTimes(const bool& flag, int times, int milliseconds)
{
    for (int n = 0; n < times && !flag && !fCancelled; ++n) {
        Delay(milliseconds);
    }
    return flag;
}

// Waits until the reader answers, the operator cancels or the link is lost. The caller clears
// fGotInstSent before writing the command.
bool TDRSScanner::WaitForAcknowledgement()
{
    while (!fGotInstSent && !fCancelled && !fLinkLost) {
        PumpMessages();
        Delay(20);
    }
    return fGotInstSent;
}

// Tries the present port settings with a setup query and then a model query. Success is
// remembered, so later sheets skip both.
bool TDRSScanner::GetCommSetup()
{
    if (fCommSetup) {
        return true;
    }
    Delay(1000);
    SetMessage(QStringLiteral("Initialising Scanner"));
    SetStatus(QStringLiteral("."));
    SetAction(QStringLiteral("Please Wait..."));
    fLastCommand = scSetup;
    fGotSynchChar = false;
    WriteString(QByteArrayLiteral("+#"));
    WriteString(QueryEnd);
    if (!WaitTimes(fGotSynchChar, 50, 1000)) {
        return false;
    }
    fLastCommand = scModel;
    fGotSynchChar = false;
    SetMessage(QStringLiteral("Interrogating Scanner"));
    WriteString(QByteArrayLiteral("+M") + QueryEnd);
    fCommSetup = WaitTimes(fGotSynchChar, 10, 1000);
    return fCommSetup;
}

bool TDRSScanner::SetupComms()
{
    QString message = QStringLiteral("Setting up scanner ");
    SetMessage(message);
    SetAction(QStringLiteral("Please Wait..."));
    fLastCommand = scSetup;
    fGotSynchChar = false;
    SetStatus(QStringLiteral("Initialising... "));
    int pause = 200;
    for (int attempt = 0; attempt < 10 && !fGotSynchChar && !fCancelled; ++attempt) {
        // An attempt sends 50 pairs with three pauses each. At 200 ms that is about 30 seconds
        // before the query goes out, and each further attempt pauses 20 ms longer.
        for (int n = 0; n < 50 && !fCancelled; ++n) {
            Delay(pause);
            WriteString(QByteArrayLiteral("*"));
            Delay(pause);
            WriteString(QByteArrayLiteral("U"));
            Delay(pause);
        }
        WriteString(QueryEnd);
        WaitTimes(fGotSynchChar, 10, 1000);
        message += QLatin1Char('*');
        SetMessage(message);
        pause += 20;
    }
    // Without an answer there is no point in asking for the model; RequestSheetBuffer then moves
    // on to another port or speed.
    if (fCancelled || !fGotSynchChar) {
        return false;
    }
    SetStatus(QStringLiteral("Communicating with Scanner"));
    fLastCommand = scModel;
    fGotSynchChar = false;
    SetMessage(QStringLiteral("Interrogating Scanner"));
    WriteString(QByteArrayLiteral("+M") + QueryEnd);
    QString status = QStringLiteral("Communicating with Scanner");
    for (int n = 0; n < 10 && !fGotSynchChar && !fCancelled; ++n) {
        Delay(1000);
        status += QLatin1Char('.');
        SetStatus(status);
    }
    return fGotSynchChar;
}

void TDRSScanner::SendDensities()
{
    // A "%" still waiting in the link would be taken for the answer to this command.
    fComport->FlushInBuffer();
    fGotSynchChar = false;
    fLastCommand = scDensities;
    WriteString(fDiscriminationString + QueryEnd);
    // A reader that stays silent here is given up with the rest of the run, not waited for for ever.
    while (!fGotSynchChar && !fCancelled && !fTimedOut && !fLinkLost) {
        Delay(10);
    }
}

// Returns 0 when no checksum arrives, which DownloadDecode never treats as a match.
int TDRSScanner::ReadChecksum(const QString& message)
{
    fGotCheckSum = false;
    fLastCommand = scChecksum;
    WriteString(QByteArrayLiteral("+C") + QueryEnd);
    SetMessage(message);
    // The command is sent once; the attempts only count the seconds spent waiting.
    for (int attempt = 1; attempt <= 10 && !fGotCheckSum && !fCancelled; ++attempt) {
        if (attempt > 1) {
            SetMessage(message + QStringLiteral(" (") + QString::number(attempt) + QLatin1Char(')'));
        }
        Delay(1000);
    }
    return fGotCheckSum ? fCheckSum : 0;
}

// True when a two-sided family meets a reader that reads one side per pass. It rests on fModel, so
// the model must have been read first.
bool TDRSScanner::ReaderSingleSidedForDecode() const
{
    return fDecode != nullptr && fDecode->RLineParams.DoubleSided && !IsDoubleSided();
}

void TDRSScanner::DownloadDecode()
{
    fTimedOut = false;
    // The timer guards just the wait in SendDensities, which ends on fTimedOut, and is stopped
    // before the checksum is read.
    ArmTimeOut();
    SendDensities();
    StopTimeOut();
    Delay(10);
    fCheckSum = static_cast<quint16>(ReadChecksum(QStringLiteral("Reading checksum")));
    // 0 stands for no checksum to compare with and forces the download, so a two-sided family goes
    // out to a one-sided reader whenever this runs.
    const int decodeCheckSum = ReaderSingleSidedForDecode() ? 0 : fDecode->RLineParams.CheckSum;
    SetMessage(QStringLiteral("Checksum read - ") + QString::number(fCheckSum) + QStringLiteral(" (")
               + QString::number(decodeCheckSum) + QLatin1Char(')'));
    if (decodeCheckSum != 0 && decodeCheckSum == fCheckSum) {
        SetMessage(QStringLiteral("Checksums match, Decode already loaded"));
        fComport->FlushInBuffer();
    } else {
        SetStatus(QStringLiteral("Downloading Decode "));
        if (!SendDecodeLines()) {
            if (fLinkLost) {
                // A reader cut off mid-download holds part of the decode: it is sent again.
                return;
            }
        } else if (decodeCheckSum == 0) {
            // Asked for again because the download has changed what the reader holds. Stored with
            // the decode, the number lets the comparison above spare a later download.
            fCheckSum = static_cast<quint16>(ReadChecksum(QStringLiteral("Updating checksum")));
            SetMessage(QStringLiteral("Saving decode checksum - ") + QString::number(fCheckSum));
            fDecode->StoreCheckSum(fCheckSum);
            fDecodeChanged = true;
            SetMessage(QStringLiteral("Decode downloaded"));
        } else {
            SetMessage(QStringLiteral("Decode downloaded"));
        }
    }
    Delay(10);
    SetAction(QStringLiteral("Please Feed a Sheet..."));
    // Keeps RequestSheetBuffer from coming here again for the following sheets.
    fDecodeLoaded = true;
}

bool TDRSScanner::SendDecodeLines()
{
    const TDRSDecodeProgram program = MakeDRSDecodeProgram(*fDecode, ReaderSingleSidedForDecode());
    // MergePass needs to know the side of each position as it was sent, so the table is replaced
    // together with the program.
    fFrontSide = program.FrontSide;
    fLastCommand = scDecode;
    WriteString(QByteArrayLiteral("+Z"));
    const int total = static_cast<int>(program.Commands.size());
    int sent = 0;
    for (const TDRSDecodeCommand& command : program.Commands) {
        if (fCancelled || fLinkLost) {
            return false;
        }
        // Cleared before the write, so that the acknowledgement of the previous command does not
        // count for this one.
        fGotInstSent = false;
        fLastCommand = scDecode;
        if (command.RearSide) {
            WriteString(QByteArrayLiteral("+U"));
            Delay(1);
        }
        WriteString(command.Text);
        // Commands that get no reply are followed at once by the next; the others hold the loop
        // until the reader has answered.
        if (command.AwaitReply && !WaitForAcknowledgement()) {
            return false;
        }
        // A long download shows how far it is, which also keeps the window alive.
        SetStatus(QStringLiteral("Downloading Decode ") + QString::number(++sent) + QLatin1Char('/')
                  + QString::number(total));
    }
    // Catches a cancel or a lost link that came during the last command.
    return !fCancelled && !fLinkLost;
}

void TDRSScanner::RequestSheetBuffer()
{
    Delay(1000);
    // The loops below end on this flag, so it must not still be set from an earlier cancel.
    fCancelled = false;
    fComport->FlushInBuffer();
    fComport->FlushOutBuffer();
    // Goes round until a reader answers or the run is cancelled. GetCommSetup tries the present
    // settings, then SetupComms tries harder on the same ones. Its success sets fCommSetup, which
    // makes the next GetCommSetup return at once.
    while (!fCancelled && !GetCommSetup()) {
        Delay(1000);
        if (SetupComms()) {
            fCommSetup = true;
            AutoDetectSucceeded();
            SetMessage(QStringLiteral("DRS Model ") + QString::number(fModel) + QStringLiteral(" detected"));
            // Models from 200 up get a pause of 1 before each byte, lower numbers 2; this applies
            // from the next write on.
            fTXDelay = fModel >= 200 ? 1 : 2;
            WriteString(QByteArrayLiteral("+^"));
        } else if (!fCancelled) {
            // A true result ends the search in the same way as a cancel by the operator.
            fCancelled = TryNextPortBaud();
            fLastError = -100;
        }
    }
    try {
        if (!fCancelled) {
            SetMessage(QStringLiteral("DRS Model ") + QString::number(fModel) + QStringLiteral(" detected"));
            // The decode can go out only now, since the model decides whether the rear fields are
            // mirrored.
            if (!fDecodeLoaded && fDecode != nullptr) {
                WriteString(QByteArrayLiteral("+#+B"));
                DownloadDecode();
            }
            fComport->FlushInBuffer();
        }
        if (!fCancelled) {
            ResetSheetReceive();
            fGotSheet = false;
            SetStatus(QStringLiteral("Waiting..."));
            SetAction(QStringLiteral("Please Feed a Sheet"));
            const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize) : 0;
            // Overwrites what the last sheet left over the length of this family, capped at the
            // buffer's size.
            fScanBuff.replace(0, total, QByteArray(total, ' '));
            // The two control characters in the command are those the constructor set as the frame
            // of the sheet reply.
            WriteString(QByteArrayLiteral("+P+=") + Stx + QByteArrayLiteral("+L+U+L+=") + Etx);
            fSheetRequested = true;
        }
    } catch (const std::exception&) {
        // The scanning loop waits as usual; the operator sees nothing arrive and may stop.
    }
}

void TDRSScanner::GotSheetData(bool doubleSided)
{
    const QByteArray reply = fScanBuff.left(fEnd > 0 ? fEnd - 1 : 0);
    // The front length stands in characters 3 to 5 of the reply, the rear length in 7 to 9.
    const int front = ReplyNumber(reply, 3);
    fSheetLength = front;
    if (IsDoubleSided()) {
        fSheetLengthRear = ReplyNumber(reply, 7);
    }
    if (front == 0) {
        // Nothing of the last sheet may be decoded again.
        fBuffer.fill(' ');
        return;
    }
    const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize) : 0;
    // From here on ReceiveDataByte takes the bytes and fills fScanBuff from its start, over the
    // length reply, which has been evaluated by now.
    fLastCommand = scRequestBuffer;
    fBuffCount = 1;
    fGotDataBuffer = false;
    // A family of 250 positions is asked for with "+S 1 250++=%"; the "%" coming back completes
    // the buffer.
    WriteString(QByteArrayLiteral("+S 1 ") + QByteArray::number(total) + QByteArrayLiteral("++=%"));
    SetStatus(QStringLiteral("Processing Sheet "));
    SetMessage(QStringLiteral("Sheet Received"));
    SetAction(QStringLiteral("Please Wait"));
    while (!fGotDataBuffer && !fCancelled && !fLinkLost) {
        Delay(1);
    }
    fComport->FlushInBuffer();
    if (fSheetOverflow) {
        SetMessage(QStringLiteral("Sheet Rejected, the reader sent more data than a sheet can hold"));
        return;
    }
    // The wait ended by a cancel or a lost link; fBuffer is left alone and both lengths become 0.
    if (!fGotDataBuffer) {
        fSheetLength = 0;
        fSheetLengthRear = 0;
        return;
    }
    // One pass is the whole sheet when the reader reads both sides or the caller wants only one.
    // Otherwise it is one half, to be merged.
    if (IsDoubleSided() || !doubleSided) {
        fBuffer.replace(0, total, fScanBuff.left(total));
        return;
    }
    MergePass(front);
}

// Takes over one side of a two-sided sheet. The first pass ejects the sheet, asks for the other
// side and calls GotSheetData, which comes back here with fRearSideGot set for the second pass.
void TDRSScanner::MergePass(int length)
{
    const int total = std::min(fDecode->TotalLength(), ScanBufferSize);
    // Only the first pass clears the buffer; the second must keep the characters of the first.
    if (!fRearSideGot) {
        fBuffer.replace(0, total, QByteArray(total, ' '));
    }
    // The length alone tells the side: on a page with front 60 and rear 58, a length of 58 means
    // rear. The last matching page decides, equal lengths on a page count as front, and so does a
    // length that matches none.
    bool front = true;
    for (int page = 1; page <= fDecode->NPLines; ++page) {
        if (fDecode->Page(page).FrontLength == length) {
            front = true;
        } else if (fDecode->Page(page).RearLength == length) {
            front = false;
        }
    }
    for (int position = 1; position <= total; ++position) {
        // Copying only the positions of the side just read lets the sides be fed in either order.
        if (fFrontSide[static_cast<size_t>(position)] == front) {
            fBuffer[position - 1] = fScanBuff.at(position - 1);
        }
    }
    if (fRearSideGot) {
        fOneSideOnly = false;
        // GotSheetData has already put this pass's length in fSheetLength. With 58 saved from the
        // rear and 60 now from the front, only the rear length is missing; in the other order both
        // are set.
        if (front) {
            fSheetLengthRear = fSaveSheetLength;
        } else {
            fSheetLengthRear = length;
            fSheetLength = fSaveSheetLength;
        }
        SetAction(QStringLiteral("Please Feed a Sheet..."));
        return;
    }
    fOneSideOnly = true;
    // The second pass overwrites fSheetLength, so the first length is kept apart.
    fSaveSheetLength = length;
    Eject(Good);
    PumpMessages();
    fComport->FlushInBuffer();
    SetAction(QStringLiteral("Please Feed Rear Side of Sheet"));
    RequestSheetBuffer();
    // RequestSheetBuffer has put up its own prompt, so this one is shown again.
    SetAction(QStringLiteral("Please Feed Rear Side of Sheet"));
    while (!fGotSheet && !fCancelled) {
        PumpMessages();
    }
    if (fGotSheet) {
        AutoDetectSucceeded();
        // Set for the nested call alone, so that the next sheet starts with a first pass.
        fRearSideGot = true;
        GotSheetData(true);
        fRearSideGot = false;
    }
}

void TDRSScanner::GetStatus() {}

// Only the pointer is kept, so the decode must stay alive while the driver uses it. DownloadDecode
// stores the reader's checksum in this same object.
void TDRSScanner::SetDecode(TDecode* decode)
{
    fDecode = decode;
    fDecodeChanged = false;
}

void TDRSScanner::DecodeField(TBufferScanField& field, int /*sheetLength*/)
{
    ReadBufferField(fBuffer, field);
}

void TDRSScanner::DecodeBarCode(TBufferBarCodeField& barCode)
{
    ReadBufferBarCode(fBuffer, barCode);
}

void TDRSScanner::SwapSides() {}

bool TDRSScanner::IsDecodeRequired() const
{
    return true;
}

// Goes by the first digit of the model number: 820 reads both sides, 280 one.
bool TDRSScanner::IsDoubleSided() const
{
    return QString::number(fModel).startsWith(QLatin1Char('8'));
}

// Whatever the argument, a call makes the next RequestSheetBuffer go through DownloadDecode again.
void TDRSScanner::SetDecodeLoaded(bool /*loaded*/)
{
    fDecodeLoaded = false;
}

bool TDRSScanner::GetDecodeChanged() const
{
    return fDecodeChanged;
}

void TDRSScanner::Eject(TEjectType ejectType)
{
    // fSwapOutput exchanges the two outputs: when it is set, Good sends "+B" and the other types
    // "+G".
    const bool good = (ejectType == Good) != fSwapOutput;
    WriteString(good ? QByteArrayLiteral("+G") : QByteArrayLiteral("+B"));
    Delay(10);
}
