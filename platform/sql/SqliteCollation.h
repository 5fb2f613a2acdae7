#pragma once

#include <QString>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// The collation by which SQLite statements put texts in the order of NameCollator (platform/base/NameOrder.h), the
// order of the user's language: "ORDER BY candname COLLATE USERLOCALE". Every connection the program opens to a
// SQLite database has it, the read-only ones of the row streams too.
QString SqliteNameCollation();

// The Qt driver's own connection when the connection is a SQLite one, else nullptr.
sqlite3* SqliteDriverHandle(const QSqlDatabase& db);

// The statement of a SELECT run through the Qt driver on a SQLite connection, when it stands on the first row: the
// driver steps to it as it runs the query, and the query has given no row yet. Its rows can then be read straight
// from the statement, that row first, then stepping on. Else nullptr (another driver, no rows, rows already read).
sqlite3_stmt* SqliteStatementOnFirstRow(const QSqlQuery& query);

// Gives the connection the collation, with a collator of the user's locale of its own; nothing when it has it
// already. Raises ESqlError when SQLite refuses it.
void RegisterSqliteNameCollation(sqlite3* db);
