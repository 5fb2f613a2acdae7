/*
 * Turns the lines of a decode text into page records, scan fields and bar codes with their places
 * in the sheet buffer. Work runs in two stages. Load reads each line once, keeping the page and R
 * records and the total buffer length. Process then walks the same lines again through TExpansion,
 * which repeats groups and fills the field and bar-code lists, giving each page its index range in
 * them. Process relies on the page records Load has stored, and loading again discards the earlier
 * fields. Load reports a bad line by prompt and FLastError, while the walk throws EDecodeError.
 */
#include "scanning/Decode.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "foundation/AnsiCodec.h"
#include "foundation/FileUtils.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ScanningErrors.h"

namespace
{
    constexpr int MaxOpenGroups = 5;

    // Columns are counted from 1, both ends included.
    QString Column(const QString& line, int first, int last)
    {
        // mid counts from 0, so columns 6 to 8 become mid(5, 3). A line that ends early gives a
        // shorter or empty text instead of an error.
        return line.mid(first - 1, last - first + 1);
    }

    // Blank text counts as no number, so a column that is missing or left empty is refused by the
    // callers that need one.
    std::optional<int> Number(const QString& text)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }

    // A number column that must fit a field of 0 to max.
    bool ReadColumn(const QString& line, int first, int last, int max, int& value)
    {
        const std::optional<int> number = Number(Column(line, first, last));
        if (!number || *number < 0 || *number > max) {
            return false;
        }
        value = *number;
        return true;
    }

    // The field's own type sets the upper limit, so the cast cannot cut the value: a quint8 field
    // refuses 256. On failure the field keeps its old value.
    template <typename T> bool ReadField(const QString& line, int first, int last, T& field)
    {
        int value = 0;
        if (!ReadColumn(line, first, last, std::numeric_limits<T>::max(), value)) {
            return false;
        }
        field = static_cast<T>(value);
        return true;
    }

    bool ReadPageRecord(const QString& line, TPageLine& page)
    {
        if (!(ReadField(line, 3, 4, page.PageNo) && ReadField(line, 6, 8, page.FrontLength)
              && ReadField(line, 10, 11, page.RearLength) && ReadField(line, 13, 14, page.SkewPos)
              && ReadField(line, 16, 17, page.BlackPos) && ReadField(line, 19, 20, page.WhitePos)
              && ReadField(line, 22, 25, page.PageStart) && ReadField(line, 26, 29, page.PageLength)
              && ReadField(line, 30, 31, page.DocCodeField) && ReadField(line, 33, 34, page.DocCodeCount)
              && ReadField(line, 36, 37, page.PageNoField) && ReadField(line, 39, 40, page.PageNoCount))) {
            return false;
        }
        // The document code and page number stand together from column 42, as wide as their two
        // counts say: counts of 3 and 2 read columns 42 to 46 as one number. With both counts 0
        // those columns are not read and the code is 0.
        const int digits = page.DocCodeCount + page.PageNoCount;
        page.DocCode = 0;
        if (digits > 0) {
            const std::optional<int> code = Number(Column(line, 42, 41 + digits));
            if (!code) {
                return false;
            }
            page.DocCode = *code;
        }
        return true;
    }

    bool ReadRRecord(const QString& line, TRLine& r)
    {
        if (!(ReadField(line, 2, 3, r.MaxPage) && ReadField(line, 4, 6, r.DocCodeLen)
              && ReadField(line, 7, 9, r.SkewMarks) && ReadField(line, 10, 12, r.BlackTests)
              && ReadField(line, 13, 15, r.WhiteTests) && ReadField(line, 16, 19, r.CommonAreaLen)
              && ReadField(line, 20, 25, r.CheckSum))) {
            return false;
        }
        // The side mark in column 26 is optional; a line that ends before it is single-sided.
        r.DoubleSided = line.size() >= 26 && line.at(25) == QLatin1Char('D');
        return true;
    }

    // These words have to be recognised before the first letter is looked at. Otherwise FIELD
    // would switch the side, INDEX would set the inverted style and PROMPT would be read as a page
    // record. Only NAME is accepted in any case.
    bool IsHeaderLine(const QString& line)
    {
        return line.left(4).toUpper() == QLatin1String("NAME") || line.startsWith(QLatin1String("FIELD"))
               || line.startsWith(QLatin1String("INDEX")) || line.startsWith(QLatin1String("DATA"))
               || line.startsWith(QLatin1String("PROMPT"));
    }

    // One group being repeated. The count and steps stand on its E line, so they are unknown
    // during the first pass; Iteration 1 makes the offset zero then, whatever the steps turn out
    // to be.
    struct TOpenGroup
    {
        int GLine = 0;
        int Remaining = 0;
        int Iteration = 1;
        int RowStep = 0;
        int TrackStep = 0;
        bool CountRead = false;
    };

    // The walk over the field records.
    class TExpansion final
    {
    public:
        TExpansion(TDecode& decode, const QStringList& lines)
            : FDecode(decode)
            , FLines(lines)
        {}

        // The next index comes from the record itself, because a group end can jump backwards.
        // FLineNo follows the line in the text, so an error inside a repeated group names the line
        // as written.
        void Run()
        {
            int index = 0;
            while (index < FLines.size()) {
                FLine = FLines.at(index);
                FLineNo = index + 1;
                int next = index + 1;
                if (!FLine.trimmed().isEmpty() && !FLine.startsWith(QLatin1Char(';')) && !IsHeaderLine(FLine)) {
                    next = Record(index);
                }
                index = next;
            }
            // The last page has no page record after it to close it.
            ClosePage();
        }

    private:
        // Always throws, so the helpers that call it need no fallback value of their own.
        [[noreturn]] void Fail(const QString& what) const
        {
            throw EDecodeError(QStringLiteral("The decode definition cannot be used: %1 on line %2.")
                                   .arg(what, QString::number(FLineNo)));
        }

        int Byte(int first, int last, const char* what) const
        {
            int value = 0;
            if (!ReadColumn(FLine, first, last, 255, value)) {
                Fail(QStringLiteral("the %1 \"%2\" is not a number from 0 to 255")
                         .arg(QString::fromLatin1(what), Column(FLine, first, last).trimmed()));
            }
            return value;
        }

        // Blank means 0 here, unlike in Byte, and negative steps are allowed. The range is tested
        // later, on the row and track that result.
        int Signed(int first, int last, const char* what) const
        {
            const QString text = Column(FLine, first, last).trimmed();
            if (text.isEmpty()) {
                return 0;
            }
            const std::optional<int> number = Number(text);
            if (!number) {
                Fail(QStringLiteral("the %1 \"%2\" is not a number").arg(QString::fromLatin1(what), text));
            }
            return *number;
        }

        // The running position is tested only when a field or bar code takes it, not each time it
        // moves.
        quint16 Position() const
        {
            if (FPosition < 0 || FPosition > 65535) {
                Fail(QStringLiteral("the buffer position %1 lies outside 0 to 65535").arg(FPosition));
            }
            return static_cast<quint16>(FPosition);
        }

        // Returns the index of the line to handle next. The caller passes no empty line, so at(0)
        // is valid. Style letters add up until the next H or V record uses them, while a side
        // letter holds until the other one comes, even across pages. Other letters, R among them,
        // are passed over.
        int Record(int index)
        {
            switch (FLine.at(0).toLatin1()) {
            case 'A':
                FStyle |= fsAdditive;
                break;
            case 'I':
                FStyle |= fsInverted;
                break;
            case 'X':
                FStyle |= fsCancel;
                break;
            case 'F':
                FSide = 1;
                break;
            case 'U':
                FSide = 2;
                break;
            case 'B':
                UpdateDecodePosition(FLine, FPosition);
                break;
            case 'C':
                BarCode();
                break;
            case 'H':
            case 'V':
                MarkField(FLine.at(0) == QLatin1Char('H'));
                break;
            case 'G':
                if (FGroups.size() == MaxOpenGroups) {
                    Fail(QStringLiteral("a sixth group is opened inside five"));
                }
                FGroups.push_back(TOpenGroup {index, 0, 1, 0, 0, false});
                break;
            case 'E':
                return GroupEnd(index);
            case 'P':
                NewPage();
                break;
            default:
                break;
            }
            return index + 1;
        }

        void BarCode()
        {
            UpdateDecodePosition(FLine, FPosition);
            const int number = Byte(7, 8, "bar-code number");
            const int length = Byte(9, 11, "bar-code length");
            const char fill = FLine.size() > 11 ? StringToAnsi(FLine.mid(11, 1)).at(0) : ' ';
            FDecode.BarCodes().push_back(std::make_unique<TBufferBarCodeField>(
                Position(), static_cast<quint8>(number), static_cast<quint8>(length), fill));
            // Leaves the position on the last character of the bar code: one of length 8 that
            // starts at 10 ends at 17.
            FPosition += length - 1;
        }

        void MarkField(bool horizontal)
        {
            QString chars = FLine.mid(13);
            const qsizetype comment = chars.indexOf(QLatin1Char(';'));
            if (comment >= 0) {
                chars.truncate(comment);
            }
            int row = Byte(7, 9, "row");
            int track = Byte(10, 12, "track");
            // The offsets of all open groups add up. With row 1, an outer step of 20 in its second
            // pass and an inner step of 2 in its third, the row is 1 + 20 + 4 = 25.
            for (const TOpenGroup& group : FGroups) {
                row += (group.Iteration - 1) * group.RowStep;
                track += (group.Iteration - 1) * group.TrackStep;
            }
            if (row < 0 || row > 255 || track < 0 || track > 255) {
                Fail(QStringLiteral("the repeated field's row %1 or track %2 lies outside 0 to 255")
                         .arg(row)
                         .arg(track));
            }
            // Done before the test for 0, so a record with row or track 0 still takes part in the
            // position count although it stores no field.
            UpdateDecodePosition(FLine, FPosition);
            FStyle |= horizontal ? fsHorizontal : fsVertical;
            if (row > 0 && track > 0) {
                auto field = std::make_unique<TBufferScanField>(StringToAnsi(chars.trimmed()), Position());
                field->fRowTrack = TRowTrack {static_cast<quint8>(row),
                                              static_cast<quint8>(track),
                                              static_cast<quint8>(FSide),
                                              static_cast<quint8>(FPage)};
                field->fStyle = FStyle;
                FDecode.Fields().push_back(std::move(field));
            }
            // The style belongs to one mark record, so it is cleared even when no field was
            // stored.
            FStyle = 0;
        }

        int GroupEnd(int index)
        {
            if (FGroups.empty()) {
                Fail(QStringLiteral("a group ends that was not opened"));
            }
            TOpenGroup& group = FGroups.back();
            // The count is read at the first arrival only; reading it again would restore
            // Remaining and the group would never end.
            if (!group.CountRead) {
                // A count of 0 is taken as one pass: the lines stand once, as without the group.
                group.Remaining = std::max(Byte(2, 5, "repeat count"), 1);
                group.RowStep = Signed(7, 9, "row step");
                group.TrackStep = Signed(10, 12, "track step");
                group.CountRead = true;
            }
            // The pass just finished is counted here. A count of 3 leaves 2, then 1, then 0, so
            // the lines run three times, with a row step of 2 at offsets 0, 2 and 4.
            --group.Remaining;
            ++group.Iteration;
            if (group.Remaining <= 0) {
                FGroups.pop_back();
                return index + 1;
            }
            // Goes back to the line after the G line, so this group is not opened twice. A group
            // nested inside is met again at its own G line and starts afresh.
            return group.GLine + 1;
        }

        // The last indexes are inclusive, so a page without fields ends with LastField one below
        // FirstField. Before the first page record there is nothing to close.
        void ClosePage()
        {
            if (FPage > 0) {
                TPageLine& page = FDecode.PLines[FPage - 1];
                page.LastField = static_cast<int>(FDecode.Fields().size()) - 1;
                page.LastBarCode = static_cast<int>(FDecode.BarCodes().size()) - 1;
            }
        }

        void NewPage()
        {
            // Must come before FPage moves on, since it closes the page FPage still names.
            ClosePage();
            // Catches a page record repeated by a group, and one that Load did not reach because
            // it stopped at an invalid line.
            if (FPage >= FDecode.NPLines) {
                Fail(QStringLiteral("page record %1 was not loaded").arg(FPage + 1));
            }
            ++FPage;
            TPageLine& page = FDecode.PLines[FPage - 1];
            // Fields defined before the first page record belong to page 1.
            page.FirstField = FPage == 1 ? 0 : static_cast<int>(FDecode.Fields().size());
            page.FirstBarCode = FPage == 1 ? 0 : static_cast<int>(FDecode.BarCodes().size());
        }

        TDecode& FDecode;
        const QStringList& FLines;
        QString FLine;
        int FLineNo = 0;
        int FPosition = 0;
        int FPage = 0;
        int FSide = 1;
        quint8 FStyle = 0;
        std::vector<TOpenGroup> FGroups;
    };
} // namespace

