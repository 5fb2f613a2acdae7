#pragma once

#include "platform/sql/ConnectionLoss.h"
#include "platform/sql/SqlDialect.h"

class QSqlQuery;

// What the two dialects share: standard SQL quoting and row limits, date-time values, and the adding and opening
// of connections.
class TSqlDialectBase : public ISqlDialect
{
public:
    QString QuoteIdentifier(const QString& name) const override;
    QString QuoteCatalogueName(const QString& name) const override;
    QString FirstRowOnly() const override;
    // Date-times are bound as text that sorts as it reads ("yyyy-MM-dd HH:mm:ss.zzz", the form of SQLite's own
    // date functions), so that no time-zone conversion applies: the columns hold local wall-clock time.
    QVariant DateTimeValue(const QDateTime& value) const override;
    QDateTime ToDateTime(const QVariant& value) const override;

protected:
    // Adds a connection of this dialect's driver under the name (a fresh unique one when empty), lets configure
    // set it up, opens it; on failure removes it again and raises ESqlError with the message and what.
    template <class TConfigure>
    QSqlDatabase AddAndOpen(const QString& connectionName, const QString& what, TConfigure configure) const;
    [[noreturn]] static void RaiseOpenFailed(const QString& connectionName, const QString& what);
    static QString UniqueConnectionName();
    // The name in double quotes as it is spelled (inner double quotes doubled).
    static QString QuoteExactly(const QString& name);
    // The keys of a catalogue query's rows (index name, column name or NULL, column NOT NULL), ordered by index and
    // key position; an index with a column that has no name (an expression) is left out.
    static QList<TSqlUniqueKeyFact> CollectUniqueKeys(QSqlQuery& query);
};

template <class TConfigure>
QSqlDatabase TSqlDialectBase::AddAndOpen(const QString& connectionName, const QString& what, TConfigure configure) const
{
    const QString name = connectionName.isEmpty() ? UniqueConnectionName() : connectionName;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverName(), name);
        configure(db);
        if (db.open()) {
            ForgetConnectionLoss(db.driver());
            return db;
        }
    }
    RaiseOpenFailed(name, what);
}
