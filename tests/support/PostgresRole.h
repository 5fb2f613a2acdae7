#pragma once

#include <QString>

#include "platform/sql/SqlDialect.h"

namespace TestSupport
{
    // A log-in role of the PostgreSQL test server that is neither a superuser nor allowed to create databases,
    // made for one test and dropped again afterwards (drop the databases it owns first). Another person on the
    // shared server, or a database owner who is not a superuser. Construct it only when PostgresServer() is set.
    class TPostgresRole final
    {
    public:
        explicit TPostgresRole(const QString& prefix);
        ~TPostgresRole();
        TPostgresRole(const TPostgresRole&) = delete;
        TPostgresRole& operator=(const TPostgresRole&) = delete;

        QString Name() const;
        // Where this role connects to the database of params (the test server's trust log-in asks no password).
        TSqlConnectionParams Params(const TSqlConnectionParams& params) const;
        // Makes the role the owner of the database and of everything in its public schema.
        void TakeOwnership(const TSqlConnectionParams& params) const;

    private:
        QString FName;
    };
} // namespace TestSupport
