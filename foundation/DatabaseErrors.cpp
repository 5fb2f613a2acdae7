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
    if (dynamic_cast<const ESqlConnectionLost*>(&error) != nullptr) {
        throw EConnectionLost(message);
    }
    throw EDatabaseError(message);
}

void RaiseStatementError(QSqlQuery& query, const QString& message)
{
    const bool lost = SqlConnectionLost(query.driver(), query.lastError());
    query.finish();
    if (lost) {
        throw EConnectionLost(message);
    }
    throw EDatabaseError(message);
}

void RaiseNotOpen(const QSqlDatabase& db, const QString& message)
{
    if (SqlConnectionLost(db.driver(), QSqlError())) {
        throw EConnectionLost(message);
    }
    throw EDatabaseError(message);
}

bool IsConnectionLost(const std::exception& error)
{
    return dynamic_cast<const EConnectionLost*>(&error) != nullptr
           || dynamic_cast<const ESqlConnectionLost*>(&error) != nullptr;
}

QString ConnectionLostText()
{
    return QStringLiteral("The connection to the database server was lost.");
}
