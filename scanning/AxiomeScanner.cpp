/*
 * Drives a sheet reader over a serial link, from finding out which program it runs to taking over
 * the values of a scanned sheet. RequestSheetBuffer leads the way: GetCommSetup asks for the
 * running program, DownloadDecode sends another one if needed, converting the decode first when
 * there is no program file, and ReadSheet requests the sheet. Each command passes through
 * SendCommand, which pumps messages until ScanTriggerAvail has collected the reply. fLastCommand
 * tells ScanTriggerAvail how to read arriving bytes, so it must be set before anything is sent.
 * GotSheetData then moves the values to fBuffer, where the field and bar code readers find them.
 */
#include "scanning/AxiomeScanner.h"

#include <algorithm>

#include <QFileInfo>

#include "foundation/AnsiCodec.h"
#include "model/ModelPrompt.h"
#include "scanning/AxiomeConversion.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ReaderProgramFile.h"
#include "scanning/ScanningErrors.h"
#include "scanning/SerialLink.h"

namespace
{
    constexpr int MaxProgramLine = 1999;

    const char* const ErrorTexts[] = {
        "Unknown Error",  "BAD FEEDING",      "JAM BEFORE HEAD", "JAM UNDER HEAD", "JAM AFTER HEAD",
        "JAM IN SORTING", "NO SHEET ON LIFT", "BAD TRAY FULL",   "GOOD TRAY FULL", "SHEET TOO SHORT",
        "SHEET TOO THIN", "SHEET TOO THICK",  "SHEET TOO LONG",  "SHEET",          "INCORRECT PARITY",
        "BAUDRATE ?",     "SENSITIVITY ?",    "LOW BATTERY",     "BAD RETENTION",  "NO SHEET TO SORT",
        "PATH NOT FREE",  "NO BLACK GAUGING", "NO DECODER",      "LIFT ERROR",     "CALIBRATE"};

    // Three decimal digits of the reply from byte first (from 1); 0 when they are no number.
    int AxiomeReplyNumber(const QByteArray& reply, int first, int count)
    {
        bool ok = false;
        // Bytes count from 1, so first 2 and count 2 read the second and third byte: "06" there
        // gives 6.
        const int value = reply.mid(first - 1, count).trimmed().toInt(&ok);
        return ok ? value : 0;
    }
} // namespace

TAxiomeScanner::TAxiomeScanner(ISerialLink* comport)
    : TScanner(comport)
{}

QString TAxiomeScanner::ErrorText(int number)
{
    if (number < 0) {
        return QStringLiteral("Error %1").arg(number);
    }
    // The table ends at 24; higher numbers share the text of entry 0.
    return QString::fromLatin1(ErrorTexts[number > 24 ? 0 : number]);
}

QByteArray TAxiomeScanner::CommandText(TScannerCommand command) const
{
    switch (command) {
    case scReset:
        return QByteArray(1, '\x1b');
    case scModel:
        return QByteArrayLiteral("V");
    case scRequestSheet:
        return QByteArrayLiteral("L");
    case scEjectGood:
    case scEjectBad:
        return QByteArrayLiteral("G");
    case scRequestBuffer:
        return QByteArrayLiteral("R");
    // scDecode has no fixed text: its line goes out through WriteDecodeLine.
    default:
        return {};
    }
}

QString TAxiomeScanner::LoadedDecode() const
{
    return fLoadedDecode;
}

quint8 TAxiomeScanner::GetTxDelay() const
{
    return fTXDelay;
}

void TAxiomeScanner::SetTxDelay(quint8 delay)
{
    fTXDelay = delay;
}

void TAxiomeScanner::WriteString(const QByteArray& text)
{
    if (!fComport->IsOpen()) {
        return;
    }
    fLastCommandStr = text;
    for (const char byte : text) {
        // The pause before each byte paces the sending; GetTxDelay and SetTxDelay expose it.
        Delay(fTXDelay);
        PutChar(byte);
    }
}

void TAxiomeScanner::WriteDecodeLine()
{
    if (!fComport->IsOpen()) {
        return;
    }
    fLastCommandStr = fDecodeLine.left(255);
    Delay(fTXDelay);
    // A longer line is cut to 1999 characters, so with the closing carriage return at most 2000
    // bytes go out.
    for (const char byte : fDecodeLine.left(MaxProgramLine) + '\r') {
        Delay(fTXDelay);
        PutChar(byte);
    }
}

bool TAxiomeScanner::WaitForResponse()
{
    // A timeout alone does not end the wait. It ends on a complete reply, on cancelling or on a
    // lost link, and the last two give false unless the reply came as well.
    while (!fGotResponse && !fCancelled && !fLinkLost) {
        PumpMessages();
    }
    return fGotResponse;
}

