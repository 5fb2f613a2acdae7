#pragma once

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// The Qt driver's own connection when the connection is a SQLite one, else nullptr.
sqlite3* SqliteDriverHandle(const QSqlDatabase& db);

// The statement of a SELECT run through the Qt driver on a SQLite connection, when it stands on the first row: the
// driver steps to it as it runs the query, and the query has given no row yet. Its rows can then be read straight
// from the statement, that row first, then stepping on. Else nullptr (another driver, no rows, rows already read).
sqlite3_stmt* SqliteStatementOnFirstRow(const QSqlQuery& query);
