/*
 * Reads the legacy admin table once, at construction, into an SQLite database in memory and into a
 * map from user name to password hash. Fill unscrambles and hashes each password and puts the
 * result in both places, one for the log-on window and one for PasswordHash. The in-memory
 * database lives as long as its named connection, which Fill opens and the destructor closes.
 */
#include "conversion/LegacyUserTable.h"

#include <QUuid>

#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "data/PasswordHash.h"
#include "data/SchemaScript.h"
#include "data/twTable.h"
#include "conversion/LegacyPasswordTable.h"
#include "conversion/LegacyRowWriter.h"

TLegacyUserTable::TLegacyUserTable(const QString& folder, const TLegacyPasswordTable& passwords)
    : FConnectionName(QStringLiteral("vtLegacyUsers") + QUuid::createUuid().toString(QUuid::Id128))
{
    try {
        Fill(folder, passwords);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed here. The
        // test covers a failure before Fill opened it, such as an unreadable admin.db.
        if (QSqlDatabase::contains(FConnectionName)) {
            CloseSqlConnection(FConnectionName);
        }
        throw;
    }
    FTable = std::make_unique<TtwTable>(dtADO);
    FTable->SetDatabaseName(FConnectionName);
    FTable->SetTableName(QStringLiteral("admin"));
}

void TLegacyUserTable::Fill(const QString& folder, const TLegacyPasswordTable& passwords)
{
    TParadoxTable legacy(folder, QStringLiteral("admin.db"), [](QByteArrayView bytes) { return AnsiToString(bytes); });
    TSqlConnectionParams params;
    params.Kind = TSqlDialectKind::skSQLite;
    params.DataSource = QStringLiteral(":memory:");
    QSqlDatabase db = OpenSqlConnection(params, FConnectionName);
    ExecSql(db, Schema::CreateTableStatement(SqlDialect(params.Kind), *Schema::FindTable(QStringLiteral("admin"))));

    TLegacyRowWriter writer(db, QStringLiteral("admin"), legacy.Fields());
    const int nameIndex = legacy.FieldIndex(QStringLiteral("username"));
    const int passwordIndex = legacy.FieldIndex(QStringLiteral("password"));
    while (legacy.Next()) {
        QVariantList values;
        for (int i = 0; i < legacy.Fields().size(); ++i) {
            values.append(legacy.Value(i));
        }
        const QString userName = values.value(nameIndex).toString().trimmed();
        const QString password = passwords.Unscramble(values.value(passwordIndex).toString());
        const QString hash = password.isEmpty() ? QString() : HashPassword(password);
        // The key is trimmed and lower-cased just as PasswordHash does it: "Anna " is stored and
        // found as "anna". Of two rows with the same key, the later hash stands.
        FHashes.insert(userName.toLower(), hash);
        if (passwordIndex >= 0) {
            values[passwordIndex] = hash.isEmpty() ? QVariant() : QVariant(hash);
        }
        writer.Insert(values);
    }
}

TLegacyUserTable::~TLegacyUserTable()
{
    // The table works through the connection, so it goes first.
    FTable.reset();
    CloseSqlConnection(FConnectionName);
}

TtwTable& TLegacyUserTable::Table()
{
    return *FTable;
}

QString TLegacyUserTable::PasswordHash(const QString& userName) const
{
    return FHashes.value(userName.trimmed().toLower());
}
