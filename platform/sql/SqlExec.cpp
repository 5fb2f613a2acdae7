/*
 * Runs statements through QSqlQuery and turns the driver's failure results into exceptions.
 * ExecSql executes the text directly or goes through PrepareSql and RunPreparedSql, and SqlScalar
 * and ExecSqlCount build on it. Errors the driver reports end in RaiseFailed, which picks the
 * exception type. A query that is run repeatedly must pass PrepareSql once before RunPreparedSql.
 */
#include "platform/sql/SqlExec.h"

#include <QRegularExpression>
#include <QSqlError>

#include "platform/sql/ConnectionLoss.h"
#include "platform/sql/SqlError.h"

namespace
{
    [[noreturn]] void RaiseFailed(const QSqlQuery& query, const QString& sql)
    {
        const QSqlError error = query.lastError();
        if (SqlConnectionLost(query.driver(), error)) {
            // A connection the driver has closed runs nothing and says nothing.
            const QString text = error.text().trimmed();
            throw ESqlConnectionLost(text.isEmpty() ? QStringLiteral("There is no connection to the database server.")
                                                    : text,
                                     sql,
                                     error,
                                     ConnectionLossWords(query.driver()));
        }
        // The server's words: the driver's own after them ("QPSQL: Unable to create query") tell the user nothing.
        const QString words = error.databaseText().trimmed();
        throw ESqlError(words.isEmpty() ? error.text().trimmed() : words, sql, error);
    }

    // SQLite reports the count of the last INSERT, UPDATE or DELETE for every later statement too, so only
    // those statements have a count of their own.
    bool ChangesRows(const QString& sql)
    {
        static const QRegularExpression firstWord(QStringLiteral("^(?:\\s+|--[^\\n]*\\n?|/\\*.*?\\*/)*(\\w+)"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        const QString word = firstWord.match(sql).captured(1).toUpper();
        return word == u"INSERT" || word == u"UPDATE" || word == u"DELETE" || word == u"REPLACE" || word == u"WITH";
    }
} // namespace

QSqlQuery ExecSql(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    // Takes effect only when set before the statement is prepared or run.
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            RaiseFailed(query, sql);
        }
        return query;
    }
    PrepareSql(query, sql);
    RunPreparedSql(query, values);
    return query;
}

void PrepareSql(QSqlQuery& query, const QString& sql)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        RaiseFailed(query, sql);
    }
}

void RunPreparedSql(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        query.bindValue(int(i), values.at(i));
    }
    if (!query.exec()) {
        RaiseFailed(query, query.lastQuery());
    }
}

bool NextSqlRow(QSqlQuery& query)
{
    if (query.next()) {
        return true;
    }
    // A false from next() is sorted out in order: a driver error, then a query that was not run.
    // Only an active query without an error is at its end.
    if (query.lastError().isValid()) {
        RaiseFailed(query, query.lastQuery());
    }
    if (!query.isActive()) {
        throw ESqlError(QStringLiteral("The statement has no rows to read: it was not run."), query.lastQuery());
    }
    return false;
}

QVariant SqlScalar(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = ExecSql(db, sql, values);
    // Both a missing row and an SQL NULL answer true to isNull(), so that test does not tell them
    // apart.
    return NextSqlRow(query) ? query.value(0) : QVariant();
}

int ExecSqlCount(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    const QSqlQuery query = ExecSql(db, sql, values);
    // Without this check, a CREATE TABLE run after an UPDATE of three rows would report 3.
    if (db.driverName() == u"QSQLITE" && !ChangesRows(sql)) {
        return 0;
    }
    // An unknown count comes from Qt as -1 and is returned as 0.
    return qMax(0, query.numRowsAffected());
}
