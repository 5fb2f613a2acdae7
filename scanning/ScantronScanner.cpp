/*
 * Drives a reader that decodes sheets itself: it is set up, given the form made from the decode
 * and then asked for sheets. RequestSheetBuffer runs these steps in order through GetCommSetup,
 * DownloadDecode and ReadSheet, which talk to the reader through SendCommand. SendCommand clears
 * the reply flags, sends the framed text and waits; ScanTriggerAvail and TimedOutTrigger set the
 * flags while the wait processes events, choosing their handling by fLastCommand. GotSheetData
 * then copies the received bytes to the buffer the fields are read from. fCancelled and fLinkLost
 * end the waits.
 */
#include "scanning/ScantronScanner.h"

#include <algorithm>

#include <QFileInfo>
#include <QThread>

#include "foundation/AnsiCodec.h"
#include "model/ModelPrompt.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ReaderProgramFile.h"
#include "scanning/ScanningErrors.h"
#include "scanning/ScantronConversion.h"
#include "scanning/SerialLink.h"

namespace
{
    constexpr quint8 PaperJam = 64;
} // namespace

TScantronScanner::TScantronScanner(ISerialLink* comport)
    : TScanner(comport)
{
    fMinVal = 6;
    fMinDiff = 5;
}

TScantronScanner::~TScantronScanner()
{
    // The last command leaves the line before the port closes.
    QThread::msleep(static_cast<unsigned long>(fComport->TickMs()));
}

// The read command depends on the strings GetCommSetup derives from the model: "READ Y" for model
// 8000, "READ 10 Y E" for model 2800. Commands without a fixed text, such as scDecode, give an
// empty one.
QByteArray TScantronScanner::CommandText(TScannerCommand command) const
{
    switch (command) {
    case scReset:
        return QByteArrayLiteral("SRST");
    case scModel:
        return QByteArrayLiteral("QREV");
    case scStatus:
        return QByteArrayLiteral("QSTS");
    case scRequestSheet:
        return QByteArrayLiteral("READ") + fTimeOutStr + QByteArrayLiteral(" Y") + fEjectStr;
    case scEjectGood:
        return QByteArrayLiteral("EJCT A");
    case scEjectBad:
        return QByteArrayLiteral("EJCT C");
    case scHopperUp:
        return QByteArrayLiteral("HOPR L");
    case scHopperDown:
        return QByteArrayLiteral("HOPR U");
    case scDensities:
        return fDiscriminationString;
    case scSetMultiMark:
        return QByteArrayLiteral("MMK=62");
    case scSetNoMark:
        return QByteArrayLiteral("NMK=60");
    case scPrinter:
        return QByteArrayLiteral("PRN$ 1 Y");
    default:
        return {};
    }
}

void TScantronScanner::SetDensities(quint8 minVal, quint8 minDiff)
{
    SetMinVal(minVal);
    SetMinDiff(minDiff);
}

quint8 TScantronScanner::GetMinVal() const
{
    return fMinVal;
}

void TScantronScanner::SetMinVal(quint8 value)
{
    fMinVal = value;
    ResendDensities();
}

quint8 TScantronScanner::GetMinDiff() const
{
    return fMinDiff;
}

void TScantronScanner::SetMinDiff(quint8 value)
{
    fMinDiff = value;
    ResendDensities();
}

quint8 TScantronScanner::GetTxDelay() const
{
    return fTXDelay;
}

void TScantronScanner::SetTxDelay(quint8 delay)
{
    fTXDelay = delay;
}

void TScantronScanner::SetTracks(quint8 tracks)
{
    fTracks = tracks;
}

void TScantronScanner::SetPrinter(bool printer)
{
    fPrinter = printer;
}

// Only rebuilds the command text; it goes out when GetCommSetup sends scDensities. The shift
// divides by 16 and drops the fraction, so fMinVal 6 gives 600 / 16 and "THR=37". fMinDiff has no
// part in it.
void TScantronScanner::ResendDensities()
{
    fDiscriminationString = QByteArrayLiteral("THR=") + QByteArray::number((fMinVal * 100) >> 4);
}

QByteArray TScantronScanner::DiscriminationString() const
{
    return fDiscriminationString;
}

