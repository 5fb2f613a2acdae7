#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/DecodeRecords.h"

// A decode definition: one family of pre-printed OMR sheets, its pages with their lengths on the reader, and where
// each mark field and bar code lies on the page and in the sheet's data buffer. Load reads the page and R records;
// Process expands the field records (groups, sides, modifiers, positions) into the two field lists once, when
// scanning starts. Its load errors are shown and kept in LastError; errors of the expansion raise EDecodeError.
class TDecode final
{
public:
    // An empty name reads nothing (the lines arrive through SetDecodeFile). A name without a folder is looked for
    // in the product's shared data folder; a missing file is reported and gives error 9001.
    explicit TDecode(const QString& fileName = QString());
    ~TDecode();
    TDecode(const TDecode&) = delete;
    TDecode& operator=(const TDecode&) = delete;

    // Reads the NAME, P and R records of the lines. An invalid line is reported ("The decode file is invalid on
    // line " and its number, blank lines counted), gives error 9001 and ends loading; what was read before stays.
    void Load();
    // Expands the field records into the field lists and the pages' field ranges; runs once.
    void Process();
    // Every mark field's value becomes a space and its darkness 0.
    void ClearFields();
    int GetNoSheets() const;
    // Writes a reader's checksum into every R line and the R parameters, leaving the expanded fields alone. The
    // number ends in column 24 and the rest of columns 20 to 25 is blank, so it reads back as written.
    void StoreCheckSum(quint16 checkSum);

    QString DecFileName() const;
    void SetDecFileName(const QString& fileName);
    const QStringList& DecodeFile() const;
    // Replaces the lines and loads them.
    void SetDecodeFile(const QStringList& lines);
    int LastError() const;
    void SetLastError(int error);
    QString DecodeName() const;
    bool Processed() const;

    TRLine RLineParams;
    int NPLines = 0;
    // Pages 1 to NPLines at indexes 0 to NPLines - 1.
    std::array<TPageLine, MaxDecodePages> PLines {};
    const TPageLine& Page(int pageNo) const;

    std::vector<std::unique_ptr<TBufferScanField>>& Fields();
    const std::vector<std::unique_ptr<TBufferScanField>>& Fields() const;
    std::vector<std::unique_ptr<TBufferBarCodeField>>& BarCodes();
    const std::vector<std::unique_ptr<TBufferBarCodeField>>& BarCodes() const;
    // The size of the sheet data buffer the decode needs.
    int TotalLength() const;

private:
    bool LoadLine(const QString& line);

    QString FDecFileName;
    QStringList FDecodeFile;
    int FLastError = deNone;
    QString FDecodeName;
    std::vector<std::unique_ptr<TBufferScanField>> FFields;
    std::vector<std::unique_ptr<TBufferBarCodeField>> FBarCodes;
    bool FProcessed = false;
    int FTotalLength = 0;
};
