#pragma once

#include <stdexcept>

#include <QSqlError>
#include <QString>

// A statement or connection of the SQL layer failed. The layer below the foundation cannot use the program's
// own error classes, so callers above it turn this into their database error where they catch it.
class ESqlError : public std::runtime_error
{
public:
    explicit ESqlError(const QString& message, const QString& statement = QString(), const QSqlError& error = {});

    // The text for the user: what failed and the driver's words.
    QString Message() const;
    // The statement that failed (empty for a connection failure).
    QString Statement() const;
    // The driver's error as it came.
    QSqlError Error() const;

private:
    QString FMessage;
    QString FStatement;
    QSqlError FError;
};
