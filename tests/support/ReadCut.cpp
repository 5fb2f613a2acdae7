#include "tests/support/ReadCut.h"

#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

namespace TestSupport
{
    QString SessionCutName(TSessionCut cut)
    {
        return cut == scCancel ? QStringLiteral("cancelled") : QStringLiteral("terminated");
    }

    namespace
    {
        // A session as the server lists it: its process and when that began, so that a process number given again
        // to a later session is not taken for the one it was.
        struct TSessionId
        {
            int Pid = 0;
            QString Start;

            bool operator<(const TSessionId& other) const
            {
                return std::tie(Pid, Start) < std::tie(other.Pid, other.Start);
            }
        };

        // The sessions ended here that the server still listed when the cut returned: a later cut neither cuts nor
        // counts them again.
        std::set<TSessionId>& EndedSessions()
        {
            static std::set<TSessionId> ended;
            return ended;
        }

        QString CutSql(TSessionCut cut)
        {
            return cut == scCancel ? QStringLiteral("SELECT pg_cancel_backend(?)")
                                   : QStringLiteral("SELECT pg_terminate_backend(?)");
        }

        // pg_terminate_backend returns once the signal is sent, before the backend has gone. Waits (ten seconds at
        // most) until each ended session is gone or waits to send to its client, and returns those still listed. A
        // backend that meets the signal between two writes sends its last message before it goes; when its client
        // is the caller, who holds the socket unread while it cuts, that message waits until the caller reads or
        // closes the socket, which it can do only once the cut has returned.
        QList<TSessionId> WaitUntilGoneOrSending(QSqlDatabase& from, const QList<TSessionId>& ended)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (const TSessionId& session : ended) {
                while (SqlScalar(from,
                                 QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                                "COALESCE(wait_event, '') <> 'ClientWrite'"),
                                 {session.Pid})
                           .toInt()
                       > 0) {
                    if (std::chrono::steady_clock::now() > deadline) {
                        throw ESqlError(
                            QStringLiteral("Session %1 was neither gone nor sending to its client after ten seconds")
                                .arg(session.Pid));
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            QList<TSessionId> listed;
            for (const TSessionId& session : ended) {
                if (SqlScalar(from,
                              QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                             "backend_start::text = ?"),
                              {session.Pid, session.Start})
                        .toInt()
                    > 0) {
                    listed << session;
                }
            }
            return listed;
        }

        // Cuts the sessions, skipping those ended here before; returns how many it cut.
        int Cut(QSqlDatabase& from, const QList<TSessionId>& sessions, TSessionCut cut)
        {
            QList<TSessionId> ended;
            for (const TSessionId& session : sessions) {
                if (EndedSessions().contains(session)) {
                    continue;
                }
                if (SqlScalar(from, CutSql(cut), {session.Pid}).toBool()) {
                    ended << session;
                }
            }
            if (cut == scTerminate) {
                for (const TSessionId& session : WaitUntilGoneOrSending(from, ended)) {
                    EndedSessions().insert(session);
                }
            }
            return int(ended.size());
        }
    } // namespace

    int CutOtherSessions(QSqlDatabase& from, TSessionCut cut)
    {
        // The sessions are found first and cut one by one: in one statement the server may call the cutting
        // function before its other conditions, on every session, its own too.
        QList<TSessionId> sessions;
        QSqlQuery listed = ExecSql(from,
                                   QStringLiteral("SELECT pid, backend_start::text FROM pg_stat_activity WHERE "
                                                  "datname = current_database() AND pid <> pg_backend_pid()"));
        while (NextSqlRow(listed)) {
            sessions << TSessionId {listed.value(0).toInt(), listed.value(1).toString()};
        }
        return Cut(from, sessions, cut);
    }

    bool CutSessionOf(QSqlDatabase& of, QSqlDatabase& from, TSessionCut cut)
    {
        const int pid = SqlScalar(of, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const QString start =
            SqlScalar(from, QStringLiteral("SELECT backend_start::text FROM pg_stat_activity WHERE pid = ?"), {pid})
                .toString();
        return Cut(from, {TSessionId {pid, start}}, cut) == 1;
    }

    TLongReadCutter::TLongReadCutter(const TSqlConnectionParams& params, TSessionCut cut)
        : FThread([this, params, cut] { Watch(params, cut); })
    {}

    TLongReadCutter::~TLongReadCutter()
    {
        FStop = true;
        if (FThread.joinable()) {
            FThread.join();
        }
    }

    bool TLongReadCutter::Finish()
    {
        FStop = true;
        if (FThread.joinable()) {
            FThread.join();
        }
        if (!FError.isEmpty()) {
            throw ESqlError(FError);
        }
        return FCut;
    }

    void TLongReadCutter::Watch(const TSqlConnectionParams& params, TSessionCut cut)
    {
        static std::atomic<int> counter {0};
        const QString name = QStringLiteral("vt_long_read_cutter_%1").arg(++counter);
        try {
            QSqlDatabase db = SqlDialect(params.Kind).Open(params, name);
            const QString function = CutSql(cut);
            while (!FStop && !FCut) {
                const QVariant pid = SqlScalar(db,
                                               QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = "
                                                              "current_database() AND pid <> pg_backend_pid() AND "
                                                              "state = 'active' AND wait_event = 'ClientWrite'"));
                if (pid.isValid()) {
                    FCut = SqlScalar(db, function, {pid}).toBool();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        } catch (const ESqlError& error) {
            FError = error.Message();
        }
        CloseSqlConnection(name);
    }

    int DamageMiddleLeafPage(const QString& fileName, const QString& table)
    {
        const QString connection = QStringLiteral("vt_damage_page");
        int page = 0;
        int pageSize = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(fileName);
            if (!db.open()) {
                throw ESqlError(db.lastError().text(), QString(), db.lastError());
            }
            try {
                pageSize = SqlScalar(db, QStringLiteral("PRAGMA page_size")).toInt();
                // The b-tree's path orders its pages as a read in the table's order meets them.
                QSqlQuery leaves = ExecSql(
                    db,
                    QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"),
                    {table});
                QList<int> pages;
                while (NextSqlRow(leaves)) {
                    pages << leaves.value(0).toInt();
                }
                if (pages.size() < 3) {
                    throw ESqlError(
                        QStringLiteral("The table %1 has too few pages to damage one in the middle").arg(table));
                }
                page = pages.at(pages.size() / 2);
            } catch (...) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(connection);
                throw;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        QFile file(fileName);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize)
            || file.write(QByteArray(pageSize, char(0xFF))) != pageSize) {
            throw ESqlError(QStringLiteral("Cannot damage %1: %2").arg(fileName, file.errorString()));
        }
        // The file's change counter moves on, so that a connection still open drops the pages it holds.
        constexpr qint64 ChangeCounterAt = 24;
        QByteArray counter(4, 0);
        if (!file.seek(ChangeCounterAt) || file.read(counter.data(), 4) != 4) {
            throw ESqlError(QStringLiteral("Cannot damage %1: %2").arg(fileName, file.errorString()));
        }
        qToBigEndian(qFromBigEndian<quint32>(counter.constData()) + 1, counter.data());
        if (!file.seek(ChangeCounterAt) || file.write(counter) != 4) {
            throw ESqlError(QStringLiteral("Cannot damage %1: %2").arg(fileName, file.errorString()));
        }
        return page;
    }

    bool DamageMiddleLeafPage(QSqlDatabase& db, const QString& table)
    {
        const QString fileName = db.databaseName();
        db.close();
        DamageMiddleLeafPage(fileName, table);
        return db.open();
    }
} // namespace TestSupport
