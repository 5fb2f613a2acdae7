#pragma once

#include <vector>

#include "scanning/Scanner.h"

// The driver of DRS readers. The reader decodes each sheet itself: the driver downloads the decode into it line by
// line in the reader's "+" command language, and for each sheet receives the finished data buffer laid out by the
// decode's buffer positions. The reader keeps the decode with a checksum; when the checksum in the decode's R line
// matches the reader's, the download is skipped, and after a download with none the reader's is written back into
// the decode. A reader with one read head reads a double-sided family in two passes that the driver merges.
//
// Replies: "%" ends a query, digits before it carry a number; a decode line is acknowledged by digits and a
// carriage return; a fed sheet is announced as STX, the two side lengths and ETX.
class TDRSScanner : public TScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDRSScanner)

public:
    explicit TDRSScanner(ISerialLink* comport);
    ~TDRSScanner() override;

    void SetDensities(quint8 minVal, quint8 minDiff, quint8 minAdd);
    quint8 GetMinVal() const;
    void SetMinVal(quint8 value);
    quint8 GetMinDiff() const;
    void SetMinDiff(quint8 value);
    quint8 GetMinAdd() const;
    void SetMinAdd(quint8 value);
    quint8 GetTxDelay() const;
    void SetTxDelay(quint8 delay);
    // "+Q " and the three settings with the reader's fixed 5 and 3, at most 18 characters; "+q" before any
    // setting.
    QByteArray DiscriminationString() const;
    int DiscriminationSum() const;

    // Synchronises with the reader and asks its model; true once the reader answered.
    bool GetCommSetup();
    // Wakes a reader that does not answer the synchronisation with the wake-up pattern; true once it answered.
    bool SetupComms();
    // Sends the decode unless the reader's checksum shows it holds it already.
    void DownloadDecode();

    void WriteString(const QByteArray& text) override;
    void RequestSheetBuffer() override;
    void GotSheetData(bool doubleSided) override;
    void GetStatus() override;
    void SetDecode(TDecode* decode) override;
    void DecodeField(TBufferScanField& field, int sheetLength) override;
    void DecodeBarCode(TBufferBarCodeField& barCode) override;
    void SwapSides() override;
    void ScanTriggerAvail(int count) override;
    bool IsDecodeRequired() const override;
    // Models whose number begins with 8 have two read heads.
    bool IsDoubleSided() const override;
    // The reader's decode is checked again on the next sheet request, whatever the argument.
    void SetDecodeLoaded(bool loaded) override;
    bool GetDecodeChanged() const override;
    void Eject(TEjectType ejectType) override;

private:
    void ReceiveReplyByte(char byte);
    void ReceiveDataByte(char byte);
    // Takes the digits collected so far; 0 when there are none.
    int TakeNumber();
    // Up to times waits of Delay(milliseconds) until the flag is set or the run is cancelled; the flag.
    bool WaitTimes(const bool& flag, int times, int milliseconds);
    // Waits for a decode line's acknowledgement until it comes, the run is cancelled or the line fails.
    bool WaitForAcknowledgement();
    void RebuildDiscrimination();
    void SendDensities();
    int ReadChecksum(const QString& message);
    // The decode's lines sent to the reader; false when cancelled or the line failed on the way.
    bool SendDecodeLines();
    void MergePass(int length);
    bool ReaderSingleSidedForDecode() const;

    quint8 fTXDelay = 2;
    quint8 fMinAdd = 6;
    bool fCommSetup = false;
    TDecode* fDecode = nullptr;
    bool fDecodeChanged = false;
    std::vector<bool> fFrontSide;
    int fSaveSheetLength = 0;
    bool fRearSideGot = false;
    QByteArray fDiscriminationString = QByteArrayLiteral("+q");
    int fDiscriminationSum = 0;
    QByteArray fCharStr;
};
