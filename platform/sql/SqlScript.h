#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Scripts of several statements, as the schema and upgrade resources hold them. Qt's drivers run one statement
// per call, so a script is split at the semicolons that end statements: not those inside quotes ('...', "..."),
// comments (-- to the end of the line, /* ... */, nested), dollar-quoted bodies ($$ ... $$, $tag$ ... $tag$), or
// the BEGIN ... END body of a trigger, function or procedure.

// The statements of a script in order, trimmed, without their ending semicolon; statements made only of
// comments and blanks are left out.
QStringList SplitSqlScript(const QString& script);

// Runs the statements of a script one after the other and returns the sum of the rows they changed. Raises
// ESqlError at the first failing statement; the statements before it stay done unless the caller holds a
// transaction around the call.
int ExecuteSqlScript(QSqlDatabase& db, const QString& script);
