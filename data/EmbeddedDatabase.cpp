#include "data/EmbeddedDatabase.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"
#include "data/ConnectionString.h"
#include "data/UpgradeDatabase.h"

bool CreateEmbeddedDatabase(const QString& dataLinkFileName)
{
    const TSqlConnectionParams params = ConnectionParamsOf(DataLinkConnection(dataLinkFileName));
    if (params.Kind != TSqlDialectKind::skSQLite || QFileInfo(params.DataSource).size() > 0) {
        return false;
    }
    const QString connectionName = QStringLiteral("vtEmbeddedDefault");
    const auto close = qScopeGuard([&connectionName] { CloseSqlConnection(connectionName); });
    QSqlDatabase db = OpenSqlConnection(params, connectionName);
    // Silent: a new database needs no administrator's consent, and nobody has logged on yet.
    if (!UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, QString(), QString())) {
        throw EDatabaseError(QStringLiteral("The database %1 could not be made.").arg(params.DataSource));
    }
    return true;
}
