#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "PooledRows.h"

class QCollator;
class QSqlDatabase;
struct UCollator;

// The floors' plain programs on the databases' own interfaces: what they open, how they read every value of a long
// result into pooled rows, and the collator they order names with.

// Stops the benchmark program: a floor that cannot read has nothing to be measured against.
[[noreturn]] void PlainRowsFailed(const char* message);

// A read-only connection of its own to a SQLite file, opened as the program's own reader opens one: without SQLite's
// mutex, the connection being used by one thread at a time.
sqlite3* OpenPlainSqlite(const char* fileName);
sqlite3_stmt* PreparePlainSqlite(sqlite3* db, const char* sql);

// Every row a statement gives, each value kept by its storage class, into rows of the statement's columns and
// `extraColumns` more, which afterRow(rows, cells) sets once the statement's are.
template <typename TAfterRow>
TPooledRows KeepSqliteRows(sqlite3_stmt* statement, std::size_t extraColumns, TAfterRow afterRow)
{
    const int width = sqlite3_column_count(statement);
    TPooledRows rows(std::size_t(width) + extraColumns);
    int step = SQLITE_OK;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::uint64_t* cells = rows.NewRow();
        for (int column = 0; column < width; ++column) {
            const auto at = std::size_t(column);
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                rows.SetNull(cells, at);
                break;
            case SQLITE_INTEGER:
                rows.SetInteger(cells, at, sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                rows.SetFloat(cells, at, sqlite3_column_double(statement, column));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                rows.SetText(cells, at, text, std::size_t(sqlite3_column_bytes(statement, column)));
                break;
            }
            default: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
                rows.SetText(cells, at, bytes, std::size_t(sqlite3_column_bytes(statement, column)));
                break;
            }
            }
        }
        afterRow(rows, cells);
    }
    if (step != SQLITE_DONE) {
        PlainRowsFailed(sqlite3_errmsg(sqlite3_db_handle(statement)));
    }
    return rows;
}

// The Qt driver's own libpq connection of a PostgreSQL database, idle: the connection the program's datasets read
// their rows on, so that a floor reading on it asks the same server session, with the same settings, for the same
// rows. It stays the driver's: the floor leaves it idle again and never finishes it.
PGconn* PlainPostgresConnection(const QSqlDatabase& db);

// Sends a query, of one text parameter or none (a null parameter), and asks for its rows one at a time (single-row
// mode), its results as text, as the program's driver asks for them.
void SendPlainPostgres(PGconn* connection, const char* sql, const char* parameter);

// Every row of the query sent, integer and floating-point columns kept as numbers, every other value as its text,
// into rows of the result's columns and `extraColumns` more, which afterRow(rows, cells) sets.
template <typename TAfterRow>
TPooledRows KeepPostgresRows(PGconn* connection, std::size_t extraColumns, TAfterRow afterRow)
{
    constexpr Oid Int2Oid = 21;
    constexpr Oid Int4Oid = 23;
    constexpr Oid Int8Oid = 20;
    constexpr Oid Float4Oid = 700;
    constexpr Oid Float8Oid = 701;

    enum TParse : std::uint8_t
    {
        paInteger,
        paFloat,
        paText
    };

    TPooledRows rows;
    TParse parse[64] = {};
    int width = -1;
    while (PGresult* result = PQgetResult(connection)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            if (width < 0) {
                width = PQnfields(result);
                if (width > int(std::size(parse))) {
                    PlainRowsFailed("too many columns for the plain reader");
                }
                rows = TPooledRows(std::size_t(width) + extraColumns);
                for (int column = 0; column < width; ++column) {
                    const Oid type = PQftype(result, column);
                    parse[column] = type == Int2Oid || type == Int4Oid || type == Int8Oid ? paInteger
                                    : type == Float4Oid || type == Float8Oid              ? paFloat
                                                                                          : paText;
                }
            }
            std::uint64_t* cells = rows.NewRow();
            for (int column = 0; column < width; ++column) {
                const auto at = std::size_t(column);
                if (PQgetisnull(result, 0, column) != 0) {
                    rows.SetNull(cells, at);
                    continue;
                }
                const char* text = PQgetvalue(result, 0, column);
                const auto length = std::size_t(PQgetlength(result, 0, column));
                switch (parse[column]) {
                case paInteger: {
                    std::int64_t value = 0;
                    std::from_chars(text, text + length, value);
                    rows.SetInteger(cells, at, value);
                    break;
                }
                case paFloat: {
                    double value = 0;
                    std::from_chars(text, text + length, value);
                    rows.SetFloat(cells, at, value);
                    break;
                }
                case paText:
                    rows.SetText(cells, at, text, length);
                    break;
                }
            }
            afterRow(rows, cells);
        } else if (status != PGRES_TUPLES_OK) {
            PlainRowsFailed(PQresultErrorMessage(result));
        }
        PQclear(result);
    }
    return rows;
}

// A collator on ICU's own interface with the settings of a QCollator (its locale, case, numbers and punctuation),
// comparing UTF-8 texts as they come from the database.
class TPlainCollator final
{
public:
    explicit TPlainCollator(const QCollator& settings);
    ~TPlainCollator();
    TPlainCollator(const TPlainCollator&) = delete;
    TPlainCollator& operator=(const TPlainCollator&) = delete;

    int Compare(std::string_view a, std::string_view b) const;

private:
    UCollator* FCollator = nullptr;
};
