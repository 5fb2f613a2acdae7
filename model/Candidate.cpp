/*
 * Carries one person's row between a dataset and the object's members, draws new references and
 * compares person numbers. Each method that takes a dataset binds it first, and the binding
 * decides the route: the database's shared tables are asked with SQL of their own, other datasets
 * are read row by row. CreateNew appends a row with a provisional reference and loads it; for a
 * shared table SaveToFile later confirms or redraws that reference under a lock and posts.
 * Searches for equal or similar numbers go through VisitNumbersNear, whose broad match their
 * callbacks narrow.
 */
#include "model/Candidate.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlRowStream.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/twDataset.h"
#include "data/twExamTable.h"
#include "model/PersonNumber.h"

namespace
{
    // The text columns a pattern row may mark as not used.
    struct TPersonText
    {
        const char* Column;
        QString TCandidate::*Member;
    };

    // Only CreateNew walks this list; loading, writing and clearing name the columns themselves,
    // so a new text column has to be added there too.
    const TPersonText PersonTexts[] = {{"candname", &TCandidate::fCandName},
                                       {"centre", &TCandidate::fCentre},
                                       {"examday", &TCandidate::fDate},
                                       {"session", &TCandidate::fSession},
                                       {"circuit", &TCandidate::fCircuit}};

    // The candidate and examiner tables of the database, which every user adds to: their references are drawn from
    // the table itself. A legacy Paradox table has no connection to ask.
    bool SharedTable(const TDatasetBinding& binding)
    {
        return binding.DatabaseType == dtMSDE
               && (binding.TableName.compare(u"cands", Qt::CaseInsensitive) == 0
                   || binding.TableName.compare(u"examiners", Qt::CaseInsensitive) == 0);
    }

    void WriteCandidateRow(const TCandidate& candidate, TtwDataset& row)
    {
        row.FieldByName(QStringLiteral("candref")).SetAsInteger(candidate.fCandRef);
        row.FieldByName(QStringLiteral("candno")).SetAsString(candidate.fCandNo);
        row.FieldByName(QStringLiteral("candname")).SetAsString(candidate.fCandName);
        row.FieldByName(QStringLiteral("centre")).SetAsString(candidate.fCentre);
        row.FieldByName(QStringLiteral("examday")).SetAsString(candidate.fDate);
        row.FieldByName(QStringLiteral("examno")).SetAsInteger(candidate.fExamNo);
        row.FieldByName(QStringLiteral("session")).SetAsString(candidate.fSession);
        row.FieldByName(QStringLiteral("circuit")).SetAsString(candidate.fCircuit);
        row.FieldByName(QStringLiteral("startstn")).SetAsInteger(candidate.fStartStn);
        row.FieldByName(QStringLiteral("printed")).SetAsBoolean(candidate.fPrinted);
        candidate.fExtraFields.SaveToFile(row);
        row.Post();
    }

    // "[dbo].[cands]" and "[cands]" name the table cands.
    QString PlainTableName(const QString& name)
    {
        // Without a dot lastIndexOf gives -1, so mid starts at 0 and keeps the whole name;
        // "[dbo].[cands]" is cut after the dot at index 5 and then loses its brackets.
        return name.mid(name.lastIndexOf(u'.') + 1).remove(u'[').remove(u']');
    }
} // namespace

QString PrintedPersonText(const QString& value)
{
    return value == CandidateNotUsed ? QString() : value;
}

QString PrintedStartStation(int startStation)
{
    // Only -1 prints as blank; 0 prints as "0".
    return startStation == -1 ? QString() : QString::number(startStation);
}

TCandidate::TCandidate(const TExtraFields* extraFields)
{
    if (extraFields != nullptr) {
        fExtraFields.Assign(*extraFields);
    }
}

void TCandidate::Clear()
{
    fExamNo = 0;
    fCandRef = 0;
    fCandNo.clear();
    fCandName.clear();
    fCentre.clear();
    fDate.clear();
    fSession.clear();
    fCircuit.clear();
    fStartStn = 0;
    // Only the values are emptied: the list of extra fields stays, ready for the next load. The
    // printed flag and the binding are not touched either.
    for (int i = 0; i < fExtraFields.Count(); ++i) {
        fExtraFields.Items(i)->fValue.clear();
    }
}