int TScantronScanner::Model() const
{
    return fModel;
}

int TScantronScanner::DefaultModel() const
{
    return 8000;
}

// The code is the third status character less 32, so a blank is 0 and '#' is 3.
QString TScantronScanner::ErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Incorrect Sheet Fed.");
    case 1:
        return QStringLiteral("Zone marking error.");
    case 2:
        return QStringLiteral("Read timeout expired.");
    case 3:
        return QStringLiteral("Bar code read error.");
    default:
        return QStringLiteral("Reader error %1.").arg(code);
    }
}

// Positions count from 1 as the receive handling stores them; index 0 stays unused. A position the
// reply did not reach reads as 0, because SendCommand clears the buffer before each query.
char TScantronScanner::StatusByte(int n) const
{
    return fStatusBuff.at(static_cast<size_t>(n));
}

void TScantronScanner::SendFramed(const QByteArray& text)
{
    const QByteArray framed = LeadChar + text + EOLChar;
    for (const char byte : framed) {
        Delay(fTXDelay);
        PutChar(byte);
    }
}

// With the link closed the text is dropped without an error. The text is remembered for the box
// ReceiveAcknowledgement shows when the reader refuses a command.
void TScantronScanner::WriteString(const QByteArray& text)
{
    if (!fComport->IsOpen()) {
        return;
    }
    fLastCommandStr = text;
    SendFramed(text);
}

// The line has its own path because it is cut to MaxDecodeLine for the reader, while only its
// first 255 bytes are kept for the error box.
void TScantronScanner::WriteDecodeLine()
{
    if (!fComport->IsOpen()) {
        return;
    }
    fLastCommandStr = fDecodeLine.left(255);
    SendFramed(fDecodeLine.left(MaxDecodeLine));
}

// Has no time limit of its own: TimedOutTrigger either arms the time-out again, marks the model
// query answered or cancels. The result can be true although the run was cancelled, if the reply
// came too.
bool TScantronScanner::WaitForResponse()
{
    while (!fGotResponse && !fCancelled && !fLinkLost) {
        PumpMessages();
    }
    return fGotResponse;
}

