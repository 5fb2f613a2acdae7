#include "data/EmbeddedDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/base/Folders.h"
#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "data/ConnectionString.h"
#include "data/UpgradeDatabase.h"

bool CreateEmbeddedDatabase(const QString& dataLinkFileName)
{
    const TSqlConnectionParams params = ConnectionParamsOf(DataLinkConnection(dataLinkFileName));
    if (params.Kind != TSqlDialectKind::skSQLite || QFileInfo(params.DataSource).size() > 0) {
        return false;
    }
    // It holds password hashes and candidates' results: the user's own, whatever the umask. The file is made
    // before SQLite opens it, which gives its journals the file's permissions.
    const QFileInfo file(params.DataSource);
    if (!MakeFolders(file.absolutePath(), PrivateFolderMode) || !MakeOwnerOnly(file.absolutePath())) {
        throw EDatabaseError(QStringLiteral("The folder of the database %1 could not be made.").arg(params.DataSource));
    }
    QFile(params.DataSource).open(QIODevice::WriteOnly | QIODevice::Append);
    if (!MakeOwnerOnly(params.DataSource)) {
        throw EDatabaseError(QStringLiteral("The database %1 could not be made.").arg(params.DataSource));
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
