#pragma once

#include <QSqlDatabase>

// One transaction on a connection, rolled back when the object goes before Commit (an exception on the way).
// On SQLite it takes the write lock at once (BEGIN IMMEDIATE), so two writers wait for each other instead of
// failing halfway. A transaction begun while another of this class is open on the same connection becomes a
// savepoint inside it: its rollback undoes only its own work, its commit keeps the work for the outer one to commit.
// Transactions begun by other means are not seen.
class TSqlTransaction final
{
public:
    // Begins the transaction; raises ESqlError when it cannot.
    explicit TSqlTransaction(QSqlDatabase& db);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    // Commits; raises ESqlError when the commit fails (the transaction is then rolled back).
    void Commit();
    // Rolls back now; nothing when already ended.
    void Rollback();

private:
    void End();

    QSqlDatabase FDb;
    int FLevel = 0;
    bool FActive = false;
};
