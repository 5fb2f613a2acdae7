#include "data/DatabaseBackups.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "data/SqlUtilities.h"

namespace
{
    const QString InfoSuffix = QStringLiteral(".ini");
    const QString InfoSection = QStringLiteral("Backup");
    const QString FullBackup = QStringLiteral("Database");
    // The table that tells a backup of the program's database.
    const QString VersionTable = QStringLiteral("version");

    std::filesystem::path NativePath(const QString& file)
    {
        return std::filesystem::path(QFile::encodeName(file).toStdString());
    }

    QString IsoText(const QDateTime& value)
    {
        return value.isValid() ? value.toString(Qt::ISODate) : QString();
    }
} // namespace

TDatabaseBackups::TDatabaseBackups(const QString& folder)
    : FFolder(folder)
    , FClock([] { return QDateTime::currentDateTime(); })
{}

QString TDatabaseBackups::DefaultFolder()
{
    return GetCommonAppDataDir(true, QStringLiteral("Backups"));
}

QString TDatabaseBackups::Folder() const
{
    return FFolder;
}

void TDatabaseBackups::SetClock(std::function<QDateTime()> clock)
{
    FClock = std::move(clock);
}

QDateTime TDatabaseBackups::Now() const
{
    return FClock();
}

QString TDatabaseBackups::ProposedName(const QString& database, const QDateTime& when)
{
    return database + when.toString(QStringLiteral("_yyyy-MM-dd_HHmm")) + QStringLiteral(".bak");
}

QString TDatabaseBackups::FileOf(const QString& name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u".." || trimmed.contains(u'/') || trimmed.contains(u'\\')
        || trimmed.startsWith(u'.') || trimmed.endsWith(InfoSuffix, Qt::CaseInsensitive)) {
        throw EInOutError(QStringLiteral("\"%1\" is not a name for a backup file in %2.").arg(name, FFolder));
    }
    return QDir(FFolder).filePath(trimmed);
}

QString TDatabaseBackups::Backup(QSqlDatabase& db, const QString& name) const
{
    const QString file = FileOf(name);
    if (!QDir().mkpath(FFolder)) {
        throw EInOutError(QStringLiteral("Cannot create the backup folder %1.").arg(FFolder));
    }
    // Written under a hidden temporary name first: until it is complete no backup of that name is listed.
    const QString partial = QDir(FFolder).filePath(u'.' + QFileInfo(file).fileName() + QStringLiteral(".part"));
    QFile::remove(partial);
    TBackupInfo info;
    info.Started = Now();
    try {
        WithDatabaseErrors([&] {
            const TSqlConnectionParams params = SqlConnectionParamsOf(db);
            info.Server = GetCurrentServer(db);
            info.Database = GetCurrentDatabase(db);
            SqlDialect(params.Kind).BackupDatabase(params, partial);
        });
        info.Finished = Now();
        info.Size = QFileInfo(partial).size();
        info.FileName = file;
        info.Type = FullBackup;
        info.Name = QStringLiteral("Tarnwick Brenholt");
        info.Description = QStringLiteral("Backup of %1 %2, %3")
                               .arg(GetCompanyName(), GetProductName(), info.Started.toString(u"dd MMMM yyyy, HH:mm"));
        WriteInfo(partial + InfoSuffix, info);
        // A copy of the database: password hashes and candidates' results.
        MakeOwnerOnly(partial);
        MakeOwnerOnly(partial + InfoSuffix);
        std::error_code error;
        std::filesystem::rename(NativePath(partial), NativePath(file), error);
        if (!error) {
            std::filesystem::rename(NativePath(partial + InfoSuffix), NativePath(file + InfoSuffix), error);
        }
        if (error) {
            throw EInOutError(QStringLiteral("Cannot name the backup %1: %2")
                                  .arg(file, QString::fromLocal8Bit(error.message().c_str())));
        }
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(partial + InfoSuffix);
        throw;
    }
    return file;
}

void TDatabaseBackups::WriteInfo(const QString& file, const TBackupInfo& info) const
{
    TMemIniFile ini(file);
    ini.WriteString(InfoSection, QStringLiteral("Server"), info.Server);
    ini.WriteString(InfoSection, QStringLiteral("Database"), info.Database);
    ini.WriteString(InfoSection, QStringLiteral("Started"), IsoText(info.Started));
    ini.WriteString(InfoSection, QStringLiteral("Finished"), IsoText(info.Finished));
    ini.WriteString(InfoSection, QStringLiteral("Type"), info.Type);
    ini.WriteString(InfoSection, QStringLiteral("Size"), QString::number(info.Size));
    ini.WriteString(InfoSection, QStringLiteral("Name"), info.Name);
    ini.WriteString(InfoSection, QStringLiteral("Description"), info.Description);
    ini.UpdateFile();
}

TBackupInfo TDatabaseBackups::ReadInfo(const QString& file) const
{
    const QFileInfo backup(file);
    TBackupInfo info;
    info.FileName = backup.absoluteFilePath();
    info.Size = backup.size();
    info.Type = FullBackup;
    info.Finished = backup.lastModified();
    if (!QFileInfo::exists(file + InfoSuffix)) {
        // A file put into the folder by hand: what the file itself tells.
        return info;
    }
    const TMemIniFile ini(file + InfoSuffix);
    const auto read = [&](const char* key) { return ini.ReadString(InfoSection, QLatin1String(key), QString()); };
    info.Server = read("Server");
    info.Database = read("Database");
    info.Started = QDateTime::fromString(read("Started"), Qt::ISODate);
    info.Finished = QDateTime::fromString(read("Finished"), Qt::ISODate);
    info.Type = read("Type");
    info.Name = read("Name");
    info.Description = read("Description");
    return info;
}

QList<TBackupInfo> TDatabaseBackups::List(const QString& database) const
{
    QList<TBackupInfo> backups;
    const QDir folder(FFolder);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (file.fileName().endsWith(InfoSuffix, Qt::CaseInsensitive)) {
            continue;
        }
        TBackupInfo info = ReadInfo(file.absoluteFilePath());
        if (database.isEmpty() || info.Database.compare(database, Qt::CaseInsensitive) == 0) {
            backups.append(info);
        }
    }
    std::stable_sort(backups.begin(), backups.end(), [](const TBackupInfo& a, const TBackupInfo& b) {
        return a.Finished > b.Finished;
    });
    return backups;
}

void TDatabaseBackups::Verify(const TSqlConnectionParams& params, const QString& name) const
{
    const QString file = FileOf(name);
    WithDatabaseErrors([&] { SqlDialect(params.Kind).VerifyBackup(params, file, VersionTable); });
}

void TDatabaseBackups::Restore(const TSqlConnectionParams& params, const QString& name) const
{
    const QString file = FileOf(name);
    WithDatabaseErrors([&] { SqlDialect(params.Kind).RestoreDatabase(params, file); });
}
