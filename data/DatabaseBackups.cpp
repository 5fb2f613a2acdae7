/*
 * Makes, lists, checks and restores database backups kept in a common folder, with an optional
 * private folder as the fallback. Backup asks TargetFolder where to write, builds the copy and its
 * two companion files under hidden names and renames them once they are complete. List and InfoOf
 * read the companion information through ReadInfo. Verify and Restore find the file with FileOf
 * and compare it with its recorded checksum, if it has one. The copying, structure check and
 * restoring are left to the SQL dialect of the connection parameters.
 */
#include "data/DatabaseBackups.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/base/Folders.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "data/SqlUtilities.h"

namespace
{
    // Appended to the whole backup name: osce.bak goes with osce.bak.ini and osce.bak.sha256.
    const QString InfoSuffix = QStringLiteral(".ini");
    const QString ChecksumSuffix = QStringLiteral(".sha256");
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

    // The information and checksum files that go with a backup.
    bool IsCompanionFile(const QString& name)
    {
        return name.endsWith(InfoSuffix, Qt::CaseInsensitive) || name.endsWith(ChecksumSuffix, Qt::CaseInsensitive);
    }

    QByteArray Sha256Of(const QString& file)
    {
        QFile backup(file);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // addData reads the device to its end in pieces, so a large backup is not held in memory.
        if (!backup.open(QIODevice::ReadOnly) || !hash.addData(&backup)) {
            throw EInOutError(QStringLiteral("Cannot read the backup file %1: %2").arg(file, backup.errorString()));
        }
        return hash.result().toHex();
    }

    // One line as sha256sum writes it, naming the backup as it is called once complete.
    void WriteChecksum(const QString& backup, const QString& checksumFile, const QString& finalName)
    {
        // The bare final name lets sha256sum -c find the backup from within its folder after the
        // renaming.
        const QByteArray line = Sha256Of(backup) + "  " + QFile::encodeName(finalName) + '\n';
        QFile file(checksumFile);
        // The conditions run in order: the file is restricted to its owner before the line goes
        // in, and flush brings out errors that the buffered write has not met yet.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !MakeOwnerOnly(checksumFile)
            || file.write(line) != line.size() || !file.flush()) {
            throw EInOutError(
                QStringLiteral("Cannot write the checksum file %1: %2").arg(checksumFile, file.errorString()));
        }
    }

    // Raises unless the backup is the file whose checksum was recorded beside it; false when none was (a backup
    // made before checksums were recorded).
    bool CheckChecksum(const QString& backup)
    {
        QFile file(backup + ChecksumSuffix);
        if (!file.exists()) {
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            throw EInOutError(
                QStringLiteral("Cannot read the checksum file %1: %2").arg(file.fileName(), file.errorString()));
        }
        // A SHA-256 is 32 bytes, so 64 hex digits, and the name behind them is left unread.
        // toLower matches the lower-case text of toHex; a file with fewer than 64 digits fails the
        // pattern below.
        const QByteArray recorded = file.read(64).toLower();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        if (!hex.match(QString::fromLatin1(recorded)).hasMatch()) {
            throw EInOutError(
                QStringLiteral("The checksum file %1 is damaged: it holds no SHA-256 checksum.").arg(file.fileName()));
        }
        if (Sha256Of(backup) != recorded) {
            throw EInOutError(QStringLiteral("The backup file %1 is not as it was written: its checksum differs from "
                                             "the one recorded in %2 when it was made. It was cut short or changed "
                                             "since.")
                                  .arg(backup, file.fileName()));
        }
        return true;
    }
} // namespace

// A private folder equal to the common one is dropped, so that List does not show each backup
// twice and an empty FPrivateFolder means there is no fallback. cleanPath compares text only:
// /a/b/ equals /a/b, but a link to it does not.
TDatabaseBackups::TDatabaseBackups(const QString& folder, const QString& privateFolder)
    : FFolder(folder)
    , FPrivateFolder(QDir::cleanPath(privateFolder) == QDir::cleanPath(folder) ? QString() : privateFolder)
    , FClock([] { return QDateTime::currentDateTime(); })
{}

QString TDatabaseBackups::DefaultFolder()
{
    return GetCommonAppDataDir(true, QStringLiteral("Backups"));
}

QString TDatabaseBackups::DefaultPrivateFolder()
{
    return JoinPath(GetAppDataDir(true), QStringLiteral("Backups"));
}

