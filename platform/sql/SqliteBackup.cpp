// Backup and restore of a SQLite database file.
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QtEndian>

#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqliteHandles.h"
#include "platform/sql/SqliteDialect.h"

namespace
{
    void RequireDatabaseFile(const TSqliteDialect& dialect, const TSqlConnectionParams& params)
    {
        if (!dialect.DatabaseExists(params)) {
            throw ESqlError(QStringLiteral("The database file %1 does not exist.").arg(params.DataSource));
        }
    }

    // A file cut short still opens: SQLite reads the missing end of its last page as zeros, and the checks of its
    // own structure may pass. The header tells the page size and, where it is valid, the number of pages: the file
    // must hold exactly that many.
    void RequireWholeFile(const QString& fileName)
    {
        constexpr int HeaderSize = 100;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            throw ESqlError(QStringLiteral("The backup file %1 cannot be read: %2").arg(fileName, file.errorString()));
        }
        const QByteArray header = file.read(HeaderSize);
        const qint64 length = file.size();
        if (header.size() < HeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
            throw ESqlError(QStringLiteral("The backup file %1 is not a SQLite database.").arg(fileName));
        }
        const auto at = [&header](int offset) { return header.constData() + offset; };
        const quint16 sizeField = qFromBigEndian<quint16>(at(16));
        const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
            throw ESqlError(
                QStringLiteral("The backup file %1 is damaged: its header gives no valid page size.").arg(fileName));
        }
        // The page count in the header is valid when its change counter matches the one it was written with;
        // older writers left it stale, and then only whole pages can be required.
        const quint32 pageCount = qFromBigEndian<quint32>(at(28));
        const bool countValid = pageCount > 0 && qFromBigEndian<quint32>(at(24)) == qFromBigEndian<quint32>(at(92));
        if (countValid ? length != pageSize * pageCount : length % pageSize != 0) {
            throw ESqlError(
                countValid
                    ? QStringLiteral("The backup file %1 is incomplete: it declares %2 pages of %3 bytes (%4 bytes) "
                                     "but holds %5 bytes.")
                          .arg(fileName)
                          .arg(pageCount)
                          .arg(pageSize)
                          .arg(pageSize * pageCount)
                          .arg(length)
                    : QStringLiteral("The backup file %1 is incomplete: %2 bytes are no whole number of its pages of "
                                     "%3 bytes.")
                          .arg(fileName)
                          .arg(length)
                          .arg(pageSize));
        }
    }

    sqlite3* NativeHandle(const QSqlDatabase& db)
    {
        sqlite3* native = SqliteDriverHandle(db);
        if (native == nullptr) {
            throw ESqlError(QStringLiteral("The SQLite connection %1 is not open.").arg(db.databaseName()));
        }
        return native;
    }

    // Copies every page of the database "main" of from into that of to, StepPages at a time, telling progress the
    // pages copied after each step. False when progress answered to stop before the copy was complete: nothing of
    // to was changed then. Raises ESqlError with failure before the reason when the copy fails.
    bool CopyPages(sqlite3* to, sqlite3* from, const ISqlDialect::TProgress& progress, const QString& failure)
    {
        constexpr int StepPages = 64;
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (backup == nullptr) {
            throw ESqlError(failure + QString::fromUtf8(sqlite3_errmsg(to)));
        }
        // A database still busy once the connection's busy handler has waited fails the copy, as one step would.
        bool goOn = !progress || progress(0, 0);
        int stepped = SQLITE_OK;
        while (goOn && stepped == SQLITE_OK) {
            stepped = sqlite3_backup_step(backup, StepPages);
            if (stepped == SQLITE_OK || stepped == SQLITE_DONE) {
                const int total = sqlite3_backup_pagecount(backup);
                const int done = stepped == SQLITE_DONE ? total : total - sqlite3_backup_remaining(backup);
                goOn = !progress || progress(done, total);
            }
        }
        // Finishing a copy that did not complete rolls back what it wrote.
        const int finished = sqlite3_backup_finish(backup);
        if (stepped == SQLITE_OK) {
            return false;
        }
        if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
            throw ESqlError(failure + QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
        }
        return true;
    }
} // namespace

bool TSqliteDialect::BackupDatabase(const TSqlConnectionParams& params,
                                    const QString& fileName,
                                    const TProgress& progress) const
{
    RequireDatabaseFile(*this, params);
    if (QFileInfo::exists(fileName)) {
        throw ESqlError(QStringLiteral("The backup file %1 exists already.").arg(fileName));
    }
    TScopedSqlConnection source(Open(params));
    // One read transaction for the whole copy: every step copies the same state of the database while other
    // connections go on reading, and none has to start again because another connection wrote meanwhile.
    ExecSql(source.Db(), QStringLiteral("BEGIN"));
    const auto endRead = qScopeGuard([&source] { source.Db().driver()->rollbackTransaction(); });
    SqlScalar(source.Db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    sqlite3* target = nullptr;
    const int opened = sqlite3_open_v2(
        QFile::encodeName(fileName).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto closeTarget = qScopeGuard([&target] { sqlite3_close(target); });
    if (opened != SQLITE_OK) {
        throw ESqlError(QStringLiteral("The backup file %1 cannot be written: %2")
                            .arg(fileName, QString::fromUtf8(sqlite3_errstr(opened))));
    }
    const bool copied =
        CopyPages(target,
                  NativeHandle(source.Db()),
                  progress,
                  QStringLiteral("The database %1 could not be backed up to %2: ").arg(params.DataSource, fileName));
    if (!copied) {
        sqlite3_close(target);
        target = nullptr;
        QFile::remove(fileName);
    }
    return copied;
}

void TSqliteDialect::VerifyBackup(const TSqlConnectionParams&,
                                  const QString& fileName,
                                  const QString& requiredTable) const
{
    if (!QFileInfo(fileName).isFile()) {
        throw ESqlError(QStringLiteral("The backup file %1 does not exist.").arg(fileName));
    }
    RequireWholeFile(fileName);
    TScopedSqlConnection backup(OpenReadOnly(fileName));
    QString check;
    try {
        check = SqlScalar(backup.Db(), QStringLiteral("PRAGMA quick_check")).toString();
    } catch (const ESqlError& e) {
        throw ESqlError(
            QStringLiteral("The backup file %1 is not a usable SQLite database: %2").arg(fileName, e.Message()));
    }
    if (check != u"ok") {
        throw ESqlError(QStringLiteral("The backup file %1 is damaged: %2").arg(fileName, check));
    }
    if (!TableExists(backup.Db(), requiredTable)) {
        throw ESqlError(QStringLiteral("The file %1 is not a backup of this program's database: it has no table %2.")
                            .arg(fileName, requiredTable));
    }
}

void TSqliteDialect::RestoreDatabase(const TSqlConnectionParams& params,
                                     const QString& fileName,
                                     const TProgress& progress) const
{
    RequireDatabaseFile(*this, params);
    RequireWholeFile(fileName);
    TScopedSqlConnection source(OpenReadOnly(fileName));
    TScopedSqlConnection target(Open(params));
    // The online-backup interface writes the pages inside one write transaction of the target: other connections
    // wait for it and then see the new content, and a copy that did not complete is rolled back. Once it has begun
    // it runs to its end.
    const auto told = [&progress](qint64 done, qint64 total) {
        if (progress) {
            progress(done, total);
        }
        return true;
    };
    CopyPages(NativeHandle(target.Db()),
              NativeHandle(source.Db()),
              told,
              QStringLiteral("The database %1 could not be restored from %2: ").arg(params.DataSource, fileName));
}
