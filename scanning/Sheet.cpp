/*
 * Turns what the scanner holds for a fed sheet into characters in a data buffer laid out by the
 * decode, and tracks which pages of a document have come. BufferDecode checks in a fixed order:
 * sheet length, document code and page number, skew marks, black and white tests; only then does
 * DecodePage fill the buffer. The buffers, the read flags and the expected page outlast a single
 * sheet, so a document of several pages builds up in them until AllSheetsRead clears the flags.
 */
#include "scanning/Sheet.h"

#include "model/ModelPrompt.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/Scanner.h"
#include "scanning/ScanningErrors.h"

namespace
{
    QString SideName(int side)
    {
        return side == 2 ? QStringLiteral("rear") : QStringLiteral("front");
    }

    TPromptButton ShowBox(TPromptKind kind, const QString& text, TPromptButtons buttons, int helpContext)
    {
        TPromptMessage message;
        message.Kind = kind;
        message.Text = text;
        message.Buttons = buttons;
        message.HelpContext = helpContext;
        return ModelPrompt().Show(message);
    }
} // namespace

// With an empty name the sizing is skipped, and SetDecodeList supplies the definition later.
// fDataSize must be set before ClearBuffers, which allocates by it.
TSheet::TSheet(const QString& decodeFileName)
    : fDecode(std::make_unique<TDecode>(decodeFileName))
{
    fLastError = fDecode->LastError();
    if (fLastError == 0 && !decodeFileName.isEmpty()) {
        fDataSize = fDecode->TotalLength();
        SetPaperInfo(1, fDecode->GetNoSheets());
        ClearBuffers();
    }
}

TSheet::~TSheet() = default;

const QStringList& TSheet::DecodeList() const
{
    return fDecodeList;
}

// Reloads the same TDecode object, so the pointer SetScanner gave to the scanner stays valid.
void TSheet::SetDecodeList(const QStringList& lines)
{
    fDecodeList = lines;
    fDecode->SetDecodeFile(lines);
    // The caller stops when the definition could not be read (the decode has said why).
    fLastError = fDecode->LastError();
    fDataSize = fDecode->TotalLength();
    SetPaperInfo(1, fDecode->GetNoSheets());
    ClearBuffers();
}

TDecode& TSheet::Decode() const
{
    return *fDecode;
}

TScanner* TSheet::Scanner() const
{
    return fScanner.get();
}

// Takes over the scanner and destroys the one set before. The decode is passed as a plain pointer
// and stays owned by the sheet.
void TSheet::SetScanner(std::unique_ptr<TScanner> scanner)
{
    fScanner = std::move(scanner);
    if (fScanner && fScanner->IsDecodeRequired()) {
        fScanner->SetDecode(fDecode.get());
    }
}

int TSheet::LastError() const
{
    return fLastError;
}

bool TSheet::ShowBuffer() const
{
    return fShowBuffer;
}

void TSheet::SetShowBuffer(bool show)
{
    fShowBuffer = show;
}

void TSheet::SetBufferPreview(TBufferPreview preview)
{
    fPreview = std::move(preview);
}

// A blank in fDataBuff means that nothing was read for that position; DecodePage relies on it to
// tell a first mark from a second one.
void TSheet::ClearBuffers()
{
    fDataBuff = QByteArray(fDataSize, ' ');
    fDensityBuff = QByteArray(fDataSize, '\0');
}

void TSheet::ShowSheetError(const QString& text, int helpContext, const QString& lastSheetMessage)
{
    SheetErrorHelpID = helpContext;
    ShowBox(pkError, text, {pbOK, pbHelp}, helpContext);
    fScanner->SetMessage(lastSheetMessage);
}

int TSheet::SideLength(int side) const
{
    return side == 2 ? fScanner->SheetLengthRear() : fScanner->SheetLength();
}

