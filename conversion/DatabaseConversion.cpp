/*
 * Converts a folder of legacy Paradox tables into an SQL database, a new one or, with Merge, the
 * one in the session's data link. Convert runs the steps in order: log-on, collecting and backing
 * up the files, checking the server, creating or binding the target, and copying. The copy works
 * through the shared data module, so ConnectTarget points that module at the target and
 * RestoreConnection undoes it. Steps report through ShowProgress, whose lines WriteLog can save.
 */
#include "conversion/DatabaseConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QUuid>

#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/DatabaseNames.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"
#include "foundation/ProgressPace.h"
#include "foundation/RichTextValue.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "data/ConnectionString.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "conversion/ConversionText.h"
#include "conversion/DefinitionImport.h"
#include "conversion/ExamConfigCopy.h"
#include "conversion/ExamNumberMap.h"
#include "conversion/LegacyTableCopy.h"
#include "conversion/LegacyUserTable.h"

namespace
{
    // Digits only, from the year down to the second, so the stamp fits into a file name and names
    // sort by time. Two calls within one second give the same stamp.
    QString Stamp(const QDateTime& at)
    {
        return at.toString(QStringLiteral("yyyyMMddHHmmss"));
    }

    QString DecodeAnsi(QByteArrayView bytes)
    {
        return AnsiToString(bytes);
    }

} // namespace

// FFiles keeps a function that holds this object's address, so the object has to stay where it was
// constructed. The session may be null; code that cannot do without one goes through Session().
TDatabaseConversion::TDatabaseConversion(TGlobals* session)
    : FSession(session)
    , FFiles([this](const QString& line) { ShowProgress(line); })
{}

// Turns a missing session into an exception at the point of use. The clean-up in CopyAll tests
// FSession itself instead, because it can do without the session.
TGlobals& TDatabaseConversion::Session() const
{
    if (FSession == nullptr) {
        throw ETwError(QStringLiteral("The session object has not been created."));
    }
    return *FSession;
}

TDatabaseConversion::~TDatabaseConversion()
{
    CloseOwnConnection();
}

QString TDatabaseConversion::ParadoxFolder() const
{
    return FParadoxFolder;
}

// CollectFiles appends table names directly to this folder, so it has to end in a slash.
void TDatabaseConversion::SetParadoxFolder(const QString& folder)
{
    FParadoxFolder = FolderWithSlash(folder);
}

void TDatabaseConversion::SetProgressHandler(TProgressHandler handler)
{
    FProgress = std::move(handler);
}

void TDatabaseConversion::SetAdministratorLogOn(TAdministratorLogOn logOn)
{
    FLogOn = std::move(logOn);
}

QString TDatabaseConversion::ConnectionString() const
{
    return FConnectionString;
}

const QStringList& TDatabaseConversion::Log() const
{
    return FLog;
}

bool TDatabaseConversion::Succeeded() const
{
    return FSucceeded;
}

// --- messages ------------------------------------------------------------------------------------------------------

QString TDatabaseConversion::FolderMissingText(const QString& folder)
{
    return QStringLiteral("Folder ") + Quoted(folder) + QStringLiteral(" does not exist.");
}

QString TDatabaseConversion::NotLegacyFolderText(const QString& folder)
{
    return QStringLiteral("Folder ") + Quoted(folder) + QStringLiteral(" does not contain a Vantrel database.");
}

QString TDatabaseConversion::InvalidNameText(const QString& name)
{
    return QStringLiteral("Invalid database name ") + Quoted(name);
}

QString TDatabaseConversion::DatabaseInUseText(const QString& name)
{
    return QStringLiteral("Cannot convert currently used database: ") + Quoted(name);
}

QString TDatabaseConversion::ConnectFailedText(const QString& database, const QString& server, const QString& reason)
{
    return QStringLiteral("Could not connect to the database %1 on %2:\r\n%3").arg(database, server, reason);
}

// --- input -----------------------------------------------------------------------------------------------------------

bool TDatabaseConversion::ValidDatabaseName(const QString& name)
{
    // The name becomes a file name or a server's database name: nothing that could lead elsewhere.
    static const QRegularExpression Valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_#@]*$"));
    // The name is trimmed here as it is where it is used: " Osce_2 " passes, while "2osce",
    // "my-db" and an empty name do not.
    return Valid.match(name.trimmed()).hasMatch();
}

