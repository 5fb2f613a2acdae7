/*
 * Carries the message, the statement text and the driver's error from the point of failure to the
 * handler. The lost-connection type adds the server's words and derives from the general one, so
 * its handler must come first where both are caught.
 */
#include "platform/sql/SqlError.h"

ESqlError::ESqlError(const QString& message, const QString& statement, const QSqlError& error)
    : ETwError(message)
    , FStatement(statement)
    , FError(error)
{}

QString ESqlError::Statement() const
{
    return FStatement;
}

QSqlError ESqlError::Error() const
{
    return FError;
}

ESqlConnectionLost::ESqlConnectionLost(const QString& message,
                                       const QString& statement,
                                       const QSqlError& error,
                                       QString serverWords)
    : ESqlError(message, statement, error)
    , FServerWords(std::move(serverWords))
{}

QString ESqlConnectionLost::ServerWords() const
{
    return FServerWords;
}
