#include "platform/sql/SqlTransaction.h"

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

TSqlTransaction::TSqlTransaction(QSqlDatabase& db)
    : FDb(db)
{
    const bool sqlite = SqlDialectOf(db).Kind() == TSqlDialectKind::skSQLite;
    ExecSql(FDb, sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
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
        ExecSql(FDb, QStringLiteral("COMMIT"));
        FActive = false;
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
    FActive = false;
    ExecSql(FDb, QStringLiteral("ROLLBACK"));
}
