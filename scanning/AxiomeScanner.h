#pragma once

#include "scanning/Scanner.h"

// The driver of Axiome readers. Commands are single characters without framing: "V" asks the name of the program
// the reader runs, "L" reads a sheet, "G" ejects it. The reader runs a program that the driver makes from the
// decode (kept in an ".aur" file) and downloads line by line, each line acknowledged with "OK"; a reader that
// already runs the decode's program is not sent it again. For each sheet the reader sends the two side lengths and
// one byte per buffer position.
class TAxiomeScanner : public TScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAxiomeScanner)

public:
    static constexpr char BOLChar = 2;
    static constexpr char EOLChar = 3;
    static constexpr char BODChar = 1;
    static constexpr char EODChar = 4;
    static constexpr char ErrorChar = 21;

    explicit TAxiomeScanner(ISerialLink* comport);

    QByteArray CommandText(TScannerCommand command) const;
    // 0 success, -1 read error, -2 command error, -3 cancelled ("G" goes to the reader).
    int SendCommand(TScannerCommand command, bool waitResponse);
    void WriteDecodeLine();
    // Asks the reader's program; true once it answered.
    bool GetCommSetup();
    bool SetupComms();
    // Sends the program, made first when no ".aur" file of the decode exists.
    void DownloadDecode();
    // Makes the ".aur" file; false when cancelled or it cannot be written (then no file is left).
    bool ConvertDecode();
    QString ProgramFileName() const;
    // Reads one sheet, handling the reader's errors; the result as SendCommand's. (The scanning loop's wait for a
    // sheet is the base's WaitForSheet.)
    int ReadSheet();
    // The program name the reader reported.
    QString LoadedDecode() const;
    quint8 GetTxDelay() const;
    void SetTxDelay(quint8 delay);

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

    // The text of a reader error number; numbers above 24 are "Unknown Error", a negative one shows itself.
    static QString ErrorText(int number);

private:
    bool WaitForResponse();
    void ReportUnexpected();

    TDecode* fDecode = nullptr;
    quint8 fTXDelay = 0;
    bool fCommSetup = false;
    bool fReadError = false;
    bool fCommandError = false;
    bool fGotResponse = false;
    QString fLoadedDecode;
    QByteArray fLastCommandStr;
    QByteArray fDecodeLine;
    bool FReportingUnexpected = false;
};