void TCandidate::Assign(const TCandidate& source)
{
    if (&source == this) {
        return;
    }
    fCandRef = source.fCandRef;
    fCandNo = source.fCandNo;
    fCandName = source.fCandName;
    fCentre = source.fCentre;
    fDate = source.fDate;
    fExamNo = source.fExamNo;
    fSession = source.fSession;
    fCircuit = source.fCircuit;
    fStartStn = source.fStartStn;
    fExtraFields.Assign(source.fExtraFields);
}

void TCandidate::Bind(TtwDataset* table)
{
    fBinding = TDatasetBinding();
    fBinding.Bind(table);
    // SharedTable compares the bare name, and QuoteIdentifier adds quotes of its own, so schema
    // and brackets have to go first.
    fBinding.TableName = PlainTableName(fBinding.TableName);
}

bool TCandidate::LoadFromFile(TtwDataset* table)
{
    Bind(table);
    TtwDataset* row = fBinding.Table;
    if (row == nullptr) {
        return false;
    }
    fCandRef = row->FieldByName(QStringLiteral("candref")).AsInteger();
    fCandNo = row->FieldByName(QStringLiteral("candno")).AsString();
    fExamNo = row->FieldByName(QStringLiteral("examno")).AsInteger();
    fCandName = row->FieldByName(QStringLiteral("candname")).AsString();
    fCentre = row->FieldByName(QStringLiteral("centre")).AsString();
    fDate = row->FieldByName(QStringLiteral("examday")).AsString();
    fSession = row->FieldByName(QStringLiteral("session")).AsString();
    fCircuit = row->FieldByName(QStringLiteral("circuit")).AsString();
    fStartStn = row->FieldByName(QStringLiteral("startstn")).AsInteger();
    fPrinted = row->FieldByName(QStringLiteral("printed")).AsBoolean();
    fExtraFields.LoadFromFile(*row);
    return true;
}

void TCandidate::SaveToFile(TtwDataset* table)
{
    Bind(table);
    TtwDataset* row = fBinding.Table;
    if (row == nullptr) {
        return;
    }
    // Edited rows and tables that are not shared take the short way: a reference is drawn only if
    // there is none yet.
    if (row->State() != dsInsert || !SharedTable(fBinding)) {
        if (fCandRef == 0) {
            fCandRef = GetNextCandRef(table);
        }
        WriteCandidateRow(*this, *row);
        return;
    }
    // A new row of the database's table: two people adding to the same examination at once must not get the same
    // reference, which would mix their responses; converted data may repeat references, so no unique index can
    // refuse the second. Drawing and writing are one serialised step; the reference shown while the row was edited
    // is kept unless someone else has taken it meanwhile.
    QSqlDatabase db = row->Database();
    const QString tableName = row->Dialect().QuoteIdentifier(fBinding.TableName.toLower());
    TSqlTransaction transaction(db);
    // Has to precede the check below: otherwise two inserts could both find the same reference
    // free. The key joins table and examination number.
    LockNumberDraw(db, fBinding.TableName.toLower(), QString::number(fExamNo));
    // If 12 was shown and someone has posted 12 meanwhile, the SELECT yields a row and the draw
    // gives 13, provided 12 is the largest.
    if (fCandRef == 0
        || SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM %1 WHERE examno = ? AND candref = ?").arg(tableName),
                     {fExamNo, fCandRef})
               .isValid()) {
        fCandRef = GetNextCandRef(table);
    }
    // The row must be posted inside the transaction, so that the next to draw sees it in the MAX.
    WriteCandidateRow(*this, *row);
    transaction.Commit();
}

void TCandidate::SaveDrawnToFile(TtwDataset* table)
{
    // Writes fCandRef as it stands, with no draw and no check for a duplicate, so the caller must
    // have drawn it beforehand.
    Bind(table);
    if (fBinding.Table != nullptr) {
        WriteCandidateRow(*this, *fBinding.Table);
    }
}

int TCandidate::GetNextCandRef(TtwDataset* table)
{
    Bind(table);
    if (fBinding.Table == nullptr) {
        // 0 stands for no reference, which SaveToFile and WriteToString take as the cue to draw
        // one.
        return 0;
    }
    const auto* examTable = dynamic_cast<const TtwExamTable*>(fBinding.Table);
    return NextCandRef(examTable != nullptr ? examTable->ExamNo() : fExamNo);
}