// Returns true only when DecodePage stored the page. A check is reached only if those before it
// passed, because the later ones read fields by the page and side order that GetSheet and
// GetDocCode settle.
bool TSheet::BufferDecode()
{
    if (!fScanner) {
        throw EScannerError(QStringLiteral("Port not provided"));
    }
    TScanner& scanner = *fScanner;
    // A reply too long for the buffer kept nothing: it counts as a sheet read and is rejected.
    const bool overflowed = scanner.SheetOverflowed();
    if (overflowed && scanner.SheetLength() == 0) {
        scanner.SetSheetLength(1);
    }
    // A front length of 0 is not counted as a sheet; a negative one, which GetSheet treats as
    // unknown, is.
    if (scanner.SheetLength() != 0) {
        IncSheetCount();
    }
    // Data from earlier pages of the same document must survive, so the buffers are blanked only
    // while no page is marked as read.
    if (!SomeSheetsRead()) {
        ClearBuffers();
    }
    fDecode->SetLastError(deNone);
    bool result = false;
    bool internalError = false;
    int page = 0;
    TDocCodeList docCodes {};
    if (overflowed) {
        // The driver has said why in the last-sheet message.
    } else if (!GetSheet(page, docCodes)) {
        // With both lengths at 0 the failure stays silent: no error code and no box.
        if (scanner.SheetLength() > 0 || scanner.SheetLengthRear() > 0) {
            fDecode->SetLastError(deLengthError);
            ShowSheetError(QStringLiteral("Sheet error") + ScannerCrLf + QStringLiteral("Incorrect sheet fed")
                               + ScannerCrLf + ScannerCrLf + QStringLiteral("Front Sheet length ")
                               + QString::number(scanner.SheetLength()) + ScannerCrLf
                               + QStringLiteral("Rear Sheet length ") + QString::number(scanner.SheetLengthRear()),
                           SheetLengthErrorID,
                           QStringLiteral("Sheet Rejected, Length Error"));
        }
    } else if (int code = 0, lengthPage = page; !GetDocCode(page, code, docCodes)) {
        // GetDocCode has already shown its own box for a sequence error, so a second one is left
        // out.
        if (fDecode->LastError() != deSequenceError) {
            // Without a page found by length the expected page's code is the one looked for.
            const int expected = docCodes.at(static_cast<size_t>((lengthPage > 0 ? lengthPage : fNextSheet) - 1));
            fDecode->SetLastError(deDocCodeError);
            ShowSheetError(QStringLiteral("Sheet error") + ScannerCrLf + QStringLiteral("Document No. expected = ")
                               + QString::number(expected) + ScannerCrLf + QStringLiteral("Document No. found    = ")
                               + QString::number(code) + ScannerCrLf + QStringLiteral("Sheet length = ")
                               + QString::number(scanner.SheetLength()),
                           SheetDocCodeErrorID,
                           QStringLiteral("Sheet Rejected, Doc Code Error"));
            if (scanner.SheetLength() == 0) {
                scanner.SetSheetLength(1);
            }
        }
    } else if (!CheckSkewMarks(page)) {
        fDecode->SetLastError(deSkewError);
        ShowSheetError(QStringLiteral("Sheet error, Skew error (") + SideName(fErrorSide) + QLatin1Char(')'),
                       SheetSkewErrorID,
                       QStringLiteral("Sheet Rejected, Skew Error"));
    } else if (const int test = CheckBlackWhite(page); test != 0) {
        fDecode->SetLastError(deBlackWhiteError);
        ShowSheetError(QStringLiteral("Sheet error, ") + (test == 1 ? QStringLiteral("Black") : QStringLiteral("White"))
                           + QStringLiteral(" test error (") + SideName(fErrorSide) + QLatin1Char(')'),
                       test == 1 ? SheetBlackErrorID : SheetWhiteErrorID,
                       QStringLiteral("Sheet Rejected, B/W error"));
    } else {
        const int pages = fDecode->GetNoSheets();
        // Steps round the pages: with 3 pages, 1 becomes 2, 2 becomes 3 and 3 becomes 1.
        // GetDocCode can succeed only with at least one page, so the modulus is never taken by 0.
        fNextSheet = fNextSheet % pages + 1;
        scanner.SetAction(pages == 1 ? QString() : QStringLiteral("Please Feed Sheet ") + QString::number(fNextSheet));
        fSheetsRead[static_cast<size_t>(page - 1)] = true;
        fPage = page;
        result = DecodePage(page);
        internalError = !result;
    }
    // After an internal error the fields stay as DecodePage left them; a rejected sheet still has
    // them cleared.
    if (!internalError) {
        fDecode->ClearFields();
    }
    if (fShowBuffer && fPreview) {
        fPreview(scanner, fDataBuff, 1, fDataSize);
    }
    return result;
}

