/*
 * Owns a growing set of locks that share one connection name, type, user and label, and releases
 * them in the order they were added.
 */
#include "data/Locks.h"

TLocks::TLocks(const QSqlDatabase& connection, const QString& label, const QString& userName, const QString& type)
    : FConnectionName(connection.connectionName())
    , FLabel(label)
    , FType(type)
    , FUserName(userName)
{}

QSqlDatabase TLocks::Connection() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

TLock* TLocks::AddLock(const QString& object, const QDateTime& date)
{
    // Each lock is allocated on its own, so pointers handed out earlier stay valid when the vector
    // grows.
    FItems.push_back(std::make_unique<TLock>(Connection(), FType, object, FUserName, date, FLabel));
    return FItems.back().get();
}

int TLocks::Count() const
{
    return static_cast<int>(FItems.size());
}

TLock* TLocks::Items(int index) const
{
    return FItems.at(static_cast<size_t>(index)).get();
}

bool TLocks::ReleaseAll()
{
    for (const auto& lock : FItems) {
        if (!lock->Release()) {
            return false;
        }
    }
    return true;
}
