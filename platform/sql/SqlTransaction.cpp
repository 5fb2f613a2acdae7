/*
 * Runs nested transactions by plain SQL statements. A per-thread counter for each connection name
 * picks the form: level 1 is a real transaction, deeper levels are savepoints named by their
 * level. End sets the counter to FLevel - 1, so inner objects must end before outer ones.
 */
#include "platform/sql/SqlTransaction.h"

#include <QHash>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

namespace
{
    // How many transactions of this class are open per connection; connections belong to one thread.
    int& OpenLevels(const QString& connectionName)
    {
        thread_local QHash<QString, int> levels;
        return levels[connectionName];
    }

    QString Savepoint(int level)
    {
        return QStringLiteral("vt_savepoint_%1").arg(level);
    }
} // namespace

TSqlTransaction::TSqlTransaction(QSqlDatabase& db)
    : FDb(db)
{
    // The counter rises only after the statement succeeded: when the constructor throws, no
    // destructor runs to lower it again.
    const int level = OpenLevels(FDb.connectionName()) + 1;
    if (level == 1) {
        const bool sqlite = SqlDialectOf(db).Kind() == TSqlDialectKind::skSQLite;
        ExecSql(FDb, sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else {
        ExecSql(FDb, QStringLiteral("SAVEPOINT ") + Savepoint(level));
    }
    FLevel = level;
    OpenLevels(FDb.connectionName()) = level;
    FActive = true;
}

TSqlTransaction::~TSqlTransaction()
{
    try {
        Rollback();
    } catch (const ESqlError&) {
        // A connection that went away has rolled back by itself.
    }
}

void TSqlTransaction::Commit()
{
    if (!FActive) {
        return;
    }
    try {
        ExecSql(FDb, FLevel == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + Savepoint(FLevel));
        End();
    } catch (const ESqlError&) {
        Rollback();
        throw;
    }
}

void TSqlTransaction::Rollback()
{
    if (!FActive) {
        return;
    }
    // Ended first, so that a failing statement leaves neither the level counted nor the rollback
    // to be tried again.
    End();
    if (FLevel == 1) {
        ExecSql(FDb, QStringLiteral("ROLLBACK"));
    } else {
        ExecSql(FDb, QStringLiteral("ROLLBACK TO SAVEPOINT ") + Savepoint(FLevel));
        // Rolling back to a savepoint leaves it on the stack; releasing removes it.
        ExecSql(FDb, QStringLiteral("RELEASE SAVEPOINT ") + Savepoint(FLevel));
    }
}

void TSqlTransaction::End()
{
    FActive = false;
    OpenLevels(FDb.connectionName()) = FLevel - 1;
}