// Reads the page's mark fields and then its bar codes. FirstField and LastField are inclusive
// indexes from 0, while fBuffPos counts from 1, hence the - 1 at the buffer. A wrong position
// returns false, and what was stored before it remains.
bool TSheet::DecodePage(int page)
{
    const TPageLine& line = fDecode->Page(page);
    auto& fields = fDecode->Fields();
    for (int i = line.FirstField; i <= line.LastField; ++i) {
        TBufferScanField& field = *fields.at(static_cast<size_t>(i));
        // A position before the buffer (none set) is as wrong as one beyond it.
        if (field.fBuffPos < 1 || field.fBuffPos > fDataSize) {
            ShowBox(pkError,
                    QStringLiteral("Internal error in buffer data ") + QString::number(field.fBuffPos)
                        + QStringLiteral(", ") + QString::number(fDataSize),
                    {pbOK},
                    SheetInternalError);
            return false;
        }
        char& stored = fDataBuff[field.fBuffPos - 1];
        // Fields can share a buffer position, so the field starts from the character already
        // there.
        if (stored != ' ') {
            field.fValue = stored;
        }
        fScanner->DecodeField(field, SideLength(field.fRowTrack.Side));
        if (field.fValue != ' ') {
            // A first character is stored as it is, the same one again changes nothing, and a
            // different one gives '>'. Two fields at position 5 reading A and then B take it from
            // blank to A to '>'.
            stored = stored == ' ' || stored == field.fValue ? field.fValue : '>';
            fDensityBuff[field.fBuffPos - 1] = static_cast<char>(field.fLastVal);
        }
    }
    auto& barCodes = fDecode->BarCodes();
    // The empty test keeps at() from being called on a decode without bar codes, whatever range
    // the page line gives.
    for (int i = line.FirstBarCode; i <= line.LastBarCode && !barCodes.empty(); ++i) {
        TBufferBarCodeField& barCode = *barCodes.at(static_cast<size_t>(i));
        barCode.Clear();
        fScanner->DecodeBarCode(barCode);
        // The bar code's last character must lie in the buffer.
        if (barCode.fBuffPos < 1 || barCode.fBuffPos + barCode.fLength - 1 > fDataSize) {
            // A code of 5 characters at position 10 ends at 10 + 5 - 1 = 14, so a buffer of 13
            // positions ends up here.
            ShowBox(pkError,
                    QStringLiteral("Internal error in buffer data ") + QString::number(barCode.fBuffPos)
                        + QStringLiteral(", ") + QString::number(barCode.fLength) + QStringLiteral(", ")
                        + QString::number(fDataSize),
                    {pbOK},
                    SheetInternalError);
            return false;
        }
        // Bar codes go in after the marks and replace what is there, without the '>' merging of
        // fields. A blank code leaves the buffer alone.
        if (!barCode.Blank()) {
            fDataBuff.replace(barCode.fBuffPos - 1, barCode.fLength, barCode.fValue.left(barCode.fLength));
        }
    }
    return true;
}

// Finds a page by the sheet's lengths and lists the pages' document codes for GetDocCode. A length
// of 0 in the definition fits any length.
bool TSheet::GetSheet(int& page, TDocCodeList& docCodes)
{
    const int pages = fDecode->GetNoSheets();
    // With both lengths unknown no page is ruled out: page keeps the caller's 0 and GetDocCode
    // decides alone.
    if (fScanner->SheetLength() < 0 && fScanner->SheetLengthRear() < 0) {
        for (int p = 1; p <= pages; ++p) {
            docCodes[static_cast<size_t>(p - 1)] = fDecode->Page(p).DocCode;
        }
        return true;
    }
    docCodes.fill(0);
    bool found = false;
    for (int p = 1; p <= pages; ++p) {
        const TPageLine& line = fDecode->Page(p);
        // Fetched again for each page, because SwapSides may have been called for the page before.
        const int front = fScanner->SheetLength();
        const int rear = fScanner->SheetLengthRear();
        docCodes[static_cast<size_t>(p - 1)] = line.DocCode;
        const bool asRead =
            (line.FrontLength == front || line.FrontLength == 0) && (line.RearLength == rear || line.RearLength == 0);
        const bool turned =
            (line.FrontLength == rear || line.FrontLength == 0) && (line.RearLength == front || line.RearLength == 0);
        if (asRead) {
            // The loop goes on, so when several pages fit, the last one is reported; GetDocCode
            // later replaces it with the expected page.
            page = p;
            found = true;
        } else if (turned) {
            // A page defined as 48 front and 40 rear but fed as 40 and 48 fits only when turned,
            // so the sides are swapped before any field is read.
            fScanner->SwapSides();
            page = p;
            found = true;
        }
    }
    return found;
}

