#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A record lock: a row of the locks table keyed by (Type, Object) that names who holds it since when. Taken
// before a station, candidate or examiner is edited (and before statistics are written to a bank question),
// removed when the editor closes, or on the next connection when the connection was lost; locks never expire. Types in
// use: "osce", "cands", "examiners" (keys
// "<examno>_<number>") and "qn" (key "<bank>_<question>").

// Takes the lock when it is free: true, and a row written with userName and date (now when date is invalid,
// to the second; date becomes the time written). When someone holds it: false, and userName and date name the
// holder and since when. Of two programs taking the same free lock at once, one gets it and the other is told
// who holds it. Raises EDatabaseError when the table cannot be written or read.
bool GetLock(QSqlDatabase& db, const QString& type, const QString& object, QString& userName, QDateTime& date);
// Deletes the lock's row, only when held by userName (unless empty) since date (unless invalid, compared to
// the second). True when exactly one row went.
bool RemoveLock(QSqlDatabase& db,
                const QString& type,
                const QString& object,
                const QString& userName = QString(),
                const QDateTime& date = QDateTime());

// One lock, released when the object goes.
class TLock final
{
public:
    // The connection is held by name; an empty label names the object "Record" in messages.
    TLock(const QSqlDatabase& connection,
          const QString& type,
          const QString& object,
          const QString& userName,
          const QDateTime& date,
          const QString& label);
    ~TLock();
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

    // Takes the lock unless already held; the result is whether it is held now. On refusal HolderName and
    // HolderDate name who holds it; UserName and Date stay this lock's own.
    bool Obtain();
    // Deletes the lock's own row (its type, object, user and time) when held; it stays held unless exactly one
    // row went. The result is whether it was held before the call. A row the lost connection could not delete is
    // left to the next connection (LocksLeftBehind.h), and the loss raised.
    bool Release();

    bool Valid() const;
    QString Type() const;
    QString Object() const;
    QString Label() const;
    // The user who takes the lock, and the time asked for (invalid: the time of taking it).
    QString UserName() const;
    QDateTime Date() const;
    // After Obtain: the holder and since when; this lock's own user and the time its row was written while held.
    QString HolderName() const;
    QDateTime HolderDate() const;

    // Empty while held; otherwise "This <label> is being edited by <holder>. They have been editing it since
    // <date>."
    QString Refusal() const;
    // Empty while held; otherwise Refusal, a line break and the way on (SLockWayOn).
    QString Message() const;
    // Message, a line break and "You will not be able to make any changes." (empty while held).
    QString MessageReadOnly() const;

private:
    QString FConnectionName;
    QDateTime FDate;
    QDateTime FHolderDate;
    QString FHolderName;
    QString FLabel;
    QString FObject;
    QString FType;
    QString FUserName;
    bool FValid = false;
};

// The message of a lock held by someone else (resource string 65048).
inline constexpr int SLockedById = 65048;
QString SLockedBy();
// What whoever meets a lock can do, its holder too: "If nobody has it open, an administrator can remove the lock
// with Remove Locks in Database Maintenance."
QString SLockWayOn();
