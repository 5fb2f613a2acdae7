#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Running single statements. Each raises ESqlError (with the statement) when the statement fails.

// Runs a statement. With values, the statement is prepared and the values are bound to its "?" placeholders in
// order; without, it runs as it is (PostgreSQL cannot prepare statements such as CREATE, VACUUM or REINDEX).
// The returned query is forward-only and positioned before its first row.
QSqlQuery ExecSql(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Moves the query to its next row; false once its rows have ended. Raises ESqlError (with the statement) where the
// read failed instead: the driver's next() answers false for both, as when the connection is lost midway through a
// forward read, which a caller must never take for the end of the rows. Every read loop goes through it.
bool NextSqlRow(QSqlQuery& query);

// The first column of the first row, or an invalid QVariant when no row comes back.
QVariant SqlScalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The number of rows the statement changed (0 when the driver does not know).
int ExecSqlCount(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A statement run many times: prepared once, then bound and run for each row of values. Each raises ESqlError.
void PrepareSql(QSqlQuery& query, const QString& sql);
void RunPreparedSql(QSqlQuery& query, const QVariantList& values);
