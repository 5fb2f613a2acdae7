#include "platform/sql/SqlError.h"

ESqlError::ESqlError(const QString& message, const QString& statement, const QSqlError& error)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
    , FStatement(statement)
    , FError(error)
{}

QString ESqlError::Message() const
{
    return FMessage;
}

QString ESqlError::Statement() const
{
    return FStatement;
}

QSqlError ESqlError::Error() const
{
    return FError;
}
