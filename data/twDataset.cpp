/*
 * Holds the rows of a select in memory and gives them a cursor, an edit buffer, a sort order, a
 * filter and bookmarks. Open finds out how rows are identified, runs the select and fills the row
 * set; the cursor then moves within that set without further queries. Edit, Insert and Append fill
 * the edit buffer, and Post writes it to the database and then into the row set. FState decides
 * whether a field reads the stored row, the buffer or the row being calculated. Cursor moves
 * settle a pending edit first, through CheckBrowseMode.
 */
#include "data/twDataset.h"

#include <algorithm>

#include <QScopeGuard>
#include <QSqlError>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "data/DatasetParts.h"
#include "data/DatasetPostgresFetch.h"
#include "data/DatasetRoutines.h"
#include "data/DatasetSqliteFetch.h"
#include "data/FilterExpression.h"
#include "data/LegacyTableReader.h"

bool TBookmark::IsValid() const
{
    // Either part is enough to look a row up; GetBookmark fills in neither when the dataset is
    // closed or has no current row.
    return Serial != 0 || !Identity.isEmpty();
}

TtwDataset::TtwDataset(TDatasetType type, QObject* parent)
    : QObject(parent)
    , FDatasetType(type)
    , FConnectionName(MainConnectionName())
    , FParts(std::make_unique<TDatasetParts>())
{}

TtwDataset::~TtwDataset() = default;

TDatasetType TtwDataset::DatasetType() const
{
    return FDatasetType;
}

void TtwDataset::SetDatasetType(TDatasetType type)
{
    if (type != FDatasetType) {
        Close();
        FDatasetType = type;
    }
}

TtwDataset* TtwDataset::Dataset()
{
    return HasInnerDataset() ? this : nullptr;
}

QString TtwDataset::DatabaseName() const
{
    return FConnectionName;
}

void TtwDataset::SetDatabaseName(const QString& connectionName)
{
    // Close also forgets the cached column names and identity facts, which belong to the former
    // connection.
    if (connectionName != FConnectionName) {
        Close();
        FConnectionName = connectionName;
    }
}

QSqlDatabase TtwDataset::Database() const
{
    // The false keeps Qt from opening the connection by itself; Open tests isOpen and raises the
    // error.
    return QSqlDatabase::database(FConnectionName, false);
}

const ISqlDialect& TtwDataset::Dialect() const
{
    // The lambda spells out its reference return type, since plain deduction would try to return
    // the dialect by value.
    return WithDatabaseErrors([&]() -> const ISqlDialect& { return SqlDialectOf(Database()); });
}

bool TtwDataset::HasInnerDataset() const
{
    // With another type Open, Edit, Append, Insert and Delete return without doing anything.
    return FDatasetType == dtADO || FDatasetType == dtBDE;
}

void TtwDataset::CheckInnerDataset() const
{
    if (FDatasetType == dtBDE) {
        throw EDatabaseError(QStringLiteral("Legacy Paradox tables can only be read; convert the database to SQL "
                                            "first."));
    }
}

QString TtwDataset::LegacyTableFile() const
{
    // An empty name makes FetchLegacyRows raise an error, so this class alone cannot open a legacy
    // table.
    return QString();
}

// --- opening -----------------------------------------------------------------------------------------------------

void TtwDataset::Open()
{
    if (!HasInnerDataset() || Active()) {
        return;
    }
    // Runs before the type, the connection and the statement are looked at, so the handler can
    // still change them.
    if (FBeforeOpen) {
        FBeforeOpen(*this);
    }
    if (FDatasetType == dtBDE) {
        // A legacy table is read, never written: no write table, no identity.
        FWriteTable.clear();
        FParts->Identity.Clear();
    } else {
        QSqlDatabase db = Database();
        if (!db.isOpen()) {
            RaiseNotOpen(db, QStringLiteral("The database connection \"%1\" is not open.").arg(FConnectionName));
        }
        // The order of these steps is fixed: the write table leads to the identity, and the
        // identity decides whether FetchRows reserves a slot for a hidden row id.
        FWriteTable = UpdateTableName();
        DiscoverIdentity();
    }
    FetchRows();
    // Set only after the fetch, so a fetch that throws leaves the dataset inactive. The cursor
    // starts on row 0 with Bof true; without rows FCurrent is -1 and Eof holds as well, so a loop
    // that runs until Eof does not start.
    FState = dsBrowse;
    FCurrent = FParts->Rows.Empty() ? -1 : 0;
    FBof = true;
    FEof = FParts->Rows.Empty();
    if (Notifying()) {
        emit DataReset();
        emit StateChanged(FState);
    }
}

void TtwDataset::Close()
{
    // The catalogue facts are kept only while the dataset is used without a break: after a close the
    // connection may point at another database.
    FParts->ColumnCache.clear();
    FParts->Identity.ForgetCatalogue();
    CloseCursor();
}