TDecode::TDecode(const QString& fileName)
    : FDecFileName(fileName)
{
    if (fileName.isEmpty()) {
        return;
    }
    // A bare name is looked up in the common data folder; a name with a slash of either kind is
    // used as it stands.
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))) {
        FDecFileName = JoinPath(GetCommonAppDataDir(true), fileName);
    }
    QFile file(FDecFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        PromptError(QStringLiteral("The decode file (") + FDecFileName + QStringLiteral(") was not found."));
        FLastError = deFileError;
        return;
    }
    // Set before Load, so that a NAME line in the text can replace it.
    FDecodeName = QFileInfo(FDecFileName).completeBaseName().toUpper();
    QString text = AnsiToString(file.readAll());
    // Without this the split would add an empty last line. "a\r\nb\r\n" becomes the lines "a" and
    // "b", the loop below taking off the carriage returns.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    FDecodeFile = text.split(QLatin1Char('\n'));
    for (QString& line : FDecodeFile) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    Load();
}

TDecode::~TDecode() = default;

// Returns false only for a page record too many or a malformed page or R record. Field records are
// accepted unread here, and their errors show up in Process.
bool TDecode::LoadLine(const QString& line)
{
    if (line.trimmed().isEmpty()) {
        return true;
    }
    if (line.left(4).toUpper() == QLatin1String("NAME")) {
        FDecodeName = line.mid(5);
        return true;
    }
    if (IsHeaderLine(line)) {
        return true;
    }
    if (line.startsWith(QLatin1Char('P'))) {
        if (NPLines == MaxDecodePages) {
            return false;
        }
        TPageLine page;
        if (!ReadPageRecord(line, page)) {
            return false;
        }
        PLines[NPLines++] = page;
        // The last position the page covers: a start of 101 and a length of 50 give 150. Pages may
        // come in any order, so the largest end counts.
        FTotalLength = std::max(FTotalLength, page.PageStart + page.PageLength - 1);
        return true;
    }
    if (line.startsWith(QLatin1Char('R'))) {
        if (!ReadRRecord(line, RLineParams)) {
            return false;
        }
        // An assignment: an R line after the page records sets the length anew.
        FTotalLength = RLineParams.CommonAreaLen;
    }
    return true;
}