// Gives 0 when the command went through, -1 for a read error or a line lost before the reply, -2
// for a refused decode line and -3 for a cancelled run. The flags are cleared before anything is
// sent, so that a reply from the previous command cannot end this wait.
int TScantronScanner::SendCommand(TScannerCommand command, bool waitResponse)
{
    fLastCommand = command;
    fReadError = false;
    fCommandError = false;
    fGotResponse = false;
    FAckError = false;
    // A time-out belongs to the command it interrupted, not to this one.
    fTimedOut = false;
    // A run already cancelled sends "EJCT C" in place of the command and does not wait for its
    // acknowledgement.
    if (fCancelled) {
        WriteString(CommandText(scEjectBad));
        return -3;
    }
    switch (command) {
    case scModel:
    case scStatus:
        fStatusBuff.fill(0);
        fStatBuffCount = 0;
        WriteString(CommandText(command));
        break;
    case scDecode:
        WriteDecodeLine();
        break;
    case scRequestSheet:
        // Bytes beyond the decode's total length are not overwritten by GotSheetData, so they stay
        // zero from here.
        fBuffer.fill('\0');
        fBuffCount = 1;
        fGotSheet = false;
        fSheetOverflow = false;
        WriteString(CommandText(command));
        break;
    case scEjectGood:
    case scEjectBad:
        WriteString(CommandText(command) + (fPrinter ? ' ' + fPrintString : QByteArray()));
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
    // The order decides the result when several flags are set: a refused decode line gives -2 even
    // if the run was cancelled meanwhile. A line that failed after the complete reply does not
    // spoil it.
    if (fReadError || (fLinkLost && !fGotResponse)) {
        return -1;
    }
    if (fCommandError) {
        return -2;
    }
    // Reached when the run is cancelled during the wait, by the END button, a refused retry or a
    // failed command.
    if (fCancelled) {
        WriteString(CommandText(scEjectBad));
        return -3;
    }
    return 0;
}

// Stopping at fGotResponse leaves the bytes after a status reply in the link. A status reply
// longer than 100 bytes is cut, but its terminator still ends it.
void TScantronScanner::ScanTriggerAvail(int count)
{
    if (!fComport->IsOpen()) {
        return;
    }
    switch (fLastCommand) {
    case scModel:
    case scStatus:
        for (int n = 0; n < count && fComport->BytesWaiting() > 0 && !fGotResponse; ++n) {
            const char byte = fComport->GetChar();
            if (byte == EOLChar && fStatBuffCount == 0) {
                // The late end of an acknowledgement not waited for (the eject sent on cancelling).
                continue;
            }
            if (fStatBuffCount < 100) {
                fStatusBuff[static_cast<size_t>(++fStatBuffCount)] = byte;
            }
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
            if (last == EOLChar && fBuffCount == 1) {
                // The late end of an acknowledgement not waited for (the eject sent on cancelling): a sheet has
                // at least one byte.
                continue;
            }
            if (fBuffCount > ScanBufferSize) {
                // No room: the rest of the sheet is dropped and the sheet rejected.
                fSheetOverflow = true;
            } else {
                fScanBuff[fBuffCount - 1] = last;
                ++fBuffCount;
            }
        }
        // With nothing stored yet, the first byte of fScanBuff is still a blank or part of an
        // earlier sheet and must not be judged.
        if (fBuffCount == 1 && !fSheetOverflow) {
            return;
        }
        // The first byte tells the kind of reply, so these tests give the same result however many
        // notices the reply takes.
        fReadError = fScanBuff.at(0) == ErrorChar;
        // The END button ends the run; bytes after Done never take the cancellation back.
        fCancelled = fCancelled || fScanBuff.at(0) == EOBChar;
        // Set for an error or END reply as well, which ReadSheet takes back. The terminator is
        // stored too: 200 data bytes give fEnd 202.
        if (last == EOLChar) {
            fEnd = fBuffCount;
            fGotSheet = true;
            fGotResponse = true;
        }
        return;
    }
    case scReset:
    case scDecode:
    case scEjectGood:
    case scEjectBad:
    case scDensities:
    case scSetMultiMark:
    case scSetNoMark:
    case scPrinter:
        ReceiveAcknowledgement();
        return;
    default:
        ReportUnexpected();
        return;
    }
}

// An acknowledgement can arrive in pieces, so FAckError collects the error mark over several
// notices until EOLChar comes. A refused reset only clears fGotInstSent, which makes GetCommSetup
// send it again; a refused decode line sets fCommandError; any other refusal cancels the run.
void TScantronScanner::ReceiveAcknowledgement()
{
    fGotInstSent = true;
    bool ended = false;
    while (!ended && !fGotResponse && fComport->BytesWaiting() > 0) {
        const char byte = fComport->GetChar();
        FAckError = FAckError || byte == ErrorChar;
        ended = byte == EOLChar;
    }
    if (!ended) {
        // The rest of the line is on its way.
        return;
    }
    if (FAckError) {
        if (fLastCommand == scReset) {
            fGotInstSent = false;
        } else if (fLastCommand == scDecode) {
            PromptError(QStringLiteral("An error occurred while downloading the decode.") + ScannerCrLf
                        + QStringLiteral("Command ") + AnsiToString(fLastCommandStr) + ScannerCrLf);
            fCommandError = true;
        } else {
            PromptError(QStringLiteral("An error occurred while communicating with the scanner.") + ScannerCrLf
                        + QStringLiteral("Last command ") + AnsiToString(fLastCommandStr) + ScannerCrLf);
            fCancelled = true;
        }
    }
    fGotResponse = true;
}

void TScantronScanner::ReportUnexpected()
{
    // The box processes events; more bytes meanwhile do not stack a second box.
    if (FReportingUnexpected) {
        return;
    }
    FReportingUnexpected = true;
    const TScannerCommand command = fLastCommand;
    PromptError(QStringLiteral("Unexpected data received."));
    FReportingUnexpected = false;
    DropStrayBytes(command);
}

