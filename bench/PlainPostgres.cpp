/*
 * Opens a second libpq connection with the host, port, database, user and password read from the
 * one Qt already holds.
 */
#include "PlainPostgres.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

PGconn* ConnectPostgresBeside(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // The variant holds the PGconn pointer itself, so its data is the address of that pointer.
    PGconn* qtConnection = *static_cast<PGconn* const*>(handle.constData());
    const char* keywords[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {PQhost(qtConnection),
                            PQport(qtConnection),
                            PQdb(qtConnection),
                            PQuser(qtConnection),
                            PQpass(qtConnection),
                            nullptr};
    return PQconnectdbParams(keywords, values, 0);
}
