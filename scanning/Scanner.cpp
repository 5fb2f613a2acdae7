/*
 * Holds what reader drivers share: receiving bytes, time-outs, progress texts and the search for a
 * port. The link's signals lead to ScanTriggerAvail, which passes each byte to a receiver chosen
 * by fLastCommand; the receivers fill a buffer and set flags such as fGotSheet and fGotStatus.
 * WaitForSheet and WaitForReply watch these flags while PumpMessages processes events, so nothing
 * arrives unless a waiting loop keeps pumping. ResetSheetReceive prepares the buffer state for a
 * new sheet and routes the bytes that follow to the sheet receiver. When the link fails,
 * OnLinkError drops the partial sheet and WaitForSheet moves on to another port or asks the user.
 */
#include "scanning/Scanner.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include "model/ModelPrompt.h"
#include "scanning/ComConfig.h"
#include "scanning/ScanText.h"
#include "scanning/ScanningErrors.h"
#include "scanning/SerialLink.h"

const QString ScannerCrLf = QStringLiteral("\r\n");

namespace
{
    // The one time-out trigger of the link, shared by the drivers (only one driver exists at a time); 0: none.
    int gTimerHandle = 0;

    const QString NotRespondingText =
        QStringLiteral("The scanner is not responding, ensure it is switched on and connected");

    constexpr char LowSevenBits = 0x7F;
} // namespace

void ResetScannerTimerTrigger()
{
    gTimerHandle = 0;
}

TScanner::TScanner(ISerialLink* comport)
    : fComport(comport)
    , fBuffer(ScanBufferSize, '0')
    , fScanBuff(ScanBufferSize, ' ')
{
    // Thrown before anything uses the link. As the constructor does not finish, the destructor,
    // which needs a link, does not run.
    if (comport == nullptr) {
        throw EScannerError(QStringLiteral("Port not provided"));
    }
    // Virtual calls, so a driver's own handlers receive the notices.
    connect(comport, &ISerialLink::TimerTrigger, this, [this](int handle) { TimedOutTrigger(handle); });
    connect(comport, &ISerialLink::DataAvailable, this, [this](int count) { ScanTriggerAvail(count); });
    connect(comport, &ISerialLink::LinkError, this, [this] { OnLinkError(); });
}

TScanner::~TScanner()
{
    // Disconnected first, so that closing the port cannot call handlers of a driver whose derived
    // part is already destroyed.
    fComport->disconnect(this);
    fComport->RemoveAllTriggers();
    try {
        // An exception that left a destructor would end the program.
        fComport->Close();
    } catch (...) {
        // A port that does not close is left to the system.
    }
    // The handle belonged to the triggers just removed; the next driver must add its own instead
    // of setting a trigger that is gone.
    gTimerHandle = 0;
}

bool TScanner::GetDecodeChanged() const
{
    return false;
}

void TScanner::WriteString(const QByteArray& text)
{
    for (const char byte : text) {
        PutChar(byte);
    }
}

void TScanner::PutChar(char byte)
{
    fComport->PutChar(byte);
}

void TScanner::GotSheetData(bool /*doubleSided*/) {}

void TScanner::RequestSheetBuffer() {}

void TScanner::GetStatus() {}

void TScanner::SetDecode(TDecode* /*decode*/) {}

void TScanner::DecodeField(TBufferScanField& /*field*/, int /*sheetLength*/) {}

void TScanner::DecodeBarCode(TBufferBarCodeField& /*barCode*/) {}

void TScanner::SwapSides() {}

void TScanner::ScanTriggerAvail(int count)
{
    const bool ncs = IsNCSFamily();
    // The count is only an upper limit: a handler that processes events may already have taken
    // some of the bytes announced, so the link is asked each time.
    for (int n = 0; n < count && fComport->BytesWaiting() > 0; ++n) {
        if (ncs && fLastCommand == scStatus) {
            ReceiveStatus(fComport->GetChar());
        } else if (ncs && fLastCommand == scCommand) {
            ReceiveCommandReply(fComport->GetChar());
        } else if (fLastCommand == scRequestSheet) {
            // When a sheet is already held, the byte is left in the link unread. A sheet that ends
            // here also stops the loop and leaves what follows it in the link.
            if (fGotSheet || !ReceiveSheetByte(fComport->GetChar())) {
                return;
            }
        } else {
            ReportUnexpectedData();
            return;
        }
    }
}

void TScanner::TimedOutTrigger(int /*handle*/)
{
    // Just a flag: WaitForReply ends on it after the event has been processed.
    fTimedOut = true;
}