// Silence is an accepted answer to the model query, and GetCommSetup then takes the default model.
// A sheet request just waits on without a question, so the operator has time to feed a sheet. For
// other commands, choosing to retry only extends the wait; the command is not sent again.
void TScantronScanner::TimedOutTrigger(int /*handle*/)
{
    fTimedOut = true;
    if (fLastCommand == scModel) {
        fGotStatus = true;
        fGotResponse = true;
        return;
    }
    if (fLastCommand != scRequestSheet && !fGotResponse) {
        if (!PromptRetry(QStringLiteral("The Scanner is not responding. (") + AnsiToString(CommandText(fLastCommand))
                         + QLatin1Char(')') + ScannerCrLf
                         + QStringLiteral("Ensure it is switched on and connected."))) {
            fCancelled = true;
        }
    }
    // Tested again because the reply may have come while the box was open.
    if (!fCancelled && !fGotResponse) {
        ArmTimeOut();
    }
}

bool TScantronScanner::AskOkCancel(const QString& text)
{
    TPromptMessage message;
    message.Kind = pkError;
    message.Text = text;
    message.Buttons = {pbOK, pbCancel};
    return ModelPrompt().Show(message) == pbOK;
}

bool TScantronScanner::SetupComms()
{
    return true;
}

// Does nothing once a set-up has succeeded. Otherwise the whole sequence runs, and fCommSetup is
// set only if the closing status query succeeds, so a failed set-up is repeated by the next call.
bool TScantronScanner::GetCommSetup()
{
    if (fCommSetup) {
        return true;
    }
    SetMessage(QStringLiteral("Initialising Scanner"));
    SetStatus(QStringLiteral("."));
    SetAction(QStringLiteral("Please Wait .."));
    fLastCommand = scSetup;
    if (!fDecodeLoaded) {
        fGotInstSent = false;
        // The work is in the condition: the reset is repeated until the reader acknowledges it
        // without an error. It is skipped while a decode is loaded.
        while (!fCancelled && !fLinkLost && !(SendCommand(scReset, true) == 0 && fGotInstSent)) {
        }
    }
    // A cancelled or lost set-up sends the reader nothing more.
    if (fCancelled || fLinkLost) {
        return false;
    }
    SendCommand(scSetNoMark, true);
    SendCommand(scSetMultiMark, true);
    ResendDensities();
    SendCommand(scDensities, true);
    if (fPrinter) {
        SendCommand(scPrinter, true);
    }
    fModel = 0;
    const int modelQuery = SendCommand(scModel, true);
    // Must be tested first, because a timed-out model query also counts as answered and returns 0.
    // Otherwise characters 8 to 11 of the reply hold the model number.
    if (fTimedOut) {
        fModel = DefaultModel();
    } else if (modelQuery == 0) {
        fModel = QByteArray(fStatusBuff.data() + 8, 4).toInt();
    }
    fTimeOutStr = fModel == 8000 ? QByteArray() : QByteArrayLiteral(" 10");
    fEjectStr = fModel >= 2000 && fModel <= 2999 ? QByteArrayLiteral(" E") : QByteArray();
    const bool status = SendCommand(scStatus, true) == 0;
    if (status) {
        fStatusByte = static_cast<quint8>(StatusByte(9));
        // The reader counts as double-sided when characters 10 and 11 of the status are equal.
        fDoubleSided = StatusByte(10) == StatusByte(11);
    }
    const QString model = QString::number(fModel);
    SetMessage((fModel > 7999 ? QStringLiteral("Scantron ") : QStringLiteral("Scanmark ")) + model
               + QStringLiteral(" detected."));
    SetStatus(QStringLiteral("Scanmark ") + model + (fDoubleSided ? QStringLiteral("D/S") : QString())
              + QStringLiteral(" detected."));
    SetAction(QStringLiteral("Please wait ..."));
    fCommSetup = status;
    return status;
}

// Tracks and sides belong to the variant because both stand in the form's "FRM=FS" lines: 48
// tracks on a double-sided reader give "48Y". The sides are known only after GetCommSetup.
QString TScantronScanner::CacheFileName() const
{
    const QByteArray variant = QByteArray::number(fTracks) + (IsDoubleSided() ? 'Y' : 'N');
    return fDecode != nullptr ? ReaderProgramFileName(*fDecode, QStringLiteral(".scn"), variant) : QString();
}