// Gives 0 when done, -1 for an error reply or a link lost before the reply, -2 for a command error
// and -3 when cancelled. Without waitResponse, 0 only means that the command was sent.
int TAxiomeScanner::SendCommand(TScannerCommand command, bool waitResponse)
{
    fLastCommand = command;
    // The flags are cleared before writing, since a reply to the previous command would otherwise
    // end the wait at once.
    fReadError = false;
    fCommandError = false;
    fGotResponse = false;
    fTimedOut = false;
    // When already cancelled, the eject command goes out in place of the requested one and no
    // reply is awaited.
    if (fCancelled) {
        WriteString(CommandText(scEjectGood));
        return -3;
    }
    switch (command) {
    case scModel:
        fStatusBuff.fill(0);
        fStatBuffCount = 0;
        WriteString(CommandText(command));
        break;
    case scDecode:
        fStatusBuff.fill(0);
        fStatBuffCount = 0;
        WriteDecodeLine();
        break;
    case scRequestSheet:
        fBuffer.fill('\0');
        // Counts from 1: fBuffCount is the position of the next byte, so 1 means nothing received
        // yet.
        fBuffCount = 1;
        fGotSheet = false;
        fSheetOverflow = false;
        WriteString(CommandText(command));
        break;
    default:
        WriteString(CommandText(command));
        break;
    }
    ArmTimeOut();
    if (waitResponse) {
        WaitForResponse();
    }
    StopTimeOut();
    if (fReadError || (fLinkLost && !fGotResponse)) {
        return -1;
    }
    if (fCommandError) {
        return -2;
    }
    if (fCancelled) {
        WriteString(CommandText(scEjectGood));
        return -3;
    }
    return 0;
}

void TAxiomeScanner::ScanTriggerAvail(int count)
{
    if (!fComport->IsOpen()) {
        return;
    }
    switch (fLastCommand) {
    case scModel:
    case scDecode:
        for (int n = 0; n < count && fComport->BytesWaiting() > 0 && !fGotResponse; ++n) {
            const char byte = fComport->GetChar();
            // Bytes are stored from index 1 up to 100. Later ones are dropped, but the loop still
            // reads them to find the end of the line.
            if (fStatBuffCount < 100) {
                fStatusBuff[static_cast<size_t>(++fStatBuffCount)] = byte;
            }
            // An end of line as the very first byte does not close the reply: with end of line, O,
            // K, end of line, the fourth byte closes it and "OK" stands at index 2 and 3.
            if (byte == EOLChar && fStatBuffCount > 1) {
                fGotStatus = true;
                fGotResponse = true;
            }
        }
        return;
    case scRequestSheet: {
        char last = 0;
        for (int n = 0; n < count && fComport->BytesWaiting() > 0 && !fGotResponse; ++n) {
            last = fComport->GetChar();
            if (fBuffCount > ScanBufferSize) {
                // No room: the rest of the sheet is dropped and the sheet rejected.
                fSheetOverflow = true;
            } else {
                fScanBuff[fBuffCount - 1] = last;
                ++fBuffCount;
            }
        }
        // With nothing received, the first byte of fScanBuff is still an old one and must not be
        // taken for an error mark.
        if (fBuffCount == 1 && !fSheetOverflow) {
            return;
        }
        fReadError = fScanBuff.at(0) == ErrorChar;
        // A sheet ends with EODChar alone, while an error reply may also end with a line end. Only
        // the last byte of each batch is tested.
        if (last == EODChar || (last == EOLChar && fReadError)) {
            // One past the last byte stored: after 150 bytes fEnd is 151, and GotSheetData takes
            // fEnd - 1 of them.
            fEnd = fBuffCount;
            fGotSheet = !fReadError;
            fGotResponse = true;
        }
        return;
    }
    default:
        ReportUnexpected();
        return;
    }
}

void TAxiomeScanner::ReportUnexpected()
{
    // The box processes events; more bytes meanwhile do not stack a second box.
    if (FReportingUnexpected) {
        return;
    }
    FReportingUnexpected = true;
    // Taken before the box opens, because events handled meanwhile may send another command and
    // change fLastCommand.
    const TScannerCommand command = fLastCommand;
    PromptError(QStringLiteral("Unexpected data received."));
    FReportingUnexpected = false;
    DropStrayBytes(command);
}

void TAxiomeScanner::TimedOutTrigger(int /*handle*/)
{
    fTimedOut = true;
    // Only the program query asks; every other wait goes on until the reply or Done.
    if (fLastCommand == scModel && !fGotResponse
        && !PromptRetry(QStringLiteral("The Scanner is not responding.") + ScannerCrLf
                        + QStringLiteral("Ensure it is switched on and connected."))) {
        // Ends the wait in WaitForResponse, and SendCommand then returns -3.
        fCancelled = true;
    }
}