bool TScanner::IsDecodeRequired() const
{
    return false;
}

bool TScanner::IsDoubleSided() const
{
    return fDoubleSided;
}

void TScanner::SetDecodeLoaded(bool loaded)
{
    fDecodeLoaded = loaded;
}

void TScanner::Print(const QByteArray& /*text*/) {}

void TScanner::Eject(TEjectType /*ejectType*/) {}

bool TScanner::IsNCSFamily() const
{
    return false;
}

void TScanner::ReceiveStatus(char byte)
{
    const char value = static_cast<char>(byte & LowSevenBits);
    // A start character is written but not counted, so the next byte overwrites it and the status
    // text begins after it. The index stops at 100, and further bytes replace the last one.
    fStatusBuff[static_cast<size_t>(fStatBuffCount)] = value;
    if ((fStartChars.isEmpty() || value != fStartChars.front()) && fStatBuffCount < 100) {
        ++fStatBuffCount;
    }
    // An end character counts only once 50 bytes are in: one that arrives as the 30th byte is
    // taken as data. With no end characters set, the 50th byte is enough.
    if (fStatBuffCount >= 50 && (fEndRecChars.isEmpty() || value == fEndRecChars.back())) {
        if (gTimerHandle == 0) {
            PromptInformation(QStringLiteral("TimerHandle not set"));
        }
        StopTimeOut();
        fGotStatus = true;
    }
}

void TScanner::ReceiveCommandReply(char byte)
{
    const char value = static_cast<char>(byte & LowSevenBits);
    // Anything before the start character is dropped; with no start characters set, the first byte
    // already begins the reply. Unlike in ReceiveStatus, the start character stays in the buffer.
    if (fStartChars.isEmpty() || value == fStartChars.front()) {
        fGotSheetStart = true;
    }
    if (!fGotSheetStart) {
        return;
    }
    fStatusBuff[static_cast<size_t>(fStatBuffCount)] = value;
    if (fStatBuffCount < 100) {
        ++fStatBuffCount;
    }
    if (fEndRecChars.isEmpty() || value == fEndRecChars.back()) {
        SetMessage(QStringLiteral("Scanner Initialised"));
        fGotStatus = true;
    }
}

bool TScanner::ReceiveSheetByte(char byte)
{
    // NCS readers' bytes lose their top bit, so 0x82 is compared and stored as 0x02; other
    // readers' bytes keep all eight bits.
    const char value = IsNCSFamily() ? static_cast<char>(byte & LowSevenBits) : byte;
    if (fStartChars.isEmpty() || value == fStartChars.front()) {
        fGotSheetStart = true;
    }
    if (!fGotSheetStart) {
        return true;
    }
    // fBuffCount is the position of the next byte, counted from 1: it is 4 after three bytes, and
    // ScanBufferSize + 1 when the buffer is full.
    if (fBuffCount > ScanBufferSize) {
        // No room: the rest of this reply up to its terminator is dropped.
        fSheetOverflow = true;
    } else {
        fScanBuff[fBuffCount - 1] = value;
        ++fBuffCount;
    }
    // Tested even after an overflow, since the terminator is what ends an oversized reply.
    const bool endOfRecord = !fEndRecChars.isEmpty() && value == fEndRecChars.back();
    const bool endOfDocument = !fEndDocChars.isEmpty() && value == fEndDocChars.back();
    if (!endOfRecord && !endOfDocument) {
        return true;
    }
    CompleteSheet();
    return false;
}

void TScanner::CompleteSheet()
{
    // The state first: showing a message processes events, which may bring more bytes.
    fGotSheetStart = false;
    fSheetRequested = false;
    if (fSheetOverflow) {
        // An fEnd of 1 stands for no bytes at all. The sheet still counts as received, so the wait
        // ends and the overflow can be dealt with as a rejected sheet.
        fEnd = 1;
        fGotSheet = true;
        SetMessage(QStringLiteral("Sheet Rejected, the reader sent more data than a sheet can hold"));
        return;
    }
    fEnd = fBuffCount;
    // fEnd is one past the last byte, so 2 means that a single byte was stored, the terminator
    // itself, and there is no sheet to process.
    fGotSheet = fEnd != 2;
    if (fGotSheet) {
        SetMessage(QStringLiteral("Processing sheet data"));
        return;
    }
    SetMessage(QStringLiteral("Sheet not read, requesting again"));
    // Asked for again once this notice is handled: the link does not announce the reply to a handler still
    // running.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs, as the run may have been cancelled since it was
            // queued.
            if (!fCancelled) {
                RequestSheetBuffer();
            }
        },
        Qt::QueuedConnection);
}

