#include "platform/sql/SqliteCollation.h"

#include <sqlite3.h>

#include "platform/base/NameOrder.h"
#include "platform/sql/SqlError.h"

namespace
{
    constexpr char NameCollationName[] = "USERLOCALE";

    int CompareSqliteNames(void* collator, int aSize, const void* a, int bSize, const void* b)
    {
        // SQLite hands over UTF-8 without a terminating zero.
        const QString x = QString::fromUtf8(static_cast<const char*>(a), aSize);
        const QString y = QString::fromUtf8(static_cast<const char*>(b), bSize);
        return static_cast<const QCollator*>(collator)->compare(x, y);
    }

    void DeleteSqliteNameCollator(void* collator)
    {
        delete static_cast<QCollator*>(collator);
    }

    bool HasNameCollation(sqlite3* db)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_collation_list WHERE name = ?", -1, &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            throw ESqlError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_bind_text(statement, 1, NameCollationName, -1, SQLITE_STATIC);
        const int step = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            throw ESqlError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        return step == SQLITE_ROW;
    }
} // namespace

QString SqliteNameCollation()
{
    return QString::fromLatin1(NameCollationName);
}

void RegisterSqliteNameCollation(sqlite3* db)
{
    if (HasNameCollation(db)) {
        return;
    }
    // The connection owns its collator, which SQLite deletes with the connection: a connection is used by one
    // thread at a time, and so is its collator.
    auto* collator = new QCollator(NameCollator());
    const int result = sqlite3_create_collation_v2(
        db, NameCollationName, SQLITE_UTF8, collator, &CompareSqliteNames, &DeleteSqliteNameCollator);
    if (result != SQLITE_OK) {
        // SQLite does not call the destructor when it refuses.
        delete collator;
        throw ESqlError(QStringLiteral("SQLite refused the collation of names in the user's language: %1")
                            .arg(QString::fromUtf8(sqlite3_errstr(result))));
    }
}
