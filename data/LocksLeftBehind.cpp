/*
 * Keeps a process-wide list of lock rows that a lost connection left in the table, and deletes
 * them once the same database is reached again. KeepLockLeftBehind adds an entry tagged with its
 * database; ReleaseLocksLeftBehind picks out the entries of the given connection's database and
 * removes their rows through RemoveLock. One mutex guards the list in all three functions.
 */
#include "data/LocksLeftBehind.h"

#include <vector>

#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

#include "platform/sql/SqlTransaction.h"
#include "data/Lock.h"

namespace
{
    struct TKeptLock
    {
        QString Database;
        TLockLeftBehind Lock;
    };

    struct TLocksLeftBehindState
    {
        QMutex Mutex;
        std::vector<TKeptLock> Locks;
    };

    TLocksLeftBehindState& LeftBehindState()
    {
        static TLocksLeftBehindState state;
        return state;
    }

    // The database a connection reaches: a new connection made with the same parameters reaches the same rows.
    QString DatabaseOf(const QSqlDatabase& db)
    {
        return QStringLiteral("%1\n%2\n%3\n%4")
            .arg(db.driverName(), db.hostName())
            .arg(db.port())
            .arg(db.databaseName());
    }
} // namespace

void KeepLockLeftBehind(const QSqlDatabase& db, const TLockLeftBehind& lock)
{
    // RemoveLock leaves the key out of its condition when it is empty, so such an entry could
    // delete a row the same user took in another session.
    if (lock.Key.isEmpty()) {
        return;
    }
    TLocksLeftBehindState& state = LeftBehindState();
    const QMutexLocker guard(&state.Mutex);
    state.Locks.push_back({DatabaseOf(db), lock});
}

int ReleaseLocksLeftBehind(QSqlDatabase& db)
{
    TLocksLeftBehindState& state = LeftBehindState();
    // Held through the database work too; QMutex is not recursive, so nothing called below may
    // come back to KeepLockLeftBehind or LocksLeftBehind.
    const QMutexLocker guard(&state.Mutex);
    const QString database = DatabaseOf(db);
    std::vector<TKeptLock> others;
    std::vector<TKeptLock> own;
    for (TKeptLock& kept : state.Locks) {
        (kept.Database == database ? own : others).push_back(std::move(kept));
    }
    state.Locks = std::move(others);
    if (own.empty()) {
        return 0;
    }
    int released = 0;
    try {
        TSqlTransaction transaction(db);
        // A row that is already gone adds 0, but its entry is dropped as well: three entries with
        // one row missing give 2.
        for (const TKeptLock& kept : own) {
            // The key given: the row goes only as this program wrote it.
            released +=
                RemoveLock(db, kept.Lock.Type, kept.Lock.Object, kept.Lock.HolderName, QDateTime(), kept.Lock.Key) ? 1
                                                                                                                   : 0;
        }
        transaction.Commit();
    } catch (const std::exception& error) {
        qWarning().noquote() << own.size() << "locks left by a lost connection could not be released:" << error.what();
        for (TKeptLock& kept : own) {
            state.Locks.push_back(std::move(kept));
        }
        return 0;
    }
    return released;
}

int LocksLeftBehind()
{
    TLocksLeftBehindState& state = LeftBehindState();
    const QMutexLocker guard(&state.Mutex);
    return static_cast<int>(state.Locks.size());
}
