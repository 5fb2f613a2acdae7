/*
 * Stores the people of an imported list in the table of one examination and answers which numbers
 * are already there. The constructor loads the examination's rows and indexes them by number, and
 * the queries work on that index without going back to the database. Save does not rely on it:
 * under the number lock it refreshes the rows and rebuilds the index, then updates or appends one
 * row per person. Rows, audit lines and the optional reset share one transaction, so leaving
 * before the commit undoes them all.
 */
#include "shell/CandidateImportSave.h"

#include <algorithm>

#include <QStringList>

#include "platform/base/TwError.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/AuditBatch.h"
#include "data/SqlUtilities.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/CandidateList.h"
#include "model/PersonNumber.h"

// The connection and table name must be set before Open, and the rows be open before ReadRows can
// index them.
TCandidateImportSave::TCandidateImportSave(const QString& connection, const QString& table, int examNo)
    : FRows(std::make_unique<TtwExamTable>(dtADO, examNo))
    , FTable(table)
    , FExamNo(examNo)
{
    FRows->SetDatabaseName(connection);
    FRows->SetTableName(table);
    FRows->Open();
    ReadRows();
}

// Defined here because the header only declares TtwExamTable, and the unique_ptr needs the
// complete type to delete it.
TCandidateImportSave::~TCandidateImportSave() = default;

// Rebuilds the index from the rows as currently loaded; after a Refresh that changes numbers,
// references or printed marks it must run again, or the record numbers and counts are out of date.
void TCandidateImportSave::ReadRows()
{
    FNumbers.clear();
    FZerosKeys.clear();
    FLargestRef = 0;
    const int number = FRows->FieldByName(QStringLiteral("candno")).Index();
    const int ref = FRows->FieldByName(QStringLiteral("candref")).Index();
    const int printed = FRows->FieldByName(QStringLiteral("printed")).Index();
    for (int row = 0; row < FRows->RecordCount(); ++row) {
        const QString candNo = FRows->ValueAt(row, number).toString();
        const bool isPrinted = FRows->ValueAt(row, printed).toBool();
        const QString key = PersonNumberKey(candNo);
        // Rows sharing a number become one entry, which keeps the first row's record number,
        // counts the rows and is printed as soon as one of them is.
        if (const auto found = FNumbers.find(key); found != FNumbers.end()) {
            ++found->Rows;
            found->Printed = found->Printed || isPrinted;
        } else {
            // Record numbers count from 1. The row count is left at its default of 1.
            FNumbers.insert(key, TFileRow {row + 1, isPrinted});
        }
        FZerosKeys.insert(PersonNumberZerosKey(candNo), candNo);
        FLargestRef = std::max(FLargestRef, FRows->ValueAt(row, ref).toInt());
    }
}

bool TCandidateImportSave::HasRows() const
{
    return FRows->RecordCount() > 0;
}

bool TCandidateImportSave::OnFile(const QString& number) const
{
    return FNumbers.contains(PersonNumberKey(number));
}

int TCandidateImportSave::RowsOnFile(const QString& number) const
{
    const auto found = FNumbers.constFind(PersonNumberKey(number));
    return found != FNumbers.cend() ? found->Rows : 0;
}

// The key without leading zeros only narrows the search, as it also matches the number itself; the
// comparison then decides. For 7, a stored 0007 is returned.
QString TCandidateImportSave::ZerosApart(const QString& number) const
{
    const QStringList near = FZerosKeys.values(PersonNumberZerosKey(number));
    const auto found = std::find_if(near.cbegin(), near.cend(), [&number](const QString& candNo) {
        return PersonNumbersZerosApart(candNo, number);
    });
    return found != near.cend() ? PersonNumberText(*found) : QString();
}

// Counts numbers, not rows: two printed rows with the same number count once.
int TCandidateImportSave::CountPrinted() const
{
    return int(std::count_if(FNumbers.cbegin(), FNumbers.cend(), [](const TFileRow& row) { return row.Printed; }));
}

