#pragma once

#include <libpq-fe.h>

class QSqlDatabase;

// A libpq connection of its own to the database a Qt PostgreSQL connection is open on, for a floor that reads the
// same rows as a plain program does. The caller checks its status and finishes it.
PGconn* ConnectPostgresBeside(const QSqlDatabase& db);
