#pragma once

#include <QStringList>

#include "platform/sql/SqlDialect.h"

// The databases beside the one the parameters describe, by name: on PostgreSQL the server's databases that take
// connections, on SQLite the ".db" files of the database file's folder without the extension. Raises ESqlError
// when the server cannot be reached.
QStringList SqlDatabaseNames(const TSqlConnectionParams& params);
