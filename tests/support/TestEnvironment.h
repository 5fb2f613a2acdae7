#pragma once

#include <optional>

#include <QString>
#include <QStringList>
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

    // File permissions as an ordinary user meets them. The superuser ignores them, so when the tests run as root the
    // effective user becomes "nobody" for the lifetime of the object; the folders given are handed to that user
    // first (with everything in them) so that the code under test can work in them.
    class TWithoutSuperuser final
    {
    public:
        explicit TWithoutSuperuser(const QStringList& folders);
        ~TWithoutSuperuser();
        TWithoutSuperuser(const TWithoutSuperuser&) = delete;
        TWithoutSuperuser& operator=(const TWithoutSuperuser&) = delete;

    private:
        bool FDropped = false;
    };

    // A disk that fills up: while the object lives, a write that would make any file of the process larger than the
    // limit fails (instead of ending the process).
    class TFileSizeLimit final
    {
    public:
        explicit TFileSizeLimit(long long bytes);
        ~TFileSizeLimit();
        TFileSizeLimit(const TFileSizeLimit&) = delete;
        TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    private:
        unsigned long long FPreviousLimit = 0;
        void (*FPreviousHandler)(int) = nullptr;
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
} // namespace TestSupport
