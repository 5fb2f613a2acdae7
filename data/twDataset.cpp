#include "data/twDataset.h"

#include <algorithm>
#include <cmath>

#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>

#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/FilterExpression.h"
#include "data/RowIdentity.h"

namespace
{
    // The value type of a legacy Paradox field as the dataset's fields report it.
    QMetaType::Type LegacyFieldType(TParadoxFieldType type)
    {
        switch (type) {
        case TParadoxFieldType::pftDate:
            return QMetaType::QDate;
        case TParadoxFieldType::pftShort:
        case TParadoxFieldType::pftLong:
        case TParadoxFieldType::pftAutoInc:
            return QMetaType::Int;
        case TParadoxFieldType::pftCurrency:
        case TParadoxFieldType::pftNumber:
        case TParadoxFieldType::pftBcd:
            return QMetaType::Double;
        case TParadoxFieldType::pftLogical:
            return QMetaType::Bool;
        case TParadoxFieldType::pftTime:
            return QMetaType::QTime;
        case TParadoxFieldType::pftTimestamp:
            return QMetaType::QDateTime;
        case TParadoxFieldType::pftBlob:
        case TParadoxFieldType::pftBytes:
            return QMetaType::QByteArray;
        case TParadoxFieldType::pftAlpha:
        case TParadoxFieldType::pftMemo:
            break;
        }
        return QMetaType::QString;
    }

    // The name under which a table without a primary key selects its hidden row identity.
    const QString HiddenIdentityName = QStringLiteral("vt_row_identity");

    bool IsNumber(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    }

    // The order the program's grids and sort texts use: NULL first, numbers by value, texts ignoring case.
    int CompareValues(const QVariant& a, const QVariant& b)
    {
        const bool aNull = a.isNull();
        const bool bNull = b.isNull();
        if (aNull || bNull) {
            return aNull == bNull ? 0 : (aNull ? -1 : 1);
        }
        if (IsNumber(a) && IsNumber(b)) {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
            const QDateTime x = a.toDateTime();
            const QDateTime y = b.toDateTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    }

    bool LocateMatch(const QVariant& value, const QVariant& key, TDatasetLocateOptions options)
    {
        if (key.isNull() || value.isNull()) {
            return key.isNull() && value.isNull();
        }
        if (IsNumber(key) && IsNumber(value)) {
            return value.toDouble() == key.toDouble();
        }
        const QString text = value.toString();
        const QString wanted = key.toString();
        const Qt::CaseSensitivity cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (options.testFlag(loPartialKey)) {
            return text.startsWith(wanted, cs);
        }
        return text.compare(wanted, cs) == 0;
    }
} // namespace

bool TBookmark::IsValid() const
{
    return Serial != 0 || !Identity.isEmpty();
}

TtwDataset::TtwDataset(TDatasetType type, QObject* parent)
    : QObject(parent)
    , FDatasetType(type)
    , FConnectionName(MainConnectionName())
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
    if (connectionName != FConnectionName) {
        Close();
        FConnectionName = connectionName;
    }
}

QSqlDatabase TtwDataset::Database() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

const ISqlDialect& TtwDataset::Dialect() const
{
    return WithDatabaseErrors([&]() -> const ISqlDialect& { return SqlDialectOf(Database()); });
}

bool TtwDataset::HasInnerDataset() const
{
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
    return QString();
}

// --- opening -----------------------------------------------------------------------------------------------------

void TtwDataset::Open()
{
    if (!HasInnerDataset() || Active()) {
        return;
    }
    if (FBeforeOpen) {
        FBeforeOpen(*this);
    }
    if (FDatasetType == dtBDE) {
        // A legacy table is read, never written: no write table, no identity.
        FWriteTable.clear();
        FIdentityColumns.clear();
        FRowIdExpression.clear();
    } else {
        QSqlDatabase db = Database();
        if (!db.isOpen()) {
            throw EDatabaseError(QStringLiteral("The database connection \"%1\" is not open.").arg(FConnectionName));
        }
        FWriteTable = UpdateTableName();
        DiscoverIdentity();
    }
    FetchRows();
    FState = dsBrowse;
    FCurrent = FRows.Empty() ? -1 : 0;
    FBof = true;
    FEof = FRows.Empty();
    if (Notifying()) {
        emit DataReset();
        emit StateChanged(FState);
    }
}

