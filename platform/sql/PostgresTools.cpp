/*
 * Turns connection parameters into what PostgreSQL's own tools accept, and runs those tools as
 * child processes. A data source is split into host and port, which go with the other settings
 * into a quoted connection string; the password stays out of that string and travels in a
 * temporary file named by an environment variable. A run prepares the environment, starts the
 * program, then polls it while collecting standard error, and checks the exit code before handing
 * back standard output. An optional watch sees the error lines as they arrive and can end the run,
 * which is the one case that returns no value.
 */
#include "platform/sql/PostgresTools.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVersionNumber>

#include "platform/sql/SqlError.h"

namespace
{
    // As long as the server gave a backup or restore statement of the program before.
    constexpr qint64 ToolTimeoutMs = 3600 * 1000;
    // How often a watched program's watch is told, at the longest.
    constexpr int WatchIntervalMs = 50;

    // Backslashes are doubled before quotes are escaped; in the other order the backslash put
    // before a quote would itself be doubled and the quote would end the value. So a'b\c becomes
    // 'a\'b\\c'.
    QString QuoteConnInfoValue(const QString& value)
    {
        QString quoted = value;
        quoted.replace(u'\\', QStringLiteral("\\\\"));
        quoted.replace(u'\'', QStringLiteral("\\'"));
        return u'\'' + quoted + u'\'';
    }

    // A colon separates the fields of a password file, so one inside a value needs a backslash:
    // a:b becomes a\:b. Existing backslashes are doubled first, for the same reason as in
    // QuoteConnInfoValue.
    QString EscapePasswordFileField(const QString& value)
    {
        QString escaped = value;
        escaped.replace(u'\\', QStringLiteral("\\\\"));
        escaped.replace(u':', QStringLiteral("\\:"));
        return escaped;
    }

    // The program on the search path, else the newest one of Debian's per-version folders.
    QString FindTool(const QString& program)
    {
        const QString onPath = QStandardPaths::findExecutable(program);
        if (!onPath.isEmpty()) {
            return onPath;
        }
        const QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Compares version numbers, not text, because as text "9.6" would sort ahead of "16". A
        // missing folder gives an empty list and leads to the exception below.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
        });
        for (const QString& version : names) {
            const QString candidate = versions.filePath(version + QStringLiteral("/bin/") + program);
            if (QFileInfo(candidate).isExecutable()) {
                return candidate;
            }
        }
        throw ESqlError(QStringLiteral("The PostgreSQL program %1 was not found. Install the PostgreSQL client "
                                       "programs (the Debian package postgresql-client).")
                            .arg(program));
    }
} // namespace

// Splits at the last colon, and only when a positive number follows it: "db:5433" gives host "db"
// and port 5433, while "db:abc" and "db:0" stay whole as the host with port 0. A colon in first
// place is not taken as a separator.
TPostgresHostPort SplitPostgresDataSource(const QString& dataSource)
{
    TPostgresHostPort result {dataSource.trimmed(), 0};
    const qsizetype colon = result.Host.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        const int port = result.Host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0) {
            result.Port = port;
            result.Host.truncate(colon);
        }
    }
    return result;
}

QString PostgresConnInfo(const TSqlConnectionParams& params)
{
    const TPostgresHostPort server = SplitPostgresDataSource(params.DataSource);
    QStringList parts;
    // Host, port and user are left out when they are not given, so that libpq applies its own
    // defaults; the database name is written even when empty.
    if (!server.Host.isEmpty()) {
        parts.append(QStringLiteral("host=") + QuoteConnInfoValue(server.Host));
    }
    if (server.Port > 0) {
        parts.append(QStringLiteral("port=") + QString::number(server.Port));
    }
    if (!params.UserId.trimmed().isEmpty()) {
        parts.append(QStringLiteral("user=") + QuoteConnInfoValue(params.UserId.trimmed()));
    }
    parts.append(QStringLiteral("dbname=") + QuoteConnInfoValue(params.InitialCatalog.trimmed()));
    parts.append(QStringLiteral("connect_timeout=15"));
    parts.append(QStringLiteral("application_name=Vantrel"));
    return parts.join(u' ');
}

QByteArray RunPostgresTool(const QString& program, const QStringList& arguments, const TSqlConnectionParams& params)
{
    // Dereferencing is sound because the other overload returns nothing only after a watch answers
    // false, and the empty watch passed here is not called.
    return *RunPostgresTool(program, arguments, params, {});
}

