/*
 * Builds a database of one dialect with the current schema, two users, and the table and audit
 * objects working on it. Open has to succeed before the accessors or LogOnAs are used, because
 * they dereference what it creates. Close takes the parts down and puts the process-wide settings
 * back.
 */
#include "tests/data/ui/UsersWindowFixture.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "data/Audit.h"
#include "data/DatasetRoutines.h"
#include "data/PasswordHash.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/twTable.h"

void TUsersWindowFixture::AddDialectRows()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    if (TestSupport::PostgresServer()) {
        QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
    }
}

bool TUsersWindowFixture::Open(TSqlDialectKind kind)
{
    SetPasswordHashIterations(1000);
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& db = FDatabase->Db();
    // On failure the table and the audit stay null; Close can still be called, as resetting an
    // empty pointer does nothing.
    if (!UpgradeDatabaseIfNeeded(db, ufSilent)) {
        return false;
    }
    SetMainConnectionName(db.connectionName());
    // The last placeholder is the right to edit users, 1 for ann and 0 for vic; both may back up
    // and view examinations.
    const QString insert = QStringLiteral(
        "INSERT INTO admin (username, password, level, description, expirycycle, master, backup, edituser, viewexam) "
        "VALUES (?, ?, ?, ?, 0, 0, 1, ?, 1)");
    ExecSql(db,
            insert,
            {QStringLiteral("ann"),
             HashPassword(QStringLiteral("secret1")),
             int(ulAdministrator),
             QStringLiteral("Ann Able"),
             1});
    ExecSql(db,
            insert,
            {QStringLiteral("vic"),
             HashPassword(QStringLiteral("secret2")),
             int(ulViewer),
             QStringLiteral("Vic Viewer"),
             0});
    FTable = std::make_unique<TtwTable>();
    FTable->SetDatabaseName(db.connectionName());
    FTable->SetTableName(QStringLiteral("admin"));
    FTable->SetIndexFieldNames(QStringLiteral("username"));
    FAudit = std::make_unique<TAudit>(db);
    return true;
}

// The user, audit and table go before the database whose connection they work on, and the home
// folder goes last.
void TUsersWindowFixture::Close()
{
    FCurrent.reset();
    FAudit.reset();
    FTable.reset();
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    FDatabase.reset();
    FHome.reset();
    SetPasswordHashIterations(DefaultPasswordHashIterations);
}

QSqlDatabase& TUsersWindowFixture::Db()
{
    return FDatabase->Db();
}

TtwTable& TUsersWindowFixture::Table()
{
    return *FTable;
}

TAudit& TUsersWindowFixture::Audit()
{
    return *FAudit;
}

// Each call replaces the previous user, so a reference from an earlier call is no longer valid.
TUser& TUsersWindowFixture::LogOnAs(const QString& name)
{
    FCurrent = std::make_unique<TUser>();
    FCurrent->LoadFromDatabase(Db(), name);
    FAudit->SetUser(name);
    return *FCurrent;
}

QStringList TUsersWindowFixture::AuditTexts()
{
    QSqlQuery query = ExecSql(Db(), QStringLiteral("SELECT comment FROM audit ORDER BY id"));
    QStringList texts;
    while (query.next()) {
        texts.append(query.value(0).toString());
    }
    return texts;
}
