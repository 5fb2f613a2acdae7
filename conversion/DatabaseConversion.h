#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"
#include "conversion/LegacyFiles.h"
#include "conversion/LegacyPasswordTable.h"

class TGlobals;
class QSqlDatabase;
class TdmOSCEADOData;
class TExamNumberMap;
class TLegacyUserTable;
class TMemIniFile;
class TtwDataset;
class TUdlFile;
class TUser;

// Copies a legacy Paradox folder (admin.db, exams.db, the tables of each examination, the definition files) into a
// new database that it creates (convert) or into the database in use (merge). An administrator of the legacy
// folder logs on first; the legacy files are zipped into a backup beside them (or in the local data folder); the
// definitions are imported, every table is copied row by row (examinations renumbered on request when merging),
// the examinations' settings carried into the settings table, and the schema steps run again at the end.
//
// Everything from the definitions to the last table runs in one transaction on the main data module's connection,
// each row in a savepoint of its own: a failure, or No to "continue", leaves the database as it was. The legacy
// files are never changed. Messages, questions and error boxes go through the model's prompt; every message is a
// line of the log (date and time, a tab, the text, and the percentage when one was given).
class TDatabaseConversion final
{
public:
    using TProgressHandler = std::function<void(const QString& message, double percent)>;
    // The log-on of a legacy administrator over the user table given (read-only); true when one logged on.
    using TAdministratorLogOn = std::function<bool(TtwDataset& users, TUser& user)>;

    enum TInputField
    {
        ifFolder,
        ifDatabase
    };

    struct TInputProblem
    {
        QString Message;
        TInputField Field = ifFolder;
    };

    // The session (not owned) names the program's data-link file and takes the imported definitions into its lists;
    // a run that needs it without one raises ETwError.
    explicit TDatabaseConversion(TGlobals* session);
    ~TDatabaseConversion();
    TDatabaseConversion(const TDatabaseConversion&) = delete;
    TDatabaseConversion& operator=(const TDatabaseConversion&) = delete;

    // The legacy folder, kept with a trailing separator.
    QString ParadoxFolder() const;
    void SetParadoxFolder(const QString& folder);

    // The target of a conversion: "." (or empty) is a SQLite file in the user's data folder, another server a
    // PostgreSQL host, with UserId as its log-in (empty: the system user's name).
    QString ServerName = QStringLiteral(".");
    QString DatabaseName;
    QString UserId;
    // Merging into the database in use (through the program's data-link file) instead of converting.
    bool Merge = false;
    // The main data module gets its previous connection back afterwards.
    bool Reconnect = true;
    // The database in use, which a conversion must not overwrite.
    QString DisallowDatabase;
    // How the legacy passwords were scrambled.
    TLegacyPasswordTable Passwords;

    void SetProgressHandler(TProgressHandler handler);
    void SetAdministratorLogOn(TAdministratorLogOn logOn);

    // The connection text of the last successful connection of the run: "File Name=" and the program's data-link
    // file when merging, else the data-link pairs of the new database (never a password).
    QString ConnectionString() const;
    const QStringList& Log() const;
    // The last run finished: everything copied and committed.
    bool Succeeded() const;

    // A database name starts with a letter or "_" and holds only letters, digits, "_", "#" and "@".
    static bool ValidDatabaseName(const QString& name);
    // The first problem of the input, the legacy folder as typed, or nothing.
    std::optional<TInputProblem> ValidateInput(const QString& folder) const;
    // The answer of "Check" for DatabaseName on ServerName: that it can be created or already exists; nothing when
    // the server could not be reached (a warning was shown).
    std::optional<QString> CheckDatabaseName();

    // A line of the log with the percentage when it is above 0; the progress handler is told.
    void ShowProgress(const QString& message, double percent = 0);
    // One run (see the class comment). Raises when the folder, the legacy tables or the backup fail; the failures
    // of the copy itself are logged and shown, and Succeeded stays false.
    void Convert();

    // "conversion log<yyyymmddhhmmss>.txt" in the local data folder of this version.
    static QString LogFileName(const QDateTime& at);
    // "oscebackup<yyyymmddhhmmss>.zip" in the legacy folder when it can be written there, else in the local data
    // folder of this version.
    static QString BackupFileName(const QString& paradoxFolder, const QDateTime& at);
    // Writes the log to LogFileName(now); returns the file. Raises EInOutError when it cannot be written.
    QString WriteLog() const;

    // The messages of the input checks.
    static QString FolderMissingText(const QString& folder);
    static QString NotLegacyFolderText(const QString& folder);
    static QString InvalidNameText(const QString& name);
    static QString DatabaseInUseText(const QString& name);
    static QString ConnectFailedText(const QString& database, const QString& server, const QString& reason);

private:
    TGlobals& Session() const;
    TUdlFile TargetDataLink(const QString& database) const;
    void CollectFiles();
    bool CheckServer();
    std::optional<QString> ExistingDatabase();
    bool CreateTarget();
    bool ConnectTarget(const QString& connection, const QString& database, bool bindMainModule);
    bool BindMainModule();
    void CopyAll(TLegacyUserTable& users);
    void ImportDefinitions();
    void CopyTable(QSqlDatabase& db,
                   const QString& entry,
                   TExamNumberMap& numbers,
                   const TMemIniFile* osceDef,
                   TLegacyUserTable& users);
    void RestoreConnection();
    void CloseOwnConnection();

    TGlobals* FSession;
    QString FParadoxFolder;
    TProgressHandler FProgress;
    TAdministratorLogOn FLogOn;
    QString FConnectionString;
    QStringList FLog;
    TLegacyFiles FFiles;
    bool FSucceeded = false;
    std::unique_ptr<TdmOSCEADOData> FCreatedModule;
    bool FRebound = false;
    QString FPreviousConnection;
    QString FOwnConnection;
};
