/*
 * Copies a SQLite result from the statement behind a QSqlQuery straight into typed cells.
 * FetchSqliteRows makes its checks before it adds a row; the statement then already stands on its
 * first row, so each pass stores the current row and steps afterwards. The steps bypass the query,
 * so it is finished both at the end of the rows and when a step fails.
 */
#include "data/DatasetSqliteFetch.h"

#include <cstddef>
#include <new>

#include <sqlite3.h>

#include <QSqlQuery>
#include <QString>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqliteHandles.h"
#include "data/DatasetRows.h"

namespace
{
    bool IsAscii(const unsigned char* bytes, std::size_t length)
    {
        unsigned char any = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // Gathers the bits of all bytes, so that one test at the end finds any with the top
            // bit set. No bytes count as ASCII.
            any |= bytes[i];
        }
        return any < 0x80;
    }

    void StoreSqliteValue(sqlite3_stmt* statement, int column, TDatasetRows& rows, std::uint64_t* cells, int slot)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            // SQLite types each value rather than the column, so a NULL tells no type and is kept
            // as a null text.
            rows.SetNull(cells, slot, QMetaType::QString);
            break;
        case SQLITE_INTEGER:
            rows.SetLongLong(cells, slot, sqlite3_column_int64(statement, column));
            break;
        case SQLITE_FLOAT:
            rows.SetDouble(cells, slot, sqlite3_column_double(statement, column));
            break;
        case SQLITE_BLOB:
            // SQLite gives a null pointer for a blob of no bytes, which SetBytes keeps as a null
            // array.
            rows.SetBytes(cells,
                          slot,
                          static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          std::size_t(sqlite3_column_bytes(statement, column)));
            break;
        default: {
            // Plain ASCII widens as it is; any other text is what SQLite makes of it as UTF-16, as the driver reads it.
            const unsigned char* bytes = sqlite3_column_text(statement, column);
            // Asked only after sqlite3_column_text, which may convert the value to UTF-8 and so
            // change its size.
            const std::size_t length = std::size_t(sqlite3_column_bytes(statement, column));
            if (bytes != nullptr && IsAscii(bytes, length)) {
                rows.SetAsciiText(cells, slot, reinterpret_cast<const char*>(bytes), length);
                break;
            }
            // This may convert the value in place, so bytes must not be used from here on.
            const void* units = sqlite3_column_text16(statement, column);
            // A null pointer alone does not prove a failure; the error code decides.
            if (units == nullptr && sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM) {
                throw std::bad_alloc();
            }
            rows.SetText(cells,
                         slot,
                         QStringView(static_cast<const char16_t*>(units),
                                     qsizetype(sqlite3_column_bytes16(statement, column)) / 2));
            break;
        }
        }
    }
} // namespace

bool FetchSqliteRows(QSqlQuery& query, TDatasetRows& rows, const std::vector<int>& columns, quint64& nextSerial)
{
    // Other policies make numbers of another type, which only the driver knows how to give.
    const QSql::NumericalPrecisionPolicy policy = query.numericalPrecisionPolicy();
    if (policy == QSql::LowPrecisionInt32 || policy == QSql::LowPrecisionInt64) {
        return false;
    }
    sqlite3_stmt* statement = SqliteStatementOnFirstRow(query);
    // Slot i fills cell i, so the rows must have been reset to exactly this many columns.
    if (statement == nullptr || int(columns.size()) != rows.Width()) {
        return false;
    }
    const int statementColumns = sqlite3_column_count(statement);
    // Runs before the first row is started, so that false leaves the rows as they were. Of 3
    // statement columns, 2 is the highest allowed; a negative number passes and leaves its slot
    // unset.
    for (const int column : columns) {
        if (column >= statementColumns) {
            return false;
        }
    }
    const int width = int(columns.size());
    for (;;) {
        std::uint64_t* cells = rows.StartRow();
        for (int slot = 0; slot < width; ++slot) {
            const int column = columns[std::size_t(slot)];
            if (column < 0) {
                rows.SetInvalid(cells, slot);
            } else {
                StoreSqliteValue(statement, column, rows, cells, slot);
            }
        }
        // The counter is the caller's and runs on: 7 before a fetch of three rows is 10 after it.
        rows.EndRow(cells, nextSerial++);
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            // Copied before finish, which resets the statement and may change the message.
            const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
            query.finish();
            throw ESqlError(message, query.lastQuery());
        }
    }
    // The driver still thinks the first row is to come: it is told the rows are done.
    query.finish();
    return true;
}