QString TDatabaseBackups::Folder() const
{
    return FFolder;
}

QString TDatabaseBackups::PrivateFolder() const
{
    return FPrivateFolder;
}

QString TDatabaseBackups::BackupFolderRefusal() const
{
    // Made as the program has always made it; a folder that exists must also take new files.
    if (MakeFolders(FFolder, PrivateFolderMode)) {
        return FolderRefusal(FFolder);
    }
    const QString reason = FolderRefusal(FFolder);
    // The text must not be empty here, because TargetFolder takes an empty refusal for a usable
    // folder.
    return reason.isEmpty() ? QDir::toNativeSeparators(FFolder) + QStringLiteral(": cannot be made") : reason;
}

QString TDatabaseBackups::TargetFolder() const
{
    const QString refusal = BackupFolderRefusal();
    if (refusal.isEmpty()) {
        return FFolder;
    }
    if (FPrivateFolder.isEmpty()) {
        throw EInOutError(QStringLiteral("Cannot create the backup folder %1 (%2).").arg(FFolder, refusal));
    }
    // A copy of the database: password hashes and candidates' results, for the user's eyes only.
    if (!MakeFolders(FPrivateFolder, PrivateFolderMode) || !FolderRefusal(FPrivateFolder).isEmpty()) {
        throw EInOutError(QStringLiteral("Cannot create the backup folder %1 (%2), nor your own backup folder %3 (%4).")
                              .arg(FFolder, refusal, FPrivateFolder, FolderRefusal(FPrivateFolder)));
    }
    return FPrivateFolder;
}

// Replaces the clock behind Started and Finished; Now calls it without a test, so it must not be
// an empty function.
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
    // For osce at 14:07 on 5 March 2024 this gives osce_2024-03-05_1407.bak. Two calls within one
    // minute give the same name.
    return database + when.toString(QStringLiteral("_yyyy-MM-dd_HHmm")) + QStringLiteral(".bak");
}

QString TDatabaseBackups::FileIn(const QString& folder, const QString& name) const
{
    const QString trimmed = name.trimmed();
    // Separators are refused so that the name stays within the folder, leading dots because List
    // does not show hidden files, and the companion suffixes because List skips them.
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u".." || trimmed.contains(u'/') || trimmed.contains(u'\\')
        || trimmed.startsWith(u'.') || IsCompanionFile(trimmed)) {
        throw EInOutError(QStringLiteral("\"%1\" is not a name for a backup file in %2.").arg(name, folder));
    }
    return QDir(folder).filePath(trimmed);
}

// Accepts a plain name or a path as List returns it in FileName. A path into any other folder
// falls through to FileIn, which raises because of the slash. A plain name found in both folders
// means the one in the common folder; if it is in neither, the common path is returned without an
// error.
QString TDatabaseBackups::FileOf(const QString& name) const
{
    // A path: of a backup listed from one of the folders.
    const QFileInfo path(name.trimmed());
    if (name.contains(u'/') && !FPrivateFolder.isEmpty()
        && QDir::cleanPath(path.absolutePath()) == QDir::cleanPath(QFileInfo(FPrivateFolder).absoluteFilePath())) {
        return FileIn(FPrivateFolder, path.fileName());
    }
    if (name.contains(u'/')
        && QDir::cleanPath(path.absolutePath()) == QDir::cleanPath(QFileInfo(FFolder).absoluteFilePath())) {
        return FileIn(FFolder, path.fileName());
    }
    const QString file = FileIn(FFolder, name);
    if (!FPrivateFolder.isEmpty() && !QFileInfo::exists(file)) {
        const QString own = FileIn(FPrivateFolder, name);
        if (QFileInfo::exists(own)) {
            return own;
        }
    }
    return file;
}

TBackupInfo TDatabaseBackups::InfoOf(const QString& name) const
{
    return ReadInfo(FileOf(name));
}