// Runs on the connection Save opened its transaction on, so it is undone with the rest.
void TCandidateImportSave::ResetWrittenRows()
{
    QSqlDatabase db = FRows->Database();
    const QString sql = QStringLiteral("UPDATE %1 SET centre = CASE WHEN centre = ? THEN centre ELSE ? END, "
                                       "examday = CASE WHEN examday = ? THEN examday ELSE ? END, "
                                       "session = CASE WHEN session = ? THEN session ELSE ? END, "
                                       "circuit = CASE WHEN circuit = ? THEN circuit ELSE ? END, "
                                       "startstn = CASE WHEN startstn = -1 THEN -1 ELSE 0 END WHERE examno = ?")
                            .arg(FRows->Dialect().QuoteIdentifier(FTable));
    const QString& notUsed = CandidateNotUsed;
    const QString empty = QStringLiteral("");
    // The values follow the order of the question marks: a pair for each of the four text columns,
    // the mark to keep and the text to put otherwise, then the examination number.
    ExecSql(db, sql, {notUsed, empty, notUsed, empty, notUsed, empty, notUsed, empty, FExamNo});
}

std::optional<int> TCandidateImportSave::Save(TCandidateList& people,
                                              const TImportSaveOptions& options,
                                              const std::function<bool(int saved, const QString& number)>& progress,
                                              const TAudit* audit)
{
    const QString into = QStringLiteral(" list into %1 %2.").arg(options.ExamLabel).arg(FExamNo);
    QSqlDatabase db = FRows->Database();
    TSqlTransaction transaction(db);
    TAuditBatch entries(audit, db);
    entries.Write(QStringLiteral("Start importing ") + options.Label + into);
    // Another user's addition waits for the import, and the rows are read again under that lock: what was on file
    // when the list was checked may have changed since.
    LockNumberDraw(db, FTable, QString::number(FExamNo));
    FRows->Refresh();
    ReadRows();
    const bool takeFileRow = options.Merge || options.Written;
    // CountPrinted must see the index just rebuilt, since sheets may have been printed after the
    // list was checked. The second Refresh fetches the emptied columns; the index stands, because
    // the update leaves numbers, references and printed marks alone.
    if (options.Merge && options.Written && CountPrinted() == 0) {
        ResetWrittenRows();
        FRows->Refresh();
    }
    // With 120 as the largest stored and 125 given earlier in this session, the next is 126, so a
    // reference is not given twice even if its row has been deleted.
    int next = std::max(FLargestRef, options.LastCandRef) + 1;
    for (int i = 0; i < people.Count(); ++i) {
        TCandidate& person = *people.Objects(i);
        // Returning without the commit rolls back the rows already written.
        if (progress && !progress(i, person.fCandNo)) {
            return std::nullopt;
        }
        // The index is not extended while saving, so the list itself must be free of duplicates; a
        // repeated new number would be appended twice.
        if (const auto found = FNumbers.constFind(PersonNumberKey(person.fCandNo)); found != FNumbers.cend()) {
            // Reached although the list was checked, when another user added the number in the
            // meantime.
            if (!takeFileRow) {
                throw ETwError(options.Label + u' ' + person.fCandNo + QStringLiteral(" - ") + options.Label
                               + QStringLiteral(" already on file"));
            }
            if (found->Rows > 1) {
                throw ETwError(options.Label + u' ' + person.fCandNo + QStringLiteral(" - ") + options.Label
                               + QStringLiteral(" number ") + person.fCandNo
                               + QStringLiteral(" on file more than once"));
            }
            // Must come before the field reads and Edit, which work on the current record.
            FRows->SetRecNo(found->RecNo);
            // The number keeps its spelling on file, sheets already printed may carry it; only blanks around it,
            // which an older version stored, go.
            person.fCandNo = PersonNumberText(FRows->FieldByName(QStringLiteral("candno")).AsString());
            person.fCandRef = FRows->FieldByName(QStringLiteral("candref")).AsInteger();
            person.fPrinted = found->Printed;
            FRows->Edit();
        } else {
            person.fCandRef = next++;
            person.fPrinted = false;
            FRows->Append();
        }
        person.SaveDrawnToFile(FRows.get());
        // Tested first so that the person's text is not built when auditing is off.
        if (entries.Active()) {
            entries.Write(QStringLiteral(" ") + person.WriteToString());
        }
    }
    // Written before the commit, so the finishing line exists only if the rows do.
    entries.Write(QStringLiteral("Finished importing ") + options.Label + into);
    transaction.Commit();
    // Starting at 126, three new people take 126 to 128 and 128 is returned.
    return next - 1;
}
