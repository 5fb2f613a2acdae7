#include "platform/sql/PostgresHandles.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

pg_conn* PostgresDriverHandle(const QSqlDriver* driver)
{
    const QVariant handle = driver != nullptr ? driver->handle() : QVariant();
    // The driver names the handle's type by libpq's structure.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)) {
        return nullptr;
    }
    return *static_cast<pg_conn* const*>(handle.constData());
}

pg_result* PostgresQueryResult(const QSqlQuery& query)
{
    const QVariant handle = query.result() != nullptr ? query.result()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0)) {
        return nullptr;
    }
    return *static_cast<pg_result* const*>(handle.constData());
}
