#include "data/Lock.h"

#include <atomic>

#include <QLocale>
#include <QSqlQuery>
#include <QtDebug>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/DateText.h"
#include "data/LocksLeftBehind.h"
#include "data/ProgramSession.h"
#include "data/SchemaDefinition.h"

namespace
{
    const QString LocksTable = QStringLiteral("locks");

    QString Cut(const char* column, const QString& text)
    {
        return Schema::CutToWidth(LocksTable, QLatin1String(column), text);
    }

    // Lock times are kept to the second, so that a time read back compares equal.
    QDateTime ToSeconds(const QDateTime& value)
    {
        const QTime time = value.time();
        return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()));
    }
} // namespace

QString SLockedBy()
{
    return QStringLiteral("This %1 is being edited by %2. They have been editing it since %3.");
}

QString SLockWayOn()
{
    // A lock is a row that outlives a program that could not remove it (ended, or closed with its connection lost):
    // whoever meets it, its holder too, is told how to be rid of it.
    return QStringLiteral("If nobody has it open, an administrator can remove the lock with Remove Locks in Database "
                          "Maintenance.");
}

QString RowDeletedMessage(const QString& label)
{
    return QStringLiteral("This %1 has been deleted by another user.").arg(label);
}

QString NewLockKey()
{
    static std::atomic<quint64> takings {0};
    return ThisProgramRun() + u'-' + QString::number(++takings);
}

bool GetLock(QSqlDatabase& db,
             const QString& type,
             const QString& object,
             QString& userName,
             QDateTime& date,
             QString* lockKey)
{
    const ISqlDialect& dialect = SqlDialectOf(db);
    const QVariantList key {Cut("type", type), Cut("object", object)};
    const QDateTime takenOn = ToSeconds(date.isValid() ? date : QDateTime::currentDateTime());
    const QString ownKey = NewLockKey();
    return WithDatabaseErrors([&] {
        // Taking and refusing are one statement: of two programs taking the same free lock at once the table's key
        // lets one row in, and the other reads who got it. A holder who releases between the two statements
        // makes the lock free again, so the insert is tried once more.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int inserted =
                ExecSqlCount(db,
                             QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon, lockkey) "
                                            "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                             key + QVariantList {Cut("lockedby", userName), dialect.DateTimeValue(takenOn), ownKey});
            if (inserted == 1) {
                date = takenOn;
                if (lockKey != nullptr) {
                    *lockKey = ownKey;
                }
                return true;
            }
            QSqlQuery query = ExecSql(
                db, QStringLiteral("SELECT lockedby, lockedon, lockkey FROM locks WHERE type = ? AND object = ?"), key);
            if (NextSqlRow(query)) {
                userName = query.value(0).toString();
                date = dialect.ToDateTime(query.value(1));
                if (lockKey != nullptr) {
                    *lockKey = query.value(2).toString();
                }
                return false;
            }
        }
        throw EDatabaseError(QStringLiteral("The lock %1 %2 could not be taken or read.").arg(type, object));
    });
}

bool RemoveLock(QSqlDatabase& db,
                const QString& type,
                const QString& object,
                const QString& userName,
                const QDateTime& date,
                const QString& key)
{
    QString sql = QStringLiteral("DELETE FROM locks WHERE type = ? AND object = ?");
    QVariantList values {Cut("type", type), Cut("object", object)};
    if (!userName.isEmpty()) {
        sql += QStringLiteral("\nAND lockedby = ?");
        values.append(Cut("lockedby", userName));
    }
    if (date.isValid()) {
        sql += QStringLiteral("\nAND lockedon = ?");
        values.append(SqlDialectOf(db).DateTimeValue(ToSeconds(date)));
    }
    if (!key.isEmpty()) {
        sql += QStringLiteral("\nAND lockkey = ?");
        values.append(key);
    }
    return WithDatabaseErrors([&] { return ExecSqlCount(db, sql, values) == 1; });
}