// Unlike Close, this keeps the cached column names and the identity's catalogue facts, so that
// Reopen can use them again.
void TtwDataset::CloseCursor()
{
    if (FState == dsInactive) {
        return;
    }
    ClearRows();
    FParts->WriteStatements.Clear();
    FParts->Identity.Unplace();
    FState = dsInactive;
    if (Notifying()) {
        emit DataReset();
        emit StateChanged(FState);
    }
}

bool TtwDataset::Active() const
{
    return FState != dsInactive;
}

void TtwDataset::SetActive(bool active)
{
    if (active) {
        Open();
    } else {
        Close();
    }
}

void TtwDataset::Reopen()
{
    // The cursor is closed before the new open, so a pending edit is dropped rather than posted,
    // and an Open that throws leaves the dataset closed. ChangeFilter builds on that when it goes
    // back to the former filter.
    if (Active()) {
        CloseCursor();
        Open();
    }
}

void TtwDataset::Refresh()
{
    if (!Active()) {
        return;
    }
    // A pending edit is posted or cancelled first, because the fetch replaces the rows it belongs
    // to.
    CheckBrowseMode();
    const TBookmark here = GetBookmark();
    const int oldRow = FCurrent;
    const QStringList fields = FParts->Fields.Names();
    FParts->WriteStatements.Clear();
    try {
        FetchRows();
    } catch (...) {
        // The rows held stay, whole, as long as the fields still describe them; a statement that came back with
        // other columns before it failed leaves nothing to show them by.
        if (FParts->Fields.Names() == fields && RowWidth() == FParts->Rows.Width()) {
            // The statements were cleared before the fetch, and the rows that stay need them again
            // to be changed.
            ResetWriteStatements();
        } else {
            CloseCursor();
        }
        throw;
    }
    // The fetch hands out new serials, so the bookmark finds its row again by identity. Failing
    // that, the old position is taken, limited to the last row: from row 9 with 5 rows left the
    // cursor goes to row 4.
    int row = FindRow(here);
    if (row < 0) {
        row = std::min(oldRow, FParts->Rows.Count() - 1);
    }
    FCurrent = FParts->Rows.Empty() ? -1 : std::max(row, 0);
    FBof = FCurrent <= 0;
    FEof = FParts->Rows.Empty();
    if (Notifying()) {
        emit DataReset();
    }
}

void TtwDataset::RefreshOrClose() noexcept
{
    try {
        // Drops a pending edit, which Refresh would otherwise post. Whatever fails here ends in a
        // closed dataset instead of an exception.
        Cancel();
        Refresh();
    } catch (...) {
        Close();
    }
}

void TtwDataset::DiscoverIdentity()
{
    // Without a write table there are no rows to identify for writing, and CanModify stays false.
    if (FWriteTable.isEmpty()) {
        FParts->Identity.Clear();
        return;
    }
    FParts->Identity.Discover(Database(), Dialect(), FWriteTable, SelectsWholeTable());
}

QString TtwDataset::IdentitySelect() const
{
    return FParts->Identity.SelectList();
}

QString TtwDataset::IdentityOrder() const
{
    return FParts->Identity.Order(Dialect());
}

bool TtwDataset::SelectsWholeTable() const
{
    return false;
}

void TtwDataset::FetchRows()
{
    if (FDatasetType == dtBDE) {
        FetchLegacyRows();
        return;
    }
    const TStatement statement = SelectStatement();
    QSqlDatabase db = Database();
    QSqlQuery query = WithDatabaseErrors([&] { return ExecSql(db, statement.Sql, statement.Values); });
    // The fields have to be built first, since the data count and the row width below are taken
    // from them.
    BuildFields(query.record());
    const int dataCount = FParts->Fields.DataCount();
    // The slots of a row are the data fields, then the calculated fields, then the hidden row id:
    // 3 data fields, 2 calculated ones and a row id make a width of 6, with the id in slot 5.
    const int width = RowWidth();
    // The hidden identity is selected last, so the data fields are the statement's first columns in order.
    const int hiddenColumn = FParts->Identity.HasRowId() ? query.record().indexOf(TRowIdentity::HiddenName()) : -1;
    const bool calculate = FOnCalcFields && FParts->Fields.Count() > dataCount;
    // The rows are read into a set of their own, which takes the place of the rows held only when the read ends
    // whole: a read that fails part-way (a session ended, a damaged page) leaves the rows as they were.
    TDatasetRows rows;
    rows.Reset(width);
    // Without calculated fields to set, a SQLite query's rows are read straight from its statement, and a PostgreSQL
    // query's from the driver's results, sparing the driver's QVariant of every value: the slots take the data
    // columns in order, then the hidden identity.
    bool read = false;
    if (!calculate) {
        // A slot left at -1 has no column in the result, such as a calculated field while no
        // handler is set. With 2 data fields, 1 calculated field and the row id in column 2, the
        // list is 0, 1, -1, 2.
        std::vector<int> columns(static_cast<std::size_t>(width), -1);
        for (int slot = 0; slot < dataCount; ++slot) {
            columns[size_t(slot)] = slot;
        }
        if (hiddenColumn >= 0) {
            columns[size_t(width - 1)] = hiddenColumn;
        }
        // The PostgreSQL reader is tried when the SQLite one returns false; if both do, the rows
        // are read value by value below.
        read = WithDatabaseErrors([&] {
            return FetchSqliteRows(query, rows, columns, FNextSerial)
                   || FetchPostgresRows(query, rows, columns, FNextSerial);
        });
    }
    if (!read) {
        // The values of a row are gathered in one row of values, reused row after row, where the calculated fields
        // are set, then stored.
        std::vector<QVariant> values(static_cast<std::size_t>(width));
        while (WithDatabaseErrors([&] { return NextSqlRow(query); })) {
            for (int slot = 0; slot < dataCount; ++slot) {
                values[size_t(slot)] = query.value(slot);
            }
            if (hiddenColumn >= 0) {
                values[size_t(width - 1)] = query.value(hiddenColumn);
            }
            if (calculate) {
                CalculateRow(values.data());
            }
            rows.Append(FNextSerial++, [&](int slot) -> const QVariant& { return values[size_t(slot)]; });
        }
    }
    // Sorted before the swap, so a sort that throws leaves the rows held untouched.
    FParts->Sort.Apply(rows, FParts->Fields);
    FParts->Rows.Swap(rows);
    ResetWriteStatements();
}

