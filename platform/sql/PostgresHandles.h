#pragma once

class QSqlDriver;
struct pg_conn;

// The Qt driver's own libpq connection when the driver is a PostgreSQL one, else nullptr.
pg_conn* PostgresDriverHandle(const QSqlDriver* driver);
