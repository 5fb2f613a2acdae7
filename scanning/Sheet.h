#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QStringList>

#include "scanning/DecodeRecords.h"

class TDecode;
class TScanner;

enum TDataFileMode
{
    dfmNoFile,
    dfmCreateNew,
    dfmAppend
};

// The expected document code of each page of a family, page 1 at index 0.
using TDocCodeList = std::array<int, MaxDecodePages>;

// Shows the data buffer from the start position over the length, and the driver's raw rows, after a sheet.
using TBufferPreview = std::function<void(const TScanner& scanner, const QByteArray& buffer, int start, int length)>;

// The decoder of the sheets of one scan run: for every sheet the driver holds it finds the page of the family (by
// its lengths and its document code), checks the skew marks and the black and white tests, and decodes the page's
// mark fields and bar codes into one data buffer per document, with the darkness of each mark beside it. It keeps
// track of the pages of a document and counts accepted and rejected sheets through the driver. What an accepted
// document means is decided by a descendant; errors are shown through the model's prompt.
class TSheet
{
public:
    // Help contexts of the sheet errors.
    static constexpr int SheetLengthErrorID = 8002;
    static constexpr int SheetDocCodeErrorID = 8003;
    static constexpr int SheetSkewErrorID = 8004;
    static constexpr int SheetBlackErrorID = 8005;
    static constexpr int SheetWhiteErrorID = 8006;
    static constexpr int SheetUnknown = 0;
    static constexpr int SheetOutOfSequence = 0;
    static constexpr int SheetMissing = 0;
    static constexpr int SheetInternalError = 0;
    static constexpr int SheetFileNotOpen = 0;

    // A decode file named here is loaded at once; LastError tells whether that worked.
    explicit TSheet(const QString& decodeFileName = QString());
    virtual ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    const QStringList& DecodeList() const;
    // Loads the definition's lines; the page range and both buffers follow its pages and total length.
    // LastError tells whether they could be read.
    void SetDecodeList(const QStringList& lines);
    TDecode& Decode() const;
    TScanner* Scanner() const;
    // Takes the driver over; a driver that needs the decode definition gets it.
    void SetScanner(std::unique_ptr<TScanner> scanner);
    int LastError() const;
    bool ShowBuffer() const;
    void SetShowBuffer(bool show);
    // The dump window; the scanning windows install it.
    void SetBufferPreview(TBufferPreview preview);

    // Identifies, checks and decodes the sheet the driver holds; false when it is not accepted as a page. Raises
    // EScannerError when the decode's document-code or page-number fields lie outside its mark fields.
    bool BufferDecode();
    // Identification by length: the page found and the expected document code of each page.
    bool GetSheet(int& page, TDocCodeList& docCodes);
    // Identification by document code and page number: the page and the code read.
    bool GetDocCode(int& page, int& docCode, const TDocCodeList& docCodes);
    bool CheckSkewMarks(int page);
    // 0 when both tests pass, 1 when the black test fails, 2 when the white test fails.
    int CheckBlackWhite(int page);

    virtual bool AllSheetsRead();
    virtual bool SomeSheetsRead() const;
    virtual bool CanCancelIncomplete();
    // Only dfmNoFile is provided: no file is touched and the data file counts as open.
    virtual void OpenDataFile(const QString& fileName, TDataFileMode openMode);
    virtual void CloseDataFile();
    virtual bool AcceptData();
    virtual void StoreBuffer();
    virtual void Reject();
    virtual void SetPaperInfo(int sheetNo, int noSheets);

    int GetPage() const;
    void SetPage(int page);
    int GetSheetCount() const;
    void SetSheetCount(int count);
    void IncSheetCount();
    void ResetSheetCount();
    int NextSheet() const;
    int ErrorSide() const;
    bool DataFileOpen() const;
    // A space where nothing was read.
    const QByteArray& DataBuffer() const;
    // The darkness (0 to 15) of the mark stored at each data-buffer position.
    const QByteArray& DensityBuffer() const;

protected:
    void ClearBuffers();
    // An error box with the help context, then the driver's last-sheet message.
    void ShowSheetError(const QString& text, int helpContext, const QString& lastSheetMessage);
    // The decimal number the digit fields (from the 1-based index) read, decoded afresh.
    int ReadNumber(int firstField, int count);
    // The side's length of the sheet for a field of that side.
    int SideLength(int side) const;
    // Decodes afresh the page's fields at the positions and returns the first whose value is one of the characters
    // (its side in fErrorSide); all fields at the positions are decoded when all is set.
    bool FindMarked(int page, const QList<int>& positions, const QByteArray& values, bool all);
    // Decodes the page's mark fields and bar codes into the buffers; false after an internal error.
    bool DecodePage(int page);

    bool fShowBuffer = false;
    std::unique_ptr<TScanner> fScanner;
    std::unique_ptr<TDecode> fDecode;
    QStringList fDecodeList;
    int fLastError = 0;
    int SheetErrorHelpID = 0;
    QByteArray fDataBuff;
    QByteArray fDensityBuff;
    int fDataSize = 0;
    bool fDataFOpen = false;
    TDataFileMode fDFileMode = dfmNoFile;
    int fErrorSide = 0;
    int fPage = 0;
    int fNextSheet = 1;
    int fSheetCount = 0;
    std::array<bool, MaxDecodePages> fSheetsRead {};
    int fFirstSheetThisPaper = 0;
    int fSheetsThisPaper = 0;
    TBufferPreview fPreview;
};