// The statements depend on the table, the data fields and the identity, so they are described anew
// after the fields were rebuilt. Calculated fields are left out, as they have no column in the
// table.
void TtwDataset::ResetWriteStatements()
{
    FParts->WriteStatements.Clear();
    if (FWriteTable.isEmpty()) {
        return;
    }
    TRowWriteStatements::TLayout layout;
    layout.Table = FWriteTable;
    for (int i = 0; i < FParts->Fields.DataCount(); ++i) {
        layout.DataFields << FParts->Fields.At(i).FieldName();
    }
    FParts->Identity.Describe(layout);
    FParts->WriteStatements.Reset(Database(), Dialect(), layout);
}

void TtwDataset::FetchLegacyRows()
{
    const QString file = LegacyTableFile();
    if (file.isEmpty()) {
        throw EDatabaseError(QStringLiteral("A legacy Paradox table can only be read as a table."));
    }
    // The reader is given no filter, so an error is raised rather than showing rows the filter
    // should hide.
    if (!FilterInForce().isEmpty()) {
        throw EDatabaseError(QStringLiteral("The legacy Paradox table %1 cannot be filtered.").arg(file));
    }
    // The folder of the legacy tables stands where the connection's name stands for SQL tables.
    TLegacyTableReader table(FConnectionName, file);
    BuildFields(table.Record());
    const int dataCount = FParts->Fields.DataCount();
    const bool calculate = FOnCalcFields && FParts->Fields.Count() > dataCount;
    // As for SQL rows: a read that fails part-way leaves the rows as they were.
    TDatasetRows rows;
    rows.Reset(RowWidth());
    std::vector<QVariant> values(static_cast<std::size_t>(RowWidth()));
    while (table.Next()) {
        for (int slot = 0; slot < dataCount; ++slot) {
            values[size_t(slot)] = table.Value(slot);
        }
        if (calculate) {
            CalculateRow(values.data());
        }
        rows.Append(FNextSerial++, [&](int slot) -> const QVariant& { return values[size_t(slot)]; });
    }
    FParts->Sort.Apply(rows, FParts->Fields);
    FParts->Rows.Swap(rows);
}

void TtwDataset::BuildFields(const QSqlRecord& record)
{
    FParts->Fields.Build(*this, record, FParts->Identity.HasRowId() ? TRowIdentity::HiddenName() : QString());
    // Place comes after Build because it looks columns up among the new fields. The last argument,
    // the field count, is the slot just past the fields, where the hidden row id lies.
    FParts->Identity.Place([&](const QString& column) { return FParts->Fields.IndexOf(column); },
                           FParts->Fields.DataCount(),
                           FParts->Fields.Count());
}

// Switches to dsCalcFields and points FCalcRow at the given row, so that ReadValue and WriteValue
// work on it while the handler runs. The guard puts the former state and row back even when the
// handler throws.
void TtwDataset::CalculateRow(QVariant* row)
{
    if (!FOnCalcFields) {
        return;
    }
    // FetchRows passes the same buffer for row after row, so a value the handler does not set
    // would otherwise carry over from the row before.
    for (int i = FParts->Fields.DataCount(); i < FParts->Fields.Count(); ++i) {
        row[i] = QVariant();
    }
    const TDatasetState saved = FState;
    QVariant* savedRow = FCalcRow;
    const auto restore = qScopeGuard([&] {
        FState = saved;
        FCalcRow = savedRow;
    });
    FState = dsCalcFields;
    FCalcRow = row;
    FOnCalcFields(*this);
}