std::optional<QByteArray> RunPostgresTool(const QString& program,
                                          const QStringList& arguments,
                                          const TSqlConnectionParams& params,
                                          const TPostgresToolWatch& watch)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Declared at function level so that the file outlasts the run; its destructor deletes it on
    // return and on an exception alike.
    QTemporaryFile passwordFile(QDir::tempPath() + QStringLiteral("/vantrel-pgpass-XXXXXX"));
    if (!params.Password.isEmpty()) {
        // QTemporaryFile creates the file readable and writable by this user only, as libpq requires.
        if (!passwordFile.open()) {
            throw ESqlError(QStringLiteral("Cannot write a temporary password file for %1: %2")
                                .arg(program, passwordFile.errorString()));
        }
        // The four asterisks match any host, port, database and user, leaving the password as the
        // only field to escape. Closing flushes the line to disk before the program starts, and
        // does not delete the file.
        passwordFile.write(QStringLiteral("*:*:*:*:%1\n").arg(EscapePasswordFileField(params.Password)).toUtf8());
        passwordFile.close();
        environment.insert(QStringLiteral("PGPASSFILE"), passwordFile.fileName());
        // libpq prefers PGPASSWORD to a password file, so an inherited one would override the
        // password given here.
        environment.remove(QStringLiteral("PGPASSWORD"));
    }
    if (watch) {
        // The watch reads the program's progress lines, which a translation would change.
        if (environment.contains(QStringLiteral("LC_ALL"))) {
            // LC_ALL overrides the single categories, so LC_MESSAGES would have no effect beside
            // it. Its value moves to LC_CTYPE to keep the character encoding.
            environment.insert(QStringLiteral("LC_CTYPE"), environment.value(QStringLiteral("LC_ALL")));
            environment.remove(QStringLiteral("LC_ALL"));
        }
        environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    }
    process.setProcessEnvironment(environment);
    process.setProgram(FindTool(program));
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted()) {
        throw ESqlError(
            QStringLiteral("The PostgreSQL program %1 could not be started: %2").arg(program, process.errorString()));
    }
    QByteArray errors;
    qsizetype told = 0;
    // The complete lines written to standard error since the last call.
    const auto newLines = [&process, &errors, &told] {
        errors += process.readAllStandardError();
        // Just past the last line break, or 0 when there is none. With "a\nb" received, end is 2
        // and "a" is handed out; "b" waits until its own line break arrives.
        const qsizetype end = errors.lastIndexOf('\n') + 1;
        const QStringList lines =
            end > told ? QString::fromLocal8Bit(errors.mid(told, end - told)).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
        told = std::max(told, end);
        return lines;
    };
    const auto stop = [&process] {
        process.kill();
        process.waitForFinished();
    };
    // Asked once before the loop, so that even a program that ends at once has been announced and
    // can be refused.
    if (watch && !watch({})) {
        stop();
        return std::nullopt;
    }
    QElapsedTimer running;
    running.start();
    // waitForFinished also returns false for a process that has already ended, so the state is
    // checked to tell that from a mere time-out.
    while (!process.waitForFinished(WatchIntervalMs) && process.state() != QProcess::NotRunning) {
        if (watch && !watch(newLines())) {
            stop();
            return std::nullopt;
        }
        if (running.hasExpired(ToolTimeoutMs)) {
            stop();
            throw ESqlError(QStringLiteral("The PostgreSQL program %1 did not finish within an hour.").arg(program));
        }
    }
    // Collects what was written after the last poll. It has to come before the exit check, because
    // it also fills errors, where an unfinished last line is kept for the message.
    const QStringList last = newLines();
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The progress lines of a watched program are no part of its error.
        QStringList lines = QString::fromLocal8Bit(errors).split(u'\n', Qt::SkipEmptyParts);
        // When no line contains "error", the whole output is kept so that the message still says
        // something.
        if (const QStringList failures = lines.filter(QStringLiteral("error"), Qt::CaseInsensitive);
            watch && !failures.isEmpty()) {
            lines = failures;
        }
        const QString message = lines.join(u'\n').trimmed();
        throw ESqlError(QStringLiteral("The PostgreSQL program %1 failed: %2")
                            .arg(program, message.isEmpty() ? process.errorString() : message));
    }
    if (watch) {
        // The program has already succeeded, so the answer no longer matters.
        watch(last);
    }
    return output;
}
