#pragma once

#include "scanning/NCSScanner.h"

class QFile;

// The driver of XR5 readers: passive, they send each sheet when it is fed (framed by STX and ETX: two digits with
// the number of rows, then eight bytes of six mark bits per row) and wait for ACK (good) or NAK (bad). One side is
// read per pass, so the rear side of a double-sided family is fed again. The rows of the last sheet are written to
// "omrout.log" in the version's local data folder.
class TXR5Scanner : public TNCSScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TXR5Scanner)

public:
    static constexpr char Ack = 6;
    static constexpr char Nak = 21;

    explicit TXR5Scanner(ISerialLink* comport);
    ~TXR5Scanner() override;

    // The log of the last sheet's rows.
    static QString LogFileName();

    void GetStatus() override;
    void RequestSheetBuffer() override;
    void GotSheetData(bool doubleSided) override;
    void SwapSides() override;
    void Eject(TEjectType ejectType) override;

    int GetActualRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const override;
    int GetActualTrack(const TBufferScanField& field, int horizInc, int marks) const override;
    int BufferRow(const TBufferScanField& field, int sheetLength, int vertInc, int marks) const override;
    int GetScannedVal(const TBufferScanField& field, int sheetLength, int horizInc, int vertInc, int marks) override;

private:
    // Unpacks the received side into the buffer from the row on; the side's length.
    int UnpackSide(int firstRow, QFile& log);
};
