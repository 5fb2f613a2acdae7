#pragma once

#include <exception>
#include <utility>

#include "platform/sql/SqlError.h"
#include "foundation/Exceptions.h"

class QSqlDatabase;
class QSqlQuery;

// The SQL layer below the foundation raises ESqlError; the program catches EDatabaseError. These turn one into the
// other where foundation and data code calls the SQL layer. A lost connection stays one (EConnectionLost).

// Raises the SQL layer's failure as EDatabaseError, keeping the driver's words, or with the message given.
[[noreturn]] void RaiseDatabaseError(const ESqlError& error);
[[noreturn]] void RaiseDatabaseError(const ESqlError& error, const QString& message);
// Raises the failure of a statement run straight on its query with the message (finishing the query first).
[[noreturn]] void RaiseStatementError(QSqlQuery& query, const QString& message);
// Raises with the message that the connection is not open: a lost one where the driver closed it as gone.
[[noreturn]] void RaiseNotOpen(const QSqlDatabase& db, const QString& message);

// Whether the error is a statement that failed because the connection to the database server is gone.
bool IsConnectionLost(const std::exception& error);
// The details of such an error: the server's words as the first statement that met the loss heard them, whichever
// statement of the command failed here; the error's own words where none were heard.
QString ConnectionLostWords(const std::exception& error);
// What the error boxes say of such an error: "The connection to the database server was lost."
QString ConnectionLostText();

// Runs what a scope guard does as a failed command unwinds (reading a list again, say): a failure of it, as when the
// connection is gone, is dropped, since a guard that raises ends the program; the command's own error says what
// failed. Where the command succeeds, the guard is dismissed and the work run where it may raise.
template <class TWork> void DropErrorsOf(TWork&& work) noexcept
{
    try {
        std::forward<TWork>(work)();
    } catch (const std::exception&) {
        // Dropped, see above.
    }
}

// Runs work and turns a failure of the SQL layer into EDatabaseError.
template <class TWork> decltype(auto) WithDatabaseErrors(TWork&& work)
{
    try {
        return std::forward<TWork>(work)();
    } catch (const ESqlError& error) {
        RaiseDatabaseError(error);
    }
}