int TCandidate::NextCandRef(int examNo) const
{
    // The callers must have bound a dataset, as the pointer is not tested here. The result is only
    // a proposal: nothing reserves it unless the caller holds the lock.
    TtwDataset& dataset = *fBinding.Table;
    const QString& table = fBinding.TableName;
    // The shared tables are sorted by name and filtered by the list window, so their last row need not hold the
    // largest reference: ask the table itself.
    if (SharedTable(fBinding)) {
        QSqlDatabase db = dataset.Database();
        const QVariant largest = SqlScalar(db,
                                           QStringLiteral("SELECT MAX(candref) FROM %1 WHERE examno = ?")
                                               .arg(dataset.Dialect().QuoteIdentifier(table.toLower())),
                                           {examNo});
        // MAX over no rows is NULL, which toInt turns into 0, so the first reference is 1.
        return largest.toInt() + 1;
    }
    // Read without moving the cursor, so that a row being edited is not posted early.
    TtwField* field = dataset.FindField(QStringLiteral("candref"));
    if (field == nullptr || !dataset.Active()) {
        return 1;
    }
    // In insert state one index more is read, to take in the row not yet posted. References 3, 7
    // and 5 give 8, and no rows give 1.
    const int rows = dataset.RecordCount() + (dataset.State() == dsInsert ? 1 : 0);
    int largest = 0;
    for (int row = 0; row < rows; ++row) {
        largest = std::max(largest, dataset.ValueAt(row, field->Index()).toInt());
    }
    return largest + 1;
}

bool TCandidate::FindCandRef(TtwDataset* table, int ref)
{
    Bind(table);
    // Moves to the row but loads nothing; the members still hold the earlier person until
    // LoadFromFile.
    return fBinding.Table != nullptr && fBinding.Table->Locate(QStringLiteral("candref"), ref);
}

void TCandidate::VisitNumbersNear(TtwDataset* table,
                                  const QString& number,
                                  int except,
                                  const std::function<void(int ref, const QString& candNo)>& visit)
{
    Bind(table);
    if (fBinding.Table == nullptr) {
        return;
    }
    TtwDataset& dataset = *fBinding.Table;
    const QString zerosKey = PersonNumberZerosKey(number);
    // The final judge for both routes below. An except of 0 leaves nobody out, which suits a
    // person without a reference yet.
    const auto take = [&](int ref, const QString& candNo) {
        if ((except == 0 || ref != except) && PersonNumberZerosKey(candNo) == zerosKey) {
            visit(ref, candNo);
        }
    };
    if (SharedTable(fBinding)) {
        // The database can neither fold case beyond ASCII (SQLite) nor normalise as the rule does, so the rows are
        // compared here; a number of digits narrows them to those holding its digits and those it cannot judge.
        const auto* examTable = dynamic_cast<const TtwExamTable*>(&dataset);
        QSqlDatabase db = dataset.Database();
        QString sql = QStringLiteral("SELECT candref, candno FROM %1 WHERE examno = ?")
                          .arg(dataset.Dialect().QuoteIdentifier(fBinding.TableName.toLower()));
        QVariantList values {examTable != nullptr ? examTable->ExamNo() : fExamNo};
        // This only cuts down the rows fetched: search text 42 gives "%42%", which also lets
        // "1423" through for take to judge. With no search text every row of the examination is
        // read.
        if (const QString search = PersonNumberSearchText(number); !search.isEmpty()) {
            sql += QStringLiteral(" AND (candno LIKE ? OR %1)")
                       .arg(dataset.Dialect().BeyondPrintableAscii(QStringLiteral("candno")));
            values.append(u'%' + search + u'%');
        }
        TSqlRowStream rows(db, sql, values);
        while (rows.Next()) {
            take(rows.Value(0).toInt(), rows.Value(1).toString());
        }
        return;
    }
    TtwField* numbers = dataset.FindField(QStringLiteral("candno"));
    TtwField* refColumn = dataset.FindField(QStringLiteral("candref"));
    if (numbers == nullptr || !dataset.Active()) {
        return;
    }
    for (int row = 0; row < dataset.RecordCount(); ++row) {
        take(refColumn != nullptr ? dataset.ValueAt(row, refColumn->Index()).toInt() : 0,
             dataset.ValueAt(row, numbers->Index()).toString());
    }
}

QList<int> TCandidate::CandRefsOfNumber(TtwDataset* table, const QString& number, int except)
{
    QList<int> refs;
    // Numbers equal by SamePersonNumber must also share the zeros key, or they would be dropped
    // before this test.
    VisitNumbersNear(table, number, except, [&](int ref, const QString& candNo) {
        if (SamePersonNumber(candNo, number)) {
            refs.append(ref);
        }
    });
    return refs;
}