// Reads neighbouring fields as decimal digits, the highest first: values 4, 0 and 7 give 407.
// firstField counts from 1, and a field outside the decode raises EScannerError.
int TSheet::ReadNumber(int firstField, int count)
{
    auto& fields = fDecode->Fields();
    int number = 0;
    for (int i = firstField - 1; i < firstField - 1 + count; ++i) {
        if (i < 0 || i >= static_cast<int>(fields.size())) {
            throw EScannerError(
                QStringLiteral("The decode definition names mark field %1, which it does not have.").arg(i + 1));
        }
        TBufferScanField& field = *fields.at(static_cast<size_t>(i));
        // Reset first, since the field may still hold an earlier result, as when GetDocCode reads
        // the same fields on both sides.
        field.fValue = ' ';
        field.fLastVal = 0;
        fScanner->DecodeField(field, SideLength(field.fRowTrack.Side));
        number = number * 10 + HexToValue(field.fValue);
    }
    return number;
}

// Succeeds only for the expected page, fNextSheet, whichever page fitted by length. Its code must
// equal the listed one and, where the definition has page number fields, the number must match
// too.
bool TSheet::GetDocCode(int& page, int& docCode, const TDocCodeList& docCodes)
{
    const int expected = fNextSheet;
    const int pages = fDecode->GetNoSheets();
    for (int p = 1; p <= pages; ++p) {
        const TPageLine& line = fDecode->Page(p);
        const int listed = docCodes.at(static_cast<size_t>(p - 1));
        int code = 0;
        // A page without document code fields keeps code 0, which matches only a listed 0.
        if (line.DocCodeCount > 0 && listed != 0) {
            code = ReadNumber(line.DocCodeField, line.DocCodeCount);
            // A sheet fed the other way round reads the code from the wrong side: try the other one, and turn it
            // back when that does not match either (it may be another page of the family).
            if (code != line.DocCode && fScanner->SheetLength() == fScanner->SheetLengthRear()) {
                // Equal lengths are required because different ones have already let GetSheet
                // settle the side order.
                fScanner->SwapSides();
                const int swapped = ReadNumber(line.DocCodeField, line.DocCodeCount);
                if (swapped == line.DocCode) {
                    code = swapped;
                } else {
                    fScanner->SwapSides();
                }
            }
        }
        // Takes the expected page's code, or another page's while docCode is still 0, so the
        // caller has to start it at 0.
        if (p == expected || docCode == 0) {
            docCode = code;
        }
        if (p != expected || code != listed) {
            continue;
        }
        page = expected;
        // Unknown lengths are filled in from the definition, because DecodePage passes them on to
        // the scanner's DecodeField.
        if (fScanner->SheetLength() < 0) {
            fScanner->SetSheetLength(line.FrontLength);
        }
        if (fScanner->SheetLengthRear() < 0) {
            fScanner->SetSheetLengthRear(line.RearLength);
        }
        if (line.PageNoCount == 0) {
            return true;
        }
        const int number = ReadNumber(line.PageNoField, line.PageNoCount);
        if (number == line.PageNo) {
            return true;
        }
        // A page of the document, but not the one expected.
        int readPage = 0;
        // Serves only to name the page in the message; a number that belongs to no page leaves
        // readPage at 0.
        for (int other = 1; other <= pages; ++other) {
            if (fDecode->Page(other).PageNo == number) {
                readPage = other;
            }
        }
        const QString restart = QStringLiteral("Start again from first sheet of document.");
        if (readPage > 0) {
            ShowBox(pkError,
                    QStringLiteral("Sheets out of sequence.") + ScannerCrLf + QStringLiteral("Sheet ")
                        + QString::number(readPage) + QStringLiteral(" read.") + ScannerCrLf + QStringLiteral("Sheet ")
                        + QString::number(expected) + QStringLiteral(" expected.") + ScannerCrLf + restart,
                    {pbOK},
                    SheetOutOfSequence);
        } else {
            ShowBox(pkError,
                    QStringLiteral("Unknown sheet read.") + ScannerCrLf + QStringLiteral("Expected sheet ")
                        + QString::number(expected) + QStringLiteral(".") + ScannerCrLf + restart,
                    {pbOK},
                    SheetUnknown);
        }
        // The whole document is dropped. If the flags and buffers were kept, pages already read
        // would mix with those fed again from sheet 1.
        fSheetsRead.fill(false);
        ClearBuffers();
        fNextSheet = 1;
        fScanner->SetAction(QStringLiteral("Please Feed Sheet 1"));
        fDecode->SetLastError(deSequenceError);
        return false;
    }
    return false;
}

