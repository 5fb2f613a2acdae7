#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"

// Cuts SQL text into batches where a line holds "GO" as a word of its own at its start: the line break and "GO"
// are dropped and the next batch starts right after them. "GOTO" or "GOALS" at the start of a line do not cut.
QStringList SplitSqlBatches(const QString& sql);

// Reads a connection string "Provider=...;Data Source=...;Initial Catalog=...;User ID=...;Password=..." as a
// data-link file holds it (names ignoring case). Provider "SQLite" takes Data Source as the database file (path
// tags expanded); "PostgreSQL" takes Data Source as host, host:port or socket folder, Initial Catalog as the
// database and User ID as the log-in. Raises ETwError for another provider or a missing database.
TSqlConnectionParams ParseConnectionString(const QString& connectionString);

// Runs the batches of one SQL tag over one connection, opened on the first batch and closed with the object.
class TSqlBatchRunner final
{
public:
    explicit TSqlBatchRunner(const QString& connectionString);
    ~TSqlBatchRunner();
    TSqlBatchRunner(const TSqlBatchRunner&) = delete;
    TSqlBatchRunner& operator=(const TSqlBatchRunner&) = delete;

    // Runs the statements of one batch in order. With results, the rows that they return, one line each (field
    // texts joined by tabs, every line followed by CR LF); otherwise the number of rows they changed, in decimal.
    // Nullopt for a batch without statements. Raises ETwError with the database's message when a statement or
    // the connection fails.
    std::optional<QString> Run(const QString& batch, bool results);

private:
    void EnsureOpen();

    QString FConnectionString;
    QString FConnectionName;
    bool FOpen = false;
};
