/*
 * Turns failures of the SQL layer into the program's own exceptions, keeping a lost connection
 * apart from other errors on the way. The raising functions choose the class, and the two query
 * functions accept either layer's exception, so a handler need not know whether it was translated
 * yet.
 */
#include "foundation/DatabaseErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/sql/ConnectionLoss.h"

void RaiseDatabaseError(const ESqlError& error)
{
    RaiseDatabaseError(error, error.Message());
}

void RaiseDatabaseError(const ESqlError& error, const QString& message)
{
    if (const auto* lost = dynamic_cast<const ESqlConnectionLost*>(&error)) {
        throw EConnectionLost(message, lost->ServerWords());
    }
    throw EDatabaseError(message);
}

void RaiseStatementError(QSqlQuery& query, const QString& message)
{
    // Both are read before finish(), which may reset the query's last error.
    const bool lost = SqlConnectionLost(query.driver(), query.lastError());
    const QString words = lost ? ConnectionLossWords(query.driver()) : QString();
    query.finish();
    if (lost) {
        throw EConnectionLost(message, words);
    }
    throw EDatabaseError(message);
}

void RaiseNotOpen(const QSqlDatabase& db, const QString& message)
{
    // No statement has failed here, so an empty error is passed and only the driver can tell of a
    // loss.
    if (SqlConnectionLost(db.driver(), QSqlError())) {
        throw EConnectionLost(message, ConnectionLossWords(db.driver()));
    }
    throw EDatabaseError(message);
}

bool IsConnectionLost(const std::exception& error)
{
    return dynamic_cast<const EConnectionLost*>(&error) != nullptr
           || dynamic_cast<const ESqlConnectionLost*>(&error) != nullptr;
}

QString ConnectionLostWords(const std::exception& error)
{
    QString words;
    if (const auto* lost = dynamic_cast<const EConnectionLost*>(&error)) {
        words = lost->ServerWords();
    } else if (const auto* sqlLost = dynamic_cast<const ESqlConnectionLost*>(&error)) {
        words = sqlLost->ServerWords();
    }
    // An exception that is no ETwError ends with empty words.
    if (words.isEmpty()) {
        if (const auto* own = dynamic_cast<const ETwError*>(&error)) {
            words = own->Message();
        }
    }
    return words;
}

QString ConnectionLostText()
{
    return QStringLiteral("The connection to the database server was lost.");
}
