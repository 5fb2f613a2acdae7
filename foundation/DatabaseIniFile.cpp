/*
 * Works with two copies of one root: the live keys inherited from TMemIniFile, and FOriginal, the
 * state last read from or stored in the table. Load fills both, writes change the live keys, and
 * StoreChanges turns the difference into deletes and upserts. ReadString may pass a read on to the
 * template, so code here that must see this store's own keys calls TMemIniFile::ReadString.
 * Setting the connection or the section filter loads nothing; it takes effect for the keys at the
 * next ChangeRoot or Refresh that loads.
 */
#include "foundation/DatabaseIniFile.h"

#include <cmath>

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/sql/ConnectionLoss.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/NumberFormat.h"

namespace
{
    QString EmptyIfNull(const QVariant& value)
    {
        return value.isNull() ? QString() : value.toString();
    }
} // namespace

TDatabaseIniFile::TDatabaseIniFile(const QSqlDatabase& connection, const QString& tableName)
    : FConnectionName(connection.connectionName())
    , FTableName(tableName)
{}

TDatabaseIniFile::~TDatabaseIniFile() = default;

QSqlDatabase TDatabaseIniFile::Connection() const
{
    if (FConnectionName.isEmpty() || !QSqlDatabase::contains(FConnectionName)) {
        return {};
    }
    // Looked up by name on each call, so a removed connection is noticed; false keeps Qt from
    // opening a closed one as a side effect.
    return QSqlDatabase::database(FConnectionName, false);
}

void TDatabaseIniFile::SetConnection(const QSqlDatabase& connection)
{
    FConnectionName = connection.connectionName();
}

QString TDatabaseIniFile::TableName() const
{
    return FTableName;
}

QString TDatabaseIniFile::Root() const
{
    return FRootKey;
}

void TDatabaseIniFile::SetRoot(const QString& root)
{
    ChangeRoot(root, false);
}

bool TDatabaseIniFile::ChangeRoot(const QString& root, bool refresh)
{
    if (!refresh && root == FRootKey) {
        return false;
    }
    FRootKey = root;
    Load();
    return true;
}

void TDatabaseIniFile::Refresh()
{
    Load();
}

QString TDatabaseIniFile::LoadedKey() const
{
    return FLoadedKey;
}

bool TDatabaseIniFile::RootPresent() const
{
    if (!IsConnected()) {
        return false;
    }
    // A root that gave rows when loaded is answered without a query. Otherwise the table is asked,
    // since a section filter can make a load find nothing although the root has rows in other
    // sections.
    if (!FLoadedKey.isEmpty() && FRootKey == FLoadedKey) {
        return true;
    }
    QSqlDatabase db = Connection();
    return WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        return SqlScalar(
                   db,
                   QStringLiteral("SELECT 1 FROM %1 WHERE configroot = ?").arg(dialect.QuoteIdentifier(FTableName))
                       + dialect.FirstRowOnly(),
                   {FRootKey})
            .isValid();
    });
}

QString TDatabaseIniFile::SectionFilter() const
{
    return FSectionFilter;
}

void TDatabaseIniFile::SetSectionFilter(const QString& filter)
{
    FSectionFilter = filter;
}

TDatabaseIniFile* TDatabaseIniFile::Template() const
{
    return FTemplate;
}

void TDatabaseIniFile::SetTemplate(TDatabaseIniFile* templateIni)
{
    FTemplate = templateIni;
}

bool TDatabaseIniFile::ForceTemplate() const
{
    return FForceTemplate;
}

void TDatabaseIniFile::SetForceTemplate(bool force)
{
    FForceTemplate = force;
}

bool TDatabaseIniFile::TemplateReadOnly() const
{
    return FTemplateReadOnly;
}

void TDatabaseIniFile::SetTemplateReadOnly(bool readOnly)
{
    FTemplateReadOnly = readOnly;
}

bool TDatabaseIniFile::UpdateTemplate() const
{
    return FUpdateTemplate;
}

void TDatabaseIniFile::SetUpdateTemplate(bool update)
{
    FUpdateTemplate = update;
}

bool TDatabaseIniFile::LoadedFromTemplate() const
{
    return FLoadedFromTemplate;
}

QString TDatabaseIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    if (IsTemplate(section, ident)) {
        // Set even when the template lacks the key too and defaultValue comes back. The template's
        // own ReadString runs, so a template may have a template in turn.
        FLoadedFromTemplate = true;
        return FTemplate->ReadString(section, ident, defaultValue);
    }
    return TMemIniFile::ReadString(section, ident, defaultValue);
}

void TDatabaseIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TMemIniFile::WriteString(section, ident, value);
    if (FUpdateTemplate && FTemplate) {
        // This changes the template in memory only; its rows change when UpdateFile is called on
        // the template itself.
        FTemplate->WriteString(section, ident, value);
    }
}

double TDatabaseIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    // The empty default makes a missing key and an empty value take the same way out, to
    // defaultValue. The read goes through ReadString, so the template can supply the number.
    const QString text = ReadString(section, ident, QString()).trimmed();
    if (text.isEmpty() || text.compare(QStringLiteral("NAN"), Qt::CaseInsensitive) == 0) {
        return defaultValue;
    }
    bool ok = false;
    const double value = FixedNumberFormat().toDouble(text, &ok);
    return ok ? value : defaultValue;
}

double TDatabaseIniFile::ReadFloatNaN(const QString& section, const QString& ident, double defaultValue) const
{
    return ReadFloat(section, ident, defaultValue);
}

void TDatabaseIniFile::WriteFloatNaN(const QString& section, const QString& ident, double value)
{
    WriteFloat(section, ident, value);
}

bool TDatabaseIniFile::IsTemplate(const QString& section, const QString& ident) const
{
    return FTemplate && (FForceTemplate || !ValueExists(section, ident));
}

bool TDatabaseIniFile::EqualTemplate(const QString& section, const QString& ident) const
{
    // A key held only by the template counts as equal, because this store's ReadString then takes
    // its value from there as well.
    return FTemplate && FTemplate->ValueExists(section, ident)
           && FTemplate->ReadString(section, ident, QString()) == ReadString(section, ident, QString());
}

int TDatabaseIniFile::ReadLines(const QString& section, const QString& ident, QStringList& lines, int maxLines) const
{
    // Collects into a list of its own so that lines stays untouched when no key is found. With
    // only ident1 and ident3 present and maxLines 5, n = 3 finds one entry, adds an empty one for
    // the gap and then the third: three lines, and 3 is returned.
    int highest = 0;
    QStringList read;
    for (int n = 1; n <= maxLines; ++n) {
        const QString key = ident + QString::number(n);
        if (!ValueExists(section, key)) {
            continue;
        }
        while (read.size() < n - 1) {
            read.append(QString());
        }
        read.append(ReadString(section, key, QString()));
        highest = n;
    }
    if (highest > 0) {
        lines = read;
    }
    return highest;
}

void TDatabaseIniFile::WriteLines(const QString& section, const QString& ident, const QStringList& lines, int maxLines)
{
    // Two lines with maxLines 4 write ident1 and ident2 and delete ident3 and ident4; left in
    // place, the old tail would come back in ReadLines. Lines past maxLines are not written.
    for (int n = 1; n <= maxLines; ++n) {
        const QString key = ident + QString::number(n);
        if (n <= lines.size()) {
            WriteString(section, key, lines.at(n - 1));
        } else {
            DeleteKey(section, key);
        }
    }
}

void TDatabaseIniFile::ProcessKeys(const TMemIniFile& ini, const TKeyProcessor& process)
{
    ini.ForEachKey(process);
}

// Adds to what is here: keys that source lacks stay. The copy goes through WriteString, so it
// reaches the template too when UpdateTemplate is set.
void TDatabaseIniFile::CopyKeysFrom(const TMemIniFile& source)
{
    ProcessKeys(source, [this](const QString& section, const QString& key, const QString& value) {
        WriteString(section, key, value);
    });
}

void TDatabaseIniFile::UpdateFile()
{
    // A key whose value the template gives anyway need not be stored here.
    if (FTemplate && !FTemplateReadOnly) {
        // Gathered first and deleted afterwards, since deleting inside the walk would change the
        // lists being walked.
        QList<QPair<QString, QString>> given;
        ProcessKeys(*this, [&](const QString& section, const QString& key, const QString& value) {
            // A key the template lacks reads as empty there, so an empty value held here is
            // dropped as well.
            if (FTemplate->ReadString(section, key, QString()) == value) {
                given.append({section, key});
            }
        });
        for (const auto& [section, key] : std::as_const(given)) {
            DeleteKey(section, key);
        }
    }
    QSqlDatabase db = Connection();
    // A lost connection is said, not taken for none: what was to be stored would be dropped unsaid.
    if (!IsConnected() && !(db.isValid() && SqlConnectionLost(db.driver(), QSqlError()))) {
        // Reached with a removed connection or one closed without a loss. A lost one goes on to
        // StoreChanges, which raises if there is anything to store.
        return;
    }
    WithDatabaseErrors([&] { StoreChanges(db); });
}

bool TDatabaseIniFile::IsConnected() const
{
    const QSqlDatabase db = Connection();
    return db.isValid() && db.isOpen();
}

