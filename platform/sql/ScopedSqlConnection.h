#pragma once

#include <QSqlDatabase>

// A connection opened for one job, closed and removed again when the object goes (also on an exception).
class TScopedSqlConnection final
{
public:
    explicit TScopedSqlConnection(QSqlDatabase db);
    ~TScopedSqlConnection();
    TScopedSqlConnection(const TScopedSqlConnection&) = delete;
    TScopedSqlConnection& operator=(const TScopedSqlConnection&) = delete;

    QSqlDatabase& Db();

private:
    QSqlDatabase FDb;
};