void TScanner::ReportUnexpectedData()
{
    // The box processes events; more bytes meanwhile do not stack a second box.
    if (FReportingUnexpected) {
        return;
    }
    FReportingUnexpected = true;
    const TScannerCommand command = fLastCommand;
    PromptError(QStringLiteral("Unexpected data received"));
    FReportingUnexpected = false;
    DropStrayBytes(command);
}

void TScanner::DropStrayBytes(TScannerCommand reportedDuring)
{
    // What came while the box was open is as stray as what it reported: dropped, so that its notice does not open
    // the box again. A command started meanwhile has flushed the link for its own reply already.
    if (fLastCommand == reportedDuring) {
        fComport->FlushInBuffer();
    }
}

void TScanner::OnLinkError()
{
    // A partial sheet is dropped: none of its bytes may reach the next sheet.
    fLinkLost = true;
    fSheetRequested = false;
    fBuffCount = 1;
    fGotSheetStart = false;
    fSheetOverflow = false;
    StopTimeOut();
}

void TScanner::WaitForSheet()
{
    while (!fGotSheet && !fCancelled) {
        PumpMessages();
        if (!fLinkLost) {
            continue;
        }
        // Cleared before the recovery starts, so that a failure of the next port or of the new
        // request is noticed again.
        fLinkLost = false;
        ResetSheetReceive();
        // True means giving up, which is turned into a cancelled run; false means that a port is
        // ready for a new request.
        if (TryNextPortBaud()) {
            fCancelled = true;
        } else {
            RequestSheetBuffer();
        }
    }
}

void TScanner::SetStatusPanel(IScanText* panel)
{
    fStatusPanel = panel;
}

void TScanner::SetActionPanel(IScanText* panel)
{
    fActionPanel = panel;
}

void TScanner::SetMessageEdit(IScanText* edit)
{
    fSheetMsg = edit;
}

void TScanner::SetGoodEdit(IScanText* edit)
{
    fGoodSheet = edit;
    // The count is kept in the text itself, from which GetGoodCount reads it back, so handing over
    // the text also starts the count at 0.
    if (edit != nullptr) {
        edit->SetText(QStringLiteral("0"));
    }
}

void TScanner::SetBadEdit(IScanText* edit)
{
    fBadSheet = edit;
    if (edit != nullptr) {
        edit->SetText(QStringLiteral("0"));
    }
}

void TScanner::SetAction(const QString& action)
{
    if (fActionPanel != nullptr && fActionPanel->Text() != action) {
        fActionPanel->SetText(action);
        PumpMessages();
    }
}

void TScanner::SetStatus(const QString& status)
{
    // During a search the panel holds a text like "Trying (COM3/9600)", which differs from the
    // bare "Trying", so the next port is shown although the status is the same.
    if (fStatusPanel == nullptr || fStatusPanel->Text() == status) {
        return;
    }
    fStatusPanel->SetText(fProbingPortBaud ? status + QStringLiteral(" (") + CurrentPortBaud() + QLatin1Char(')')
                                           : status);
    PumpMessages();
}

void TScanner::SetMessage(const QString& message)
{
    if (fSheetMsg != nullptr) {
        fSheetMsg->SetText(message);
    }
}

void TScanner::ShowCount(IScanText* edit, const QString& count)
{
    if (edit != nullptr && edit->Text() != count) {
        edit->SetText(count);
        PumpMessages();
    }
}

void TScanner::SetGoodCount(const QString& count)
{
    // Setting the count also ejects the sheet, so this must be called once per sheet and not just
    // to refresh the display.
    ShowCount(fGoodSheet, count);
    Eject(Good);
}

void TScanner::SetBadCount(const QString& count)
{
    ShowCount(fBadSheet, count);
    Eject(Bad);
    // Comes after Eject so that the rejection is the text left standing.
    SetMessage(QStringLiteral("Sheet Rejected"));
}

void TScanner::SetGoodCountInt(int count)
{
    SetGoodCount(QString::number(count));
}

void TScanner::SetBadCountInt(int count)
{
    SetBadCount(QString::number(count));
}

quint8 TScanner::MinDiff() const
{
    return fMinDiff;
}

int TScanner::GetGoodCount() const
{
    return fGoodSheet != nullptr ? fGoodSheet->Text().toInt() : 0;
}