// Reads the page's fields at the given buffer positions afresh and looks for a character from
// values. The side of a match goes to fErrorSide: with all set the last match decides it,
// otherwise the first one ends the search.
bool TSheet::FindMarked(int page, const QList<int>& positions, const QByteArray& values, bool all)
{
    const TPageLine& line = fDecode->Page(page);
    auto& fields = fDecode->Fields();
    bool found = false;
    for (int i = line.FirstField; i <= line.LastField; ++i) {
        TBufferScanField& field = *fields.at(static_cast<size_t>(i));
        if (!positions.contains(field.fBuffPos)) {
            continue;
        }
        field.fValue = ' ';
        field.fLastVal = 0;
        fScanner->DecodeField(field, SideLength(field.fRowTrack.Side));
        if (values.contains(field.fValue) && field.fValue != ' ') {
            fErrorSide = field.fRowTrack.Side;
            found = true;
            if (!all) {
                return true;
            }
        }
    }
    return found;
}

// Passes when no skew position reads B or '>'. The second position is checked only for a page with
// a rear length and more than one skew mark.
bool TSheet::CheckSkewMarks(int page)
{
    const TRLine& r = fDecode->RLineParams;
    if (r.SkewMarks == 0) {
        return true;
    }
    const TPageLine& line = fDecode->Page(page);
    // SkewPos counts from the end of the document code: SkewPos 1 after a DocCodeLen of 4 is
    // buffer position 5, and the second mark is at 6.
    QList<int> positions {line.SkewPos + r.DocCodeLen};
    if (line.RearLength > 0 && r.SkewMarks > 1) {
        positions.append(positions.front() + 1);
    }
    return !FindMarked(page, positions, QByteArrayLiteral("B>"), true);
}

// Returns 0 when passed, 1 for a black failure and 2 for a white one. Black is tested first, so a
// sheet failing both reports black.
int TSheet::CheckBlackWhite(int page)
{
    const TRLine& r = fDecode->RLineParams;
    const TPageLine& line = fDecode->Page(page);
    if (r.BlackTests > 0) {
        QList<int> positions {line.BlackPos + r.DocCodeLen + r.SkewMarks};
        if (line.RearLength > 0 && r.BlackTests > 1) {
            positions.append(positions.front() + 1);
        }
        if (FindMarked(page, positions, QByteArrayLiteral("B>"), false)) {
            return 1;
        }
    }
    if (r.WhiteTests > 0) {
        // The white tests lie behind the three other groups: WhitePos 1, a DocCodeLen of 4, two
        // skew marks and two black tests give 1 + 4 + 2 + 2 = 9.
        QList<int> positions {line.WhitePos + r.DocCodeLen + r.SkewMarks + r.BlackTests};
        if (line.RearLength > 0 && r.WhiteTests > 1) {
            positions.append(positions.front() + 1);
        }
        if (FindMarked(page, positions, QByteArrayLiteral("W>"), false)) {
            return 2;
        }
    }
    return 0;
}

// Looks only at the pages set by SetPaperInfo: a first sheet of 2 and a count of 2 check pages 2
// and 3.
bool TSheet::SomeSheetsRead() const
{
    for (int p = fFirstSheetThisPaper; p < fFirstSheetThisPaper + fSheetsThisPaper && p <= MaxDecodePages; ++p) {
        if (p >= 1 && fSheetsRead.at(static_cast<size_t>(p - 1))) {
            return true;
        }
    }
    return false;
}

