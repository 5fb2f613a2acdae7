#pragma once

#include <QString>

struct sqlite3;

// The collation by which SQLite statements put texts in the order of NameCollator (platform/base/NameOrder.h), the
// order of the user's language: "ORDER BY candname COLLATE USERLOCALE". Every connection the program opens to a
// SQLite database has it, the read-only ones of the row streams too.
QString SqliteNameCollation();

// Gives the connection the collation, with a collator of the user's locale of its own; nothing when it has it
// already. Raises ESqlError when SQLite refuses it.
void RegisterSqliteNameCollation(sqlite3* db);