// Gives the first problem found together with the input it belongs to, or nothing. The folder is
// checked in both modes; the name is skipped for a merge, whose target comes from the session's
// data link. The server is not asked here, that is left to CheckDatabaseName and CheckServer.
std::optional<TDatabaseConversion::TInputProblem> TDatabaseConversion::ValidateInput(const QString& folder) const
{
    const QString path = FolderWithSlash(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return TInputProblem {FolderMissingText(folder), ifFolder};
    }
    // An empty result means that the folder holds no admin.db, the table taken as the sign of a
    // legacy database.
    if (TParadoxTable::FindFile(path, QStringLiteral("admin.db")).isEmpty()) {
        return TInputProblem {NotLegacyFolderText(folder), ifFolder};
    }
    if (Merge) {
        return std::nullopt;
    }
    if (!ValidDatabaseName(DatabaseName)) {
        return TInputProblem {InvalidNameText(DatabaseName), ifDatabase};
    }
    // Compared without regard to case, so "OSCE" is refused while "osce" is in use.
    if (DatabaseName.trimmed().compare(DisallowDatabase.trimmed(), Qt::CaseInsensitive) == 0) {
        return TInputProblem {DatabaseInUseText(DatabaseName), ifDatabase};
    }
    return std::nullopt;
}

// The link is made first because its parameters tell the kind of server; only for PostgreSQL is
// the user id then added.
TUdlFile TDatabaseConversion::TargetDataLink(const QString& database) const
{
    TUdlFile udl = TUdlFile::CreateBlank(ServerName, database.trimmed());
    if (udl.ConnectionParams().Kind == TSqlDialectKind::skPostgreSQL) {
        udl.SetUserId(UserId);
    }
    return udl;
}