void TtwDataset::ClearRows()
{
    FParts->Rows.Clear();
    FCurrent = -1;
    FBof = true;
    FEof = true;
    FParts->EditBuffer.Clear();
}

// --- cursor ------------------------------------------------------------------------------------------------------

bool TtwDataset::Notifying() const
{
    return FDisableCount == 0;
}

void TtwDataset::CheckActive() const
{
    if (!Active()) {
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset."));
    }
}

// Limits the target to the rows held and signals only a real change of row. FBof and FEof are left
// to the callers, which know in what way the cursor was moved.
void TtwDataset::MoveTo(int row)
{
    if (FParts->Rows.Empty()) {
        FCurrent = -1;
        return;
    }
    const int target = std::clamp(row, 0, FParts->Rows.Count() - 1);
    if (target != FCurrent) {
        FCurrent = target;
        if (Notifying()) {
            emit CurrentRowChanged(FCurrent);
        }
    }
}

void TtwDataset::First()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    MoveTo(0);
    FBof = true;
    FEof = FParts->Rows.Empty();
}

void TtwDataset::Last()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    MoveTo(FParts->Rows.Count() - 1);
    // Eof holds straight after Last although the cursor stands on a row; Bof holds too only when
    // there are no rows.
    FEof = true;
    FBof = FParts->Rows.Empty();
}

void TtwDataset::Next()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    FBof = false;
    // Eof comes with the Next that finds no further row, not with reaching the last one. With 3
    // rows, the third Next from row 0 sets it and leaves the cursor on row 2, so a loop until Eof
    // visits the last row too.
    if (FCurrent + 1 >= FParts->Rows.Count()) {
        FEof = true;
        return;
    }
    MoveTo(FCurrent + 1);
    FEof = false;
}

void TtwDataset::Prior()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    FEof = false;
    // The mirror of Next: Bof comes with the Prior that finds the cursor already on row 0.
    if (FCurrent <= 0) {
        FBof = true;
        return;
    }
    MoveTo(FCurrent - 1);
    FBof = false;
}

bool TtwDataset::Bof() const
{
    return Active() && FBof;
}

bool TtwDataset::Eof() const
{
    // Bof and Eof are both false on a closed dataset, so a loop that runs until Eof needs an open
    // one.
    return Active() && FEof;
}

bool TtwDataset::IsEmpty() const
{
    return RecordCount() == 0;
}

int TtwDataset::RecordCount() const
{
    return Active() ? FParts->Rows.Count() : 0;
}

// Counts from 1, with 0 for no current row. During an insert it is the place the new row is to
// take: InsertAt 4 gives 5.
int TtwDataset::RecNo() const
{
    if (FState == dsInsert) {
        return FParts->EditBuffer.InsertAt() + 1;
    }
    return Active() && FCurrent >= 0 ? FCurrent + 1 : 0;
}

void TtwDataset::SetRecNo(int recNo)
{
    // A number out of range is ignored, not limited to the nearest row as in MoveTo.
    if (!Active() || recNo < 1 || recNo > FParts->Rows.Count()) {
        return;
    }
    CheckBrowseMode();
    MoveTo(recNo - 1);
    FBof = false;
    FEof = false;
}

// --- fields ------------------------------------------------------------------------------------------------------

int TtwDataset::FieldCount() const
{
    return FParts->Fields.Count();
}

TtwField& TtwDataset::Fields(int index)
{
    if (index < 0 || index >= FParts->Fields.Count()) {
        throw EDatabaseError(QStringLiteral("Field index %1 out of range.").arg(index));
    }
    return FParts->Fields.At(index);
}

TtwField& TtwDataset::FieldByName(const QString& name)
{
    return FParts->Fields.ByName(name);
}

TtwField& TtwDataset::FieldByName(QLatin1String name)
{
    return FParts->Fields.ByName(name);
}

TtwField* TtwDataset::FindField(const QString& name)
{
    return FParts->Fields.Find(name);
}

bool TtwDataset::HasField(const QString& name) const
{
    return FParts->Fields.IndexOf(name) >= 0;
}

QStringList TtwDataset::FieldNames() const
{
    return FParts->Fields.Names();
}

void TtwDataset::AddCalculatedField(const QString& name, QMetaType::Type type)
{
    FParts->Fields.AddCalculated(name, type);
}

void TtwDataset::RemoveCalculatedField(const QString& name)
{
    FParts->Fields.RemoveCalculated(name);
}

bool TtwDataset::HasCalculatedField(const QString& name) const
{
    return FParts->Fields.HasCalculated(name);
}

void TtwDataset::SetFieldVisible(const QString& name, bool visible)
{
    FParts->Fields.SetVisible(name, visible);
}