// Destroys the fields and bar codes of the previous text, so pointers taken from those lists end
// here. After an invalid line the records read before it stay.
void TDecode::Load()
{
    NPLines = 0;
    PLines.fill(TPageLine {});
    RLineParams = TRLine {};
    FTotalLength = 0;
    FFields.clear();
    FBarCodes.clear();
    FProcessed = false;
    for (int index = 0; index < FDecodeFile.size(); ++index) {
        const bool valid = LoadLine(FDecodeFile.at(index));
        // A long file keeps the window alive.
        QCoreApplication::processEvents();
        if (!valid) {
            PromptError(QStringLiteral("The decode file is invalid on line ") + QString::number(index + 1));
            FLastError = deFileError;
            return;
        }
    }
}

void TDecode::Process()
{
    if (FProcessed) {
        return;
    }
    FFields.clear();
    FBarCodes.clear();
    TExpansion(*this, FDecodeFile).Run();
    // Set only once the walk has finished. If it throws, the next call clears the partial lists
    // and starts over, whereas after a success further calls do nothing.
    FProcessed = true;
}

// Resets the values read from a sheet but keeps the field layout, so the decode need not be
// processed again. Bar codes are left alone.
void TDecode::ClearFields()
{
    for (const auto& field : FFields) {
        field->fValue = ' ';
        field->fLastVal = 0;
    }
}

