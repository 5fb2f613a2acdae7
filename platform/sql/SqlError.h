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
