#pragma once

#include <QString>

class ISqlDialect;

// The expression that identifies a row of a table without a primary key: SQLite's rowid, PostgreSQL's ctid.
// A ctid moves when the row is updated, so whoever writes by it takes the new one back (RETURNING) at once.
QString RowIdentityExpression(const ISqlDialect& dialect);
