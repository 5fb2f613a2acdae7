#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The record locks this program took and could not release because the connection to the database server was gone.
// Each is kept as the program wrote its row (type, object, holder, time and the key of the taking) with the database
// it is in, and deleted when the program connects to that database again, so that the lost session does not refuse
// its own user. Only such rows are deleted: a lock taken since, after Remove Locks, is a new row with a key of its own,
// even one of the same user on the same computer within the same second, and stays.

struct TLockLeftBehind
{
    QString Type;
    QString Object;
    QString HolderName;
    QDateTime HolderDate;
    QString Key;
};

// Remembers a lock whose row this program wrote on db's database. One without a key cannot be told from another
// session's and is not kept: it stays until maintenance removes all locks.
void KeepLockLeftBehind(const QSqlDatabase& db, const TLockLeftBehind& lock);
// Deletes on db, in one transaction, the locks left behind in db's database, each only while its row is still the one
// this program wrote, and forgets them. When that fails (the connection lost again) they stay remembered for the next
// connection. Returns how many rows went.
int ReleaseLocksLeftBehind(QSqlDatabase& db);
// How many locks are waiting to be released, in every database.
int LocksLeftBehind();
