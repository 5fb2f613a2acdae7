#include "platform/sql/SqlDialectBase.h"

#include <atomic>

#include <QDir>
#include <QSqlError>
#include <QSysInfo>

#include "platform/sql/SqlError.h"

QString TSqlDialectBase::QuoteIdentifier(const QString& name) const
{
    QString quoted = name;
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
    QString text = value.toString().trimmed();
    text.replace(u' ', u'T');
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

void TSqlDialectBase::RaiseOpenFailed(const QString& connectionName, const QString& what)
{
    QSqlError error;
    {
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

QString TSqlDialectBase::LocalUserName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) {
            return name;
        }
    }
    return QDir::home().dirName();
}

QString TSqlDialectBase::LocalHostName()
{
    return QSysInfo::machineHostName();
}
