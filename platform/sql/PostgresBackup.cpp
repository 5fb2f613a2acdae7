// Backup and restore of a PostgreSQL database through the server's own client programs.
#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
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
    void
    RequireWholeDump(const TSqlConnectionParams& params, const QString& fileName, const TPostgresToolWatch& watch = {})
    {
        try {
            const QStringList arguments {QStringLiteral("--file=") + QProcess::nullDevice(), fileName};
            if (watch) {
                RunPostgresTool(QStringLiteral("pg_restore"), arguments, params, watch);
            } else {
                RunPostgresTool(QStringLiteral("pg_restore"), arguments, params);
            }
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

    // The tables whose rows a dump holds.
    const QString UserTableCount =
        QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema')");

    // A line of pg_restore's progress: what it drops, creates or fills.
    const QRegularExpression RestoreStep(QStringLiteral("^pg_restore: (?!error|warning|detail|hint)"));

    // Ends every other session of the database; raises before ending any when one may not be ended.
    void EndOtherSessions(const TPostgresDialect& dialect, QSqlDatabase& db)
    {
        QList<qint64> pids;
        for (const TSqlSession& session : dialect.ConnectedSessions(db)) {
            if (session.Own) {
                continue;
            }
            if (!session.MayEnd) {
                throw ESqlError(QStringLiteral("The database cannot be restored while %1 on %2 is connected: this "
                                               "log-in may not end that session. Ask the user to close the "
                                               "program, or restore as the database's owner or a superuser.")
                                    .arg(session.Login, session.Host));
            }
            pids.append(session.Process);
        }
        for (const qint64 pid : pids) {
            ExecSql(db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        }
        QElapsedTimer waited;
        waited.start();
        const QString remaining = QStringLiteral("SELECT count(*) FROM pg_stat_activity a WHERE a.datname = "
                                                 "current_database() AND a.pid <> pg_backend_pid() AND ")
                                  + TPostgresDialect::ClientSessionCondition();
        while (SqlScalar(db, remaining).toInt() > 0) {
            if (waited.elapsed() > SessionsEndWaitMs) {
                throw ESqlError(QStringLiteral("The other sessions of the database did not end in time."));
            }
            QThread::msleep(50);
        }
    }
} // namespace

bool TPostgresDialect::BackupDatabase(const TSqlConnectionParams& params,
                                      const QString& fileName,
                                      const TProgress& progress) const
{
    if (QFileInfo::exists(fileName)) {
        throw ESqlError(QStringLiteral("The backup file %1 exists already.").arg(fileName));
    }
    const QString file = QFileInfo(fileName).absoluteFilePath();
    QStringList arguments {QStringLiteral("--format=custom"),
                           QStringLiteral("--no-password"),
                           QStringLiteral("--file=") + file,
                           QStringLiteral("--dbname=") + PostgresConnInfo(params)};
    if (!progress) {
        RunPostgresTool(QStringLiteral("pg_dump"), arguments, params);
        return true;
    }
    // The dump tells each table as it begins its rows: the tables done of those the database holds.
    qint64 total = 0;
    {
        TScopedSqlConnection counting(Open(params));
        total = SqlScalar(counting.Db(), UserTableCount).toLongLong();
    }
    qint64 done = 0;
    arguments.prepend(QStringLiteral("--verbose"));
    const auto watch = [&](const QStringList& lines) {
        done += lines.filter(QStringLiteral("dumping contents of table")).size();
        return progress(std::min(done, total), total);
    };
    if (!RunPostgresTool(QStringLiteral("pg_dump"), arguments, params, watch)) {
        QFile::remove(file);
        return false;
    }
    progress(total, total);
    return true;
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

void TPostgresDialect::RestoreDatabase(const TSqlConnectionParams& params,
                                       const QString& fileName,
                                       const TProgress& progress) const
{
    const QString backup = QFileInfo(fileName).absoluteFilePath();
    // Told how far the restore has come; once begun it runs to its end whatever the answer.
    qint64 done = 0;
    qint64 total = 0;
    const TPostgresToolWatch watch = [&](const QStringList& lines) {
        if (progress) {
            done += lines.filter(RestoreStep).size();
            progress(std::min(done, total), total);
        }
        return true;
    };
    // Refused before another session is ended or anything is dropped.
    RequireWholeDump(params, backup, watch);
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
        EndOtherSessions(*this, maintenance.Db());
    }
    QStringList arguments {QStringLiteral("--verbose"),
                           QStringLiteral("--clean"),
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
    // The restore says a line for each entry it drops and one for each it creates or fills.
    done = 0;
    total = 2 * std::count_if(toc.cbegin(), toc.cend(), [](const QString& line) {
                return TocEntry.match(line.trimmed()).hasMatch();
            });
    RunPostgresTool(QStringLiteral("pg_restore"), arguments, params, watch);
    if (progress) {
        progress(total, total);
    }
}
