/*
 * Runs SQL text batch by batch over a connection that is opened only when a batch has statements.
 * SplitSqlBatches cuts the text, and Run cuts each batch into statements, calls EnsureOpen and
 * gathers either row text or a count of changed rows. FOpen links EnsureOpen with the destructor,
 * which closes only what was opened.
 */
#include "tools/parse/SqlBatchRunner.h"

#include <atomic>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "foundation/Exceptions.h"
#include "foundation/UdlFile.h"

namespace
{
    QString FieldText(const QVariant& value, bool& ok)
    {
        ok = value.canConvert<QString>();
        return ok ? value.toString() : QString();
    }

    // The fields of the current row: a tab goes before a field only when the line so far is not empty; a null
    // field adds nothing; a field whose text cannot be read adds "[ERROR]".
    QString RowLine(const QSqlQuery& query)
    {
        QString line;
        const QSqlRecord record = query.record();
        // Skipped nulls leave no gap, so the fields 1, null, 3 give "1" and "3" with a single tab
        // between them.
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = query.value(i);
            if (value.isNull()) {
                continue;
            }
            if (!line.isEmpty()) {
                line += u'\t';
            }
            bool ok = false;
            const QString text = FieldText(value, ok);
            line += ok ? text : QStringLiteral("[ERROR]");
        }
        return line;
    }
} // namespace

QStringList SplitSqlBatches(const QString& sql)
{
    // The lookahead consumes nothing, so text behind "GO" on the same line opens the next batch.
    // The Unicode option lets \w cover letters beyond ASCII.
    static const QRegularExpression separator(QStringLiteral("\\r?\\nGO(?!\\w)"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    return sql.split(separator);
}

TSqlConnectionParams ParseConnectionString(const QString& connectionString)
{
    TUdlFile dataLink;
    dataLink.SetConnectionString(connectionString);
    return dataLink.ConnectionParams();
}

TSqlBatchRunner::TSqlBatchRunner(const QString& connectionString)
    : FConnectionString(connectionString)
{
    static std::atomic<int> serial {0};
    // Qt finds connections by name, so every runner takes a new number to keep its connection
    // apart from the others.
    FConnectionName = QStringLiteral("parse-sql-%1").arg(++serial);
}

TSqlBatchRunner::~TSqlBatchRunner()
{
    if (FOpen) {
        CloseSqlConnection(FConnectionName);
    }
}

std::optional<QString> TSqlBatchRunner::Run(const QString& batch, bool results)
{
    const QStringList statements = SplitSqlScript(batch);
    if (statements.isEmpty()) {
        return std::nullopt;
    }
    EnsureOpen();
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    QString lines;
    qint64 affected = 0;
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(statement)) {
            throw ETwError(query.lastError().text());
        }
        if (query.isSelect()) {
            while (NextSqlRow(query)) {
                lines += RowLine(query) + QStringLiteral("\r\n");
            }
        } else if (query.numRowsAffected() > 0) {
            affected += query.numRowsAffected();
        }
    }
    return results ? lines : QString::number(affected);
}

void TSqlBatchRunner::EnsureOpen()
{
    if (FOpen) {
        return;
    }
    const TSqlConnectionParams params = ParseConnectionString(FConnectionString);
    if (params.Kind == TSqlDialectKind::skSQLite && !QFileInfo(params.DataSource).isFile()) {
        // A query against a mistyped file name must not create an empty database there.
        throw ETwError(QStringLiteral("Database file not found: %1").arg(params.DataSource));
    }
    OpenSqlConnection(params, FConnectionName);
    // Set only after opening succeeded: if that throws, the next batch tries again and the
    // destructor has nothing to close.
    FOpen = true;
}
