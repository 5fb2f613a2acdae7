/*
 * Turns the rows of a worksheet into people and collects what is wrong with them as lines of text.
 * ReadRows drives everything: it first measures the columns to be padded, then builds one person
 * per row from the cell helpers, checks the number against the rows on file and against the
 * numbers read before, and finally looks for data below the end of the list. Stations, date
 * formatter and the search for numbers apart in zeros must be set before it runs. A failed check
 * does not stop the reading, so one pass gathers the errors of the whole list.
 */
#include "shell/CandidateImport.h"

#include <algorithm>

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/DateText.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/PersonNumber.h"
#include "model/TextChecks.h"

namespace
{
    // Takes off one leading apostrophe, the mark by which a spreadsheet cell is entered as text.
    QString WithoutApostrophe(const QString& text)
    {
        return text.startsWith(u'\'') ? text.mid(1) : text;
    }
} // namespace

// The worksheet is held by reference and must outlive this object. The label chosen here, for
// examiners or candidates, opens the error lines.
TCandidateImport::TCandidateImport(const TSpreadsheetReader& sheet,
                                   const TImportColumns& columns,
                                   const TExtraFields& extraFields,
                                   bool examiners,
                                   const TExamSettings& terms)
    : FSheet(sheet)
    , FColumns(columns)
    , FExaminers(examiners)
    , FLabel(examiners ? terms.ExaminerLabel : terms.CandLabel)
    , FStationLabel(terms.StationLabel)
    , FFormatDate([](const QDateTime& moment) { return DateTimeText(moment); })
{
    FExtraFields.Assign(extraFields);
}

// Without stations every start station number in the list is refused as not existing, since
// StartStation checks against the size of this list.
void TCandidateImport::SetStations(const QList<TImportStation>& stations)
{
    FStations = stations;
}

// The function must not be empty, as DateText calls it without a test.
void TCandidateImport::SetDateFormatter(std::function<QString(const QDateTime&)> formatter)
{
    FFormatDate = std::move(formatter);
}

TCandidateList& TCandidateImport::People()
{
    return FPeople;
}

const TCandidateList& TCandidateImport::People() const
{
    return FPeople;
}

const QStringList& TCandidateImport::Errors() const
{
    return FErrors;
}

void TCandidateImport::SetZerosApart(std::function<QString(const QString& number)> zerosApart)
{
    FFindZerosApart = std::move(zerosApart);
}

const QStringList& TCandidateImport::ZerosApart() const
{
    return FZerosApart;
}

int TCandidateImport::PadLength(int column) const
{
    return FPadLengths.value(column, 0);
}

QString TCandidateImport::Text(int row, int column) const
{
    return column < 0 ? QString() : FSheet.CellText(row, column).trimmed();
}

// Measures from the first person's row down to the first empty cell of this column, which need not
// be where the list of people ends. Cells 7, 12 and 0123 give 4; a single cell such as A1 among
// them gives -1, which switches padding off for the whole column.
int TCandidateImport::PassColumn(int column) const
{
    int length = 0;
    for (int row = FColumns.HeaderRow ? 1 : 0;; ++row) {
        const QString text = Text(row, column);
        if (text.isEmpty()) {
            return length;
        }
        if (!IsIntegerText(text)) {
            return -1;
        }
        length = std::max(length, int(text.size()));
    }
}

// Must run before any row is read, because the length to pad to depends on cells further down.
void TCandidateImport::ComputePadLengths()
{
    FPadLengths.clear();
    const std::pair<int, bool> passes[] = {{FColumns.CandNo, FColumns.PadNumber},
                                           {FColumns.Centre, FColumns.PadCentre},
                                           {FColumns.Session, FColumns.PadSession},
                                           {FColumns.Circuit, FColumns.PadCircuit}};
    // A column that is unused or not to be padded gets no entry, and PadLength then answers 0.
    for (const auto& [column, pad] : passes) {
        if (column >= 0 && pad) {
            FPadLengths.insert(column, PassColumn(column));
        }
    }
    // Extra fields have no padding switch: each one read from a column is measured, and its length
    // is kept in the field itself.
    for (int i = 0; i < FExtraFields.Count(); ++i) {
        TExtraField& field = *FExtraFields.Items(i);
        field.fImportLength = field.fImportCol >= 0 ? PassColumn(field.fImportCol) : 0;
    }
}

// With a pad length of 4, 7 becomes 0007. Lengths of 0 and -1 add nothing, since no text is
// shorter than that.
QString TCandidateImport::Padded(const QString& text, int column, bool pad) const
{
    const int length = PadLength(column);
    QString value = text;
    if (pad && value.size() < length) {
        value = RepeatChar(u'0', int(length - value.size())) + value;
    }
    // The zeros go in first, so a text number written '0123 keeps its own zeros.
    return WithoutApostrophe(value);
}

