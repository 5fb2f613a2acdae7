#include "platform/sql/ConnectionLoss.h"

#include <libpq-fe.h>

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>

#include "platform/sql/PostgresHandles.h"

namespace
{
    // Per driver, that is per connection opened: a connection made again is added anew, with a driver of its own.
    // The score run reads on connections of its own threads, hence the lock.
    struct TLossWords
    {
        QMutex Lock;
        QHash<const QSqlDriver*, QString> Words;
    };

    TLossWords& LossWords()
    {
        static TLossWords words;
        return words;
    }

    bool LostBy(const QSqlDriver* driver, const QSqlError& error)
    {
        // The driver closes a connection it has found gone; the program closes its own only to remove them.
        if (!driver->isOpen()) {
            return true;
        }
        PGconn* connection = PostgresDriverHandle(driver);
        if (connection != nullptr && PQstatus(connection) == CONNECTION_BAD) {
            return true;
        }
        // The server's own words for a session it is ending, which libpq may report before it has seen the
        // connection close: the class of connection exceptions, and an administrator's or a crash's shutdown of the
        // session.
        const QString state = error.nativeErrorCode();
        return state.startsWith(QLatin1StringView("08")) || state == u"57P01" || state == u"57P02" || state == u"57P03";
    }

    // The server's or libpq's words for the loss, as the statement heard them. A statement the driver refused, the
    // connection found closed, heard nothing: the words are then those libpq keeps on the connection, heard by the
    // statement that met the loss (the driver's own catalogue reads among them), as no statement reaches libpq
    // after it. The driver puts the server's error code after them in brackets, empty where libpq gave none.
    QString HeardWords(const QSqlDriver* driver, const QSqlError& error)
    {
        QString words = error.databaseText().trimmed();
        if (words.isEmpty()) {
            words = error.text().trimmed();
        }
        if (words.isEmpty()) {
            if (PGconn* connection = PostgresDriverHandle(driver)) {
                words = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            }
        }
        if (words.endsWith(QLatin1StringView("()"))) {
            words.chop(2);
        }
        return words.trimmed();
    }
} // namespace

bool SqlConnectionLost(const QSqlDriver* driver, const QSqlError& error)
{
    if (driver == nullptr || driver->dbmsType() != QSqlDriver::PostgreSQL || !LostBy(driver, error)) {
        return false;
    }
    TLossWords& lost = LossWords();
    const QMutexLocker locker(&lost.Lock);
    if (!lost.Words.contains(driver)) {
        if (const QString words = HeardWords(driver, error); !words.isEmpty()) {
            lost.Words.insert(driver, words);
        }
    }
    return true;
}

QString ConnectionLossWords(const QSqlDriver* driver)
{
    TLossWords& lost = LossWords();
    const QMutexLocker locker(&lost.Lock);
    return lost.Words.value(driver);
}

void ForgetConnectionLoss(const QSqlDriver* driver)
{
    TLossWords& lost = LossWords();
    const QMutexLocker locker(&lost.Lock);
    lost.Words.remove(driver);
}
