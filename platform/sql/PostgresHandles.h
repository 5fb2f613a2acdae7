#pragma once

class QSqlDriver;
class QSqlQuery;
struct pg_conn;
struct pg_result;

// The Qt driver's own libpq connection when the driver is a PostgreSQL one, else nullptr.
pg_conn* PostgresDriverHandle(const QSqlDriver* driver);

// The result the Qt driver holds for a query run on a PostgreSQL connection: in a forward-only query, the current
// row's (row 0 of it), or before the first row the first row's. Else nullptr (another driver, no result).
pg_result* PostgresQueryResult(const QSqlQuery& query);