QStringList TCandidate::NumbersZerosApart(TtwDataset* table, const QString& number, int except)
{
    QStringList numbers;
    VisitNumbersNear(table, number, except, [&](int, const QString& candNo) {
        if (PersonNumbersZerosApart(candNo, number)) {
            numbers.append(PersonNumberText(candNo));
        }
    });
    return numbers;
}

void TCandidate::CreateNew(TtwDataset* dataset, int examNo)
{
    Bind(dataset);
    if (fBinding.Table == nullptr) {
        return;
    }
    TtwDataset& rows = *fBinding.Table;
    // The reference and the pattern are both taken before Append, which leaves the current row.
    const int next = NextCandRef(examNo);
    TCandidate pattern(&fExtraFields);
    if (rows.Active() && !rows.Eof()) {
        pattern.LoadFromFile(&rows);
    }
    if (!rows.Active()) {
        rows.Open();
    }
    rows.Append();
    rows.FieldByName(QStringLiteral("examno")).SetAsInteger(examNo);
    rows.FieldByName(QStringLiteral("candref")).SetAsInteger(next);
    rows.FieldByName(QStringLiteral("printed")).SetAsBoolean(false);
    for (const TPersonText& text : PersonTexts) {
        TtwField& field = rows.FieldByName(QString::fromLatin1(text.Column));
        // The not-used mark passes on from the row the cursor was on; other texts start empty. A
        // row with centre not used and session "AM" gives a new one with centre not used and
        // session cleared.
        if (pattern.*text.Member == CandidateNotUsed) {
            field.SetAsString(CandidateNotUsed);
        } else {
            field.Clear();
        }
    }
    TtwField& startStn = rows.FieldByName(QStringLiteral("startstn"));
    if (pattern.fStartStn == -1) {
        startStn.SetAsInteger(-1);
    } else {
        startStn.Clear();
    }
    // Reads the new row back into the members. It is not posted here; SaveToFile does that.
    LoadFromFile(dataset);
}

bool TCandidate::MarkAsPrinted(TtwDataset* table)
{
    Bind(table);
    if (fBinding.Table == nullptr || fBinding.DatabaseType != dtMSDE || fBinding.TableName.isEmpty()) {
        return false;
    }
    QSqlDatabase db = fBinding.Table->Database();
    // Goes to the table directly instead of through the row, so no edit state is needed and
    // nothing is posted.
    const int changed = ExecSqlCount(db,
                                     QStringLiteral("UPDATE %1 SET printed = 1 WHERE examno = ? AND candref = ?")
                                         .arg(fBinding.Table->Dialect().QuoteIdentifier(fBinding.TableName)),
                                     {fExamNo, fCandRef});
    fPrinted = true;
    // Where converted data repeats a reference, two rows are marked and the answer is false.
    return changed == 1;
}

QString TCandidate::LockObject() const
{
    // The underscore keeps examination 1 with reference 23 ("1_23") apart from 12 with 3 ("12_3").
    return QString::number(fExamNo) + u'_' + QString::number(fCandRef);
}

QString TCandidate::WriteToString()
{
    if (fCandRef == 0) {
        fCandRef = GetNextCandRef(fBinding.Table);
    }
    const auto quoted = [](const QString& value) { return QStringLiteral(",\"") + value + u'"'; };
    QString line = QString::number(fExamNo) + quoted(QString::number(fCandRef)) + quoted(fCandNo) + quoted(fCandName);
    // Texts marked not used are left out altogether, so later values move forward; an empty text
    // still gives ,"" and keeps its place.
    for (const QString* text : {&fCentre, &fDate, &fSession, &fCircuit}) {
        if (*text != CandidateNotUsed) {
            line += quoted(*text);
        }
    }
    // Neither -1, the not-used mark, nor 0 is written.
    if (fStartStn > 0) {
        line += quoted(QString::number(fStartStn));
    }
    if (fPrinted) {
        line += quoted(QStringLiteral("printed"));
    }
    for (int i = 0; i < fExtraFields.Count(); ++i) {
        line += quoted(fExtraFields.Items(i)->fValue);
    }
    return line;
}

TtwDataset* TCandidate::Table() const
{
    // The dataset bound last; a call that takes another dataset changes it.
    return fBinding.Table;
}

QString TCandidate::TableName() const
{
    return fBinding.TableName;
}

TDatabaseType TCandidate::DatabaseType() const
{
    return fBinding.DatabaseType;
}

QString TCandidate::Directory() const
{
    return fBinding.DatabaseName;
}