bool TAxiomeScanner::SetupComms()
{
    return true;
}

bool TAxiomeScanner::GetCommSetup()
{
    // Once the reader has answered, later sheets skip the query.
    if (fCommSetup) {
        return true;
    }
    SetMessage(QStringLiteral("Initialising Scanner"));
    SetStatus(QStringLiteral("."));
    SetAction(QStringLiteral("Please Wait .."));
    const bool answered = SendCommand(scModel, true) == 0;
    // The name is taken from up to 16 bytes at index 1. Trimming removes blanks, line ends and the
    // zeros of an unfilled buffer; the cast to uchar keeps letters above 127 from counting as
    // negative and being cut off.
    QByteArray name(fStatusBuff.data() + 1, 16);
    while (!name.isEmpty() && static_cast<uchar>(name.back()) <= ' ') {
        name.chop(1);
    }
    while (!name.isEmpty() && static_cast<uchar>(name.front()) <= ' ') {
        name.remove(0, 1);
    }
    fLoadedDecode = AnsiToString(name);
    // A decode without a name is never the one the reader runs, even when the reader runs none.
    const QString decodeName = fDecode != nullptr ? fDecode->DecodeName() : QString();
    fDecodeLoaded = !decodeName.isEmpty() && decodeName == fLoadedDecode;
    if (fDecodeLoaded) {
        SetMessage(QStringLiteral("Decode '") + fLoadedDecode + QStringLiteral("' loaded."));
    }
    SetAction(QStringLiteral("Please wait ..."));
    fCommSetup = answered;
    return answered;
}

QString TAxiomeScanner::ProgramFileName() const
{
    return fDecode != nullptr ? ReaderProgramFileName(*fDecode, QStringLiteral(".aur")) : QString();
}

void TAxiomeScanner::DownloadDecode()
{
    if (fDecodeLoaded || fDecode == nullptr) {
        return;
    }
    const QString programName = ProgramFileName();
    // An existing program file is sent as it is, without converting the decode again.
    if (QFileInfo::exists(programName)) {
        fCancelled = false;
        SetStatus(QStringLiteral("Downloading decode...."));
        const QList<QByteArray> lines = ReadReaderProgram(programName);
        for (int n = 0; n < lines.size(); ++n) {
            fDecodeLine = lines.at(n);
            SetStatus(QStringLiteral("Downloading decode - Line ") + QString::number(n + 1));
            const int result = SendCommand(scDecode, true);
            // fDecodeLoaded stays false, so the next attempt starts again with the first line.
            if (result == -3 || fLinkLost) {
                return;
            }
            // The reader has to confirm each line with "OK" at index 2 and 3 before the next one
            // is sent; anything else stops the download.
            fCommandError = QByteArray(fStatusBuff.data() + 2, 2) != "OK";
            if (fCommandError) {
                PromptError(QStringLiteral("Decode File Error - Line ") + QString::number(n + 1) + QLatin1Char('.'));
                fCancelled = true;
                return;
            }
        }
        fDecodeLoaded = true;
        return;
    }
    if (!DecodeSourceExists(*fDecode)) {
        fCancelled = true;
        ShowDecodeFileNotFound(programName);
        return;
    }
    if (ConvertDecode()) {
        // The program file has just been written, so this second call finds it and sends it.
        DownloadDecode();
    } else {
        fCancelled = true;
    }
}

bool TAxiomeScanner::ConvertDecode()
{
    SetStatus(QStringLiteral("Converting decode...."));
    int records = 0;
    const auto cancelled = [this, &records] {
        // A long conversion keeps the window and the Done button alive.
        if (++records % 100 == 0) {
            SetStatus(QStringLiteral("Converting decode.... ") + QString::number(records));
            PumpMessages();
        }
        return fCancelled;
    };
    try {
        const QList<QByteArray> lines = ConvertToAxiomeProgram(*fDecode, cancelled);
        // Checked before writing: a cancelled conversion gives no lines, and an empty program file
        // would be taken for a finished one by DownloadDecode next time.
        if (fCancelled) {
            SetMessage(QStringLiteral("Conversion of the decode '") + fDecode->DecodeName()
                       + QStringLiteral("' cancelled"));
            return false;
        }
        WriteReaderProgram(ProgramFileName(), lines);
        return true;
    } catch (const ETwError& e) {
        PromptError(QStringLiteral("The decode '") + fDecode->DecodeName()
                    + QStringLiteral("' cannot be converted for the reader: ") + e.Message());
    }
    return false;
}

