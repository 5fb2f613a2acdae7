#include "platform/sql/PostgresHandles.h"

#include <atomic>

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
    // A read asks for every row's result: the type the driver names by libpq's structure is known by its number once
    // its name has been compared, which costs more than the rest of the call.
    static std::atomic<int> resultType {QMetaType::UnknownType};
    const QVariant handle = query.result() != nullptr ? query.result()->handle() : QVariant();
    if (!handle.isValid()) {
        return nullptr;
    }
    const int type = handle.metaType().id();
    if (type != resultType.load(std::memory_order_relaxed)) {
        if (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0) {
            return nullptr;
        }
        resultType.store(type, std::memory_order_relaxed);
    }
    return *static_cast<pg_result* const*>(handle.constData());
}
