/*
 * Opens, checks and queries SQLite and PostgreSQL through their C interfaces, and compares texts
 * with ICU. A statement prepared or a query sent here is then read by KeepSqliteRows or
 * KeepPostgresRows. A failure on these paths ends in PlainRowsFailed, which aborts, so callers get
 * no error value to test.
 */
#include "PlainRows.h"

#include <cstdio>
#include <cstdlib>

#include <unicode/ucol.h>

#include <QCollator>
#include <QSqlDatabase>

#include "platform/sql/PostgresHandles.h"

void PlainRowsFailed(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

sqlite3* OpenPlainSqlite(const char* fileName)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fileName, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite gives a handle even when opening fails, so the message can be read from it.
        PlainRowsFailed(sqlite3_errmsg(db));
    }
    return db;
}

sqlite3_stmt* PreparePlainSqlite(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        PlainRowsFailed(sqlite3_errmsg(db));
    }
    return statement;
}

PGconn* PlainPostgresConnection(const QSqlDatabase& db)
{
    PGconn* connection = PostgresDriverHandle(db.driver());
    // Idle means neither a command running nor a transaction open; a query sent in the middle of
    // either would mix with the driver's own work.
    if (connection == nullptr || PQtransactionStatus(connection) != PQTRANS_IDLE) {
        PlainRowsFailed("The database's connection is not an idle PostgreSQL connection.");
    }
    return connection;
}

void SendPlainPostgres(PGconn* connection, const char* sql, const char* parameter)
{
    // A statement without values goes as one simple query, as the driver sends it; with a value, as a statement of
    // its own with the value bound.
    const int sent = parameter == nullptr
                         ? PQsendQuery(connection, sql)
                         : PQsendQueryParams(connection, sql, 1, nullptr, &parameter, nullptr, nullptr, 0);
    // Single-row mode can be chosen only right after sending, before the first PQgetResult.
    if (sent == 0 || PQsetSingleRowMode(connection) == 0) {
        PlainRowsFailed(PQerrorMessage(connection));
    }
}

TPlainCollator::TPlainCollator(const QCollator& settings)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls do nothing once the status holds a failure, so the one check after the last
    // attribute covers them all. Warnings, such as a fallback to another locale, pass it.
    FCollator = ucol_open(settings.locale().name().toLatin1().constData(), &status);
    // Case tells apart only texts otherwise the same (the third strength); without it, case is not seen at all.
    ucol_setAttribute(FCollator,
                      UCOL_STRENGTH,
                      settings.caseSensitivity() == Qt::CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY,
                      &status);
    ucol_setAttribute(FCollator, UCOL_NUMERIC_COLLATION, settings.numericMode() ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(
        FCollator, UCOL_ALTERNATE_HANDLING, settings.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        PlainRowsFailed(u_errorName(status));
    }
}

TPlainCollator::~TPlainCollator()
{
    ucol_close(FCollator);
}

int TPlainCollator::Compare(std::string_view a, std::string_view b) const
{
    // The lengths are given, so the texts need no terminating zero; those kept in pooled rows have
    // none.
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(FCollator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
}