void TAxiomeScanner::RequestSheetBuffer()
{
    fCancelled = false;
    fComport->FlushInBuffer();
    fComport->FlushOutBuffer();
    if (!GetCommSetup()) {
        while (!fCancelled && !GetCommSetup()) {
            if (GetCommSetup()) {
                AutoDetectSucceeded();
                fCommSetup = true;
                fTXDelay = 1;
            } else if (!fCancelled) {
                // A loss noted on the previous setting would end the next wait before the reader
                // could answer.
                fLinkLost = false;
                fCancelled = TryNextPortBaud();
                fLastError = -100;
            }
        }
    }
    if (fCancelled) {
        return;
    }
    try {
        if (!fDecodeLoaded && fDecode != nullptr) {
            DownloadDecode();
            if (fCancelled) {
                return;
            }
        }
        // Bytes left from the query or the download would otherwise count as the start of the
        // sheet, whose first byte decides between data and error.
        fComport->FlushInBuffer();
        fBuffCount = 1;
        fGotSheet = false;
        fLastCommand = scRequestSheet;
        SetStatus(QStringLiteral("Reading..."));
        const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize) : 0;
        // Blanks the part the sheet's values will fill without changing the buffer's length, so a
        // short reply leaves blanks there and not the previous sheet.
        fScanBuff.replace(0, total, QByteArray(total, ' '));
        ReadSheet();
    } catch (const std::exception&) {
        // No sheet is delivered; the scanning loop goes on waiting until the operator stops it.
    }
}

// Repeats the request after each error reply until a sheet arrives, giving 0 then, -3 when
// cancelled and -1 otherwise.
int TAxiomeScanner::ReadSheet()
{
    SetAction(QString());
    while (!fCancelled && !fLinkLost) {
        const int read = SendCommand(scRequestSheet, true);
        if (read == 0) {
            SetMessage(QStringLiteral("Processing Sheet."));
            return 0;
        }
        if (read != -1 || fLinkLost) {
            break;
        }
        // The error number stands in the second and third byte, after the error mark. Numbers 6
        // and 64 only ask for an action and wait on; the others stop for a message box.
        const int number = AxiomeReplyNumber(fScanBuff, 2, 2);
        SetAction(QString());
        if (number == 6) {
            SetAction(QStringLiteral("Load Sheets, and Press Button on Reader."));
        } else if (number == 64) {
            SetAction(QStringLiteral("Press Button on Reader."));
        } else {
            PromptError(QStringLiteral("Reader Error - '") + ErrorText(number) + QLatin1Char('\'') + ScannerCrLf
                        + QStringLiteral("Clear Problem, Press Button on Reader, then click 'OK'"));
        }
    }
    if (fCancelled) {
        // As fCancelled is set, SendCommand only writes the eject command here and returns without
        // waiting, despite the true.
        SendCommand(scEjectGood, true);
        return -3;
    }
    return -1;
}

void TAxiomeScanner::GotSheetData(bool /*doubleSided*/)
{
    const QByteArray reply = fScanBuff.left(std::max(fEnd - 1, 0));
    // The converted program sends from address 1994, which arrives as byte 4 of the reply: front
    // length in bytes 4 to 6, rear length in 7 to 9, and buffer position 1, address 2000, in byte
    // 10.
    fSheetLength = AxiomeReplyNumber(reply, 4, 3);
    fSheetLengthRear = AxiomeReplyNumber(reply, 7, 3);
    // The limit leaves room for the nine bytes before the values, which the copy skips.
    const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize - 9) : 0;
    fBuffer.replace(0, total, fScanBuff.mid(9, total));
}

void TAxiomeScanner::GetStatus() {}

void TAxiomeScanner::SetDecode(TDecode* decode)
{
    // fDecodeLoaded is not touched; GetCommSetup settles it, so the decode has to be set before
    // the first sheet is requested.
    fDecode = decode;
}

void TAxiomeScanner::DecodeField(TBufferScanField& field, int /*sheetLength*/)
{
    ReadBufferField(fBuffer, field);
}

void TAxiomeScanner::DecodeBarCode(TBufferBarCodeField& barCode)
{
    ReadBufferBarCode(fBuffer, barCode);
}

void TAxiomeScanner::SwapSides() {}

bool TAxiomeScanner::IsDecodeRequired() const
{
    return true;
}

bool TAxiomeScanner::IsDoubleSided() const
{
    return fDoubleSided;
}

void TAxiomeScanner::Print(const QByteArray& /*text*/) {}

void TAxiomeScanner::Eject(TEjectType /*ejectType*/)
{
    // One stacker: good and bad sheets go the same way, whatever the swap setting.
    SendCommand(scEjectGood, false);
    Delay(10);
}
