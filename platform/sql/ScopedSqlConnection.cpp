/*
 * Ties a registered Qt connection to an object's lifetime, handing out its handle by reference
 * until the destructor closes it.
 */
#include "platform/sql/ScopedSqlConnection.h"

#include "platform/sql/SqlDialect.h"

TScopedSqlConnection::TScopedSqlConnection(QSqlDatabase db)
    : FDb(std::move(db))
{}

TScopedSqlConnection::~TScopedSqlConnection()
{
    // The name is read first, because the handle must be emptied before the connection can be
    // removed.
    const QString name = FDb.connectionName();
    FDb = QSqlDatabase();
    CloseSqlConnection(name);
}

QSqlDatabase& TScopedSqlConnection::Db()
{
    return FDb;
}
