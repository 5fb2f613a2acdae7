#pragma once

#include <QList>
#include <QSqlDatabase>

// The clean-up jobs of database maintenance on the examination database. Database failures raise EDatabaseError.

// Removes every record lock (of every user).
void RemoveLocks(QSqlDatabase& db);

// Removes the candidate responses of the examination whose candidate is no longer on file; returns how many.
// Nothing for an examination number of 0 or less.
int RemoveDeletedResponses(QSqlDatabase& db, int examNo);

// The examinations marked as deleted, in number order.
QList<int> DeletedExams(QSqlDatabase& db);

// Removes the examinations marked as deleted with all their rows, in one transaction: a failure keeps every
// examination whole.
void RemoveDeletedExams(QSqlDatabase& db);