QVariant TtwDataset::ValueAt(int row, int field) const
{
    if (row < 0 || field < 0 || field >= FParts->Fields.Count()) {
        return {};
    }
    // The row being edited or inserted shows the values of the buffer, which the row set does not
    // hold until Post.
    const int insertAt = FParts->EditBuffer.InsertAt();
    if ((FState == dsEdit && row == FCurrent) || (FState == dsInsert && row == insertAt)) {
        return FParts->EditBuffer.Values()[size_t(field)];
    }
    // During an insert the new row takes up InsertAt and the stored rows from there on count one
    // higher. With InsertAt 2, row 2 comes from the buffer and row 3 is stored row 2.
    if (FState == dsInsert && row > insertAt) {
        --row;
    }
    if (row >= FParts->Rows.Count()) {
        return {};
    }
    return FParts->Rows.Value(row, field);
}

// The state chooses the source of the value. A closed dataset or one without a current row gives
// an invalid QVariant, not an error. The field index is not checked here, unlike in ValueAt.
QVariant TtwDataset::ReadValue(int field) const
{
    switch (FState) {
    case dsCalcFields:
        return FCalcRow[field];
    case dsEdit:
    case dsInsert:
        return FParts->EditBuffer.Values()[size_t(field)];
    case dsBrowse:
        if (FCurrent >= 0) {
            return FParts->Rows.Value(FCurrent, field);
        }
        return {};
    case dsInactive:
        break;
    }
    return {};
}

void TtwDataset::WriteValue(int field, const QVariant& value)
{
    const bool calculated = FParts->Fields.At(field).IsCalculated();
    // While calculated fields are being set, a data field is refused: it falls through to the
    // error below.
    if (FState == dsCalcFields && calculated) {
        FCalcRow[field] = value;
        return;
    }
    if (FState != dsEdit && FState != dsInsert) {
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode."));
    }
    FParts->EditBuffer.Write(field, value, !calculated);
}

// --- editing -----------------------------------------------------------------------------------------------------

TDatasetState TtwDataset::State() const
{
    return FState;
}

bool TtwDataset::Modified() const
{
    return FParts->EditBuffer.Modified();
}

// Writing needs a table to write to and an identity that tells its rows apart. A legacy table
// fails the first test, since Open clears its write table.
bool TtwDataset::CanModify() const
{
    return Active() && !FWriteTable.isEmpty() && FParts->Identity.NamesRows();
}

void TtwDataset::CheckCanModify() const
{
    CheckActive();
    if (!CanModify()) {
        throw EDatabaseError(QStringLiteral("The rows of this dataset cannot be changed."));
    }
}

void TtwDataset::SetState(TDatasetState state)
{
    if (state != FState) {
        FState = state;
        if (Notifying()) {
            emit StateChanged(FState);
        }
    }
}

// Called before the cursor moves or the rows are replaced. An insert or edit without changes is
// dropped without reaching the database. When saving fails, Post throws, so the caller's move does
// not take place and the edit stays pending.
void TtwDataset::CheckBrowseMode()
{
    if (FState == dsEdit || FState == dsInsert) {
        if (Modified()) {
            Post();
        } else {
            Cancel();
        }
    }
}

void TtwDataset::Edit()
{
    if (!HasInnerDataset() || FState == dsEdit || FState == dsInsert) {
        return;
    }
    CheckCanModify();
    // With no row to copy, Edit turns into an insert.
    if (FParts->Rows.Empty()) {
        Insert();
        return;
    }
    // The buffer gets the row's values and the stored row stays as it is, so Cancel only has to
    // drop the buffer.
    FParts->EditBuffer.Edit(FParts->Rows.Values(FCurrent), FParts->Fields.Count());
    SetState(dsEdit);
}

void TtwDataset::Append()
{
    if (!HasInnerDataset()) {
        return;
    }
    CheckCanModify();
    // Settled before the position is taken, since posting a pending insert changes the row count.
    CheckBrowseMode();
    FParts->EditBuffer.Insert(FParts->Rows.Count(), RowWidth(), FParts->Fields.Count());
    SetState(dsInsert);
}

void TtwDataset::Insert()
{
    if (!HasInnerDataset()) {
        return;
    }
    CheckCanModify();
    CheckBrowseMode();
    // The new row goes before the current one; without rows FCurrent is -1, which the max turns
    // into position 0.
    FParts->EditBuffer.Insert(std::max(FCurrent, 0), RowWidth(), FParts->Fields.Count());
    SetState(dsInsert);
}

int TtwDataset::RowWidth() const
{
    return FParts->Fields.Count() + (FParts->Identity.HasRowId() ? 1 : 0);
}

