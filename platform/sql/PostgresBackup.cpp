// Backup and restore of a PostgreSQL database through the server's own client programs.
#include <algorithm>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>

#include "platform/sql/PostgresDialect.h"
#include "platform/sql/PostgresTools.h"
#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

namespace
{
    constexpr int SessionsEndWaitMs = 15000;

    // A line of pg_restore's table of contents: "<id>; <table oid> <oid> <kind> <schema> <name> <owner>".
    const QRegularExpression TocEntry(QStringLiteral(R"(^\d+;\s+\d+\s+\d+\s+(.+)$)"));

    QStringList TocLines(const TPostgresDialect&, const TSqlConnectionParams& params, const QString& fileName)
    {
        const QByteArray toc =
            RunPostgresTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), fileName}, params);
        return QString::fromUtf8(toc).split(u'\n');
    }

    // A dump cut short still lists its contents, whose table of contents comes first; its data is only known whole
    // once every block of it has been read. Reading it through into nothing changes no database.
    void RequireWholeDump(const TSqlConnectionParams& params, const QString& fileName)
    {
        try {
            RunPostgresTool(
                QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), fileName}, params);
        } catch (const ESqlError& e) {
            throw ESqlError(
                QStringLiteral("The backup file %1 is incomplete or damaged: %2").arg(fileName, e.Message()));
        }
    }

    bool IsTableEntry(const QString& line, const QString& table)
    {
        const QRegularExpressionMatch match = TocEntry.match(line.trimmed());
        if (!match.hasMatch()) {
            return false;
        }
        const QStringList words = match.captured(1).split(u' ', Qt::SkipEmptyParts);
        return words.size() >= 3 && words[0] == u"TABLE" && words[2].compare(table, Qt::CaseInsensitive) == 0;
    }

    // Extensions belong to the database, not to its content: they may be owned by another role than the one who
    // restores, and dropping one would fail the whole restore.
    bool IsExtensionEntry(const QString& line)
    {
        const QRegularExpressionMatch match = TocEntry.match(line.trimmed());
        return match.hasMatch()
               && (match.captured(1).startsWith(QStringLiteral("EXTENSION "))
                   || match.captured(1).startsWith(QStringLiteral("COMMENT - EXTENSION ")));
    }

    // A session of a log-in (not a server process). Other log-ins' sessions hide their kind from a log-in that is
    // no superuser.
    const QString ClientSession =
        QStringLiteral("a.usesysid IS NOT NULL AND COALESCE(a.backend_type, 'client backend') = 'client backend'");

    // The client sessions of the database other than this one, with whether this connection may end each.
    const QString OtherSessions =
        QStringLiteral(
            "SELECT a.pid, a.usename, COALESCE(a.client_hostname, host(a.client_addr), ''), "
            "(SELECT rolsuper FROM pg_roles WHERE rolname = current_user) "
            "OR pg_has_role(current_user, a.usesysid, 'MEMBER') "
            "OR (pg_has_role(current_user, 'pg_signal_backend', 'MEMBER') "
            "    AND NOT COALESCE((SELECT rolsuper FROM pg_roles r WHERE r.oid = a.usesysid), false)) "
            "FROM pg_stat_activity a WHERE a.datname = current_database() AND a.pid <> pg_backend_pid() AND ")
        + ClientSession + QStringLiteral(" ORDER BY a.pid");

    // Ends every other session of the database; raises before ending any when one may not be ended.
    void EndOtherSessions(QSqlDatabase& db)
    {
        QList<int> pids;
        QSqlQuery sessions = ExecSql(db, OtherSessions);
        while (sessions.next()) {
            if (!sessions.value(3).toBool()) {
                throw ESqlError(QStringLiteral("The database cannot be restored while %1 is connected from %2: this "
                                               "log-in may not end that session. Ask the user to close the "
                                               "program, or restore as the database's owner or a superuser.")
                                    .arg(sessions.value(1).toString(), sessions.value(2).toString()));
            }
            pids.append(sessions.value(0).toInt());
        }
        for (const int pid : pids) {
            ExecSql(db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        }
        QElapsedTimer waited;
        waited.start();
        const QString remaining = QStringLiteral("SELECT count(*) FROM pg_stat_activity a WHERE a.datname = "
                                                 "current_database() AND a.pid <> pg_backend_pid() AND ")
                                  + ClientSession;
        while (SqlScalar(db, remaining).toInt() > 0) {
            if (waited.elapsed() > SessionsEndWaitMs) {
                throw ESqlError(QStringLiteral("The other sessions of the database did not end in time."));
            }
            QThread::msleep(50);
        }
    }
} // namespace

void TPostgresDialect::BackupDatabase(const TSqlConnectionParams& params, const QString& fileName) const
{
    if (QFileInfo::exists(fileName)) {
        throw ESqlError(QStringLiteral("The backup file %1 exists already.").arg(fileName));
    }
    RunPostgresTool(QStringLiteral("pg_dump"),
                    {QStringLiteral("--format=custom"),
                     QStringLiteral("--no-password"),
                     QStringLiteral("--file=") + QFileInfo(fileName).absoluteFilePath(),
                     QStringLiteral("--dbname=") + PostgresConnInfo(params)},
                    params);
}

void TPostgresDialect::VerifyBackup(const TSqlConnectionParams& params,
                                    const QString& fileName,
                                    const QString& requiredTable) const
{
    if (!QFileInfo(fileName).isFile()) {
        throw ESqlError(QStringLiteral("The backup file %1 does not exist.").arg(fileName));
    }
    RequireWholeDump(params, QFileInfo(fileName).absoluteFilePath());
    const QStringList toc = TocLines(*this, params, QFileInfo(fileName).absoluteFilePath());
    if (std::none_of(toc.begin(), toc.end(), [&](const QString& line) { return IsTableEntry(line, requiredTable); })) {
        throw ESqlError(QStringLiteral("The file %1 is not a backup of this program's database: it has no table %2.")
                            .arg(fileName, requiredTable));
    }
}

void TPostgresDialect::RestoreDatabase(const TSqlConnectionParams& params, const QString& fileName) const
{
    const QString backup = QFileInfo(fileName).absoluteFilePath();
    // Refused before another session is ended or anything is dropped.
    RequireWholeDump(params, backup);
    QStringList toc = TocLines(*this, params, backup);
    toc.removeIf(IsExtensionEntry);
    QTemporaryFile list;
    if (!list.open()) {
        throw ESqlError(QStringLiteral("Cannot write the restore list: %1").arg(list.errorString()));
    }
    list.write(toc.join(u'\n').toUtf8());
    list.close();

    bool superuser = false;
    {
        TScopedSqlConnection maintenance(Open(params));
        superuser =
            SqlScalar(maintenance.Db(), QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"))
                .toBool();
        EndOtherSessions(maintenance.Db());
    }
    QStringList arguments {QStringLiteral("--clean"),
                           QStringLiteral("--if-exists"),
                           QStringLiteral("--single-transaction"),
                           QStringLiteral("--exit-on-error"),
                           QStringLiteral("--no-password"),
                           QStringLiteral("--use-list=") + list.fileName(),
                           QStringLiteral("--dbname=") + PostgresConnInfo(params)};
    if (!superuser) {
        // Only a superuser may give objects to other roles; anyone else restores them as their own.
        arguments.append(QStringLiteral("--no-owner"));
    }
    arguments.append(backup);
    RunPostgresTool(QStringLiteral("pg_restore"), arguments, params);
}