// Looks for the name without regard to case and returns it in the server's spelling: asked for
// "osce", a server that lists "OSCE" gives "OSCE". CreateTarget needs that spelling to drop the
// old database. An error while listing passes to the caller, which CheckServer uses as its test of
// the connection.
std::optional<QString> TDatabaseConversion::ExistingDatabase()
{
    const TSqlConnectionParams params = TargetDataLink(DatabaseName).ConnectionParams();
    for (const QString& name : SqlDatabaseNames(params)) {
        if (name.compare(DatabaseName.trimmed(), Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

// Both answers, "already exists" and "can be created", come back as text for the user. An empty
// result means that the server could not be asked, and the warning has then been shown already.
std::optional<QString> TDatabaseConversion::CheckDatabaseName()
{
    const QString name = DatabaseName.trimmed();
    try {
        if (ExistingDatabase()) {
            return QStringLiteral("Database ") + Quoted(name) + QStringLiteral(" already exists on server ")
                   + Quoted(ServerName) + u'.';
        }
    } catch (const std::exception& error) {
        PromptWarning(ConnectFailedText(name, ServerName, ErrorText(error)));
        return std::nullopt;
    }
    return QStringLiteral("Database ") + Quoted(name) + QStringLiteral(" can be created.");
}

// --- log -----------------------------------------------------------------------------------------------------------

void TDatabaseConversion::ShowProgress(const QString& message, double percent)
{
    // The log gets the line with time and figure, the handler the bare message and the percentage.
    // A percentage of 0 or less means that there is no figure to show, so the log leaves it out;
    // 12.34 is logged as "(12.3%)".
    const QDateTime now = QDateTime::currentDateTime();
    QString line = QLocale().toString(now.date(), QLocale::ShortFormat) + u' '
                   + now.time().toString(QStringLiteral("HH:mm:ss")) + u'\t' + message;
    if (percent > 0) {
        line += QStringLiteral(" (") + QString::asprintf("%3.1f%%", percent) + u')';
    }
    FLog.append(line);
    if (FProgress) {
        FProgress(message, percent);
    }
}

QString TDatabaseConversion::LogFileName(const QDateTime& at)
{
    return GetLocalAppDataDir(false) + QStringLiteral("conversion log") + Stamp(at) + QStringLiteral(".txt");
}

QString TDatabaseConversion::BackupFileName(const QString& paradoxFolder, const QDateTime& at)
{
    const QString name = QStringLiteral("oscebackup") + Stamp(at) + QStringLiteral(".zip");
    const QString beside = FolderWithSlash(paradoxFolder) + name;
    // The backup goes beside the Paradox data when that folder can be written, else into the local
    // application data, so a read-only source can still be converted.
    return CanWriteFile(beside) ? beside : GetLocalAppDataDir(false) + name;
}

// Writes the lines gathered so far to a new file named after the present second, as UTF-8. It
// throws EInOutError when the file cannot be opened.
QString TDatabaseConversion::WriteLog() const
{
    const QString fileName = LogFileName(QDateTime::currentDateTime());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    for (const QString& line : FLog) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    return fileName;
}

// --- the run ---------------------------------------------------------------------------------------------------------

void TDatabaseConversion::Convert()
{
    // Cleared first, so that a run that ends early does not report the success of the one before.
    FSucceeded = false;
    // Closes the connection on each way out, among them the early returns after CheckServer has
    // opened one for a merge.
    const auto closeOwnConnection = qScopeGuard([this] { CloseOwnConnection(); });
    if (!QFileInfo(FParadoxFolder).isDir()) {
        throw EInOutError(FolderMissingText(FParadoxFolder));
    }

    // Opened before anything is written: the log-on works with this table, and CopyAll later hands
    // the same object to the table copies.
    TLegacyUserTable users(FParadoxFolder, Passwords);
    TUser administrator;
    administrator.fUserName = QString();
    // A missing log-on handler counts as a refused log-on. The run then ends without a message,
    // with FSucceeded still false.
    if (!FLogOn || !FLogOn(users.Table(), administrator)) {
        return;
    }

    CollectFiles();

    ShowProgress(QStringLiteral("Backing up database."), 2);
    const QString backup = BackupFileName(FParadoxFolder, QDateTime::currentDateTime());
    // The backup comes before the first contact with the target, so an exception here leaves the
    // target as it was.
    FFiles.Backup(backup);
    ShowProgress(QStringLiteral("Paradox files backed up to ") + Quoted(backup) + u'.');

    if (!CheckServer()) {
        return;
    }
    // Merging binds the existing database, otherwise a new one is created. A failed step may
    // already have moved the data module to the target, so it is put back here; once CopyAll has
    // started, its own clean-up does that.
    if (Merge ? !BindMainModule() : !CreateTarget()) {
        RestoreConnection();
        return;
    }
    CopyAll(users);
}

// Gathers the files to back up and copy: the admin and exams tables, then for each row of exams
// the files of its number, sheet definition and client definition. Files that are not found are
// only logged, and the conversion goes on without them.
void TDatabaseConversion::CollectFiles()
{
    TParadoxTable exams(FParadoxFolder, QStringLiteral("exams.db"), DecodeAnsi);
    // Without this a second run would still hold the files of the first.
    FFiles.Clear();
    FFiles.AddTable(FParadoxFolder + QStringLiteral("admin"));
    FFiles.AddTable(FParadoxFolder + QStringLiteral("exams"));
    ShowProgress(QStringLiteral("Collecting database files."), 1);
    while (exams.Next()) {
        const int examNo = exams.Value(QStringLiteral("examno")).toInt();
        const QString sheetDef = exams.Value(QStringLiteral("sheetdef")).toString();
        const QString clientDef = exams.Value(QStringLiteral("clientdef")).toString();
        int found = FFiles.CollectExamFiles(FParadoxFolder, examNo, sheetDef, clientDef, 0);
        if (found != TLegacyFiles::lfAll) {
            const QString folder =
                TLegacyFiles::ExamFolder(FParadoxFolder, exams.Value(QStringLiteral("directory")).toString());
            // The exam's own folder is searched only when the main folder did not hold everything.
            // Passing on the flags found so far lets the checks below judge both searches
            // together.
            found = FFiles.CollectExamFiles(folder, examNo, sheetDef, clientDef, found);
        }
        if ((found & TLegacyFiles::lfData) == 0) {
            ShowProgress(QStringLiteral("Exam number ") + QString::number(examNo)
                         + QStringLiteral(" data files not found"));
        }
        if ((found & TLegacyFiles::lfSheet) == 0) {
            ShowProgress(QStringLiteral("Files for sheet definition ") + Quoted(sheetDef)
                         + QStringLiteral(" not found"));
        }
        if ((found & TLegacyFiles::lfClient) == 0) {
            ShowProgress(QStringLiteral("Files for client definition ") + Quoted(clientDef)
                         + QStringLiteral(" not found"));
        }
    }
}

// Tries the target before anything there is changed. A merge opens a connection of its own and
// leaves the data module alone; for a new database it is enough that the server lists its
// databases, so the result of the listing is ignored.
bool TDatabaseConversion::CheckServer()
{
    if (Merge) {
        return ConnectTarget(DataLinkConnection(Session().UDLFileName()), DatabaseName, false);
    }
    try {
        ExistingDatabase();
    } catch (const std::exception& error) {
        PromptWarning(ConnectFailedText(DatabaseName.trimmed(), ServerName, ErrorText(error)));
        return false;
    }
    return true;
}

// Creates the target and binds the data module to it. An existing database of that name is dropped
// only after the user agrees. A refusal or a failed step returns false, which stops Convert before
// any copying.
bool TDatabaseConversion::CreateTarget()
{
    const QString name = DatabaseName.trimmed();
    const QString onServer = QStringLiteral(" on server ") + Quoted(ServerName) + u'.';
    if (const std::optional<QString> existing = ExistingDatabase()) {
        const QString text = QStringLiteral("Database ") + Quoted(name) + QStringLiteral(" already exists on server ")
                             + Quoted(ServerName) + u'.';
        ShowProgress(text);
        if (!PromptConfirm(text + QStringLiteral("\r\nDo you want to overwrite it?"))) {
            ShowProgress(QStringLiteral("Database conversion cancelled."));
            return false;
        }
        ShowProgress(QStringLiteral("Deleting old database."));
        try {
            // Uses the server's spelling of the name, which may differ in case from the one typed
            // in.
            const TSqlConnectionParams old = TargetDataLink(*existing).ConnectionParams();
            SqlDialect(old.Kind).DropDatabase(old);
            ShowProgress(QStringLiteral("Old database ") + Quoted(name) + QStringLiteral(" deleted from server ")
                         + Quoted(ServerName) + u'.');
        } catch (const std::exception&) {
            PromptError(QStringLiteral("Cannot delete old database ") + Quoted(name)
                        + QStringLiteral("\r\nRestart Vantrel and try again."));
            ShowProgress(QStringLiteral("Cannot delete old database ") + Quoted(name) + onServer);
            return false;
        }
    }
    ShowProgress(QStringLiteral("Creating new database."), 8);
    const TUdlFile target = TargetDataLink(name);
    try {
        const TSqlConnectionParams params = target.ConnectionParams();
        SqlDialect(params.Kind).CreateDatabase(params);
        ShowProgress(QStringLiteral("Database ") + Quoted(name) + QStringLiteral(" created") + onServer);
    } catch (const std::exception&) {
        PromptError(QStringLiteral("Cannot create database ") + Quoted(name)
                    + QStringLiteral(", please try using a different database name."));
        ShowProgress(QStringLiteral("Cannot create database ") + Quoted(name) + onServer);
        return false;
    }
    return ConnectTarget(target.ConnectionString(), name, true);
}

// A module that is already connected is used as it stands. FRebound then stays false, and
// RestoreConnection leaves that connection open after the merge.
bool TDatabaseConversion::BindMainModule()
{
    const TdmOSCEADOData* module = TdmOSCEADOData::Instance();
    if (module != nullptr && module->Connected()) {
        return true;
    }
    return ConnectTarget(DataLinkConnection(Session().UDLFileName()), DatabaseName, true);
}

// Opens the conversion's own connection and, with bindMainModule, also upgrades the schema and
// moves the data module to the same database. An exception becomes a warning and false. Whatever
// was changed by then stays, for CloseOwnConnection and RestoreConnection to undo.
bool TDatabaseConversion::ConnectTarget(const QString& connection, const QString& database, bool bindMainModule)
{
    try {
        CloseOwnConnection();
        // Qt's connection names are shared by the whole process; the UUID keeps this one apart
        // from the others.
        FOwnConnection = QStringLiteral("vtConversionTarget") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = OpenSqlConnection(ConnectionParamsOf(connection), FOwnConnection);
        FConnectionString = connection;
        if (!bindMainModule) {
            return true;
        }
        // Done on the own connection before the module is touched, so a database that cannot be
        // used never replaces the module's connection.
        if (!UpgradeDatabaseIfNeeded(db, ufSilent)) {
            throw EDatabaseError(QStringLiteral("The database cannot be used by this program."));
        }
        TdmOSCEADOData* module = TdmOSCEADOData::Instance();
        if (module == nullptr) {
            FCreatedModule = std::make_unique<TdmOSCEADOData>();
            module = FCreatedModule.get();
        } else if (!FRebound) {
            // Remembered only at the first rebinding. At a second one the module already points at
            // the target, and saving that would lose the connection to go back to.
            FPreviousConnection = module->Connection();
        }
        // Set before the connection changes, so that RestoreConnection also acts when Connect
        // fails or throws.
        FRebound = true;
        module->SetConnection(connection);
        if (!module->Connect()) {
            throw EDatabaseError(QStringLiteral("The connection was not made."));
        }
        return true;
    } catch (const std::exception& error) {
        PromptWarning(ConnectFailedText(database, ServerName, ErrorText(error)));
        return false;
    }
}

// Copies the definitions, the template's configuration and the collected tables in one
// transaction, so that the target gets everything or nothing. The data module must already be
// bound, since the database is taken from it. An error inside the try is logged and shown, and
// does not leave the method.
void TDatabaseConversion::CopyAll(TLegacyUserTable& users)
{
    // Runs on each way out, also when the upgrade before the try throws. The connection is
    // restored first, so that LoadSheets runs with the module back in its earlier state.
    const auto cleanUp = qScopeGuard([this] {
        RestoreConnection();
        if (!FSucceeded) {
            // The definitions imported were rolled back with everything else: the session's lists follow the
            // database again instead of offering definitions it no longer holds.
            if (FSession != nullptr) {
                // The guard runs in a destructor that must not throw; an exception leaving it
                // would end the program.
                try {
                    FSession->LoadSheets();
                } catch (const std::exception& error) {
                    ShowProgress(QStringLiteral("*ERROR*: ") + ErrorText(error));
                }
            }
            ShowProgress(QStringLiteral("Database conversion aborted."));
        }
    });
    QSqlDatabase db = TdmOSCEADOData::Instance()->Database();
    UpgradeDatabaseIfNeeded(db, ufSilent);
    try {
        TSqlTransaction transaction(db);
        // One map serves all table copies through the context below, so the tables of an exam
        // agree on its number.
        TExamNumberMap numbers(db, Merge);
        ImportDefinitions();
        std::unique_ptr<TMemIniFile> osceDef;
        const QString defFile = TParadoxTable::FindFile(FParadoxFolder, QStringLiteral("OSCE.def"));
        if (!defFile.isEmpty()) {
            osceDef = std::make_unique<TMemIniFile>(defFile);
            CopyExamConfig(db, 0, nullptr, *osceDef);
        }
        ShowProgress(QStringLiteral("Importing exam tables"), 10);
        const QStringList& tables = FFiles.Tables();
        int current = 0;
        // A large table moves the bar as its rows go in, at the pace of the progress and at its last row, and stays
        // out of the log.
        TProgressPace rowPace;
        const auto rowCopying = [&](int done, int rows) {
            // The last row passes whatever the pace says: with 500 rows, done = 499 makes 500 <
            // 500 false.
            if (!FProgress || (!rowPace.Due() && done + 1 < rows)) {
                return;
            }
            // The tables share the 90 percent above the first 10. With 20 tables, current = 4 and
            // 50 of 100 rows done, this gives 4.5 * 90 / 20 + 10 = 30.25. A table without rows
            // counts as 0, which avoids dividing by zero.
            const double percent = (current + (rows > 0 ? double(done) / rows : 0)) * 90.0 / tables.size() + 10;
            FProgress(QStringLiteral("Copying table %1, row %2 of %3.")
                          .arg(Quoted(QFileInfo(tables.at(current)).fileName()))
                          .arg(done + 1)
                          .arg(rows),
                      percent);
        };
        // Without an OSCE.def in the folder the pointer to it is null, so the table copy has to
        // allow for that.
        TTableCopyContext copy {
            db, Merge, numbers, osceDef.get(), &users, [this](const QString& line) { ShowProgress(line); }, rowCopying};
        for (int i = 0; i < tables.size(); ++i) {
            // The row callback reads this by reference, so it has to be set before the copy
            // starts, or rows would be credited to the table before.
            current = i;
            CopyLegacyTable(tables.at(i), copy);
            ShowProgress(QStringLiteral("Table %1 converted").arg(Quoted(QFileInfo(tables.at(i)).fileName())),
                         (i + 1) * 90.0 / tables.size() + 10);
        }
        // Written after the configuration from OSCE.def, so that this value is the one that stays,
        // and before the commit, so that it is rolled back with the rest.
        TDatabaseIniFile examTemplate(db);
        examTemplate.ChangeRoot(QStringLiteral("exam0"), true);
        examTemplate.WriteBool(QStringLiteral("Config"), QStringLiteral("LegacyDesigner"), false);
        examTemplate.UpdateFile();
        transaction.Commit();
        // Only a completed commit counts as success; the clean-up above reads this flag to choose
        // whether to reload the sheets and log the abort.
        FSucceeded = true;
        // The data steps of the schema run again over the rows that came in.
        UpgradeDatabaseIfNeeded(db, ufSilent | ufForceRerun);
        ShowProgress(QStringLiteral("Database conversion complete."));
    } catch (const std::exception& error) {
        // Needed although Convert cleared it at the start, because the second upgrade can throw
        // after the flag was set.
        FSucceeded = false;
        const QString text = QStringLiteral("*ERROR*: ") + ErrorText(error);
        ShowProgress(text);
        PromptErrorDetails(text, &error);
    }
}

// Imports the sheet and client definitions, each file in a transaction of its own within the one
// of CopyAll. When an importer throws, its transaction is not committed, the file is logged as
// failed and the loop goes on with the next.
void TDatabaseConversion::ImportDefinitions()
{
    QSqlDatabase db = TdmOSCEADOData::Instance()->Database();
    // The importer is a generic parameter, so one loop serves both kinds of definition. It is
    // passed no log list; the outcome is reported by the line below.
    const auto import = [&](const QStringList& files, const QString& label, const QString& kind, auto importer) {
        for (const QString& file : files) {
            ShowProgress(QStringLiteral("Copying ") + label + QFileInfo(file).fileName() + u'.');
            bool imported = false;
            try {
                TSqlTransaction definition(db);
                imported = importer(file, nullptr);
                definition.Commit();
            } catch (const std::exception&) {
                imported = false;
            }
            ShowProgress((imported ? QStringLiteral("Imported ") : QStringLiteral("Failed to import ")) + kind
                         + QStringLiteral(" definition ") + Quoted(file));
        }
    };
    TDefinitionImport definitions(Session());
    import(FFiles.SheetFiles(), QStringLiteral("sheet "), QStringLiteral("sheet"), [&](const QString& file, QStringList* log) {
        return definitions.ImportSheet(file, log);
});
    import(FFiles.ClientFiles(), QStringLiteral("client "), QStringLiteral("client"), [&](const QString& file, QStringList* log) {
        return definitions.ImportClient(file, log);
    });
    }

    // May be called repeatedly, as the destructor, Convert and RestoreConnection do: the name is
    // cleared after closing, and an empty or unknown name is passed over.
    void TDatabaseConversion::CloseOwnConnection()
    {
        if (!FOwnConnection.isEmpty() && QSqlDatabase::contains(FOwnConnection)) {
            CloseSqlConnection(FOwnConnection);
        }
        FOwnConnection.clear();
    }

    // Undoes what ConnectTarget did to the data module. A module made for the run is closed and
    // destroyed. One that existed before is closed and, only with Reconnect, given its previous
    // connection again.
    void TDatabaseConversion::RestoreConnection()
    {
        CloseOwnConnection();
        if (!FRebound) {
            return;
        }
        // Cleared at once, so that a second call does not close the module again.
        FRebound = false;
        if (FCreatedModule) {
            FCreatedModule->CloseDatabase();
            FCreatedModule.reset();
            return;
        }
        TdmOSCEADOData* module = TdmOSCEADOData::Instance();
        if (module == nullptr) {
            return;
        }
        module->CloseDatabase();
        if (Reconnect) {
            module->SetConnection(FPreviousConnection);
            // A failed reconnection is logged and not thrown, because CopyAll calls this method
            // from its scope guard.
            try {
                module->Connect();
            } catch (const std::exception& error) {
                ShowProgress(QStringLiteral("*ERROR*: ") + ErrorText(error));
            }
        }
    }