void TDatabaseIniFile::Load()
{
    // Without an open connection nothing is dropped: the keys, unsaved edits and FOriginal stay as
    // they are.
    if (!IsConnected()) {
        return;
    }
    QSqlDatabase db = Connection();
    WithDatabaseErrors([&] {
        const ISqlDialect& dialect = SqlDialectOf(db);
        QString sql = QStringLiteral("SELECT configsection, configkey, configvalue FROM %1 WHERE configroot = ?")
                          .arg(dialect.QuoteIdentifier(FTableName));
        QVariantList values {FRootKey};
        // Rows outside the filter get into neither copy, so a later save does not take them for
        // deleted keys.
        if (!FSectionFilter.isEmpty()) {
            sql += QStringLiteral(" AND configsection LIKE ?");
            values.append(FSectionFilter);
        }
        sql += QStringLiteral(" ORDER BY configsection, configkey");
        QSqlQuery query = ExecSql(db, sql, values);
        // Cleared only after the query has run, so a query that raises leaves the earlier keys in
        // place.
        Clear();
        // A read that fails part-way leaves no keys, loaded or compared with: a part of them taken for all would
        // have a later save delete the others from the table.
        auto forgetPart = qScopeGuard([this] {
            Clear();
            // The cast copies just the TMemIniFile part, the keys, without root, template or
            // flags.
            FOriginal = static_cast<const TMemIniFile&>(*this);
            FLoadedKey.clear();
        });
        bool any = false;
        while (NextSqlRow(query)) {
            const QString section = EmptyIfNull(query.value(0));
            const QString key = EmptyIfNull(query.value(1));
            // FOriginal gets the value without its null characters too, so removing them does not
            // by itself count as a change to store.
            const QString value = EmptyIfNull(query.value(2)).remove(QChar(0));
            // The base method is called directly: the override would also write each loaded row
            // into the template when UpdateTemplate is set.
            TMemIniFile::WriteString(section, key, value);
            any = true;
        }
        // What was loaded is also what UpdateFile compares with: one copy that shares the loaded lists.
        FOriginal = static_cast<const TMemIniFile&>(*this);
        // A root without rows leaves the earlier name: loading A with rows and then B without any
        // keeps A here, and RootPresent then asks the table about B.
        if (any) {
            FLoadedKey = FRootKey;
        }
        forgetPart.dismiss();
    });
}

// Compares the live keys with FOriginal in two walks, then stores the result. If FOriginal holds
// a=1, b=2, c=3 and the store holds a=1, b=5 and an empty d, then c is deleted, b is written, a is
// left alone and d is only noted as empty.
void TDatabaseIniFile::StoreChanges(QSqlDatabase& db)
{
    struct TChange
    {
        QString Section;
        QString Key;
        QString Value;
    };

    // Keys this store no longer holds (or holds empty) are deleted from the table, even when the template holds
    // them: otherwise the old value of this root would come back at the next load.
    QList<TChange> deletes;
    ProcessKeys(FOriginal, [&](const QString& section, const QString& key, const QString&) {
        // The base read keeps the template out; through the override a key deleted here could seem
        // present with the template's value.
        if (TMemIniFile::ReadString(section, key, QString()).isEmpty()) {
            deletes.append({section, key, {}});
        }
    });
    QList<TChange> writes;
    QList<TChange> empty;
    ProcessKeys(*this, [&](const QString& section, const QString& key, const QString& value) {
        if (value.isEmpty()) {
            // Empty values are not written. If the table had a row for the key, the first walk has
            // already listed it for deletion.
            empty.append({section, key, {}});
        } else if (FOriginal.ReadString(section, key, QString()) != value) {
            writes.append({section, key, value});
        }
    });
    // Comes before the check for an open connection, so a store without changes raises nothing
    // even when the connection is gone.
    if (deletes.isEmpty() && writes.isEmpty()) {
        return;
    }
    if (!db.isOpen()) {
        RaiseNotOpen(db,
                     QStringLiteral("The settings could not be stored: the database connection \"%1\" is not open.")
                         .arg(db.connectionName()));
    }

    const QString table = SqlDialectOf(db).QuoteIdentifier(FTableName);
    TSqlTransaction transaction(db);
    QSqlQuery deleteRow(db);
    PrepareSql(
        deleteRow,
        QStringLiteral("DELETE FROM %1 WHERE configroot = ? AND configsection = ? AND configkey = ?").arg(table));
    // No key is in both lists, as a delete needs a missing or empty value and a write a non-empty
    // one.
    for (const TChange& change : std::as_const(deletes)) {
        RunPreparedSql(deleteRow, {FRootKey, change.Section, change.Key});
    }
    // One statement that inserts or replaces: two programs saving the same new key at once leave one row.
    QSqlQuery writeRow(db);
    // The conflict clause needs a unique index or primary key on exactly these three columns;
    // without one the database rejects the statement.
    PrepareSql(writeRow,
               QStringLiteral("INSERT INTO %1 (configroot, configsection, configkey, configvalue) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (configroot, configsection, configkey) "
                              "DO UPDATE SET configvalue = excluded.configvalue")
                   .arg(table));
    for (const TChange& change : std::as_const(writes)) {
        RunPreparedSql(writeRow, {FRootKey, change.Section, change.Key, change.Value});
    }
    // FOriginal is changed only after the commit. If a statement raises before it, the differences
    // are still there for the next UpdateFile to find.
    transaction.Commit();

    // The table now holds this store's keys but the empty ones: a copy that shares this store's lists.
    FOriginal = static_cast<const TMemIniFile&>(*this);
    // These keys have no row now. Left in FOriginal, they would be listed for deletion again at
    // every later save.
    for (const TChange& change : std::as_const(empty)) {
        FOriginal.DeleteKey(change.Section, change.Key);
    }
}