// A real date cell goes straight to the formatter; a text is tried against the formats of the
// user's locale, and the first that fits wins. A text that fits none is kept as it stands and is
// not an error.
QString TCandidateImport::DateText(int row) const
{
    const QVariant value = FSheet.Cell(row, FColumns.Date);
    if (value.typeId() == QMetaType::QDateTime) {
        return FFormatDate(value.toDateTime()).trimmed();
    }
    const QString text = FSheet.CellText(row, FColumns.Date).trimmed();
    const QLocale locale;
    // The program's own date format first: a list written by this program reads back as it was written.
    if (const QDate date = locale.toDate(text, UserDateFormat(locale)); date.isValid()) {
        // A date without a time is taken as midnight, because the formatter works on a moment.
        return FFormatDate(QDateTime(date, QTime(0, 0))).trimmed();
    }
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (const QDateTime moment = locale.toDateTime(text, format); moment.isValid()) {
            return FFormatDate(moment).trimmed();
        }
        if (const QDate date = locale.toDate(text, format); date.isValid()) {
            return FFormatDate(QDateTime(date, QTime(0, 0))).trimmed();
        }
    }
    return text;
}

void TCandidateImport::AddError(const QString& number, const QString& text)
{
    FErrors << FLabel + u' ' + number + QStringLiteral(" - ") + text;
}

// Answers the station counted from 1, -1 when none is given, or 0 after an error line has been
// added.
int TCandidateImport::StartStation(int row, const QString& number)
{
    const QString text = Text(row, FColumns.StartStn);
    // The program's own lists write a start station not given as -1, and the other fields not given as
    // "(not used)": both read back as not given.
    if (text == QStringLiteral("-1") || text.compare(CandidateNotUsed, Qt::CaseInsensitive) == 0) {
        return -1;
    }
    const QString invalid =
        QStringLiteral("Invalid ") + FStationLabel + QStringLiteral(" '") + text + QStringLiteral("' - ");
    if (!IsIntegerText(text)) {
        AddError(number, invalid + QStringLiteral("Not a valid number."));
        return 0;
    }
    // A list made elsewhere counts the stations after the header station; a workbook the program exported numbers
    // them as it shows and stores them.
    const bool countsAfterHeader = FSheet.DocumentProperty(StationNumbersProperty) != StationNumbersAsStored
                                   && std::any_of(FStations.cbegin(),
                                                  FStations.cend(),
                                                  [](const TImportStation& station) { return station.Header; });
    // With a header as station 1, a list made elsewhere that says 1 means station 2, while an
    // exported workbook already says 2.
    const int station = text.toInt() + (countsAfterHeader ? 1 : 0);
    // 0 without a header station names no station at all.
    if (station < 1 || station > FStations.size()) {
        AddError(number, invalid + FStationLabel + QStringLiteral(" does not exist."));
        return 0;
    }
    // Stations count from 1, the list from 0; the range check above keeps the index valid.
    const TImportStation& facts = FStations.at(station - 1);
    // Only candidates are barred from starting at a linked station; examiners may.
    if (!FExaminers && facts.Linked) {
        AddError(number,
                 QStringLiteral("Invalid Start ") + FStationLabel + QStringLiteral(" '") + text + QStringLiteral("' - ")
                     + FStationLabel + QStringLiteral(" is a Linked ") + FStationLabel + u'.');
        return 0;
    }
    // Applies to examiners as well. With a header as station 1, a 0 in a list made elsewhere
    // becomes 1 and is refused here.
    if (facts.Header) {
        AddError(number, invalid + FStationLabel + QStringLiteral(" is a Header ") + FStationLabel + u'.');
        return 0;
    }
    return station;
}

