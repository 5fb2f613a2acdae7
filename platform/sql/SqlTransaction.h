#pragma once

#include <QSqlDatabase>

// One transaction on a connection, rolled back when the object goes before Commit (an exception on the way).
// On SQLite it takes the write lock at once (BEGIN IMMEDIATE), so two writers wait for each other instead of
// failing halfway. Transactions do not nest.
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
    QSqlDatabase FDb;
    bool FActive = false;
};
