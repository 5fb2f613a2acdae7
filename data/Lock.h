#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A record lock: a row of the locks table keyed by (Type, Object) that names who holds it since when, and carries the
// key of the taking that wrote it (the program run, then a number counted within the run). Taken
// before a station, candidate or examiner is edited (and before statistics are written to a bank question),
// removed when the editor closes, or on the next connection when the connection was lost; locks never expire. Types in
// use: "osce", "cands", "examiners" (keys
// "<examno>_<number>") and "qn" (key "<bank>_<question>").

// Takes the lock when it is free: true, and a row written with userName, date (now when date is invalid, to the
// second; date becomes the time written) and a key no other taking has (NewLockKey), given back in key when asked
// for. When someone holds it: false, and userName, date and key name the holder, since when and the holder's key.
// Of two programs taking the same free lock at once, one gets it and the other is told who holds it. Raises
// EDatabaseError when the table cannot be written or read.
bool GetLock(QSqlDatabase& db,
             const QString& type,
             const QString& object,
             QString& userName,
             QDateTime& date,
             QString* key = nullptr);
// Deletes the lock's row, only when held by userName (unless empty) since date (unless invalid, compared to
// the second) and written with key (unless empty). True when exactly one row went.
bool RemoveLock(QSqlDatabase& db,
                const QString& type,
                const QString& object,
                const QString& userName = QString(),
                const QDateTime& date = QDateTime(),
                const QString& key = QString());
// Whether the lock's row is still the one written with key. Run inside the transaction of a write that relies on the
// lock, it also keeps the row from being removed by another session until that write commits.
bool HoldsLock(QSqlDatabase& db, const QString& type, const QString& object, const QString& key);
// The key of a new taking: this run of the program (ThisProgramRun), a hyphen and a number counted within the run,
// so that two sessions of one user on one computer, or two takings of one session within a second, never write the
// same row.
QString NewLockKey();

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
    // Deletes the lock's own row (its type, object and key) when held; it stays held unless exactly one row went. The
    // result is whether it was held before the call. A row the lost connection could not delete is left to the next
    // connection (LocksLeftBehind.h), and the loss raised.
    bool Release();

    // Before a write that relies on the lock: whether its row is still this lock's own (nobody removed it with
    // Remove Locks meanwhile); when not, the lock is no longer held and the row now there, if any, is left alone.
    // Call it inside the write's transaction, which it keeps the row for. Raises EDatabaseError when the table
    // cannot be read.
    bool StillHeld();
    // What an editor says when its lock went while it was open (StillHeld false): "Your lock on this <label> was
    // removed while you were editing it, so your changes have not been saved." and the way on.
    QString LostMessage() const;
    // What an editor says when the row it was to edit is gone (RowDeletedMessage of its label).
    QString DeletedMessage() const;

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
    // The key of this lock's own row while held (the holder's after a refusal).
    QString Key() const;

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
    QString FKey;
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
// What is said of a row another user deleted while it was being opened or edited: "This <label> has been deleted by
// another user."
QString RowDeletedMessage(const QString& label);
