/*
 * Writes, lists, counts and archives the rows of the audit table. Write and ViewLines take their
 * SQL from the virtual GetFieldList, GetValues and GetViewSQL, so an override changes which
 * columns are filled or shown without touching the methods that run it. ArchiveCount and Archive
 * share the condition built by OlderThan, which keeps the count and the archived rows on the same
 * rule. The connection is looked up by name when an operation runs, so SetConnection must come
 * before anything is to be stored.
 */
#include "data/Audit.h"

#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/DateText.h"
#include "foundation/InOutError.h"

namespace
{
    // Rows deleted per statement: few enough placeholders for every driver.
    constexpr int DeleteBatch = 500;
} // namespace

TAudit::TAudit(const QSqlDatabase& connection)
{
    SetConnection(connection);
}

TAudit::~TAudit() = default;

QSqlDatabase TAudit::Connection() const
{
    // The false stops Qt from opening a closed connection as a side effect of the lookup.
    return IsConnected() ? QSqlDatabase::database(FConnectionName, false) : QSqlDatabase();
}

void TAudit::SetConnection(const QSqlDatabase& connection)
{
    // Only the name is kept: a stored QSqlDatabase copy would keep the connection in use when
    // QSqlDatabase::removeDatabase is called for it.
    FConnectionName = connection.isValid() ? connection.connectionName() : QString();
}

QString TAudit::User() const
{
    return FUser;
}

void TAudit::SetUser(const QString& user)
{
    FUser = user;
}

bool TAudit::IsConnected() const
{
    return !FConnectionName.isEmpty() && QSqlDatabase::contains(FConnectionName);
}

QSqlDatabase TAudit::RequireConnection() const
{
    if (!IsConnected()) {
        throw EDatabaseError(QStringLiteral("The audit log has no database connection."));
    }
    return QSqlDatabase::database(FConnectionName, false);
}

QString TAudit::GetCaption() const
{
    return QStringLiteral("Audit Log");
}

QString TAudit::GetFieldList() const
{
    return QStringLiteral("datetime, username, comment");
}

TAudit::TStatement TAudit::GetViewSQL() const
{
    return {QStringLiteral("SELECT * FROM audit ORDER BY id DESC"), {}};
}

TAudit::TStatement TAudit::GetValues(const QString& text) const
{
    const QSqlDatabase db = Connection();
    // The time is an SQL expression pasted into the text so that the server evaluates it; only the
    // user and the text are bound. The order must match GetFieldList: now for datetime, then one
    // placeholder for username and one for comment.
    const QString now = db.isValid() ? SqlDialectOf(db).CurrentDateTime() : QStringLiteral("CURRENT_TIMESTAMP");
    return {now + QStringLiteral(", ?, ?"), {FUser, text}};
}

void TAudit::Write(const QString& text)
{
    if (!IsConnected()) {
        return;
    }
    QSqlDatabase db = Connection();
    const TStatement values = GetValues(text);
    WithDatabaseErrors([&] {
        ExecSql(
            db, QStringLiteral("INSERT INTO audit (%1)\nVALUES (%2)").arg(GetFieldList(), values.Sql), values.Values);
    });
}

QString TAudit::FormatLine(const QDateTime& when, const QString& user, const QString& comment)
{
    const QString stamp = QLocale().toString(when, UserDateTimeFormat());
    return stamp + u'\t' + user + u'\t' + comment;
}

QStringList TAudit::ViewLines() const
{
    QStringList lines;
    if (!IsConnected()) {
        return lines;
    }
    QSqlDatabase db = Connection();
    const ISqlDialect& dialect = SqlDialectOf(db);
    const TStatement view = GetViewSQL();
    WithDatabaseErrors([&] {
        QSqlQuery query = ExecSql(db, view.Sql, view.Values);
        while (NextSqlRow(query)) {
            // Columns are read by name, so an overriding GetViewSQL must still return datetime,
            // username and comment.
            lines.append(FormatLine(dialect.ToDateTime(query.value(QStringLiteral("datetime"))),
                                    query.value(QStringLiteral("username")).toString(),
                                    query.value(QStringLiteral("comment")).toString()));
        }
    });
    return lines;
}

// Adds the months to the entry's time rather than taking them from now: with months 3, an entry of
// 15 January qualifies once 15 April has passed.
QString TAudit::OlderThan(int months) const
{
    const ISqlDialect& dialect = SqlDialectOf(Connection());
    return QStringLiteral(" WHERE %1 < %2")
        .arg(dialect.AddMonths(QStringLiteral("datetime"), months), dialect.CurrentDateTime());
}

int TAudit::ArchiveCount(int months) const
{
    QSqlDatabase db = RequireConnection();
    return WithDatabaseErrors(
        [&] { return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM audit") + OlderThan(months)).toInt(); });
}

int TAudit::Archive(int months, const QString& fileName)
{
    QSqlDatabase db = RequireConnection();
    const ISqlDialect& dialect = SqlDialectOf(db);
    // The file takes its place only once every row is in it: a read that fails part-way leaves no part of the rows
    // under the name, and a file of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    return WithDatabaseErrors([&] {
        // The read and the deletes share one transaction, and Commit is reached only after the
        // last batch.
        TSqlTransaction transaction(db);
        QList<QVariant> ids;
        QSqlQuery query = ExecSql(db,
                                  QStringLiteral("SELECT id, datetime, username, comment FROM audit")
                                      + OlderThan(months) + QStringLiteral(" ORDER BY id"));
        while (NextSqlRow(query)) {
            const QString line =
                FormatLine(dialect.ToDateTime(query.value(1)), query.value(2).toString(), query.value(3).toString());
            if (file.write(StringToAnsi(line + u'\n')) < 0) {
                throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
            }
            ids.append(query.value(0));
        }
        // Releases the result set before the same connection runs the deletes.
        query.finish();
        // The file is committed before the first delete, so a failure in between leaves the
        // entries in the table as well as in the file, not missing from both.
        if (!file.commit()) {
            throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
        }
        // Only the rows now safe in the file go, so an entry added meanwhile stays in the table.
        for (qsizetype first = 0; first < ids.size(); first += DeleteBatch) {
            // With 1200 ids the batches hold 500, 500 and 200; mid stops at the end of the list.
            const QVariantList batch = ids.mid(first, DeleteBatch);
            QStringList marks(batch.size(), QStringLiteral("?"));
            ExecSql(db, QStringLiteral("DELETE FROM audit WHERE id IN (%1)").arg(marks.join(u',')), batch);
        }
        transaction.Commit();
        return static_cast<int>(ids.size());
    });
}

void TAudit::Reset() {}
