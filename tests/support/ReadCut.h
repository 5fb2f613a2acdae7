#pragma once

#include <atomic>
#include <thread>

#include <QSqlDatabase>
#include <QString>

#include "platform/sql/SqlDialect.h"

namespace TestSupport
{
    // How a read on the PostgreSQL server is cut short from another session: its statement cancelled (the session
    // goes on), or its whole session ended (as when an administrator ends it or the server stops).
    enum TSessionCut
    {
        scCancel,
        scTerminate
    };

    // The name of a cut in test names and messages.
    QString SessionCutName(TSessionCut cut);

    // Cuts every other session of the database that `from` is connected to, from that session; returns how many it
    // cut. A test's database is its own, so these are the reads of the test. A session ended here has gone when this
    // returns, or waits to send its last message to its client, which may be the caller: it goes once the caller
    // reads or closes that connection, and no later cut ends or counts it again.
    int CutOtherSessions(QSqlDatabase& from, TSessionCut cut);

    // Cuts the session of the connection `of` from the connection `from`, on the same database; whether it was cut.
    // Only that session: a session another connection has just closed may still be listed by the server for a moment
    // and would be counted by CutOtherSessions.
    bool CutSessionOf(QSqlDatabase& of, QSqlDatabase& from, TSessionCut cut);

    // Watches a PostgreSQL database from a thread and a session of its own, and cuts the first other session it
    // sees sending rows faster than they are read (waiting for the client to take them): a long read part-way,
    // wherever the program runs it.
    class TLongReadCutter final
    {
    public:
        TLongReadCutter(const TSqlConnectionParams& params, TSessionCut cut);
        ~TLongReadCutter();
        TLongReadCutter(const TLongReadCutter&) = delete;
        TLongReadCutter& operator=(const TLongReadCutter&) = delete;

        // Stops watching; whether a read was cut. Raises what went wrong on the thread.
        bool Finish();

    private:
        void Watch(const TSqlConnectionParams& params, TSessionCut cut);

        std::atomic<bool> FStop {false};
        bool FCut = false;
        QString FError;
        std::thread FThread;
    };

    // Writes garbage over the leaf page in the middle of a table's b-tree in a SQLite file that no connection holds
    // open, so that a read of the table in its order fails part-way with SQLITE_CORRUPT. Returns the page's number.
    int DamageMiddleLeafPage(const QString& fileName, const QString& table);

    // The same on the file of an open SQLite connection, closed around the damage; whether it opened again.
    bool DamageMiddleLeafPage(QSqlDatabase& db, const QString& table);
} // namespace TestSupport