// Sends the converted form line by line, waiting for each acknowledgement. fDecodeLoaded is set
// only after the last line, so a broken download starts again from the first. Without a converted
// file it makes one and calls itself, and then finds the file.
void TScantronScanner::DownloadDecode()
{
    if (fDecodeLoaded || fDecode == nullptr) {
        return;
    }
    const QString cacheName = CacheFileName();
    if (QFileInfo::exists(cacheName)) {
        SetStatus(QStringLiteral("Downloading decode...."));
        const QList<QByteArray> lines = ReadReaderProgram(cacheName);
        for (int n = 0; n < lines.size(); ++n) {
            fDecodeLine = lines.at(n);
            SetStatus(QStringLiteral("Downloading decode - Line ") + QString::number(n + 1));
            const int result = SendCommand(scDecode, true);
            if (result == -2) {
                SendCommand(scStatus, true);
                fCancelled = true;
            }
            if (result != 0) {
                return;
            }
        }
        fDecodeLoaded = true;
        return;
    }
    if (!DecodeSourceExists(*fDecode)) {
        fCancelled = true;
        ShowDecodeFileNotFound(cacheName);
        return;
    }
    if (ConvertDecode()) {
        DownloadDecode();
    } else {
        fCancelled = true;
    }
}

bool TScantronScanner::ConvertDecode()
{
    SetStatus(QStringLiteral("Converting decode...."));
    int records = 0;
    // The converter asks this before each record; pumping events here is what lets fCancelled
    // change during the conversion.
    const auto cancelled = [this, &records] {
        // A long conversion keeps the window and the Done button alive.
        if (++records % 100 == 0) {
            SetStatus(QStringLiteral("Converting decode.... ") + QString::number(records));
            PumpMessages();
        }
        return fCancelled;
    };
    try {
        const QList<QByteArray> lines = ConvertToScantronForm(*fDecode, fTracks, IsDoubleSided(), cancelled);
        // A cancelled conversion returns no lines. Written to the file, they would be taken for a
        // finished form by the next download.
        if (fCancelled) {
            SetMessage(QStringLiteral("Conversion of the decode '") + fDecode->DecodeName()
                       + QStringLiteral("' cancelled"));
            return false;
        }
        WriteReaderProgram(CacheFileName(), lines);
        return true;
    } catch (const EDecodeError& e) {
        PromptError(e.Message().startsWith(QLatin1String("Decode Line too long."))
                        ? e.Message()
                        : QStringLiteral("The decode '") + fDecode->DecodeName()
                              + QStringLiteral("' cannot be converted for the reader: ") + e.Message());
    } catch (const EScannerError& e) {
        PromptError(e.Message());
    }
    return false;
}

// Blocks, processing events, until a sheet is in, the run is cancelled or the line fails. The
// set-up must come before the download, since the form depends on the sides the reader reports.
void TScantronScanner::RequestSheetBuffer()
{
    fCancelled = false;
    fComport->FlushInBuffer();
    fComport->FlushOutBuffer();
    if (!GetCommSetup()) {
        while (!fCancelled && !GetCommSetup()) {
            if (GetCommSetup()) {
                fCommSetup = true;
                AutoDetectSucceeded();
                SetMessage(QStringLiteral("Scantron Model ") + QString::number(fModel) + QStringLiteral(" detected."));
                fTXDelay = 2;
            } else if (!fCancelled) {
                // While the flag is set GetCommSetup gives up at once, so it must be cleared
                // before another port or speed is tried.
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
        }
        if (!fCancelled) {
            fComport->FlushInBuffer();
            fBuffCount = 1;
            fGotSheet = false;
            fLastCommand = scRequestSheet;
            SetStatus(QStringLiteral("Waiting..."));
            const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize) : 0;
            // Blanks the part of the buffer the decode reads, so that positions a short reply does
            // not reach read as blank and not as the previous sheet.
            fScanBuff.replace(0, total, QByteArray(total, ' '));
            ReadSheet();
        }
    } catch (const std::exception&) {
        // No sheet is delivered; the scanning loop goes on waiting until the operator stops it.
    }
}

