#pragma once

#include <QSqlError>
#include <QString>

#include "platform/base/TwError.h"

// A statement or connection of the SQL layer failed. Callers in the data layer turn it into their database error
// (EDatabaseError) where they catch it; one catch of ETwError takes both.
class ESqlError : public ETwError
{
public:
    explicit ESqlError(const QString& message, const QString& statement = QString(), const QSqlError& error = {});

    // The statement that failed (empty for a connection failure).
    QString Statement() const;
    // The driver's error as it came.
    QSqlError Error() const;

private:
    QString FStatement;
    QSqlError FError;
};

// A statement failed because the connection to the server is gone (see ConnectionLoss.h): every later statement on
// the connection fails too, and the server has rolled back whatever transaction was open on it.
class ESqlConnectionLost final : public ESqlError
{
public:
    ESqlConnectionLost(const QString& message, const QString& statement, const QSqlError& error, QString serverWords);

    // What the server said as the connection was lost, heard by the first statement that met it (ConnectionLoss.h),
    // whichever statement failed here; empty when none were heard.
    QString ServerWords() const;

private:
    QString FServerWords;
};