// Writes to the database first and to the row set only after that succeeded, so a failing
// statement leaves the edit pending and the rows as they were. An edit without changes skips the
// statement, while an insert is sent even when no field was set.
void TtwDataset::Post()
{
    if (FState != dsEdit && FState != dsInsert) {
        return;
    }
    std::vector<QVariant>& buffer = FParts->EditBuffer.Values();
    if (FState == dsInsert || FParts->EditBuffer.Modified()) {
        const std::vector<bool>& changed = FParts->EditBuffer.Changed();
        const bool editing = FState == dsEdit;
        // The same flag has to choose the statement and bind its condition, or the bound values
        // would not fit its placeholders.
        const bool byRowId = editing && FParts->Identity.FindsByRowId(FParts->Rows, FCurrent);
        TRowWriteStatements::TStatement& statement =
            editing ? FParts->WriteStatements.Update(changed, byRowId) : FParts->WriteStatements.Insert(changed);
        QSqlQuery& query = statement.Query;
        // The changed values are bound in field order and the condition follows them. With fields
        // 0 and 2 changed, they take positions 0 and 1, and the condition starts at 2.
        int position = 0;
        for (int i = 0; i < FParts->Fields.DataCount(); ++i) {
            if (changed[size_t(i)]) {
                statement.Bind(position++, buffer[size_t(i)]);
            }
        }
        if (editing) {
            FParts->Identity.BindCondition(statement, position, FParts->Rows, FCurrent, byRowId);
        }
        if (!query.exec()) {
            RaiseStatementError(query, QStringLiteral("The row could not be saved: %1").arg(query.lastError().text()));
        }
        bool located = false;
        try {
            located = NextSqlRow(query);
        } catch (const ESqlError& error) {
            query.finish();
            RaiseDatabaseError(error, QStringLiteral("The row could not be saved: %1").arg(error.Message()));
        }
        // A statement whose condition matches no row still executes without an error, so the
        // returned row is what shows that something was written.
        if (!located) {
            query.finish();
            throw EDatabaseError(QStringLiteral(
                "Row cannot be located for updating. Some values may have been changed since it was last read."));
        }
        // The returned values have to be taken before finish, which ends access to the result. The
        // calculated fields are set afterwards and so start from what the database stored.
        FParts->WriteStatements.StoreReturned(statement, buffer);
        query.finish();
    }
    CalculateRow(buffer.data());
    int row = 0;
    // CalculateRow has put the state back, so it still tells an edit from an insert here.
    if (FState == dsEdit) {
        row = FCurrent;
        FParts->Rows.Assign(row, buffer.data());
    } else {
        row = std::clamp(FParts->EditBuffer.InsertAt(), 0, FParts->Rows.Count());
        // The row goes in at the insert position whatever the sort order; the next fetch or change
        // of order sorts it in.
        FParts->Rows.Insert(row, buffer.data(), FNextSerial++);
    }
    const bool wasInsert = FState == dsInsert;
    FParts->EditBuffer.Clear();
    FCurrent = row;
    FBof = false;
    FEof = false;
    // Buffer, cursor and state are settled before the signals, so that a receiver reads the new
    // values from the row set. What kind of change it was is kept in wasInsert, as the state no
    // longer tells.
    FState = dsBrowse;
    if (Notifying()) {
        if (wasInsert) {
            emit RowInserted(row);
        } else {
            emit RowChanged(row);
        }
        emit CurrentRowChanged(row);
        emit StateChanged(FState);
    }
    // Comes last, in browse mode and also while controls are disabled. The row is already saved,
    // so an exception from the handler does not undo it.
    if (FAfterPost) {
        FAfterPost(*this);
    }
}

// Reads the current row again by its identity. The result is false when there is no current row or
// the database no longer finds it; in the latter case the row held stays as it was.
bool TtwDataset::RefreshRecord()
{
    CheckBrowseMode();
    CheckCanModify();
    if (FParts->Rows.Empty() || FCurrent < 0) {
        return false;
    }
    const bool byRowId = FParts->Identity.FindsByRowId(FParts->Rows, FCurrent);
    TRowWriteStatements::TStatement& statement = FParts->WriteStatements.Reread(byRowId);
    FParts->Identity.BindCondition(statement, 0, FParts->Rows, FCurrent, byRowId);
    QSqlQuery& query = statement.Query;
    if (!query.exec()) {
        RaiseStatementError(query, QStringLiteral("The row could not be read: %1").arg(query.lastError().text()));
    }
    bool found = false;
    try {
        found = NextSqlRow(query);
    } catch (const ESqlError& error) {
        query.finish();
        RaiseDatabaseError(error, QStringLiteral("The row could not be read: %1").arg(error.Message()));
    }
    if (!found) {
        query.finish();
        return false;
    }
    // Works on a copy, so that an error while taking over or calculating values leaves the stored
    // row whole.
    std::vector<QVariant> values = FParts->Rows.Values(FCurrent);
    FParts->WriteStatements.StoreReturned(statement, values);
    query.finish();
    CalculateRow(values.data());
    FParts->Rows.Assign(FCurrent, values.data());
    if (Notifying()) {
        emit RowChanged(FCurrent);
    }
    return true;
}

void TtwDataset::SetReadsBackInserts(bool readsBack)
{
    FParts->WriteStatements.SetReadsBackInserts(readsBack);
}

void TtwDataset::Cancel()
{
    if (FState != dsEdit && FState != dsInsert) {
        return;
    }
    // An edited row is signalled so that it shows its stored values again; a cancelled insert has
    // no stored row, hence the -1.
    const int row = FState == dsEdit ? FCurrent : -1;
    FParts->EditBuffer.Clear();
    SetState(dsBrowse);
    if (row >= 0 && Notifying()) {
        emit RowChanged(row);
    }
}

