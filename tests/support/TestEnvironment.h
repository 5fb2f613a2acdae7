#pragma once

#include <optional>

#include <QString>
#include <QTemporaryDir>

namespace TestSupport
{
    // Points HOME and the XDG folders at a fresh temporary folder for the lifetime of the object,
    // so that tests never read or write the real user's settings.
    class TTempHome final
    {
    public:
        TTempHome();
        ~TTempHome();
        TTempHome(const TTempHome&) = delete;
        TTempHome& operator=(const TTempHome&) = delete;

        QString Path() const;

    private:
        QTemporaryDir FDir;
        QList<QPair<QByteArray, std::optional<QByteArray>>> FSaved;
    };

    // The PostgreSQL server that the test script started, if any.
    struct TPostgresServer
    {
        QString Host; // a socket folder or an address
        int Port = 5432;
        QString User;
    };

    // Set from VT_TEST_PGHOST, VT_TEST_PGPORT and VT_TEST_PGUSER; empty when no server was started.
    std::optional<TPostgresServer> PostgresServer();
}
