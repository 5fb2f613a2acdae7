#pragma once

#include <memory>
#include <vector>

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include "data/Lock.h"

// Locks of one type held together (every candidate of a multiple selection); the list owns them.
class TLocks final
{
public:
    TLocks(const QSqlDatabase& connection, const QString& label, const QString& userName, const QString& type);
    TLocks(const TLocks&) = delete;
    TLocks& operator=(const TLocks&) = delete;

    // A new lock on the object with the list's connection, type, user and label; not obtained yet.
    TLock* AddLock(const QString& object, const QDateTime& date = QDateTime());
    int Count() const;
    TLock* Items(int index) const;

    // Releases the locks in order while each was held; the first one that was not stops it (the rest release
    // themselves when the list goes) and the result is false. True for an empty list.
    bool ReleaseAll();

private:
    QSqlDatabase Connection() const;

    QString FConnectionName;
    QString FLabel;
    QString FType;
    QString FUserName;
    std::vector<std::unique_ptr<TLock>> FItems;
};
