#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "platform/sql/SqlDialect.h"

// One backup of the backup folder, as the information file beside it describes it.
struct TBackupInfo
{
    QString Server;
    QString Database;
    QDateTime Started;
    QDateTime Finished;
    QDateTime Expiration; // backups do not expire: always empty
    QString Type;         // "Database"
    qint64 Size = 0;
    QString LogicalName; // backups go to files, never to named devices: always empty
    QString FileName;    // the backup file with its folder
    QString Name;
    QString Description;
};

// How far a backup could be checked before it is restored.
enum TBackupCheck : int
{
    bcChecksum = 0, // whole, of this program, and the file as it was written (its checksum matches)
    bcStructure = 1 // made without a checksum: only as far as the file itself tells (whole, of this program)
};

// The backups of the program's databases: files in the backup folder, each with an information file beside it
// (name + ".ini") that tells its database and times, and its SHA-256 checksum (name + ".sha256", in the format of
// sha256sum). A backup is written under a temporary name and renamed when complete, so a failed one leaves no
// file; a name always stays inside the folder. Failures raise EDatabaseError (EInOutError for the folder and files).
//
// The backup folder is machine-wide, which an ordinary user may be unable to make or write on a new machine. With
// a private folder given, backups then go there instead (readable by the user only), and both folders are listed
// and restored from: a name is a file of the backup folder, else of the private one, or a path in either.
class TDatabaseBackups final
{
public:
    explicit TDatabaseBackups(const QString& folder = DefaultFolder(), const QString& privateFolder = QString());

    // The backup folder in the common data folder of all versions ("Backups").
    static QString DefaultFolder();
    // The user's own backup folder, in the user's data folder of all versions ("Backups"); not made here.
    static QString DefaultPrivateFolder();
    QString Folder() const;
    QString PrivateFolder() const;
    // The folder the next backup goes to: the backup folder, made when missing, while it takes new files; else the
    // private folder, made when missing. Raises EInOutError naming the folders and the system's reasons when
    // neither can take the backup.
    QString TargetFolder() const;
    // Why the backup folder cannot take a backup ("<folder>: Permission denied"); empty when it can.
    QString BackupFolderRefusal() const;
    // Today's date and time; replaceable for tests.
    void SetClock(std::function<QDateTime()> clock);

    // The database's name, "_yyyy-mm-dd_hhnn" and ".bak": "osce_2024-03-05_1407.bak".
    static QString ProposedName(const QString& database, const QDateTime& when);
    // The backup file of a name (see above); raises EInOutError for a name that is empty or leaves the folders.
    QString FileOf(const QString& name) const;
    // What the information file of the backup tells (what the file itself tells when it has none).
    TBackupInfo InfoOf(const QString& name) const;

    // Writes a backup of the connection's database under the name into the TargetFolder (replacing a backup of
    // that name there) and returns its file. Progress is told as the copy goes (see ISqlDialect::TProgress); when it
    // answers to stop, no file of the backup is left and the empty text is returned (a backup of that name made before
    // stays).
    QString Backup(QSqlDatabase& db, const QString& name, const ISqlDialect::TProgress& progress = {}) const;
    // The backups of both folders, newest first; only those of the database when one is given.
    QList<TBackupInfo> List(const QString& database = QString()) const;
    // Reads the backup through without changing anything; raises unless it is a whole backup of the program's
    // database in the dialect of params and, where its checksum was recorded, the file as it was written.
    TBackupCheck Verify(const TSqlConnectionParams& params, const QString& name) const;
    // Replaces the database of params with the backup, all or nothing (see ISqlDialect::RestoreDatabase); a backup
    // that is not whole, or not as written where its checksum tells, is refused before anything changes.
    // Progress is told as the restore goes; once started a restore runs to its end.
    void
    Restore(const TSqlConnectionParams& params, const QString& name, const ISqlDialect::TProgress& progress = {}) const;

private:
    QDateTime Now() const;
    void WriteInfo(const QString& file, const TBackupInfo& info) const;
    TBackupInfo ReadInfo(const QString& file) const;

    // The name checked and the file it would be in the folder.
    QString FileIn(const QString& folder, const QString& name) const;

    QString FFolder;
    QString FPrivateFolder;
    std::function<QDateTime()> FClock;
};