int TScanner::GetBadCount() const
{
    return fBadSheet != nullptr ? fBadSheet->Text().toInt() : 0;
}

void TScanner::SetDoubleSided(int heads)
{
    fDoubleSided = heads == 2;
}

bool TScanner::GetDecodeLoaded() const
{
    return fDecodeLoaded;
}

bool TScanner::GotSheet() const
{
    return fGotSheet;
}

bool TScanner::SheetRequested() const
{
    return fSheetRequested;
}

int TScanner::GetEnd() const
{
    return fEnd;
}

bool TScanner::SheetOverflowed() const
{
    return fSheetOverflow;
}

int TScanner::SheetLength() const
{
    return fSheetLength;
}

void TScanner::SetSheetLength(int length)
{
    fSheetLength = length;
}

int TScanner::SheetLengthRear() const
{
    return fSheetLengthRear;
}

void TScanner::SetSheetLengthRear(int length)
{
    fSheetLengthRear = length;
}

int TScanner::BarCodesRead() const
{
    return fBarCodesRead;
}

bool TScanner::OneSideOnly() const
{
    return fOneSideOnly;
}

void TScanner::ClearAutoDetectStatus()
{
    fProbingPortBaud = false;
    fAutoDetectedPort = false;
    fPortBaudList.clear();
}

bool TScanner::AutoDetectPort() const
{
    return fAutoDetectPort;
}

void TScanner::SetAutoDetectPort(bool autoDetect)
{
    fAutoDetectPort = autoDetect;
}

bool TScanner::AutoDetectedPort() const
{
    return fAutoDetectedPort;
}

bool TScanner::Cancelled() const
{
    return fCancelled;
}

void TScanner::SetCancelled(bool cancelled)
{
    fCancelled = cancelled;
}

bool TScanner::DecodeChanged() const
{
    return GetDecodeChanged();
}

int TScanner::Speed() const
{
    return fSpeed;
}

void TScanner::SetSpeed(int speed)
{
    fSpeed = speed;
}

QByteArray TScanner::StartChars() const
{
    return fStartChars;
}

void TScanner::SetStartChars(const QByteArray& chars)
{
    fStartChars = chars;
}

QByteArray TScanner::EndRecChars() const
{
    return fEndRecChars;
}

void TScanner::SetEndRecChars(const QByteArray& chars)
{
    fEndRecChars = chars;
}

QByteArray TScanner::EndDocChars() const
{
    return fEndDocChars;
}

void TScanner::SetEndDocChars(const QByteArray& chars)
{
    fEndDocChars = chars;
}

bool TScanner::SwapOutput() const
{
    return fSwapOutput;
}

void TScanner::SetSwapOutput(bool swap)
{
    fSwapOutput = swap;
}

bool TScanner::ProbingPortBaud() const
{
    return fProbingPortBaud;
}

QString TScanner::CurrentPortBaud() const
{
    return QStringLiteral("COM%1/%2").arg(fComport->PortNumber()).arg(fComport->Baud());
}

int TScanner::LastError() const
{
    return fLastError;
}

bool TScanner::PumpMessages()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // AllEvents handles what is pending without waiting for more, so the call returns promptly
    // even when the line is silent.
    const bool processed = dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
    // A wait that runs inside a receive notice (a box shown by a handler, a request queued from one) would never
    // hear of its reply from the port: the bytes are announced here, where the drivers wait.
    const bool announced = fComport->AnnounceArrivals();
    // Nothing pending: yield a moment rather than spin while a reply is on its way.
    if (!processed && !announced) {
        QThread::msleep(1);
    }
    return false;
}

int TScanner::DelayDuration(int milliseconds) const
{
    // Below 240 baud (or a negative speed from an edited settings file) there is nothing to scale by.
    const int divisor = fSpeed / 240;
    // The faster the line, the shorter the pause: at 1200 baud the divisor is 5 and 20 ms become
    // 4; at 9600 it is 40 and 20 ms become 0.
    const int duration = divisor > 0 ? milliseconds / divisor : milliseconds;
    // A negative pause would turn into a huge one when Delay converts it to unsigned.
    return std::max(duration, 0);
}

void TScanner::Delay(int milliseconds)
{
    // The sleep blocks this thread, so the bytes and clicks that came meanwhile are handled by the
    // pump that follows.
    QThread::msleep(static_cast<unsigned long>(DelayDuration(milliseconds)));
    PumpMessages();
}