// Requests sheets until one is read without an error. Each "continue" goes back to the loop
// condition, so a cancelled question leaves the loop and any other answer sends a new read
// command.
int TScantronScanner::ReadSheet()
{
    SetAction(QStringLiteral("Insert a sheet, or press 'END' button."));
    if (fCancelled) {
        return SendCommand(scEjectBad, true);
    }
    int read = 0;
    while (!fCancelled && !fLinkLost) {
        read = SendCommand(scRequestSheet, true);
        if (read == -1 && !fLinkLost) {
            fGotSheet = false;
            SendCommand(scStatus, true);
            // Character 2 is the error class as a digit and character 3 the error code plus 32.
            // The reply '1' and '"' gives 1 and 2, an expired read time-out: the sheet is
            // requested again without a question, and a box appears only for a paper jam.
            const int e = StatusByte(2) - '0';
            const int k = StatusByte(3) - 32;
            if (e <= 0) {
                if (!AskOkCancel(QStringLiteral("A read error occured when reading the last sheet.") + ScannerCrLf
                                 + QStringLiteral("Re-feed the sheet or press cancel to abandon scanning."))) {
                    fCancelled = true;
                }
            } else if (e == 1 && k == 2) {
                fStatusByte = static_cast<quint8>(StatusByte(9));
                if ((fStatusByte & PaperJam) != 0) {
                    PromptError(QStringLiteral("Paper Jam.") + ScannerCrLf
                                + QStringLiteral("Clear jam, and press 'END' button."));
                }
            } else if (!AskOkCancel(QStringLiteral("Error - ") + ErrorText(k) + ScannerCrLf + ScannerCrLf
                                    + QStringLiteral("Feed another sheet or press cancel to abandon scanning."))) {
                fCancelled = true;
            }
            continue;
        }
        if (read != 0) {
            break;
        }
        SetMessage(QStringLiteral("Processing Sheet."));
        // A read that arrived whole can still have failed in the reader, so the status decides
        // whether the sheet is kept.
        const int status = SendCommand(scStatus, true);
        if (StatusByte(2) > '0') {
            // The sheet read with an error is not taken: the operator feeds another one.
            fGotSheet = false;
            if (!AskOkCancel(QStringLiteral("The following error occured when reading the last sheet") + ScannerCrLf
                             + ErrorText(StatusByte(3) - 32) + ScannerCrLf + ScannerCrLf
                             + QStringLiteral("Re-feed another sheet or press cancel to abandon scanning"))) {
                fCancelled = true;
            }
            continue;
        }
        return status;
    }
    if (fCancelled) {
        // An END reply has set fGotSheet although it carries no sheet.
        fGotSheet = false;
        // A read cancelled by the END button has had its "EJCT C" already.
        if (read != -3) {
            WriteString(CommandText(scEjectBad));
        }
    }
    return -1;
}

// The reader already sends one byte per buffer position, so the bytes are copied unchanged and no
// side lengths are reported. Without a decode nothing is copied.
void TScantronScanner::GotSheetData(bool /*doubleSided*/)
{
    fSheetLength = -1;
    fSheetLengthRear = -1;
    const int total = fDecode != nullptr ? std::min(fDecode->TotalLength(), ScanBufferSize) : 0;
    fBuffer.replace(0, total, fScanBuff.left(total));
}

void TScantronScanner::GetStatus() {}

// Leaves fDecodeLoaded as it is, and while that is set no decode is sent; a caller changing the
// decode must clear it as well.
void TScantronScanner::SetDecode(TDecode* decode)
{
    fDecode = decode;
}

void TScantronScanner::DecodeField(TBufferScanField& field, int /*sheetLength*/)
{
    ReadBufferField(fBuffer, field);
}

void TScantronScanner::DecodeBarCode(TBufferBarCodeField& barCode)
{
    ReadBufferBarCode(fBuffer, barCode);
}

void TScantronScanner::SwapSides() {}

bool TScantronScanner::IsDecodeRequired() const
{
    return true;
}

bool TScantronScanner::IsDoubleSided() const
{
    return fDoubleSided;
}

// Sends nothing itself: SendCommand adds the text to an eject command while fPrinter is set.
void TScantronScanner::Print(const QByteArray& text)
{
    fPrintString = text;
}

void TScantronScanner::Eject(TEjectType /*ejectType*/) {}