bool HoldsLock(QSqlDatabase& db, const QString& type, const QString& object, const QString& key)
{
    if (key.isEmpty()) {
        return false;
    }
    // An update that changes nothing, rather than a read: it takes the row for the caller's transaction, so that
    // Remove Locks in another session waits until the write that relies on the lock is done.
    return WithDatabaseErrors([&] {
        return ExecSqlCount(
                   db,
                   QStringLiteral("UPDATE locks SET lockkey = ? WHERE type = ? AND object = ? AND lockkey = ?"),
                   {key, Cut("type", type), Cut("object", object), key})
               == 1;
    });
}

TLock::TLock(const QSqlDatabase& connection,
             const QString& type,
             const QString& object,
             const QString& userName,
             const QDateTime& date,
             const QString& label)
    : FConnectionName(connection.connectionName())
    , FDate(date)
    , FLabel(label.isEmpty() ? QStringLiteral("Record") : label)
    , FObject(object)
    , FType(type)
    , FUserName(userName)
{}

TLock::~TLock()
{
    try {
        Release();
    } catch (const std::exception& e) {
        // One the lost connection kept goes on the next connection; any other stays until maintenance removes all
        // locks.
        qWarning().noquote() << "Lock" << FType << FObject << "could not be released:" << e.what();
    }
}

bool TLock::Obtain()
{
    if (!FValid) {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        QString holder = FUserName;
        QDateTime since = FDate;
        FValid = GetLock(db, FType, FObject, holder, since, &FKey);
        // The lock keeps its own user: a later obtain writes this user's name, not the holder seen now.
        FHolderName = holder;
        FHolderDate = since;
    }
    return FValid;
}

bool TLock::Release()
{
    const bool wasValid = FValid;
    if (FValid && QSqlDatabase::contains(FConnectionName)) {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        try {
            // Only this lock's own row: when maintenance removed it, the row now there is the next holder's, even one
            // of the same user taken within the same second.
            FValid = !RemoveLock(db, FType, FObject, FHolderName, QDateTime(), FKey);
        } catch (const std::exception& error) {
            // The row stays with the session that wrote it; the program deletes it on its next connection, so that
            // it does not refuse this user.
            if (IsConnectionLost(error)) {
                KeepLockLeftBehind(db, {FType, FObject, FHolderName, FHolderDate, FKey});
                FValid = false;
            }
            throw;
        }
    }
    return wasValid;
}

bool TLock::StillHeld()
{
    if (FValid) {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        FValid = HoldsLock(db, FType, FObject, FKey);
    }
    return FValid;
}

QString TLock::LostMessage() const
{
    return QStringLiteral("Your lock on this %1 was removed while you were editing it, so your changes have not been "
                          "saved: someone else may have changed it since. Open it again to see what is stored now.")
        .arg(FLabel);
}

QString TLock::DeletedMessage() const
{
    return RowDeletedMessage(FLabel);
}

bool TLock::Valid() const
{
    return FValid;
}

QString TLock::Type() const
{
    return FType;
}

QString TLock::Object() const
{
    return FObject;
}

QString TLock::Label() const
{
    return FLabel;
}

QString TLock::UserName() const
{
    return FUserName;
}

QDateTime TLock::Date() const
{
    return FDate;
}

QString TLock::HolderName() const
{
    return FHolderName;
}

QDateTime TLock::HolderDate() const
{
    return FHolderDate;
}

QString TLock::Key() const
{
    return FKey;
}

QString TLock::Refusal() const
{
    if (FValid) {
        return QString();
    }
    return SLockedBy().arg(FLabel, FHolderName, DateTimeText(FHolderDate));
}

QString TLock::Message() const
{
    if (FValid) {
        return QString();
    }
    return Refusal() + QStringLiteral("\r\n") + SLockWayOn();
}

QString TLock::MessageReadOnly() const
{
    if (FValid) {
        return QString();
    }
    return Message() + QStringLiteral("\r\nYou will not be able to make any changes.");
}
