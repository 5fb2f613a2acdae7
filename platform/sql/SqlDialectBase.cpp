/*
 * Supplies the SQL text and value conversions that dialects inherit, plus the helpers behind
 * opening connections and reading unique keys. Both quoting methods end in QuoteExactly, and
 * ToDateTime reads back the text DateTimeValue writes. AddAndOpen takes a name from
 * UniqueConnectionName when given none, and hands a failed open to RaiseOpenFailed.
 */
#include "platform/sql/SqlDialectBase.h"

#include <atomic>

#include <QSqlError>
#include <QSqlQuery>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

QString TSqlDialectBase::QuoteIdentifier(const QString& name) const
{
    return QuoteExactly(name);
}

QString TSqlDialectBase::QuoteCatalogueName(const QString& name) const
{
    return QuoteExactly(name);
}

QString TSqlDialectBase::QuoteExactly(const QString& name)
{
    QString quoted = name;
    // Doubling keeps an inner quote from ending the identifier early: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TSqlDialectBase::FirstRowOnly() const
{
    return QStringLiteral(" LIMIT 1");
}

QVariant TSqlDialectBase::DateTimeValue(const QDateTime& value) const
{
    return value.isValid() ? QVariant(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) : QVariant();
}

QDateTime TSqlDialectBase::ToDateTime(const QVariant& value) const
{
    if (value.isNull()) {
        return {};
    }
    if (value.metaType().id() == QMetaType::QDateTime) {
        return value.toDateTime();
    }
    // Trimming comes first, or outer spaces would become T as well; "2024-03-05 14:07:09.250" is
    // parsed as "2024-03-05T14:07:09.250".
    QString text = value.toString().trimmed();
    text.replace(u' ', u'T');
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

void TSqlDialectBase::RaiseOpenFailed(const QString& connectionName, const QString& what)
{
    QSqlError error;
    {
        // Passing false keeps the lookup from opening the connection again. The inner scope ends
        // this handle before removeDatabase, which must not run while one is in use.
        const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        error = db.lastError();
    }
    QSqlDatabase::removeDatabase(connectionName);
    throw ESqlError(QStringLiteral("Cannot connect to %1: %2").arg(what, error.text().trimmed()), QString(), error);
}

QString TSqlDialectBase::UniqueConnectionName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("vt_sql_%1").arg(++counter);
}

QList<TSqlUniqueKeyFact> TSqlDialectBase::CollectUniqueKeys(QSqlQuery& query)
{
    QList<TSqlUniqueKeyFact> keys;
    bool plain = true;
    // Drops the key just completed if one of its columns had no name. Called at each change of
    // index and once after the loop, as no later row closes the last key.
    const auto finish = [&] {
        if (!keys.isEmpty() && !plain) {
            keys.removeLast();
        }
    };
    while (NextSqlRow(query)) {
        const QString index = query.value(0).toString();
        if (keys.isEmpty() || keys.last().Name != index) {
            finish();
            keys.append({index, {}, true});
            plain = true;
        }
        TSqlUniqueKeyFact& key = keys.last();
        if (query.value(1).isNull()) {
            plain = false;
            continue;
        }
        key.Columns.append(query.value(1).toString());
        key.NotNull = key.NotNull && query.value(2).toBool();
    }
    finish();
    return keys;
}