// The results of an earlier run are dropped first, so the object can read again.
bool TCandidateImport::ReadRows(int examNo,
                                const std::function<int(const QString& number)>& onFile,
                                bool takeFileRow,
                                const std::function<bool(int row)>& progress)
{
    FPeople.Clear();
    FErrors.clear();
    FZerosApart.clear();
    ComputePadLengths();
    // The numbers read so far, by the number rule: a search of the list for every row would grow with its square.
    QSet<QString> numbers;
    int row = FColumns.HeaderRow ? 1 : 0;
    // The raw cell decides the end, before any padding, so that zeros cannot turn a blank cell
    // into a number.
    for (; !PersonNumberText(FSheet.CellText(row, FColumns.CandNo)).isEmpty(); ++row) {
        auto person = std::make_unique<TCandidate>(&FExtraFields);
        person->fExamNo = examNo;
        person->fCandNo = PersonNumberText(Padded(Text(row, FColumns.CandNo), FColumns.CandNo, FColumns.PadNumber));
        // Refers into the person, so it is not to be used once the person has been handed to the
        // list.
        const QString& number = person->fCandNo;
        person->fCandName = FColumns.CandName >= 0 ? Text(row, FColumns.CandName) : CandidateNotUsed;
        // A column not chosen in the field map is stored as the "not used" mark, which keeps it
        // apart from a column that was read.
        const auto optional = [this, row](int column, bool pad) {
            return column >= 0 ? Padded(Text(row, column), column, pad) : CandidateNotUsed;
        };
        person->fCentre = optional(FColumns.Centre, FColumns.PadCentre);
        person->fSession = optional(FColumns.Session, FColumns.PadSession);
        person->fCircuit = optional(FColumns.Circuit, FColumns.PadCircuit);
        person->fDate = FColumns.Date >= 0 ? DateText(row) : CandidateNotUsed;
        person->fStartStn = FColumns.StartStn >= 0 ? StartStation(row, number) : -1;
        for (int i = 0; i < FExtraFields.Count(); ++i) {
            const TExtraField& field = *FExtraFields.Items(i);
            TExtraField& value = *person->fExtraFields.Items(i);
            // A field meant for import but given no column gets the "not used" mark; one not meant
            // for import stays empty.
            if (field.fImportCol < 0) {
                value.fValue = field.fImport ? CandidateNotUsed : QString();
                continue;
            }
            value.fValue = Text(row, field.fImportCol);
            if (field.fImportLength > 0 && value.fValue.size() < field.fImportLength) {
                value.fValue = RepeatChar(u'0', int(field.fImportLength - value.fValue.size())) + value.fValue;
            }
        }
        // Without onFile every number counts as new.
        const int rowsOnFile = onFile ? onFile(number) : 0;
        // At most one of these cases applies to a row. A number found once passes silently when
        // the file's row may be taken; found twice, it is ambiguous then, and simply "already on
        // file" otherwise.
        if (const std::optional<char32_t> invisible = PersonNumberInvisible(number)) {
            FErrors << QStringLiteral("Row %1 - ").arg(row + 1) + FLabel + QStringLiteral(" number ")
                           + PersonNumberInvisibleText(*invisible);
        } else if (rowsOnFile > 1 && takeFileRow) {
            // The list's row could belong to either.
            AddError(number, FLabel + QStringLiteral(" number ") + number + QStringLiteral(" on file more than once"));
        } else if (rowsOnFile > 0 && !takeFileRow) {
            AddError(number, FLabel + QStringLiteral(" already on file"));
        } else if (rowsOnFile == 0 && FFindZerosApart) {
            // Not an error: 7 against 0007 may be two people, so the line goes to a list of its
            // own.
            if (const QString near = FFindZerosApart(number); !near.isEmpty()) {
                FZerosApart << QStringLiteral("Row %1: %2 (%3 on file)").arg(row + 1).arg(number, near);
            }
        }
        // The first row with a number is kept and later ones are reported. This check stands apart
        // from the one above, so a row can produce two lines.
        if (const QString key = PersonNumberKey(number); !numbers.contains(key)) {
            numbers.insert(key);
            FPeople.AddObject(number, std::move(person));
        } else {
            AddError(number, QStringLiteral("Duplicate ") + FLabel + QStringLiteral(" Number"));
        }
        // Asked after the row is complete, so a stop keeps that row's person. FListEnd is not set
        // on this way out.
        if (progress && !progress(row + 1)) {
            return false;
        }
    }
    // With a header row and three people the loop stops at index 4, reported as worksheet row 5.
    // Counting starts below that row, so the row that ended the list is not included.
    FListEnd = TImportListEnd {row + 1, 0};
    for (int below = row + 1; below < FSheet.RowCount(); ++below) {
        if (RowHoldsData(below)) {
            ++FListEnd.RowsBelow;
        }
    }
    return true;
}

// Only columns the import reads count; notes elsewhere on the sheet do not make a row count as
// data.
bool TCandidateImport::RowHoldsData(int row) const
{
    QList<int> columns {FColumns.CandNo,
                        FColumns.CandName,
                        FColumns.Centre,
                        FColumns.Circuit,
                        FColumns.Date,
                        FColumns.Session,
                        FColumns.StartStn};
    for (int i = 0; i < FExtraFields.Count(); ++i) {
        columns << FExtraFields.Items(i)->fImportCol;
    }
    return std::any_of(columns.cbegin(), columns.cend(), [this, row](int column) {
        return column >= 0 && !FSheet.CellText(row, column).trimmed().isEmpty();
    });
}

TImportListEnd TCandidateImport::ListEnd() const
{
    return FListEnd;
}
