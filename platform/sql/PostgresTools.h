#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"

// The PostgreSQL side of a data-link file's values, and the server's own client programs (pg_dump, pg_restore)
// run for a database.

// "host", "host:port", "/socket/folder" or "/socket/folder:port".
struct TPostgresHostPort
{
    QString Host;
    int Port = 0; // 0: the default port
};

TPostgresHostPort SplitPostgresDataSource(const QString& dataSource);

// The libpq connection string of the parameters (without the password), every value quoted, so that no value can
// add a setting of its own.
QString PostgresConnInfo(const TSqlConnectionParams& params);

// Runs a client program with an argument list (never through a shell) and returns its standard output. A password
// of the parameters reaches the program only through a private password file that exists while it runs; the
// program never prompts. Raises ESqlError with the program's own error text when it cannot start, fails or runs
// longer than an hour.
QByteArray RunPostgresTool(const QString& program, const QStringList& arguments, const TSqlConnectionParams& params);

// Told the lines a client program wrote to its standard error since the last call (none at times): once as it
// starts and at least every 50 ms while it runs; answers whether it may go on.
using TPostgresToolWatch = std::function<bool(const QStringList& errorLines)>;

// The same, its messages in English for the watch to read; when the watch answers false the program is ended and
// nothing is returned.
std::optional<QByteArray> RunPostgresTool(const QString& program,
                                          const QStringList& arguments,
                                          const TSqlConnectionParams& params,
                                          const TPostgresToolWatch& watch);