void TtwDataset::Close()
{
    // The catalogue facts are kept only while the dataset is used without a break: after a close the
    // connection may point at another database.
    FColumnCache.clear();
    FKeyCache.clear();
    CloseCursor();
}

void TtwDataset::CloseCursor()
{
    if (FState == dsInactive) {
        return;
    }
    ClearRows();
    FWriteStatements.Clear();
    FIdentitySlots.clear();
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
    CheckBrowseMode();
    const TBookmark here = GetBookmark();
    const int oldRow = FCurrent;
    ClearRows();
    FWriteStatements.Clear();
    FetchRows();
    int row = FindRow(here);
    if (row < 0) {
        row = std::min(oldRow, FRows.Count() - 1);
    }
    FCurrent = FRows.Empty() ? -1 : std::max(row, 0);
    FBof = FCurrent <= 0;
    FEof = FRows.Empty();
    if (Notifying()) {
        emit DataReset();
    }
}

void TtwDataset::DiscoverIdentity()
{
    FIdentityColumns.clear();
    FRowIdExpression.clear();
    if (FWriteTable.isEmpty()) {
        return;
    }
    const QString cacheKey = FWriteTable.toLower();
    auto cached = FKeyCache.constFind(cacheKey);
    if (cached == FKeyCache.constEnd()) {
        cached = FKeyCache.insert(cacheKey, FindRowKey(FWriteTable));
    }
    FIdentityColumns = cached->Columns;
    // A row is written by its key. Where there is none, or where a key value may be NULL (which no comparison
    // finds), the database's own row identity stands in, when the statement can select it.
    if ((FIdentityColumns.isEmpty() || cached->MayBeNull) && SelectsWholeTable()) {
        FRowIdExpression = RowIdentityExpression(Dialect());
    }
}

TtwDataset::TRowKey TtwDataset::FindRowKey(const QString& table) const
{
    QSqlDatabase db = Database();
    TRowKey key;
    const QSqlIndex primary = db.primaryIndex(table);
    for (int i = 0; i < primary.count(); ++i) {
        key.Columns << primary.fieldName(i);
    }
    if (!key.Columns.isEmpty()) {
        return key;
    }
    // A table without a primary key is written by a unique index: one over NOT NULL columns first, the fewest
    // columns first. Neither SQLite's rowid (VACUUM may renumber it, a new row may take a deleted row's number)
    // nor PostgreSQL's ctid (every update moves it) keeps naming the same row.
    const QList<TSqlUniqueKeyFact> unique = WithDatabaseErrors([&] { return Dialect().UniqueKeys(db, table); });
    const TSqlUniqueKeyFact* best = nullptr;
    for (const TSqlUniqueKeyFact& candidate : unique) {
        if (best == nullptr || (candidate.NotNull && !best->NotNull)
            || (candidate.NotNull == best->NotNull && candidate.Columns.size() < best->Columns.size())) {
            best = &candidate;
        }
    }
    if (best != nullptr) {
        key.Columns = best->Columns;
        key.MayBeNull = !best->NotNull;
    }
    return key;
}

QString TtwDataset::IdentitySelect() const
{
    return FRowIdExpression.isEmpty() ? QString()
                                      : QStringLiteral(", %1 AS %2").arg(FRowIdExpression, HiddenIdentityName);
}

QString TtwDataset::IdentityOrder() const
{
    if (FIdentityColumns.isEmpty()) {
        return FRowIdExpression;
    }
    QStringList names;
    for (const QString& column : FIdentityColumns) {
        names << QuoteName(column);
    }
    return names.join(QStringLiteral(", "));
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
    BuildFields(query.record());
    const int dataCount = FDataFieldCount;
    const int width = RowWidth();
    // The hidden identity is selected last, so the data fields are the statement's first columns in order.
    const int hiddenColumn = HasRowId() ? query.record().indexOf(HiddenIdentityName) : -1;
    const bool calculate = FOnCalcFields && int(FFields.size()) > dataCount;
    FRows.Reset(width);
    // Each value is built in its place in the row, straight from the query.
    const auto valueOf = [&](int slot) {
        if (slot < dataCount) {
            return query.value(slot);
        }
        return slot == width - 1 && hiddenColumn >= 0 ? query.value(hiddenColumn) : QVariant();
    };
    while (query.next()) {
        FRows.Append(FNextSerial++, valueOf);
        if (calculate) {
            CalculateRow(FRows.Values(FRows.Count() - 1));
        }
    }
    ApplySort();
    ResetWriteStatements();
}