void TtwDataset::Delete()
{
    if (!HasInnerDataset()) {
        return;
    }
    // The new row has not reached the database yet, so dropping the buffer is all there is to
    // delete.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    CheckCanModify();
    if (FParts->Rows.Empty()) {
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    }
    // An edit of the row about to go is discarded, not posted.
    Cancel();
    const bool byRowId = FParts->Identity.FindsByRowId(FParts->Rows, FCurrent);
    TRowWriteStatements::TStatement& statement = FParts->WriteStatements.Delete(byRowId);
    FParts->Identity.BindCondition(statement, 0, FParts->Rows, FCurrent, byRowId);
    QSqlQuery& query = statement.Query;
    if (!query.exec()) {
        RaiseStatementError(query, QStringLiteral("The row could not be deleted: %1").arg(query.lastError().text()));
    }
    // The number of rows deleted is not asked for, so a row already gone from the database leaves
    // the row set as well.
    query.finish();
    const int row = FCurrent;
    FParts->Rows.Remove(row);
    if (Notifying()) {
        emit RowRemoved(row);
    }
    // The cursor stays on the row that moved up into the gap. When the last row was deleted it
    // goes to the new last one and Eof holds: deleting row 4 of 5 leaves FCurrent at 3, so a loop
    // that deletes until Eof ends.
    FCurrent = FParts->Rows.Empty() ? -1 : std::min(row, FParts->Rows.Count() - 1);
    FEof = FParts->Rows.Empty() || row >= FParts->Rows.Count();
    FBof = FParts->Rows.Empty();
    if (Notifying() && FCurrent >= 0) {
        emit CurrentRowChanged(FCurrent);
    }
}

// --- finding -----------------------------------------------------------------------------------------------------

bool TtwDataset::Locate(const QString& keyFields, const QVariant& keyValues, TDatasetLocateOptions options)
{
    if (!Active()) {
        return false;
    }
    CheckBrowseMode();
    QList<int> fields;
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        fields << FieldByName(name.trimmed()).Index();
    }
    QVariantList keys;
    // A list holds one value for each key field, and another kind of value is the key of a single
    // field. Two names separated by a semicolon therefore need a list of two.
    if (keyValues.typeId() == QMetaType::QVariantList) {
        keys = keyValues.toList();
    } else {
        keys << keyValues;
    }
    if (fields.isEmpty() || keys.size() != fields.size()) {
        throw EDatabaseError(QStringLiteral("Locate needs one value for each of the fields \"%1\".").arg(keyFields));
    }
    const Qt::CaseSensitivity cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(loPartialKey);
    for (int row = 0; row < FParts->Rows.Count(); ++row) {
        bool match = true;
        for (int k = 0; k < int(fields.size()) && match; ++k) {
            match = FParts->Rows.Matches(row, fields[k], keys[k], cs, partial);
        }
        if (match) {
            MoveTo(row);
            FBof = false;
            FEof = false;
            return true;
        }
    }
    return false;
}

TBookmark TtwDataset::GetBookmark() const
{
    TBookmark bookmark;
    if (Active() && FCurrent >= 0) {
        bookmark.Serial = FParts->Rows.Serial(FCurrent);
        bookmark.Identity = FParts->Identity.Of(FParts->Rows, FCurrent);
    }
    return bookmark;
}

int TtwDataset::FindRow(const TBookmark& bookmark) const
{
    if (!bookmark.IsValid()) {
        return -1;
    }
    // The serial finds the row as long as the row set is kept, even after sorting. The identity is
    // the second way, for a bookmark taken before the rows were fetched again.
    for (int row = 0; row < FParts->Rows.Count(); ++row) {
        if (FParts->Rows.Serial(row) == bookmark.Serial) {
            return row;
        }
    }
    // An empty identity must not be compared, since it would match a row that has none either.
    if (bookmark.Identity.isEmpty()) {
        return -1;
    }
    for (int row = 0; row < FParts->Rows.Count(); ++row) {
        if (FParts->Identity.Of(FParts->Rows, row) == bookmark.Identity) {
            return row;
        }
    }
    return -1;
}

bool TtwDataset::GotoBookmark(const TBookmark& bookmark)
{
    if (!Active()) {
        return false;
    }
    // Comes before the search, since posting an insert shifts the indexes of the rows after it.
    CheckBrowseMode();
    const int row = FindRow(bookmark);
    if (row < 0) {
        return false;
    }
    MoveTo(row);
    FBof = false;
    FEof = false;
    return true;
}

// --- order and filter --------------------------------------------------------------------------------------------

QString TtwDataset::IndexFieldNames() const
{
    return FParts->Sort.IndexFieldNames();
}

void TtwDataset::SetIndexFieldNames(const QString& fields)
{
    const TDatasetSort before = FParts->Sort;
    FParts->Sort.SetIndexFieldNames(fields);
    SortChanged(before);
}

