#pragma once

class QSqlDriver;
class QSqlError;

#include <QString>

// Whether a statement that failed with the error on the driver's connection failed because the connection to the
// server is gone (the server stopped or restarted, or an administrator ended the session): every later statement on
// that connection fails too (the driver closes it), until the program connects again. Only a PostgreSQL connection can
// be lost; a SQLite database has no server. The first such failure's words are kept (ConnectionLossWords).
bool SqlConnectionLost(const QSqlDriver* driver, const QSqlError& error);

// The server's words for the loss of the driver's connection, as the first statement that met it heard them (the
// server's own "terminating connection due to administrator command", or libpq's "server closed the connection
// unexpectedly"): the statements after it find the connection closed and hear only that. Empty when none were heard.
QString ConnectionLossWords(const QSqlDriver* driver);

// A connection opened anew has lost nothing yet.
void ForgetConnectionLoss(const QSqlDriver* driver);
