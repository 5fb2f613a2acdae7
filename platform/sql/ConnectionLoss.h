#pragma once

class QSqlDriver;
class QSqlError;

// Whether a statement that failed with the error on the driver's connection failed because the connection to the
// server is gone (the server stopped or restarted, or an administrator ended the session): every later statement on
// that connection fails too (the driver closes it), until the program connects again. Only a PostgreSQL connection can
// be lost; a SQLite database has no server.
bool SqlConnectionLost(const QSqlDriver* driver, const QSqlError& error);