QString TtwDataset::Sort() const
{
    return FParts->Sort.Text();
}

void TtwDataset::SetSort(const QString& sort)
{
    const TDatasetSort before = FParts->Sort;
    FParts->Sort.SetText(sort);
    SortChanged(before);
}

void TtwDataset::SortChanged(const TDatasetSort& before)
{
    // On a closed dataset the new order is just remembered; the fetch of the next Open applies it.
    if (!Active()) {
        return;
    }
    // An order that cannot be made leaves the one the rows are in.
    auto keep = qScopeGuard([&] { FParts->Sort = before; });
    if (FParts->Sort.IsEmpty()) {
        // No order asked: the rows come again in their natural order, as on a dataset opened without one.
        if (!before.IsEmpty()) {
            Refresh();
        }
        keep.dismiss();
        return;
    }
    CheckBrowseMode();
    // The rows are sorted in memory and keep their serials, so the bookmark leads back to the same
    // row at its new index.
    const TBookmark here = GetBookmark();
    FParts->Sort.Apply(FParts->Rows, FParts->Fields);
    keep.dismiss();
    FCurrent = std::max(FindRow(here), FParts->Rows.Empty() ? -1 : 0);
    if (Notifying()) {
        emit DataReset();
    }
}

QString TtwDataset::Filter() const
{
    return FParts->Filter.Text;
}

void TtwDataset::SetFilter(const QString& filter)
{
    // Setting a text also switches the filter on, and a blank text switches it off. SetFiltered
    // changes the switch and keeps the text.
    ChangeFilter({filter, !filter.trimmed().isEmpty()});
}

bool TtwDataset::Filtered() const
{
    return !FilterInForce().isEmpty();
}

void TtwDataset::SetFiltered(bool filtered)
{
    ChangeFilter({FParts->Filter.Text, filtered});
}

void TtwDataset::ChangeFilter(const TDatasetFilter& filter)
{
    const TDatasetFilter before = FParts->Filter;
    FParts->Filter = filter;
    // Compares what is in force rather than text and switch, so a change that has no effect on the
    // rows costs no query.
    if (FParts->Filter.InForce() == before.InForce() || !Active()) {
        return;
    }
    try {
        Reopen();
    } catch (const ETwError&) {
        // A filter the database refuses leaves the rows as they were.
        FParts->Filter = before;
        // Reopen has closed the cursor by now, so the rows are read again under the former filter
        // and the cursor starts at the first one.
        Open();
        throw;
    }
}

QString TtwDataset::FilterInForce() const
{
    return FParts->Filter.InForce();
}

TtwDataset::TStatement TtwDataset::TranslateFilter(const QString& filter, const QStringList& columns) const
{
    const ISqlDialect& dialect = Dialect();
    const TFilterExpression expression(
        filter, columns, [&](const QString& name) { return dialect.QuoteIdentifier(name); });
    // The values stay apart from the SQL text, in which column names are quoted in the dialect's
    // way.
    return {expression.Sql(), expression.Values()};
}

QStringList TtwDataset::TableColumnNames(const QString& table) const
{
    // The key is in lower case, so spellings of a table name that differ only in case share one
    // entry. Close empties the cache, and a lookup that fails adds nothing to it.
    const auto cached = FParts->ColumnCache.constFind(table.toLower());
    if (cached != FParts->ColumnCache.constEnd()) {
        return cached.value();
    }
    QSqlDatabase db = Database();
    QStringList names;
    const QList<TSqlColumnFact> columns = WithDatabaseErrors([&] { return Dialect().TableColumns(db, table); });
    for (const TSqlColumnFact& column : columns) {
        names << column.Name;
    }
    FParts->ColumnCache.insert(table.toLower(), names);
    return names;
}

QString TtwDataset::QuoteName(const QString& name) const
{
    return Dialect().QuoteIdentifier(name);
}

// --- events and controls -----------------------------------------------------------------------------------------

TtwDataset::TDatasetNotifyEvent TtwDataset::BeforeOpen() const
{
    return FBeforeOpen;
}

void TtwDataset::SetBeforeOpen(const TDatasetNotifyEvent& handler)
{
    FBeforeOpen = handler;
}

void TtwDataset::SetAfterPost(const TDatasetNotifyEvent& handler)
{
    FAfterPost = handler;
}

void TtwDataset::SetOnCalcFields(const TDatasetNotifyEvent& handler)
{
    FOnCalcFields = handler;
}

void TtwDataset::DisableControls()
{
    ++FDisableCount;
}

void TtwDataset::EnableControls()
{
    // Calls nest, so signals resume with the EnableControls that matches the first
    // DisableControls, and a surplus call does nothing. Signals were dropped in between, so one
    // DataReset makes the listeners read everything again.
    if (FDisableCount > 0 && --FDisableCount == 0) {
        emit DataReset();
    }
}

bool TtwDataset::ControlsDisabled() const
{
    return FDisableCount > 0;
}