void TtwDataset::ResetWriteStatements()
{
    FWriteStatements.Clear();
    if (FWriteTable.isEmpty()) {
        return;
    }
    TRowWriteStatements::TLayout layout;
    layout.Table = FWriteTable;
    for (int i = 0; i < FDataFieldCount; ++i) {
        layout.DataFields << FFields[size_t(i)]->FieldName();
    }
    if (!FIdentitySlots.isEmpty()) {
        layout.KeyColumns = FIdentityColumns;
        layout.KeySlots = FIdentitySlots;
    }
    if (HasRowId()) {
        layout.RowIdExpression = FRowIdExpression;
        layout.RowIdName = HiddenIdentityName;
        layout.RowIdSlot = RowWidth() - 1;
    }
    FWriteStatements.Reset(Database(), Dialect(), layout);
}

void TtwDataset::FetchLegacyRows()
{
    const QString file = LegacyTableFile();
    if (file.isEmpty()) {
        throw EDatabaseError(QStringLiteral("A legacy Paradox table can only be read as a table."));
    }
    if (!FilterInForce().isEmpty()) {
        throw EDatabaseError(QStringLiteral("The legacy Paradox table %1 cannot be filtered.").arg(file));
    }
    try {
        // The folder of the legacy tables stands where the connection's name stands for SQL tables.
        TParadoxTable table(FConnectionName, file, [](QByteArrayView bytes) { return AnsiToString(bytes); });
        QSqlRecord record;
        for (const TParadoxField& field : table.Fields()) {
            record.append(QSqlField(field.Name, QMetaType(LegacyFieldType(field.Type))));
        }
        BuildFields(record);
        const int dataCount = FDataFieldCount;
        const bool calculate = FOnCalcFields && int(FFields.size()) > dataCount;
        FRows.Reset(RowWidth());
        while (table.Next()) {
            FRows.Append(FNextSerial++, [&](int slot) { return slot < dataCount ? table.Value(slot) : QVariant(); });
            if (calculate) {
                CalculateRow(FRows.Values(FRows.Count() - 1));
            }
        }
    } catch (const EParadoxError& e) {
        throw EDatabaseError(e.Message());
    }
    ApplySort();
}

void TtwDataset::BuildFields(const QSqlRecord& record)
{
    struct TFieldDef
    {
        QString Name;
        QMetaType::Type Type;
        TtwField::TFieldKind Kind;
    };

    QList<TFieldDef> defs;
    QSet<QString> names;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        if (HasRowId() && column.name() == HiddenIdentityName) {
            continue;
        }
        defs.append({column.name(), QMetaType::Type(column.metaType().id()), TtwField::fkData});
        names.insert(column.name().toLower());
    }
    const int dataCount = int(defs.size());
    for (const auto& [name, type] : std::as_const(FCalculatedFields)) {
        if (!names.contains(name.toLower())) {
            defs.append({name, type, TtwField::fkCalculated});
            names.insert(name.toLower());
        }
    }
    // The same columns as before keep their field objects, so that a field held across a refresh or a
    // reopen stays valid.
    bool same = defs.size() == qsizetype(FFields.size());
    for (qsizetype i = 0; same && i < defs.size(); ++i) {
        same = FFields[size_t(i)]->FieldName() == defs.at(i).Name && FFields[size_t(i)]->FieldKind() == defs.at(i).Kind;
    }
    if (!same) {
        FFields.clear();
        FFieldIndex.clear();
        FFieldIndexAnyCase.clear();
        for (const TFieldDef& def : std::as_const(defs)) {
            const int index = int(FFields.size());
            FFields.push_back(std::make_unique<TtwField>(*this, index, def.Name, def.Type, def.Kind));
            FFieldIndex.insert(def.Name, index);
            FFieldIndexAnyCase.insert(TCaseInsensitiveName {def.Name}, index);
        }
    }
    FDataFieldCount = dataCount;
    FIdentitySlots.clear();
    for (const QString& column : std::as_const(FIdentityColumns)) {
        const int index = FFieldIndexAnyCase.value(TCaseInsensitiveName {column}, -1);
        if (index < 0 || index >= FDataFieldCount) {
            FIdentitySlots.clear(); // the statement does not select the whole key: the key cannot name the rows
            return;
        }
        FIdentitySlots << index;
    }
}