void TDecode::StoreCheckSum(quint16 checkSum)
{
    // Fits columns 20 to 24: 42 becomes "042" with two spaces before it, and the largest value,
    // 65535, fills all five.
    const QString number = QString::number(checkSum).rightJustified(3, QLatin1Char('0')).rightJustified(5);
    for (QString& line : FDecodeFile) {
        if (line.startsWith(QLatin1Char('R'))) {
            // Short lines are padded first so that the number lands in its columns. Column 25
            // becomes a space, and everything from column 26, where the double-sided mark stands,
            // is kept.
            line = line.leftJustified(25, QLatin1Char(' ')).left(19) + number + QLatin1Char(' ') + line.mid(25);
        }
    }
    RLineParams.CheckSum = checkSum;
}

int TDecode::GetNoSheets() const
{
    return NPLines;
}

QString TDecode::DecFileName() const
{
    return FDecFileName;
}

// Changes the name alone; no file is read and the loaded lines stay.
void TDecode::SetDecFileName(const QString& fileName)
{
    FDecFileName = fileName;
}

const QStringList& TDecode::DecodeFile() const
{
    return FDecodeFile;
}

// Process has to be called again afterwards, as Load empties the field lists. The decode name
// stays unless the new lines contain a NAME line.
void TDecode::SetDecodeFile(const QStringList& lines)
{
    FDecodeFile = lines;
    Load();
}

int TDecode::LastError() const
{
    return FLastError;
}

void TDecode::SetLastError(int error)
{
    FLastError = error;
}

QString TDecode::DecodeName() const
{
    return FDecodeName;
}

bool TDecode::Processed() const
{
    return FProcessed;
}

// Pages count from 1. The limit is the size of PLines, not NPLines, so a number past the loaded
// pages but within the table gives a blank record.
const TPageLine& TDecode::Page(int pageNo) const
{
    return PLines.at(static_cast<size_t>(pageNo - 1));
}

std::vector<std::unique_ptr<TBufferScanField>>& TDecode::Fields()
{
    return FFields;
}

const std::vector<std::unique_ptr<TBufferScanField>>& TDecode::Fields() const
{
    return FFields;
}

std::vector<std::unique_ptr<TBufferBarCodeField>>& TDecode::BarCodes()
{
    return FBarCodes;
}

const std::vector<std::unique_ptr<TBufferBarCodeField>>& TDecode::BarCodes() const
{
    return FBarCodes;
}

int TDecode::TotalLength() const
{
    return FTotalLength;
}
