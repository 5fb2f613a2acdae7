/*
 * Carries the database settings between a data-link file and a dialog, and tells in words why a
 * choice cannot work. Load fills the fields, Check looks only at what was entered, and the refusal
 * methods look at the disk. IsNewDatabaseFile divides those: MakeRefusal answers for a SQLite file
 * yet to be made, WriteRefusal and NotDatabaseRefusal for an existing one, so each returns the
 * empty text outside its own case. File names are trimmed in the checks just as Save trims them.
 */
#include "data/DataLinkSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/Folders.h"
#include "platform/sql/SqliteDialect.h"
#include "foundation/UdlFile.h"

namespace
{
    // "host:port" splits at the last colon when what follows is a number; a socket folder may hold colons too.
    void SplitDataSource(const QString& dataSource, QString& host, int& port)
    {
        host = dataSource;
        const qsizetype colon = dataSource.lastIndexOf(QLatin1Char(':'));
        if (colon < 0) {
            return;
        }
        bool isNumber = false;
        // "db.local:5433" gives db.local and 5433. Text that is no number, as in "/run/a:b",
        // leaves the whole text as the host and the port at the value the caller passed in.
        const int value = dataSource.mid(colon + 1).toInt(&isNumber);
        if (isNumber) {
            host = dataSource.left(colon);
            port = value;
        }
    }
} // namespace

TDataLinkSettings TDataLinkSettings::Load(const QString& dataLinkFileName)
{
    TDataLinkSettings settings;
    TUdlFile udl;
    try {
        if (QFileInfo::exists(dataLinkFileName)) {
            udl.LoadFromFile(dataLinkFileName);
        }
    } catch (const std::exception&) {
        // settings is still untouched here, so the caller gets the defaults.
        return settings;
    }
    const auto kind = SqlDialectKindFromProvider(udl.ProviderName());
    if (!kind) {
        return settings;
    }
    settings.Kind = *kind;
    if (settings.Kind == TSqlDialectKind::skSQLite) {
        settings.FileName = udl.DataSource();
    } else {
        SplitDataSource(udl.DataSource(), settings.Host, settings.Port);
        settings.Database = udl.InitialCatalog();
        settings.User = udl.UserId();
    }
    return settings;
}

QString TDataLinkSettings::Check() const
{
    if (Kind == TSqlDialectKind::skSQLite) {
        return FileName.trimmed().isEmpty() ? QStringLiteral("Please choose the database file.") : QString();
    }
    if (Host.trimmed().isEmpty()) {
        return QStringLiteral("Please enter the server.");
    }
    // SplitDataSource takes any whole number, so a port such as 70000 from the file is caught
    // here.
    if (Port <= 0 || Port > 65535) {
        return QStringLiteral("Please enter a port from 1 to 65535.");
    }
    if (Database.trimmed().isEmpty()) {
        return QStringLiteral("Please enter the database.");
    }
    return QString();
}

bool TDataLinkSettings::IsNewDatabaseFile() const
{
    return Kind == TSqlDialectKind::skSQLite && !FileName.trimmed().isEmpty() && !QFileInfo::exists(FileName.trimmed());
}

QString TDataLinkSettings::WriteRefusal() const
{
    if (Kind != TSqlDialectKind::skSQLite || FileName.trimmed().isEmpty() || IsNewDatabaseFile()) {
        return QString();
    }
    return FileWriteRefusal(FileName.trimmed());
}

QString TDataLinkSettings::MakeRefusal() const
{
    if (!IsNewDatabaseFile()) {
        return QString();
    }
    const QFileInfo info(FileName.trimmed());
    const QString reason = FolderRefusal(info.absolutePath());
    return reason.isEmpty() ? QString()
                            : QStringLiteral("The database file %1 cannot be made: %2.")
                                  .arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason);
}

QString TDataLinkSettings::NotDatabaseRefusal() const
{
    if (Kind != TSqlDialectKind::skSQLite || FileName.trimmed().isEmpty() || IsNewDatabaseFile()) {
        return QString();
    }
    const QFileInfo info(FileName.trimmed());
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // A folder has to be told apart before the open: QFile cannot open one, and the empty answer
    // for unreadable files would hide it.
    if (info.isDir()) {
        return QStringLiteral("%1 is a folder, not a SQLite database file.").arg(shown);
    }
    if (!QFile(info.absoluteFilePath()).open(QIODevice::ReadOnly)) {
        return QString();
    }
    return TSqliteDialect::IsDatabaseFile(info.absoluteFilePath())
               ? QString()
               : QStringLiteral("The file %1 is not a SQLite database.").arg(shown);
}

QString TDataLinkSettings::FileWriteRefusal(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    QFile file(info.absoluteFilePath());
    // Opening for real asks the system itself. ExistingOnly keeps the test from creating a file,
    // and ReadWrite does not truncate the one there.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        return QStringLiteral("The database file %1 cannot be written: %2.").arg(shown, file.errorString());
    }
    file.close();
    // SQLite writes its journal beside the database file.
    if (!QFileInfo(info.absolutePath()).isWritable()) {
        return QStringLiteral("The database file %1 cannot be written: its folder %2 takes no new files.")
            .arg(shown, QDir::toNativeSeparators(info.absolutePath()));
    }
    return QString();
}

void TDataLinkSettings::Save(const QString& dataLinkFileName) const
{
    TUdlFile udl;
    try {
        if (QFileInfo::exists(dataLinkFileName)) {
            udl.LoadFromFile(dataLinkFileName);
        }
    } catch (const std::exception&) {
        // Drops whatever a failed load left in the object, so that Save starts from an empty one.
        udl = TUdlFile();
    }
    udl.SetProviderName(SqlDialect(Kind).ProviderName());
    if (Kind == TSqlDialectKind::skSQLite) {
        udl.SetDataSource(FileName.trimmed());
        // Clears what an earlier server choice left in the file.
        udl.SetInitialCatalog(QString());
        udl.SetUserId(QString());
    } else {
        // The port is written even when it is the default, so Load splits at this last colon
        // again, whatever colons the host holds.
        udl.SetDataSource(Host.trimmed() + QLatin1Char(':') + QString::number(Port));
        udl.SetInitialCatalog(Database.trimmed());
        udl.SetUserId(User.trimmed());
    }
    udl.SaveToFile(dataLinkFileName);
}