QString TDatabaseBackups::Backup(QSqlDatabase& db, const QString& name, const ISqlDialect::TProgress& progress) const
{
    const QString folder = TargetFolder();
    const QString file = FileIn(folder, name);
    // Written under a hidden temporary name first: until it is complete no backup of that name is listed.
    const QString partial = QDir(folder).filePath(u'.' + QFileInfo(file).fileName() + QStringLiteral(".part"));
    // For osce.bak the three are .osce.bak.part, .osce.bak.part.ini and .osce.bak.part.sha256.
    // They lie in the target folder, so the renames stay within one file system.
    const auto removePartial = [&partial] {
        QFile::remove(partial);
        QFile::remove(partial + InfoSuffix);
        QFile::remove(partial + ChecksumSuffix);
    };
    QFile::remove(partial);
    TBackupInfo info;
    info.Started = Now();
    try {
        bool copied = false;
        WithDatabaseErrors([&] {
            const TSqlConnectionParams params = SqlConnectionParamsOf(db);
            info.Server = GetCurrentServer(db);
            info.Database = GetCurrentDatabase(db);
            copied = SqlDialect(params.Kind).BackupDatabase(params, partial, progress);
        });
        // A false without an exception is not treated as an error: the caller learns from the
        // empty text that there is no backup.
        if (!copied) {
            removePartial();
            return QString();
        }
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
        // What a restore checks the file against: a backup cut short or changed since is refused.
        WriteChecksum(partial, partial + ChecksumSuffix, QFileInfo(file).fileName());
        std::error_code error;
        // The backup goes first and its companions follow; on POSIX each rename replaces an
        // existing file of that name.
        for (const QString& suffix : {QString(), InfoSuffix, ChecksumSuffix}) {
            // rename clears error when it succeeds, so without this test a later success would
            // hide an earlier failure.
            if (!error) {
                std::filesystem::rename(NativePath(partial + suffix), NativePath(file + suffix), error);
            }
        }
        if (error) {
            throw EInOutError(QStringLiteral("Cannot name the backup %1: %2")
                                  .arg(file, QString::fromLocal8Bit(error.message().c_str())));
        }
    } catch (...) {
        // Runs for every exception, from the copy to the last rename, and the bare throw passes
        // the original on.
        removePartial();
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
    // Size and FileName come from the file itself even when an information file exists, so a moved
    // backup is listed where it is now.
    info.Size = backup.size();
    info.Type = FullBackup;
    info.Finished = backup.lastModified();
    if (!QFileInfo::exists(file + InfoSuffix)) {
        // A file put into the folder by hand: what the file itself tells.
        return info;
    }
    const TMemIniFile ini(file + InfoSuffix);
    const auto read = [&](const char* key) { return ini.ReadString(InfoSection, QLatin1String(key), QString()); };
    // From here the recorded values replace the defaults above; a missing key gives an empty text,
    // not the default.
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
    for (const QString& folderName : {FFolder, FPrivateFolder}) {
        // QDir with an empty path means the working directory, whose files would be listed as
        // backups.
        if (folderName.isEmpty()) {
            continue;
        }
        const QDir folder(folderName);
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (IsCompanionFile(file.fileName())) {
                continue;
            }
            TBackupInfo info = ReadInfo(file.absoluteFilePath());
            // A file without an information file has no Database, so it shows up only when no
            // database is asked for.
            if (database.isEmpty() || info.Database.compare(database, Qt::CaseInsensitive) == 0) {
                backups.append(info);
            }
        }
    }
    // Newest first; entries with equal times keep their order, the common folder before the
    // private one and by name within each.
    std::stable_sort(backups.begin(), backups.end(), [](const TBackupInfo& a, const TBackupInfo& b) {
        return a.Finished > b.Finished;
    });
    return backups;
}

TBackupCheck TDatabaseBackups::Verify(const TSqlConnectionParams& params, const QString& name) const
{
    const QString file = FileOf(name);
    // The file's own structure first: it tells best what is wrong with a backup cut short.
    WithDatabaseErrors([&] { SqlDialect(params.Kind).VerifyBackup(params, file, VersionTable); });
    // bcStructure tells that no checksum was recorded; one that differs raises instead.
    return CheckChecksum(file) ? bcChecksum : bcStructure;
}

void TDatabaseBackups::Restore(const TSqlConnectionParams& params,
                               const QString& name,
                               const ISqlDialect::TProgress& progress) const
{
    const QString file = FileOf(name);
    // Again right before the restore: the file may have changed since it was verified.
    CheckChecksum(file);
    // A backup without a recorded checksum is restored as well; a differing or damaged one has
    // raised before the database is touched.
    WithDatabaseErrors([&] { SqlDialect(params.Kind).RestoreDatabase(params, file, progress); });
}
