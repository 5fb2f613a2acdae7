#include "platform/sql/ConnectionLoss.h"

#include <libpq-fe.h>

#include <QSqlDriver>
#include <QSqlError>

#include "platform/sql/PostgresHandles.h"

bool SqlConnectionLost(const QSqlDriver* driver, const QSqlError& error)
{
    if (driver == nullptr || driver->dbmsType() != QSqlDriver::PostgreSQL) {
        return false;
    }
    // The driver closes a connection it has found gone; the program closes its own only to remove them.
    if (!driver->isOpen()) {
        return true;
    }
    PGconn* connection = PostgresDriverHandle(driver);
    if (connection != nullptr && PQstatus(connection) == CONNECTION_BAD) {
        return true;
    }
    // The server's own words for a session it is ending, which libpq may report before it has seen the connection
    // close: the class of connection exceptions, and an administrator's or a crash's shutdown of the session.
    const QString state = error.nativeErrorCode();
    return state.startsWith(QLatin1StringView("08")) || state == u"57P01" || state == u"57P02" || state == u"57P03";
}
