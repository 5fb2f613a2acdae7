#pragma once

#include "scanning/OMRParams.h"
#include "scanning/Scanner.h"

// The driver of NCS readers: they send an image of the sheet, one darkness digit per mark cell, and the driver
// decodes every mark field itself against the darkness thresholds. The reader speaks one of two command sets.
//
// The sheet buffer is 256 rows of 48 tracks: rows 1 to 125 the front side, 126 to 250 the rear side, 251 to 256
// the bar codes as text.
class TNCSScanner : public TScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNCSScanner)

public:
    static constexpr int Tracks = 48;
    static constexpr int Rows = 256;
    static constexpr int SideRows = 125;
    static constexpr int MaxBarCodes = 6;

    explicit TNCSScanner(ISerialLink* comport);

    // The command set's strings 0 to 22 (characters by their codes; an entry the set lacks is empty).
    static QByteArray ConfigEntry(TNCSConfigType config, int entry);

    void SetDensities(quint8 minVal, quint8 minDiff, quint8 minAdd);
    TNCSConfigType Config() const;
    void SetConfig(TNCSConfigType config);
    bool AutoStart() const;
    void SetAutoStart(bool autoStart);
    bool Printer() const;
    void SetPrinter(bool printer);
    quint8 GetTxDelay() const;
    void SetTxDelay(quint8 delay);
    quint8 GetMinVal() const;
    void SetMinVal(quint8 value);
    quint8 GetMinDiff() const;
    void SetMinDiff(quint8 value);
    quint8 GetMinAdd() const;
    void SetMinAdd(quint8 value);
    // The command set's framing: start, end-of-record and end-of-document characters.
    void SetChars();

    void WriteString(const QByteArray& text) override;
    void GetStatus() override;
    void RequestSheetBuffer() override;
    void GotSheetData(bool doubleSided) override;
    void DecodeField(TBufferScanField& field, int sheetLength) override;
    void DecodeBarCode(TBufferBarCodeField& barCode) override;
    void SwapSides() override;
    void Eject(TEjectType ejectType) override;
    void Print(const QByteArray& text) override;
    bool IsDecodeRequired() const override;

    // A copy of the whole sheet buffer.
    QByteArray GetBuffer() const;

    // Where position marks (from 1) of the field lies: the reader delivers the rows bottom first.
    virtual int GetActualRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const;
    virtual int GetActualTrack(const TBufferScanField& field, int horizInc, int marks) const;
    // The buffer row of the position: rear-side rows follow the front side's.
    virtual int BufferRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const;
    // The darkness 0 to 15 of the position's cell; raises EScannerError for a cell outside the buffer.
    virtual int GetScannedVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks);
    // The darkness of the cell beside the position: the next row for a horizontal field, the next track for a
    // vertical one. Raises EScannerError for a cell outside the buffer.
    virtual int GetCancelVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks);

protected:
    bool IsNCSFamily() const override;

    // Brings the reader to the mode of the letter and polls until it reports that mode.
    void SendFramedCommand(char letter);
    // Through the "w" mode into the "i" mode.
    void ResetReader();
    // Sends the command and, where the command set frames its replies, waits for the acknowledgement.
    void SendCommandWaitStatus(const QByteArray& command, const QString& statusText);
    // Byte n of the last status reply (the (n + 1)-th counted byte).
    char StatusByte(int n) const;
    QByteArray Entry(int entry) const;
    // The darkness of the cell; raises EScannerError outside the buffer.
    int CellValue(int row, int track) const;
    // Fills the row (from 1) of fBuffer with the character.
    void FillRow(int row, char character);

    quint8 fTXDelay = 0;
    quint8 fMinAdd = 5;
    TNCSConfigType fConfig = ncsTarnwick;
    bool fAutoStart = false;
    bool fPrinter = false;

private:
    // The cells of one run in the sheet data: an escape with its count and value, or a single cell. Advances pos.
    struct TRun
    {
        int Count = 0;
        char Value = '0';
    };

    TRun ReadRun(int& pos);
    bool ReadRow(int& pos, int bufferRow);
    bool ReadBarCode(int& pos, int bufferRow);
    void ReportSideTooLong(int front, int rear);
};