bool TScanner::AskRetry()
{
    QString text = NotRespondingText;
    // Returns true only with an open port. If reopening fails, the user is asked again with the
    // reason placed before the usual text.
    while (PromptRetry(text)) {
        if (fComport->IsOpen()) {
            return true;
        }
        // The line failed before: Retry opens the port again.
        try {
            fComport->Open();
            return true;
        } catch (const ETwError& e) {
            text = e.Message() + QStringLiteral("\n\n") + NotRespondingText;
        }
    }
    return false;
}

bool TScanner::TryNextPortBaud()
{
    // True tells the caller to stop, false to send its request again.
    if (fCancelled) {
        return true;
    }
    // Without a search, or with every pair tried, the user decides. The search state is cleared
    // first, so a Retry after a failed search starts the whole list again at the next call.
    if (!fAutoDetectPort || (fProbingPortBaud && fPortBaudList.isEmpty())) {
        ClearAutoDetectStatus();
        fComport->FlushInBuffer();
        fComport->FlushOutBuffer();
        return !AskRetry();
    }
    if (!fProbingPortBaud) {
        fProbingPortBaud = true;
        QStringList rates;
        GetBaudRates(rates);
        const QList<TComPort> ports = GetComPorts();
        // The last rate goes first, on all ports, before the rate ahead of it: rates 9600 and
        // 19200 with ports 1 and 3 give COM1/19200, COM3/19200, COM1/9600, COM3/9600.
        for (auto rate = rates.crbegin(); rate != rates.crend(); ++rate) {
            for (const TComPort& port : ports) {
                fPortBaudList.append(QStringLiteral("COM") + QString::number(port.Number) + QLatin1Char('/') + *rate);
            }
        }
    }
    while (!fPortBaudList.isEmpty()) {
        // Taken off the list before the port is opened, so if Open throws, the next call goes on
        // with the following pair.
        const QString pair = fPortBaudList.takeFirst();
        const qsizetype slash = pair.indexOf(QLatin1Char('/'));
        bool portOk = false;
        bool rateOk = false;
        // In "COM3/9600" the slash is at 4, so one character from position 3 gives port 3 and the
        // rest after the slash gives 9600.
        const int port = pair.mid(3, slash - 3).toInt(&portOk);
        const int rate = pair.mid(slash + 1).toInt(&rateOk);
        if (slash < 0 || !portOk || !rateOk || port < 1 || rate <= 0) {
            continue;
        }
        fComport->FlushInBuffer();
        fComport->FlushOutBuffer();
        // Closed before the number and speed change, so that the new values apply from the Open
        // below.
        fComport->Close();
        fComport->SetPortNumber(port);
        fComport->SetBaud(rate);
        fComport->Open();
        SetStatus(QStringLiteral("Trying"));
        // One pair per call: the caller has to send a request to learn whether a reader answers
        // there.
        break;
    }
    // The run may have been cancelled while the status was shown.
    return fCancelled;
}

void TScanner::AutoDetectSucceeded()
{
    if (fProbingPortBaud) {
        // Has to come before the line below, as it also resets fAutoDetectedPort.
        ClearAutoDetectStatus();
        fAutoDetectedPort = true;
    }
}

void TScanner::ArmTimeOut(int ticks)
{
    // The trigger is added once and then set anew for each wait; StopTimeOut switches it off but
    // keeps the handle.
    if (gTimerHandle == 0) {
        gTimerHandle = fComport->AddTimerTrigger();
    }
    fComport->SetTimerTrigger(gTimerHandle, ticks, true);
}

void TScanner::StopTimeOut()
{
    if (gTimerHandle != 0) {
        fComport->SetTimerTrigger(gTimerHandle, 0, false);
    }
}

void TScanner::ResetSheetReceive()
{
    // Starts at 1, not 0, because the position is counted from 1; ReceiveSheetByte subtracts 1
    // when it stores a byte.
    fBuffCount = 1;
    fEnd = 0;
    fGotSheet = false;
    fSheetRequested = false;
    fGotSheetStart = false;
    fSheetOverflow = false;
    // From here on ScanTriggerAvail treats arriving bytes as sheet data instead of as a status or
    // command reply.
    fLastCommand = scRequestSheet;
}

bool TScanner::WaitForReply(const bool& flag)
{
    // The flag is taken by reference because the receivers change it during PumpMessages; a copy
    // would not show the reply. A fTimedOut or fLinkLost still set from before ends the wait at
    // once.
    while (!flag && !fTimedOut && !fLinkLost) {
        PumpMessages();
    }
    // The flag decides, so a reply that came together with the time-out still counts.
    return flag;
}
