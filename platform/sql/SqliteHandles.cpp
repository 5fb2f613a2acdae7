/*
 * Reaches beneath Qt's SQL classes to the raw SQLite pointers they wrap. Both functions take the
 * handle as a QVariant and compare its type name before casting, so another driver's handle yields
 * nullptr. The pointers stay owned by Qt, so callers must neither close nor finalize them.
 */
#include "platform/sql/SqliteHandles.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

sqlite3* SqliteDriverHandle(const QSqlDatabase& db)
{
    if (db.driver() == nullptr) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    // The variant holds the pointer itself, so constData() is the address of a pointer and is read
    // through once.
    return *static_cast<sqlite3* const*>(handle.constData());
}

sqlite3_stmt* SqliteStatementOnFirstRow(const QSqlQuery& query)
{
    if (!query.isActive() || !query.isSelect() || query.at() != QSql::BeforeFirstRow || query.result() == nullptr) {
        return nullptr;
    }
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) {
        return nullptr;
    }
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    // A statement stepped to a row has that row's values; one never stepped, or past its last row, has none.
    if (statement == nullptr || sqlite3_data_count(statement) == 0) {
        return nullptr;
    }
    return statement;
}