void TtwDataset::CalculateRow(QVariant* row)
{
    if (!FOnCalcFields) {
        return;
    }
    for (size_t i = size_t(FDataFieldCount); i < FFields.size(); ++i) {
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
    FRows.Clear();
    FCurrent = -1;
    FBof = true;
    FEof = true;
    FBuffer.clear();
    FChanged.clear();
    FInsertAt = -1;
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

void TtwDataset::MoveTo(int row)
{
    if (FRows.Empty()) {
        FCurrent = -1;
        return;
    }
    const int target = std::clamp(row, 0, FRows.Count() - 1);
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
    FEof = FRows.Empty();
}

void TtwDataset::Last()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    MoveTo(FRows.Count() - 1);
    FEof = true;
    FBof = FRows.Empty();
}

void TtwDataset::Next()
{
    if (!Active()) {
        return;
    }
    CheckBrowseMode();
    FBof = false;
    if (FCurrent + 1 >= FRows.Count()) {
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
    return Active() && FEof;
}

bool TtwDataset::IsEmpty() const
{
    return RecordCount() == 0;
}

int TtwDataset::RecordCount() const
{
    return Active() ? FRows.Count() : 0;
}

int TtwDataset::RecNo() const
{
    if (FState == dsInsert) {
        return FInsertAt + 1;
    }
    return Active() && FCurrent >= 0 ? FCurrent + 1 : 0;
}

void TtwDataset::SetRecNo(int recNo)
{
    if (!Active() || recNo < 1 || recNo > FRows.Count()) {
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
    return int(FFields.size());
}

TtwField& TtwDataset::Fields(int index)
{
    if (index < 0 || index >= int(FFields.size())) {
        throw EDatabaseError(QStringLiteral("Field index %1 out of range.").arg(index));
    }
    return *FFields[size_t(index)];
}

TtwField& TtwDataset::FieldByName(const QString& name)
{
    TtwField* field = FindField(name);
    if (field == nullptr) {
        throw EDatabaseError(QStringLiteral("Field '%1' not found.").arg(name));
    }
    return *field;
}

TtwField* TtwDataset::FindField(const QString& name)
{
    const auto exact = FFieldIndex.constFind(name);
    if (exact != FFieldIndex.constEnd()) {
        return FFields[size_t(exact.value())].get();
    }
    const auto anyCase = FFieldIndexAnyCase.constFind(TCaseInsensitiveName {name});
    return anyCase == FFieldIndexAnyCase.constEnd() ? nullptr : FFields[size_t(anyCase.value())].get();
}

bool TtwDataset::HasField(const QString& name) const
{
    return FFieldIndexAnyCase.contains(TCaseInsensitiveName {name});
}

QStringList TtwDataset::FieldNames() const
{
    QStringList names;
    for (const auto& field : FFields) {
        names << field->FieldName();
    }
    return names;
}

void TtwDataset::AddCalculatedField(const QString& name, QMetaType::Type type)
{
    if (!HasCalculatedField(name)) {
        FCalculatedFields.append({name, type});
    }
}

void TtwDataset::RemoveCalculatedField(const QString& name)
{
    FCalculatedFields.removeIf([&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool TtwDataset::HasCalculatedField(const QString& name) const
{
    return std::any_of(FCalculatedFields.cbegin(), FCalculatedFields.cend(), [&](const auto& field) {
        return field.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void TtwDataset::SetFieldVisible(const QString& name, bool visible)
{
    FHiddenFields.insert(name.toLower(), !visible);
}

QVariant TtwDataset::ValueAt(int row, int field) const
{
    if (row < 0 || field < 0 || field >= int(FFields.size())) {
        return {};
    }
    if ((FState == dsEdit && row == FCurrent) || (FState == dsInsert && row == FInsertAt)) {
        return FBuffer[size_t(field)];
    }
    if (FState == dsInsert && row > FInsertAt) {
        --row;
    }
    if (row >= FRows.Count()) {
        return {};
    }
    return FRows.Values(row)[field];
}

const QVariant& TtwDataset::ReadValue(int field) const
{
    static const QVariant none;
    switch (FState) {
    case dsCalcFields:
        return FCalcRow[field];
    case dsEdit:
    case dsInsert:
        return FBuffer[size_t(field)];
    case dsBrowse:
        if (FCurrent >= 0) {
            return FRows.Values(FCurrent)[field];
        }
        return none;
    case dsInactive:
        break;
    }
    return none;
}

void TtwDataset::WriteValue(int field, const QVariant& value)
{
    const bool calculated = FFields[size_t(field)]->IsCalculated();
    if (FState == dsCalcFields && calculated) {
        FCalcRow[field] = value;
        return;
    }
    if (FState != dsEdit && FState != dsInsert) {
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode."));
    }
    FBuffer[size_t(field)] = value;
    if (!calculated) {
        FChanged[size_t(field)] = true;
    }
}

// --- editing -----------------------------------------------------------------------------------------------------

TDatasetState TtwDataset::State() const
{
    return FState;
}

bool TtwDataset::Modified() const
{
    return std::find(FChanged.cbegin(), FChanged.cend(), true) != FChanged.cend();
}

bool TtwDataset::CanModify() const
{
    return Active() && !FWriteTable.isEmpty() && (!FIdentitySlots.isEmpty() || HasRowId());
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
    if (FRows.Empty()) {
        Insert();
        return;
    }
    const QVariant* current = FRows.Values(FCurrent);
    FBuffer.assign(current, current + FRows.Width());
    FChanged.assign(FFields.size(), false);
    SetState(dsEdit);
}

void TtwDataset::Append()
{
    if (!HasInnerDataset()) {
        return;
    }
    CheckCanModify();
    CheckBrowseMode();
    FInsertAt = FRows.Count();
    FBuffer.assign(size_t(RowWidth()), QVariant());
    FChanged.assign(FFields.size(), false);
    SetState(dsInsert);
}

void TtwDataset::Insert()
{
    if (!HasInnerDataset()) {
        return;
    }
    CheckCanModify();
    CheckBrowseMode();
    FInsertAt = std::max(FCurrent, 0);
    FBuffer.assign(size_t(RowWidth()), QVariant());
    FChanged.assign(FFields.size(), false);
    SetState(dsInsert);
}

bool TtwDataset::HasRowId() const
{
    return !FRowIdExpression.isEmpty();
}

int TtwDataset::RowWidth() const
{
    return int(FFields.size()) + (HasRowId() ? 1 : 0);
}

QVariantList TtwDataset::IdentityOf(const QVariant* row) const
{
    QVariantList values;
    for (const int slot : FIdentitySlots) {
        values << row[slot];
    }
    if (values.isEmpty() && HasRowId()) {
        values << row[RowWidth() - 1];
    }
    return values;
}

bool TtwDataset::FindsByRowId(const QVariant* row) const
{
    if (FIdentitySlots.isEmpty()) {
        return true;
    }
    return HasRowId()
           && std::any_of(FIdentitySlots.cbegin(), FIdentitySlots.cend(), [&](int slot) { return row[slot].isNull(); });
}

void TtwDataset::BindRowCondition(QSqlQuery& query, int first, const QVariant* row, bool byRowId) const
{
    if (byRowId) {
        query.bindValue(first, row[RowWidth() - 1]);
        return;
    }
    for (const int slot : FIdentitySlots) {
        query.bindValue(first++, row[slot]);
    }
}

void TtwDataset::Post()
{
    if (FState != dsEdit && FState != dsInsert) {
        return;
    }
    const bool anyChange = Modified();
    if (FState == dsInsert || anyChange) {
        const QVariant* current = FState == dsEdit ? FRows.Values(FCurrent) : nullptr;
        const bool byRowId = current != nullptr && FindsByRowId(current);
        TRowWriteStatements::TStatement& statement =
            current != nullptr ? FWriteStatements.Update(FChanged, byRowId) : FWriteStatements.Insert(FChanged);
        QSqlQuery& query = statement.Query;
        int position = 0;
        for (int i = 0; i < FDataFieldCount; ++i) {
            if (FChanged[size_t(i)]) {
                query.bindValue(position++, FBuffer[size_t(i)]);
            }
        }
        if (current != nullptr) {
            BindRowCondition(query, position, current, byRowId);
        }
        if (!query.exec()) {
            const QString error = query.lastError().text();
            query.finish();
            throw EDatabaseError(QStringLiteral("The row could not be saved: %1").arg(error));
        }
        if (!query.next()) {
            query.finish();
            throw EDatabaseError(QStringLiteral(
                "Row cannot be located for updating. Some values may have been changed since it was last read."));
        }
        FWriteStatements.StoreReturned(statement, FBuffer);
        query.finish();
    }
    CalculateRow(FBuffer.data());
    int row = 0;
    if (FState == dsEdit) {
        row = FCurrent;
        std::move(FBuffer.begin(), FBuffer.end(), FRows.Values(row));
    } else {
        row = std::clamp(FInsertAt, 0, FRows.Count());
        FRows.Insert(row, FBuffer.data(), FNextSerial++);
    }
    const bool wasInsert = FState == dsInsert;
    EndEdit();
    FCurrent = row;
    FBof = false;
    FEof = false;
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
    if (FAfterPost) {
        FAfterPost(*this);
    }
}

void TtwDataset::EndEdit()
{
    FBuffer.clear();
    FChanged.clear();
    FInsertAt = -1;
}

void TtwDataset::Cancel()
{
    if (FState != dsEdit && FState != dsInsert) {
        return;
    }
    const int row = FState == dsEdit ? FCurrent : -1;
    EndEdit();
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
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    CheckCanModify();
    if (FRows.Empty()) {
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset."));
    }
    Cancel();
    const QVariant* current = FRows.Values(FCurrent);
    const bool byRowId = FindsByRowId(current);
    QSqlQuery& query = FWriteStatements.Delete(byRowId).Query;
    BindRowCondition(query, 0, current, byRowId);
    if (!query.exec()) {
        throw EDatabaseError(QStringLiteral("The row could not be deleted: %1").arg(query.lastError().text()));
    }
    query.finish();
    const int row = FCurrent;
    FRows.Remove(row);
    if (Notifying()) {
        emit RowRemoved(row);
    }
    FCurrent = FRows.Empty() ? -1 : std::min(row, FRows.Count() - 1);
    FEof = FRows.Empty() || row >= FRows.Count();
    FBof = FRows.Empty();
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
    if (keyValues.typeId() == QMetaType::QVariantList) {
        keys = keyValues.toList();
    } else {
        keys << keyValues;
    }
    if (fields.isEmpty() || keys.size() != fields.size()) {
        throw EDatabaseError(QStringLiteral("Locate needs one value for each of the fields \"%1\".").arg(keyFields));
    }
    for (int row = 0; row < FRows.Count(); ++row) {
        const QVariant* values = FRows.Values(row);
        bool match = true;
        for (int k = 0; k < int(fields.size()) && match; ++k) {
            match = LocateMatch(values[fields[k]], keys[k], options);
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
        bookmark.Serial = FRows.Serial(FCurrent);
        bookmark.Identity = IdentityOf(FRows.Values(FCurrent));
    }
    return bookmark;
}

int TtwDataset::FindRow(const TBookmark& bookmark) const
{
    if (!bookmark.IsValid()) {
        return -1;
    }
    for (int row = 0; row < FRows.Count(); ++row) {
        if (FRows.Serial(row) == bookmark.Serial) {
            return row;
        }
    }
    if (bookmark.Identity.isEmpty()) {
        return -1;
    }
    for (int row = 0; row < FRows.Count(); ++row) {
        if (IdentityOf(FRows.Values(row)) == bookmark.Identity) {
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
    QStringList names;
    for (const TSortSpec& spec : FSortSpecs) {
        names << spec.Name;
    }
    return names.join(QLatin1Char(';'));
}

void TtwDataset::SetIndexFieldNames(const QString& fields)
{
    QList<TSortSpec> specs;
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        specs.append({name.trimmed(), false});
    }
    SetSortSpecs(specs);
}

QString TtwDataset::Sort() const
{
    QStringList parts;
    for (const TSortSpec& spec : FSortSpecs) {
        parts << spec.Name + (spec.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return parts.join(QStringLiteral(", "));
}

void TtwDataset::SetSort(const QString& sort)
{
    QList<TSortSpec> specs;
    for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        TSortSpec spec;
        if (words.size() > 1 && words.last().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0) {
            spec.Descending = true;
            words.removeLast();
        } else if (words.size() > 1 && words.last().compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0) {
            words.removeLast();
        }
        spec.Name = words.join(QLatin1Char(' '));
        if (!spec.Name.isEmpty()) {
            specs.append(spec);
        }
    }
    SetSortSpecs(specs);
}

void TtwDataset::SetSortSpecs(const QList<TSortSpec>& specs)
{
    const bool hadOrder = !FSortSpecs.isEmpty();
    FSortSpecs = specs;
    if (!Active()) {
        return;
    }
    if (FSortSpecs.isEmpty()) {
        // No order asked: the rows come again in their natural order, as on a dataset opened without one.
        if (hadOrder) {
            Refresh();
        }
        return;
    }
    CheckBrowseMode();
    const TBookmark here = GetBookmark();
    ApplySort();
    FCurrent = std::max(FindRow(here), FRows.Empty() ? -1 : 0);
    if (Notifying()) {
        emit DataReset();
    }
}

void TtwDataset::ApplySort()
{
    if (FSortSpecs.isEmpty() || FRows.Count() < 2) {
        return;
    }
    QList<TSortKey> keys;
    for (const TSortSpec& spec : std::as_const(FSortSpecs)) {
        keys.append({FieldByName(spec.Name).Index(), spec.Descending});
    }
    FRows.StableSort([&](const QVariant* a, const QVariant* b) {
        for (const TSortKey& key : keys) {
            const int order = CompareValues(a[key.Field], b[key.Field]);
            if (order != 0) {
                return key.Descending ? order > 0 : order < 0;
            }
        }
        return false;
    });
}

QString TtwDataset::Filter() const
{
    return FFilterText;
}

void TtwDataset::SetFilter(const QString& filter)
{
    ChangeFilter(filter, !filter.trimmed().isEmpty());
}

bool TtwDataset::Filtered() const
{
    return !FilterInForce().isEmpty();
}

void TtwDataset::SetFiltered(bool filtered)
{
    ChangeFilter(FFilterText, filtered);
}

void TtwDataset::ChangeFilter(const QString& filter, bool filtered)
{
    const QString before = FilterInForce();
    const QString oldText = FFilterText;
    const bool oldOn = FFilterOn;
    FFilterText = filter;
    FFilterOn = filtered;
    if (FilterInForce() == before || !Active()) {
        return;
    }
    try {
        Reopen();
    } catch (const ETwError&) {
        // A filter the database refuses leaves the rows as they were.
        FFilterText = oldText;
        FFilterOn = oldOn;
        Open();
        throw;
    }
}

QString TtwDataset::FilterInForce() const
{
    return FFilterOn && !FFilterText.trimmed().isEmpty() ? FFilterText : QString();
}

TtwDataset::TStatement TtwDataset::TranslateFilter(const QString& filter, const QStringList& columns) const
{
    const ISqlDialect& dialect = Dialect();
    const TFilterExpression expression(
        filter, columns, [&](const QString& name) { return dialect.QuoteIdentifier(name); });
    return {expression.Sql(), expression.Values()};
}

QStringList TtwDataset::TableColumnNames(const QString& table) const
{
    const auto cached = FColumnCache.constFind(table.toLower());
    if (cached != FColumnCache.constEnd()) {
        return cached.value();
    }
    QSqlDatabase db = Database();
    QStringList names;
    const QList<TSqlColumnFact> columns = WithDatabaseErrors([&] { return Dialect().TableColumns(db, table); });
    for (const TSqlColumnFact& column : columns) {
        names << column.Name;
    }
    FColumnCache.insert(table.toLower(), names);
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
    if (FDisableCount > 0 && --FDisableCount == 0) {
        emit DataReset();
    }
}

bool TtwDataset::ControlsDisabled() const
{
    return FDisableCount > 0;
}