// Before the last page this returns false and keeps the flags. After it, each missing page gets
// its own question, and a single No refuses the document. The flags are cleared whatever the
// answers, so the next sheet starts with blank buffers.
bool TSheet::AllSheetsRead()
{
    if (fPage != fDecode->GetNoSheets()) {
        return false;
    }
    bool result = true;
    for (int p = fFirstSheetThisPaper; p < fFirstSheetThisPaper + fSheetsThisPaper && p <= MaxDecodePages; ++p) {
        if (p >= 1 && !fSheetsRead.at(static_cast<size_t>(p - 1))
            && ShowBox(pkError,
                       QStringLiteral("Sheet no ") + QString::number(p) + QStringLiteral(" missing from set,")
                           + ScannerCrLf + QStringLiteral("Accept data?"),
                       {pbYes, pbNo},
                       SheetMissing)
                   == pbNo) {
            result = false;
        }
    }
    fSheetsRead.fill(false);
    return result;
}

// A No returns false and counts nothing. Otherwise the bad count rises by one for each page marked
// as read: two such pages take it from 7 to 9.
bool TSheet::CanCancelIncomplete()
{
    const bool someRead = SomeSheetsRead();
    if ((someRead || (fScanner && fScanner->OneSideOnly()))
        && ShowBox(pkWarning,
                   QStringLiteral("An incomplete document has been read.") + ScannerCrLf
                       + QStringLiteral("Are you sure?"),
                   {pbYes, pbNo},
                   SheetMissing)
               == pbNo) {
        return false;
    }
    for (const bool read : fSheetsRead) {
        if (read && fScanner) {
            fScanner->SetBadCountInt(fScanner->GetBadCount() + 1);
        }
    }
    return true;
}

// Opens no file: dfmNoFile only sets the open flag, and another mode throws before any member
// changes.
void TSheet::OpenDataFile(const QString& /*fileName*/, TDataFileMode openMode)
{
    if (openMode != dfmNoFile) {
        throw EScannerError(QStringLiteral("Raw data files of scanned sheets are not supported on this platform."));
    }
    fDFileMode = openMode;
    fDataFOpen = true;
}

void TSheet::CloseDataFile()
{
    fDataFOpen = false;
}

bool TSheet::AcceptData()
{
    return true;
}

// fSheetCount holds the sheets counted since the last reset, so with 2 of them a good count of 10
// becomes 12. The reset keeps a later Reject from counting them again.
void TSheet::StoreBuffer()
{
    fScanner->SetMessage(QStringLiteral("Sheet Accepted"));
    fScanner->SetGoodCountInt(fScanner->GetGoodCount() + fSheetCount);
    ResetSheetCount();
}

void TSheet::Reject()
{
    fScanner->SetBadCountInt(fScanner->GetBadCount() + fSheetCount);
    ResetSheetCount();
}

// The range runs from sheetNo to sheetNo + noSheets - 1, with pages counted from 1.
void TSheet::SetPaperInfo(int sheetNo, int noSheets)
{
    fFirstSheetThisPaper = sheetNo;
    fSheetsThisPaper = noSheets;
}

int TSheet::GetPage() const
{
    return fPage;
}

// AllSheetsRead compares this page with the number of pages, so setting it affects whether the
// document is taken as ended.
void TSheet::SetPage(int page)
{
    fPage = page;
}

int TSheet::GetSheetCount() const
{
    return fSheetCount;
}

void TSheet::SetSheetCount(int count)
{
    fSheetCount = count;
}

void TSheet::IncSheetCount()
{
    ++fSheetCount;
}

void TSheet::ResetSheetCount()
{
    fSheetCount = 0;
}

int TSheet::NextSheet() const
{
    return fNextSheet;
}

int TSheet::ErrorSide() const
{
    return fErrorSide;
}

bool TSheet::DataFileOpen() const
{
    return fDataFOpen;
}

// Refers to the live buffer, so a later BufferDecode or SetDecodeList changes what the caller
// sees; copy it to keep it.
const QByteArray& TSheet::DataBuffer() const
{
    return fDataBuff;
}

// Uses the same positions as the data buffer, with NUL where no mark field gave a value; bar codes
// store no density here.
const QByteArray& TSheet::DensityBuffer() const
{
    return fDensityBuff;
}
