#pragma once

#include <array>

#include <QByteArray>
#include <QObject>
#include <QStringList>

class IScanText;
class ISerialLink;
class TDecode;
struct TBufferBarCodeField;
struct TBufferScanField;

// The size of the sheet buffers: raw bytes of one sheet and the decoded sheet data.
inline constexpr int ScanBufferSize = 12288;
// The time-out of a reply in ticks of the link (about 3 s at 55 ms a tick).
inline constexpr int ReplyTimeOutTicks = 54;
// The line break of the messages the drivers and the sheet checks show.
extern const QString ScannerCrLf;

// The command whose reply a driver waits for; the receive handling chooses its parser by it.
enum TScannerCommand
{
    scReset,
    scModel,
    scStatus,
    scDecode,
    scRequestSheet,
    scEjectGood,
    scEjectBad,
    scHopperUp,
    scHopperDown,
    scRequestBuffer,
    scChecksum,
    scDensities,
    scSetup,
    scSetMultiMark,
    scSetNoMark,
    scPrinter,
    scCommand
};

enum TEjectType
{
    Good,
    Bad
};

// The driver of an optical mark reader on a serial link: the conversation with the link, the receive handling for
// framed replies and sheet data, the two sheet buffers, the progress shown in the scanning window, and the search
// for the reader's port and speed. Each reader family overrides the virtual operations. All of it runs on the GUI
// thread: the link's notices arrive while a wait processes events, never beside the waiting code.
class TScanner : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScanner)

public:
    // Raises EScannerError "Port not provided" without a link. The scanning window sets the line and the framing.
    explicit TScanner(ISerialLink* comport);
    // Removes the link's triggers and closes it (a failure to close is ignored).
    ~TScanner() override;

    virtual bool GetDecodeChanged() const;
    virtual void WriteString(const QByteArray& text);
    virtual void PutChar(char byte);
    // Turns the bytes received into the sheet buffer and sets the side lengths.
    virtual void GotSheetData(bool doubleSided);
    // Brings the reader to feed one sheet and arranges to receive its data.
    virtual void RequestSheetBuffer();
    virtual void GetStatus();
    virtual void SetDecode(TDecode* decode);
    virtual void DecodeField(TBufferScanField& field, int sheetLength);
    virtual void DecodeBarCode(TBufferBarCodeField& barCode);
    virtual void SwapSides();
    // The receive handling: the link reports count bytes waiting.
    virtual void ScanTriggerAvail(int count);
    virtual void TimedOutTrigger(int handle);
    virtual bool IsDecodeRequired() const;
    virtual bool IsDoubleSided() const;
    virtual void SetDecodeLoaded(bool loaded);
    virtual void Print(const QByteArray& text);
    virtual void Eject(TEjectType ejectType);

    // Processes events until a sheet is complete or the run is cancelled. A line that fails meanwhile counts as a
    // reader that stopped answering: the partial sheet is dropped and the port search or the Retry/Cancel question
    // decides; the sheet is requested again unless the user cancelled.
    void WaitForSheet();

    void SetStatusPanel(IScanText* panel);
    void SetActionPanel(IScanText* panel);
    void SetMessageEdit(IScanText* edit);
    // Store the count's edit and show "0" in it.
    void SetGoodEdit(IScanText* edit);
    void SetBadEdit(IScanText* edit);
    void SetAction(const QString& action);
    // While the port search runs the port and speed being tried follow the status in brackets.
    void SetStatus(const QString& status);
    void SetMessage(const QString& message);
    // Every count ejects the sheet, also when the count shown does not change.
    void SetGoodCount(const QString& count);
    void SetBadCount(const QString& count);
    void SetGoodCountInt(int count);
    void SetBadCountInt(int count);
    int GetGoodCount() const;
    // The least difference in darkness by which one mark beats another of the same response.
    quint8 MinDiff() const;
    int GetBadCount() const;
    // Two read heads read both sides in one pass.
    void SetDoubleSided(int heads);
    bool GetDecodeLoaded() const;
    bool GotSheet() const;
    // The reader was asked for a sheet and has not answered yet: asking again would drop the sheet on its way.
    bool SheetRequested() const;
    int GetEnd() const;
    // The last sheet was longer than the buffer: nothing of it was kept and it is to be rejected.
    bool SheetOverflowed() const;
    // Rows read on each side of the last sheet (or the driver's own length measure; negative: not reported).
    int SheetLength() const;
    void SetSheetLength(int length);
    int SheetLengthRear() const;
    void SetSheetLengthRear(int length);
    int BarCodesRead() const;
    // Only one side of a two-sided sheet has been read so far.
    bool OneSideOnly() const;
    // Ends a port search; the scanning window calls it when scanning starts.
    void ClearAutoDetectStatus();

    bool AutoDetectPort() const;
    void SetAutoDetectPort(bool autoDetect);
    bool AutoDetectedPort() const;
    bool Cancelled() const;
    void SetCancelled(bool cancelled);
    bool DecodeChanged() const;
    int Speed() const;
    void SetSpeed(int speed);
    QByteArray StartChars() const;
    void SetStartChars(const QByteArray& chars);
    QByteArray EndRecChars() const;
    void SetEndRecChars(const QByteArray& chars);
    QByteArray EndDocChars() const;
    void SetEndDocChars(const QByteArray& chars);
    bool SwapOutput() const;
    void SetSwapOutput(bool swap);
    bool ProbingPortBaud() const;
    // "COM", the port's number, "/" and its speed.
    QString CurrentPortBaud() const;
    int LastError() const;

    // Processes pending events; false, so that wait loops read naturally.
    bool PumpMessages();
    // The milliseconds Delay waits: the time given scaled by the speed, in the drivers' units (1000 is 25 ms at
    // 9600 baud); at no speed, or one too slow to scale by, the time given.
    int DelayDuration(int milliseconds) const;

