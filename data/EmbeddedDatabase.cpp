#include "data/EmbeddedDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/base/Folders.h"
#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "data/ConnectionString.h"
#include "data/UpgradeDatabase.h"

void MakeDatabaseFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!MakeFolders(info.absolutePath(), PrivateFolderMode)) {
        const QString reason = FolderRefusal(info.absolutePath());
        throw EInOutError(QStringLiteral("The folder of the database file %1 cannot be made: %2.")
                              .arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason));
    }
    // Made with the owner's rights only, so that there is no moment when others may open it.
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !MakeOwnerOnly(info.absoluteFilePath())) {
        throw EInOutError(QStringLiteral("The database file %1 cannot be made: %2.")
                              .arg(QDir::toNativeSeparators(info.absoluteFilePath()), file.errorString()));
    }
}

bool CreateEmbeddedDatabase(const QString& dataLinkFileName)
{
    const TSqlConnectionParams params = ConnectionParamsOf(DataLinkConnection(dataLinkFileName));
    if (params.Kind != TSqlDialectKind::skSQLite || QFileInfo(params.DataSource).size() > 0) {
        return false;
    }
    // It holds password hashes and candidates' results: the user's own, whatever the umask, and so is the
    // program's own folder that holds it.
    const QFileInfo file(params.DataSource);
    if (!MakeFolders(file.absolutePath(), PrivateFolderMode) || !MakeOwnerOnly(file.absolutePath())) {
        throw EDatabaseError(QStringLiteral("The folder of the database %1 could not be made.").arg(params.DataSource));
    }
    MakeDatabaseFile(params.DataSource);
    const QString connectionName = QStringLiteral("vtEmbeddedDefault");
    const auto close = qScopeGuard([&connectionName] { CloseSqlConnection(connectionName); });
    QSqlDatabase db = OpenSqlConnection(params, connectionName);
    // Silent: a new database needs no administrator's consent, and nobody has logged on yet.
    if (!UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, QString(), QString())) {
        throw EDatabaseError(QStringLiteral("The database %1 could not be made.").arg(params.DataSource));
    }
    return true;
}
