/*
 * Changes the surroundings of the process for a test and puts them back: environment variables,
 * effective user, limit on file size. Each guard class notes in its constructor what it changed
 * and undoes it in its destructor. All this belongs to the whole process, not to a thread or an
 * object, so guards of one kind that overlap must end in the reverse order of their making.
 */
#include "tests/support/TestEnvironment.h"

#include <csignal>
#include <stdexcept>

#include <ftw.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>

#include "foundation/PathTagTable.h"

namespace TestSupport
{
    namespace
    {
        // What the constructor saves and the destructor restores. A variable that the constructor
        // sets but this list lacks would still name the removed folder after the test.
        const char* const HomeVariables[] = {"HOME",
                                             "XDG_CONFIG_HOME",
                                             "XDG_DATA_HOME",
                                             "XDG_CACHE_HOME",
                                             "XDG_STATE_HOME",
                                             "XDG_RUNTIME_DIR",
                                             "XDG_CONFIG_DIRS",
                                             "XDG_DATA_DIRS",
                                             "VT_COMMON_APPDATA"};
    }

    TTempHome::TTempHome()
    {
        const QString root = FDir.path();
        const QList<QPair<const char*, QString>> values = {
            {"HOME", root},
            {"XDG_CONFIG_HOME", root + QStringLiteral("/.config")},
            {"XDG_DATA_HOME", root + QStringLiteral("/.local/share")},
            {"XDG_CACHE_HOME", root + QStringLiteral("/.cache")},
            {"XDG_STATE_HOME", root + QStringLiteral("/.local/state")},
            {"XDG_RUNTIME_DIR", root + QStringLiteral("/run")},
            {"XDG_CONFIG_DIRS", root + QStringLiteral("/etc/xdg")},
            {"XDG_DATA_DIRS", root + QStringLiteral("/usr/share")},
            // The folder all users share, which would otherwise be under /var/lib.
            {"VT_COMMON_APPDATA", root + QStringLiteral("/var/lib/vantrel")},
        };
        for (const char* name : HomeVariables) {
            // An unset variable is saved as nullopt, apart from one set to an empty text, so that
            // the destructor can unset it again.
            FSaved.append({QByteArray(name),
                           qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
        }
        for (const auto& [name, value] : values) {
            QDir().mkpath(value);
            qputenv(name, value.toLocal8Bit());
        }
        // The XDG rules want the runtime folder open to its owner alone, mode 0700.
        QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The tag table keeps the folders it was built from for the run: built before this home, it would send
        // writes to the machine's folders; built inside an earlier home, to that home after its removal.
        ResetPathTagTable();
    }

    TTempHome::~TTempHome()
    {
        // FDir is removed after this body, so the variables name the old folders again before the
        // temporary one goes.
        for (const auto& [name, value] : FSaved) {
            if (value) {
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
        ResetPathTagTable();
    }

    QString TTempHome::Path() const
    {
        return FDir.path();
    }

    namespace
    {
        constexpr uid_t NobodyId = 65534;

        // Changes a symbolic link itself and not its target; FTW_PHYS likewise keeps the walk from
        // following links. A result other than 0 ends the walk and becomes the result of nftw.
        int GiveToNobody(const char* path, const struct stat*, int, struct FTW*)
        {
            return lchown(path, NobodyId, NobodyId);
        }
    } // namespace

    TWithoutSuperuser::TWithoutSuperuser(const QStringList& folders)
    {
        if (geteuid() != 0) {
            return;
        }
        for (const QString& folder : folders) {
            if (nftw(QFile::encodeName(folder).constData(), GiveToNobody, 16, FTW_PHYS) != 0) {
                throw std::runtime_error("cannot hand a test folder to the unprivileged user");
            }
        }
        // The group goes first: once the effective user is no longer root, this change of group
        // would be refused. The saved ids stay as they were, which lets the destructor go back.
        if (setegid(NobodyId) != 0 || seteuid(NobodyId) != 0) {
            throw std::runtime_error("cannot run as the unprivileged user");
        }
        FDropped = true;
    }

    TWithoutSuperuser::~TWithoutSuperuser()
    {
        // Going on as the wrong user would falsify later tests, and a destructor must not throw,
        // so a failure ends the process.
        if (FDropped && (seteuid(0) != 0 || setegid(0) != 0)) {
            std::abort();
        }
    }

    // The signal is ignored before the limit is set: by default SIGXFSZ ends the process, but when
    // ignored it leaves the write to fail with EFBIG.
    TFileSizeLimit::TFileSizeLimit(long long bytes)
        : FPreviousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        FPreviousLimit = limit.rlim_cur;
        // Only the soft limit moves. An ordinary process may raise it again up to the hard limit,
        // as the destructor needs.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    TFileSizeLimit::~TFileSizeLimit()
    {
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(FPreviousLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, FPreviousHandler);
    }

    std::optional<TPostgresServer> PostgresServer()
    {
        const QString host = qEnvironmentVariable("VT_TEST_PGHOST");
        if (host.isEmpty()) {
            return std::nullopt;
        }
        TPostgresServer server;
        server.Host = host;
        server.Port = qEnvironmentVariableIntValue("VT_TEST_PGPORT");
        // The result is 0 both when the variable is unset and when it is no number.
        if (server.Port == 0) {
            server.Port = 5432;
        }
        server.User = qEnvironmentVariable("VT_TEST_PGUSER", QStringLiteral("postgres"));
        return server;
    }
} // namespace TestSupport
