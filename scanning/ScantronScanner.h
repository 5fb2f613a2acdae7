#pragma once

#include "scanning/Scanner.h"

// The driver of Scantron readers (and, through TScanmarkScanner, Scanmark readers). Every command travels as ESC,
// its text and a carriage return; the reader answers with a line ended by a carriage return, a BEL among an
// acknowledgement's bytes marking an error. The reader decodes each sheet itself from a form definition that the
// driver makes from the decode ("FRM=" lines kept in a ".scn" file) and downloads once per link; for each sheet it
// sends one byte per buffer position of the decode.
class TScantronScanner : public TScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScantronScanner)

public:
    static constexpr char LeadChar = 27;
    static constexpr char EOLChar = 13;
    static constexpr char EOBChar = '!';
    static constexpr char ErrorChar = 7;
    static constexpr int MaxDecodeLine = 2000;

    explicit TScantronScanner(ISerialLink* comport);
    ~TScantronScanner() override;

    // The text of the command (empty for the commands that are not sent).
    QByteArray CommandText(TScannerCommand command) const;
    // 0 success, -1 read error, -2 command error, -3 cancelled ("EJCT C" goes to the reader).
    int SendCommand(TScannerCommand command, bool waitResponse);
    void WriteDecodeLine();
    // Resets the reader unless it holds the decode, sets its mark rules, densities and printer, and asks its model
    // and status; true once the status came.
    bool GetCommSetup();
    bool SetupComms();
    // Sends the form definition, made first when no ".scn" file of the decode exists.
    void DownloadDecode();
    // Makes the ".scn" file; false when cancelled or the decode cannot be expressed (then no file is left).
    bool ConvertDecode();
    // The ".scn" file of the decode.
    QString CacheFileName() const;
    // Reads one sheet, handling the reader's errors; the result as SendCommand's. (The scanning loop's wait for a
    // sheet is the base's WaitForSheet.)
    int ReadSheet();

    void SetDensities(quint8 minVal, quint8 minDiff);
    quint8 GetMinVal() const;
    void SetMinVal(quint8 value);
    quint8 GetMinDiff() const;
    void SetMinDiff(quint8 value);
    quint8 GetTxDelay() const;
    void SetTxDelay(quint8 delay);
    void SetTracks(quint8 tracks);
    void SetPrinter(bool printer);
    // "THR=" and the darkness scaled to the reader's range; sent at the next link set-up.
    void ResendDensities();
    QByteArray DiscriminationString() const;
    int Model() const;

    void WriteString(const QByteArray& text) override;
    void GotSheetData(bool doubleSided) override;
    void RequestSheetBuffer() override;
    void GetStatus() override;
    void SetDecode(TDecode* decode) override;
    void DecodeField(TBufferScanField& field, int sheetLength) override;
    void DecodeBarCode(TBufferBarCodeField& barCode) override;
    void SwapSides() override;
    void ScanTriggerAvail(int count) override;
    void TimedOutTrigger(int handle) override;
    bool IsDecodeRequired() const override;
    bool IsDoubleSided() const override;
    void Print(const QByteArray& text) override;
    void Eject(TEjectType ejectType) override;

protected:
    // The model taken when the reader does not tell its own.
    virtual int DefaultModel() const;
    // "Error - " texts of the status line's error code; an unknown code shows its number.
    static QString ErrorText(int code);
    // Byte n (from 1) of the last status line.
    char StatusByte(int n) const;

    quint8 fTXDelay = 0;
    bool fCommSetup = false;
    TDecode* fDecode = nullptr;
    QByteArray fDiscriminationString = QByteArrayLiteral("THR=");
    QByteArray fLastCommandStr;
    bool fCommandError = false;
    bool fReadError = false;
    bool fGotResponse = false;
    QByteArray fDecodeLine;
    QByteArray fEjectStr;
    QByteArray fTimeOutStr;
    quint8 fTracks = 0;
    quint8 fStatusByte = 0;
    bool fPrinter = false;
    QByteArray fPrintString;

private:
    void ReceiveAcknowledgement();
    bool WaitForResponse();
    void SendFramed(const QByteArray& text);
    void ReportUnexpected();
    bool AskOkCancel(const QString& text);

    bool FAckError = false;
    bool FReportingUnexpected = false;
};