protected:
    // Replies of the NCS family (NCS and XR5): status replies and command acknowledgements.
    virtual bool IsNCSFamily() const;

    void Delay(int milliseconds);
    // Called when the reader gave no answer: tries the next port and speed of the search, or asks whether to try
    // again. True when the user cancelled (or the run was cancelled already).
    bool TryNextPortBaud();
    // The reader answered: a running search ends here.
    void AutoDetectSucceeded();
    // Starts the shared one-shot time-out, creating it on first use.
    void ArmTimeOut(int ticks = ReplyTimeOutTicks);
    void StopTimeOut();
    // Ready for a new sheet: nothing received yet.
    void ResetSheetReceive();
    // Processes events until the flag is set, the time-out fires or the line fails; the flag. Done does not end the
    // wait: a reply left on the line would be read later as the next sheet.
    bool WaitForReply(const bool& flag);
    // After the unexpected-data box: drops the bytes waiting unless a command was sent while it was open.
    void DropStrayBytes(TScannerCommand reportedDuring);

    bool fProbingPortBaud = false;
    QStringList fPortBaudList;
    bool fCancelled = false;
    bool fGotSheetStart = false;
    int fSpeed = 0;
    QByteArray fStartChars;
    QByteArray fEndRecChars;
    QByteArray fEndDocChars;
    bool fSwapOutput = false;
    int fLastError = 0;
    ISerialLink* fComport = nullptr;
    bool fAutoDetectPort = false;
    bool fAutoDetectedPort = false;
    IScanText* fActionPanel = nullptr;
    IScanText* fStatusPanel = nullptr;
    IScanText* fSheetMsg = nullptr;
    IScanText* fGoodSheet = nullptr;
    IScanText* fBadSheet = nullptr;
    // The decoded sheet data the decoding reads, "0" at first.
    QByteArray fBuffer;
    // The raw bytes of one sheet; position 1 at index 0.
    QByteArray fScanBuff;
    // One more than the bytes stored for a completed sheet.
    int fEnd = 0;
    int fSheetLength = 0;
    int fSheetLengthRear = 0;
    int fBarCodesRead = 0;
    bool fGotSheet = false;
    // Set by a driver once its request for a sheet has gone out; any reply, a new request or a failed line clears
    // it.
    bool fSheetRequested = false;
    bool fGotDataBuffer = false;
    // Position (from 1) of the next byte to store in fScanBuff.
    int fBuffCount = 1;
    TScannerCommand fLastCommand = scReset;
    std::array<char, 101> fStatusBuff {};
    int fStatBuffCount = 0;
    bool fGotSynchChar = false;
    bool fGotInstSent = false;
    bool fGotStatus = false;
    bool fDoubleSided = false;
    bool fGotCheckSum = false;
    int fCheckSum = 0;
    bool fTimedOut = false;
    int fModel = 0;
    bool fOneSideOnly = false;
    bool fDecodeLoaded = false;
    quint8 fMinVal = 0;
    quint8 fMinDiff = 0;
    // The line failed since the last wait began.
    bool fLinkLost = false;
    // The sheet being received does not fit the buffer; its bytes are dropped up to its terminator.
    bool fSheetOverflow = false;

private:
    void ReceiveStatus(char byte);
    void ReceiveCommandReply(char byte);
    // False once the sheet is complete: the bytes after it stay in the link.
    bool ReceiveSheetByte(char byte);
    void CompleteSheet();
    void ReportUnexpectedData();
    void OnLinkError();
    bool AskRetry();
    void ShowCount(IScanText* edit, const QString& count);

    bool FReportingUnexpected = false;
};

// Forgets the time-out trigger the drivers share, as a driver's end does.
void ResetScannerTimerTrigger();
