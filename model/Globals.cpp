/*
 * Holds the state of the running session: machine, database, user, options and current
 * examination, and moves it between the configuration file, the settings stores and memory.
 * GetGlobals drives the start: it finds the database type, connects, creates the stores, then
 * points each store at its root and reads it, every step using names the earlier ones supplied.
 * SetGlobals writes the state back. The stores share one table and differ by root, and the
 * examination store is pointed at another root whenever another examination is read or written.
 * Log-on, auditing, topics and sheet definitions build on the main connection made here.
 */
#include "model/Globals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include "foundation/DatabaseErrors.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/HelpTopics.h"
#include "foundation/MemIniFile.h"
#include "foundation/PictureSizePolicy.h"
#include "foundation/SettingKeys.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "data/ConnectInteraction.h"
#include "data/ExamAudit.h"
#include "data/ProgramSession.h"
#include "data/SqlUtilities.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twTable.h"
#include "model/BankTransfer.h"
#include "model/FormPlacements.h"
#include "model/ModelNames.h"
#include "model/SessionDefinitions.h"
#include "model/SessionInteraction.h"
#include "model/SqlTextCipher.h"
#include "model/TopicList.h"

namespace
{
    // Set by the constructor and cleared by the destructor; Globals, Instance and CurrentExamTerms
    // all read it.
    TGlobals* CurrentGlobals = nullptr;

    // The "Logon" key: 931 switches the log-on off; the program writes 410 for on.
    constexpr int LogonOnValue = 410;
    constexpr int LogonOffValue = 931;

    const QString ConfigSection = QStringLiteral("Config");
    const QString ExamsSection = QStringLiteral("Exams");
    const QString DatabaseFoldersSection = QStringLiteral("Database Folders");
    // Placeholder for "no user chosen yet": GetGlobals replaces it by the user remembered for this
    // computer.
    const QString NewUserName = QStringLiteral("NewUser");
    const QString AdministratorName = QStringLiteral("Administrator");

    // The application's plain options, kept in its own settings store.
    const TSettingKey<TSessionOptions> AppKeys[] {
        // ReadAppSettings and SetGlobals both walk this table, so an option added here is read and
        // written without further code.
        Setting<&TSessionOptions::AllowGradeChange>("Config", "AllowGradeChange", false),
        Setting<&TSessionOptions::AutoExamMaxScore>("Config", "AutoExamMaxScore", false),
        Setting<&TSessionOptions::ShowStyles>("Config", "Show Styles", false),
        Setting<&TSessionOptions::EditStatus>("Config", "Edit Status", false),
        Setting<&TSessionOptions::AuditEnabled>("Config", "AuditEnabled", true),
        Setting<&TSessionOptions::InheritStations>("Config", "InheritStations", true),
        Setting<&TSessionOptions::EnhancedScoring>("Config", "EnhancedScoring", false),
        Setting<&TSessionOptions::EssentialZero>("Config", "EssentialZero", true),
        Setting<&TSessionOptions::ShadingColor>("Config", "ShadingColor", 0xC0C0C0),
        Setting<&TSessionOptions::PointMeasure>("Config", "PointMeasure", true),
        Setting<&TSessionOptions::PrintDate>("Config", "PrintDate", true),
    };

    // A file beside the program named after the product, or the empty text when it does not exist.
    QString ProductFile(const QString& ending)
    {
        const QString fileName = JoinPath(GetAppDir(), GetProductName() + ending);
        return QFileInfo::exists(fileName) ? fileName : QString();
    }

    // The false keeps Qt from opening the connection as a side effect of asking for its handle;
    // opening is the business of ConnectDatabase.
    QSqlDatabase MainDatabase()
    {
        return QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
    }

    // The settings root of an examination.
    QString ExamRoot(int examNo)
    {
        return QStringLiteral("exam") + QString::number(examNo);
    }
} // namespace

// Gathers only what is known without the database; the connection and the stores wait for
// GetGlobals.
TGlobals::TGlobals()
    : FUser(std::make_unique<TUser>())
    , FDefinitions(std::make_unique<TSessionDefinitions>())
{
    QCoreApplication::setApplicationName(GetProductName());
    FComputerName = SystemComputerName();
    FWindowsName = SystemUserName();
    FTempFilesDir = GetLocalAppDataDir(false);
    FUDLFileName = FindUdlFile(QString(), true);
    FBNDataLinkFile = FindUdlFile(BankProductName, true);
    FUser->fUserName = NewUserName;
    // Registered last, so Globals() does not hand out an object whose constructor failed halfway.
    CurrentGlobals = this;
}

// The order matters: the examination store refers to the template store and must go before it.
TGlobals::~TGlobals()
{
    FConnected = false;
    FAudit.reset();
    FFormPlacements.reset();
    FExamIni.reset();
    FTemplateIni.reset();
    FUserMachineIni.reset();
    FUserIni.reset();
    FMachineIni.reset();
    FAppIni.reset();
    // When a newer session object has registered itself meanwhile, its registration stays.
    if (CurrentGlobals == this) {
        CurrentGlobals = nullptr;
    }
}

TGlobals* TGlobals::Instance()
{
    return CurrentGlobals;
}

// For code that cannot work without a session; code that can should test Instance() for nullptr
// instead.
TGlobals& Globals()
{
    if (!CurrentGlobals) {
        throw ETwError(QStringLiteral("The session object has not been created."));
    }
    return *CurrentGlobals;
}

// Lets code that needs only the examination's settings run without a session object. The defaults
// are static, so the returned reference stays valid.
const TExamSettings& CurrentExamTerms()
{
    static const TExamSettings defaults;
    return CurrentGlobals ? CurrentGlobals->ExamSettings() : defaults;
}

// Takes over ownership. Hand the list over before GetGlobals connects if the stored placements are
// to be read into it.
void TGlobals::SetFormPlacements(std::unique_ptr<IFormPlacements> placements)
{
    FFormPlacements = std::move(placements);
}

IFormPlacements* TGlobals::FormPlacements() const
{
    return FFormPlacements.get();
}

// --- machine, folders, database ------------------------------------------------------------------------------------

QString TGlobals::DateFormat() const
{
    return FDateFormat;
}

// Reduces the locale's short format to its separator and the order of day and month, always with
// two-digit day and month and a four-digit year. "M/d/yyyy" becomes "mm/dd/yyyy" and "dd.MM.yyyy"
// becomes "dd.mm.yyyy".
QString TGlobals::DateFormatOf(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString separator = QStringLiteral("/");
    for (const QChar c : format) {
        // The separator is the first character that is neither a letter nor a quote; a format
        // without one keeps the slash.
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            separator = c;
            break;
        }
    }
    // A day right after a separator means something precedes it, which is taken as the month: "/d"
    // occurs in "M/d/yyyy" but not in "d/M/yyyy".
    const bool monthFirst = format.contains(separator + QLatin1Char('d'));
    return monthFirst ? QStringLiteral("mm") + separator + QStringLiteral("dd") + separator + QStringLiteral("yyyy")
                      : QStringLiteral("dd") + separator + QStringLiteral("mm") + separator + QStringLiteral("yyyy");
}

QString TGlobals::ComputerName() const
{
    return FComputerName;
}

QString TGlobals::WindowsName() const
{
    return FWindowsName;
}

QString TGlobals::DeptName() const
{
    return FDeptName;
}

void TGlobals::SetDeptName(const QString& value)
{
    FDeptName = value;
}

QString TGlobals::ClientName() const
{
    return FClientName;
}

void TGlobals::SetClientName(const QString& value)
{
    FClientName = value;
}

QString TGlobals::TempFilesDir() const
{
    return FTempFilesDir;
}

void TGlobals::SetTempFilesDir(const QString& value)
{
    FTempFilesDir = value;
}

TDatabaseType TGlobals::DatabaseType() const
{
    return FDatabaseType;
}

void TGlobals::SetDatabaseType(TDatabaseType value)
{
    FDatabaseType = value;
}

QString TGlobals::DatabaseDir() const
{
    return FDatabaseDir;
}

// For dtParadox the folder is also the database name, so the type has to be set before the folder.
void TGlobals::SetDatabaseDir(const QString& value)
{
    FDatabaseDir = WithTrailingSeparator(value);
    if (FDatabaseType == dtParadox) {
        FDatabaseName = FDatabaseDir;
    }
}

QStringList TGlobals::DatabaseList()
{
    // Read on demand. GetGlobals empties the list, which makes the next call read the file again;
    // an empty result is not remembered either.
    if (FDatabaseList.isEmpty()) {
        const QString fileName = GlobalConfigFileName();
        if (QFileInfo::exists(fileName)) {
            FDatabaseList = ReadDatabaseFolders(TMemIniFile(fileName));
        }
    }
    return FDatabaseList;
}

void TGlobals::SetDatabaseList(const QStringList& value)
{
    FDatabaseList = value;
}

QString TGlobals::UDLFileName() const
{
    return FUDLFileName;
}

QString TGlobals::BNDataLinkFile() const
{
    return FBNDataLinkFile;
}

TDatabaseType TGlobals::BankDataType() const
{
    return FBankDataType;
}

void TGlobals::SetBankDataType(TDatabaseType value)
{
    FBankDataType = value;
}

QString TGlobals::BankDataDir() const
{
    return FBankDataDir;
}

void TGlobals::SetBankDataDir(const QString& value)
{
    FBankDataDir = value;
}

QString TGlobals::Connection() const
{
    return FConnection;
}

// The counterpart of SetDatabaseDir for dtMSDE: the connection doubles as the database name,
// provided the type is set first.
void TGlobals::SetConnection(const QString& value)
{
    FConnection = value;
    if (FDatabaseType == dtMSDE) {
        FDatabaseName = value;
    }
}

QString TGlobals::DatabaseName() const
{
    return FDatabaseName;
}

void TGlobals::SetDatabaseName(const QString& value)
{
    FDatabaseName = value;
}

QString TGlobals::ServerName() const
{
    return FServerName;
}

void TGlobals::SetServerName(const QString& value)
{
    FServerName = value;
}

bool TGlobals::Connected() const
{
    return FConnected;
}

// Reading and writing the configuration both take the path from here, so a change to the names or
// folders affects both.
QString TGlobals::GlobalConfigFileName() const
{
    return LocateFileInFolders({QStringLiteral("%ProductName%.def"), QStringLiteral("osce.def")},
                               {QStringLiteral("%CommonAppData%/%CompanyName%/%ProductName%/All Versions/"),
                                QStringLiteral("%LocalAppData%/%CompanyName%/%ProductName%/All Versions/"),
                                QStringLiteral("%AppData%/%CompanyName%/%ProductName%/All Versions/"),
                                QStringLiteral("%AppDir%"),
                                QStringLiteral("%ProgramFiles%/Tarnwick/OSCE/"),
                                QStringLiteral("%SystemRoot%")},
                               loCopyToTarget | loFirstWritable);
}

QString TGlobals::HelpFile() const
{
    return THelpTopics::InstalledContents();
}

QString TGlobals::UserGuide() const
{
    return ProductFile(QStringLiteral(" User Guide.pdf"));
}

// --- user ----------------------------------------------------------------------------------------------------------

TUser& TGlobals::User() const
{
    return *FUser;
}

// A null user is ignored, which keeps FUser set and User() free to dereference it. Replacing the
// user ends the old object, so references obtained from User() before are no longer valid.
void TGlobals::SetUser(std::unique_ptr<TUser> user)
{
    if (user) {
        FUser = std::move(user);
    }
}

TUserLevel TGlobals::UserLevel() const
{
    return FUserLevel;
}

void TGlobals::SetUserLevel(TUserLevel level)
{
    FUserLevel = level;
}

bool TGlobals::Logon() const
{
    return FLogon;
}

void TGlobals::SetLogon(bool value)
{
    FLogon = value;
}

// Everything but the one "off" number means on, so a missing key, read as 0, still asks for a
// log-on.
bool TGlobals::LogonFromKey(int value)
{
    return value != LogonOffValue;
}

int TGlobals::LogonKeyValue(bool logon)
{
    return logon ? LogonOnValue : LogonOffValue;
}

// --- options -------------------------------------------------------------------------------------------------------

TSessionOptions& TGlobals::Options()
{
    return FOptions;
}

const TSessionOptions& TGlobals::Options() const
{
    return FOptions;
}

QString TGlobals::ImportDir() const
{
    return FImportDir;
}

void TGlobals::SetImportDir(const QString& value)
{
    FImportDir = WithTrailingSeparator(value);
}

QString TGlobals::ExportDir() const
{
    return FExportDir;
}

void TGlobals::SetExportDir(const QString& value)
{
    FExportDir = WithTrailingSeparator(value);
}

// The stored wish alone is not enough: it takes effect only while the administrator's level is
// held, so a change of level needs no reset here.
bool TGlobals::DeletedVisible() const
{
    return FDeletedVisible && FUserLevel == ulAdministrator;
}

void TGlobals::SetDeletedVisible(bool value)
{
    if (FUserLevel == ulAdministrator) {
        FDeletedVisible = value;
    }
}

// --- settings stores -----------------------------------------------------------------------------------------------

TDatabaseIniFile* TGlobals::AppIni() const
{
    // Null until GetGlobals has connected and created the stores, as for the other stores below.
    // The session object keeps ownership.
    return FAppIni.get();
}

TDatabaseIniFile* TGlobals::MachineIni() const
{
    return FMachineIni.get();
}

TDatabaseIniFile* TGlobals::UserIni() const
{
    return FUserIni.get();
}

TDatabaseIniFile* TGlobals::UserMachineIni() const
{
    return FUserMachineIni.get();
}

TDatabaseIniFile* TGlobals::ExamIni() const
{
    return FExamIni.get();
}

TDatabaseIniFile* TGlobals::TemplateIni() const
{
    return FTemplateIni.get();
}

// --- current examination -------------------------------------------------------------------------------------------

int TGlobals::CurrentExam() const
{
    return FCurrentExam;
}

// Moves the examination store, remembers the number for the user and refreshes the record flags.
// The values in ExamSettings() are not read again here; GetExamGlobals does that.
void TGlobals::SetCurrentExam(int examNo)
{
    // Choosing the same examination again costs no database write.
    if (examNo == FCurrentExam) {
        return;
    }
    FCurrentExam = examNo;
    if (FExamIni) {
        FExamIni->ChangeRoot(ExamRoot(examNo), false);
    }
    SaveCurrentExam(examNo);
    UpdateExamRecords();
}

TExamRecords TGlobals::ExamRecords() const
{
    return FExamRecords;
}

// Without the data module or a connection the flags keep their last values.
void TGlobals::UpdateExamRecords()
{
    if (TdmOSCEData* data = TdmOSCEData::Instance(); data && FConnected) {
        FExamRecords = TExamRecords::FromMask(data->ExamRecords(FCurrentExam, 0));
    }
}

// --- operations ----------------------------------------------------------------------------------------------------

QStringList TGlobals::ReadDatabaseFolders(const TMemIniFile& config) const
{
    QStringList folders;
    // Keys count up from 1 and the first empty one ends the list: with keys 1, 2 and 4 the folder
    // under 4 is not read.
    for (int n = 1;; ++n) {
        QString value = config.ReadString(DatabaseFoldersSection, QString::number(n), QString());
        if (value.isEmpty()) {
            break;
        }
        // An entry may carry a label before the folder, as in "Main=C:/Data/"; everything up to
        // the first equals sign is dropped.
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value.remove(0, equals + 1);
        }
        // Compared after the label is gone, so two labels for the same folder give one entry.
        if (!folders.contains(value)) {
            folders.append(value);
        }
    }
    return folders;
}

void TGlobals::ReadMachineConfig()
{
    const QString fileName = GlobalConfigFileName();
    // Without a configuration file the type becomes dtMSDE, whatever it was before.
    if (!QFileInfo::exists(fileName)) {
        FDatabaseType = dtMSDE;
        return;
    }
    // A type already set wins over the file, so repeated calls of GetGlobals do not change it.
    if (FDatabaseType != dtNone) {
        return;
    }
    const TMemIniFile config(fileName);
    FDatabaseType = static_cast<TDatabaseType>(config.ReadInteger(ConfigSection, QStringLiteral("Database Type"), 0));
    if (FDatabaseType != dtParadox) {
        return;
    }
    FDatabaseList = ReadDatabaseFolders(config);
    const QString folder = WithTrailingSeparator(config.ReadString(
        ConfigSection, QStringLiteral("Database"), JoinPath(GetCommonAppDataDir(true), QStringLiteral("Data/"))));
    // Goes through the setter, after the type is known, so that the database name follows the
    // folder.
    SetDatabaseDir(folder);
    if (!FDatabaseList.contains(FDatabaseDir)) {
        FDatabaseList.append(FDatabaseDir);
    }
}

void TGlobals::ConnectDatabase()
{
    TdmOSCEADOData* main = TdmOSCEADOData::Instance();
    if (!main) {
        throw EDatabaseError(QStringLiteral("The data modules have not been created."));
    }
    main->SetStationStyleNames(QStringList(StationStyleNames.begin(), StationStyleNames.end()));
    main->SetDataLinkFileName(FUDLFileName);
    // The loop ends only with a connection or an exception; a conversion that did not succeed
    // simply leads to another attempt.
    for (;;) {
        if (main->Connect()) {
            break;
        }
        // A conversion that succeeded wrote its new database into the data-link file and closed its own
        // connection: the next round connects to that database.
        if (SessionInteraction().RunDatabaseConversion(true)) {
            main->SetDataLinkFileName(FUDLFileName);
        }
    }
    // The examination and candidate modules share the main connection. They may be absent, unlike
    // the main module, whose absence is an error.
    if (TdmOSCEData* data = TdmOSCEData::Instance()) {
        data->SetConnection(TdmOSCEADOData::dbOSCEMain());
    }
    if (TdmOSCECandData* cand = TdmOSCECandData::Instance()) {
        cand->SetConnection(TdmOSCEADOData::dbOSCEMain());
    }
    // Set last: if a step above throws, the session still counts as unconnected and the next
    // GetGlobals tries again.
    FConnected = true;
}

// All stores work on the same table and have no root yet; GetGlobals assigns the roots, which keep
// their settings apart.
void TGlobals::CreateStores()
{
    const QSqlDatabase db = MainDatabase();
    const QString table = QStringLiteral("userconfig");
    FAppIni = std::make_unique<TDatabaseIniFile>(db, table);
    FMachineIni = std::make_unique<TDatabaseIniFile>(db, table);
    FUserIni = std::make_unique<TDatabaseIniFile>(db, table);
    FUserMachineIni = std::make_unique<TDatabaseIniFile>(db, table);
    FTemplateIni = std::make_unique<TDatabaseIniFile>(db, table);
    FExamIni = std::make_unique<TDatabaseIniFile>(db, table);
    // Values the examination does not have come from the template. The store is given a plain
    // pointer, so the template store must exist as long as the examination store does.
    FExamIni->SetTemplate(FTemplateIni.get());
    FExamIni->SetTemplateReadOnly(true);
}

// Expects the application store to be at its root already. Besides the options it sets the picture
// size policy and the SQL key seed, which live outside the session object.
void TGlobals::ReadAppSettings()
{
    TDatabaseIniFile& ini = *FAppIni;
    ReadSettings<TSessionOptions>(ini, AppKeys, FOptions);
    FLogon = LogonFromKey(ini.ReadInteger(ConfigSection, QStringLiteral("Logon"), 0));
    PictureSizePolicy = ReadPictureSizePolicy(ini);
    // The seed of the key that hides the definitions' SQL text; an installation may choose its own.
    SetSqlKeySeed(ini.ReadInteger(ConfigSection, QStringLiteral("SQL Key Seed"), DefaultSqlKeySeed));
}

// Expects the machine store to be at its root. The documents folder serves for both import and
// export until folders have been stored.
void TGlobals::ReadMachineSettings()
{
    TDatabaseIniFile& ini = *FMachineIni;
    const QString documents = GetMyDocumentsDir(true);
    SetImportDir(ini.ReadString(ConfigSection, QStringLiteral("Import Folder"), documents));
    SetExportDir(ini.ReadString(ConfigSection, QStringLiteral("Export Folder"), documents));
    FOptions.ShowScanSummary = ini.ReadBool(ConfigSection, QStringLiteral("ShowScanSummary"), true);
    // Fills in only when no examination is chosen yet; GetUserGlobals runs later and prefers the
    // user's own number.
    if (FCurrentExam == 0) {
        FCurrentExam = ini.ReadInteger(ExamsSection, QStringLiteral("Current"), 0);
    }
}

// Can be called again during a session: an existing connection and existing stores are kept, and
// refresh is passed on to each change of root. The order of the steps is fixed, since the computer
// name leads to the user, the user to the current examination, and that to the examination's
// settings.
void TGlobals::GetGlobals(bool connect, bool refresh)
{
    FDateFormat = DateFormatOf(QLocale::system());
    FDatabaseList.clear();
    FDatabaseDir.clear();
    ReadMachineConfig();
    // Without connect only the date format and the machine configuration are renewed, and the
    // stores are not touched.
    if (!connect) {
        return;
    }
    if (!FConnected) {
        ConnectDatabase();
    }
    // Created once and afterwards only moved to their roots, so pointers from AppIni() and its
    // siblings survive a second call.
    if (!FAppIni) {
        CreateStores();
    }
    FAppIni->ChangeRoot(GetProductName(), refresh);
    ReadAppSettings();
    FMachineIni->ChangeRoot(FComputerName, refresh);
    ReadMachineSettings();
    // Only the placeholder is replaced; a user who is already set stays.
    if (FUser->fUserName == NewUserName) {
        FUser->fUserName = FMachineIni->ReadString(ConfigSection, QStringLiteral("User"), AdministratorName);
    }
    QSqlDatabase db = MainDatabase();
    FUser->LoadFromDatabase(db, FUser->fUserName);
    // Has to run before the examination store gets its root, because it may replace FCurrentExam.
    GetUserGlobals(refresh);
    // One root for each pair of computer and user: "PC1" and "Ann" give "PC1_Ann".
    FUserMachineIni->ChangeRoot(FComputerName + QLatin1Char('_') + FUser->fUserName, refresh);
    // Read only into an empty list, so a later refresh does not overwrite placements changed
    // during the session.
    if (FFormPlacements && FFormPlacements->Count() == 0) {
        FFormPlacements->ReadIni(*FUserMachineIni);
    }
    FTemplateIni->ChangeRoot(QStringLiteral("exam0"), refresh);
    // The current examination's store follows the number read above, then its settings are read.
    FExamIni->ChangeRoot(ExamRoot(FCurrentExam), refresh);
    // Writes the number back for this user, even when it came from the machine settings.
    SaveCurrentExam(FCurrentExam);
    UpdateExamRecords();
    GetExamGlobals(FCurrentExam, {}, refresh);
}

// An empty result means the program can go on; a number is the code to exit with, after the user
// gave up connecting. Other exceptions pass through to the caller.
std::optional<int> TGlobals::ConnectAtStartup()
{
    try {
        GetGlobals(true, false);
    } catch (const EConnectionAbandoned&) {
        return EConnectionAbandoned::ExitCode;
    }
    return std::nullopt;
}

// The database type goes to the configuration file in any case, since it must be known before a
// connection exists. All else needs the stores and is skipped without them.
void TGlobals::SetGlobals(bool connect)
{
    TMemIniFile config(GlobalConfigFileName());
    config.WriteInteger(ConfigSection, QStringLiteral("Database Type"), FDatabaseType);
    config.UpdateFile();
    if (!connect || !FAppIni) {
        return;
    }
    TDatabaseIniFile& app = *FAppIni;
    WriteSettings<TSessionOptions>(app, AppKeys, FOptions);
    app.WriteInteger(ConfigSection, QStringLiteral("Logon"), LogonKeyValue(FLogon));
    WritePictureSizePolicy(app, PictureSizePolicy);
    app.UpdateFile();
    TDatabaseIniFile& machine = *FMachineIni;
    machine.WriteString(ConfigSection, QStringLiteral("Import Folder"), FImportDir);
    machine.WriteString(ConfigSection, QStringLiteral("Export Folder"), FExportDir);
    // This is the name GetGlobals falls back on at the next start.
    machine.WriteString(ConfigSection, QStringLiteral("User"), FUser->fUserName);
    machine.WriteBool(ConfigSection, QStringLiteral("ShowScanSummary"), FOptions.ShowScanSummary);
    machine.UpdateFile();
    SetUserGlobals();
    if (FFormPlacements) {
        // Only placed in the store here; the UpdateFile that follows writes it out.
        FFormPlacements->WriteIni(*FUserMachineIni);
    }
    FUserMachineIni->UpdateFile();
    if (FExamIni->Root() != ExamRoot(FCurrentExam)) {
        SetExamGlobals(FCurrentExam);
    }
}

// Switches to another database folder and marks the session as unconnected, so that the next
// GetGlobals with connect connects anew.
void TGlobals::SetFolder(const QString& folder)
{
    SetDatabaseDir(folder);
    const QString fileName = GlobalConfigFileName();
    // A configuration file that cannot be written is passed over without an error; the folder is
    // then set in memory only.
    if (CanWriteFile(fileName)) {
        TMemIniFile config(fileName);
        config.WriteInteger(ConfigSection, QStringLiteral("Database Type"), FDatabaseType);
        // An empty folder leaves the stored one in place.
        if (!FDatabaseDir.isEmpty()) {
            config.WriteString(ConfigSection, QStringLiteral("Database"), FDatabaseDir);
        }
        config.UpdateFile();
    }
    FConnected = false;
}

void TGlobals::GetUserGlobals(bool refresh)
{
    if (!FUserIni) {
        return;
    }
    FUserIni->ChangeRoot(FUser->fUserName, refresh);
    // The number read from the machine settings is the default, so a user without a stored
    // examination starts with the one from this computer.
    FCurrentExam = FUserIni->ReadInteger(ExamsSection, QStringLiteral("Current"), FCurrentExam);
    FOptions.ExamSort = FUserIni->ReadString(ExamsSection, QStringLiteral("Sort"), QStringLiteral("examno ASC"));
    // Read for every level; DeletedVisible() applies the level when asked.
    FDeletedVisible = FUserIni->ReadBool(ConfigSection, QStringLiteral("DeletedVisible"), false);
    FOptions.DesignerColor = FUserIni->ReadInteger(ConfigSection, QStringLiteral("DesignerColor"), 0xE1FFFF);
}

void TGlobals::SetUserGlobals()
{
    if (!FUserIni) {
        return;
    }
    FUserIni->WriteString(ExamsSection, QStringLiteral("Sort"), FOptions.ExamSort);
    FUserIni->WriteBool(ConfigSection, QStringLiteral("DeletedVisible"), FDeletedVisible);
    FUserIni->WriteInteger(ConfigSection, QStringLiteral("DesignerColor"), FOptions.DesignerColor);
    // Stored with the current examination, in one store. Not from a scope guard: a store that fails (the connection
    // gone) must raise, which a guard cannot without ending the program.
    SaveCurrentExam(FCurrentExam);
}

void TGlobals::SaveCurrentExam(int examNo)
{
    if (!FUserIni) {
        return;
    }
    // UpdateFile writes out the whole user store, including values set earlier; SetUserGlobals
    // relies on this.
    FUserIni->WriteInteger(ExamsSection, QStringLiteral("Current"), examNo);
    FUserIni->UpdateFile();
}

// Sets the user and level in one of two ways: by the log-on dialog, or as the administrator when
// the log-on is switched off. In both cases the server and database names are then taken from the
// connection itself.
bool TGlobals::LoginUser(bool canAutologin)
{
    // Reset first, so a refused or failed log-on does not leave the level of the previous user.
    FUserLevel = ulNone;
    bool result = true;
    TdmUser* users = TdmUser::Instance();
    if (FLogon) {
        // Without the user module nobody can be checked, so the log-on counts as refused.
        result = users && SessionInteraction().LogOn(*FUser, users->dsADOUser(), canAutologin);
        if (result) {
            FUserLevel = FUser->fLevel;
        }
    } else if (users) {
        users->SetActive(true);
        {
            // Closes the user table at the end of the block, also when the search or the loading
            // throws.
            const auto close = qScopeGuard([users] { users->SetActive(false); });
            FUser->fUserName = AdministratorName;
            // The level comes from the stored row; when there is no such row it stays ulNone.
            if (FUser->FindUser(&users->dsADOUser(), AdministratorName)) {
                FUser->LoadFromFile(users->dsADOUser());
                FUserLevel = FUser->fLevel;
            }
        }
        // Without a log-on anyone at this computer acts as the administrator: keep a trace of every such start.
        Audit(QStringLiteral("Log-on is switched off: \"%1\" taken without a log-on by %2 on %3.")
                  .arg(AdministratorName, FWindowsName, FComputerName),
              0);
    }
    QSqlDatabase db = MainDatabase();
    if (result) {
        // The other sessions say who is at this one (before maintenance that would end their work).
        QList<QSqlDatabase> open {db};
        // The bank module has a connection of its own only while it serves a bank database.
        if (const TdmBNADOData* bank = TdmBNADOData::Instance();
            bank != nullptr && bank->ConnectionName() != db.connectionName()) {
            open.append(bank->Database());
        }
        NameProgramSession(FUser->fUserName, open);
    }
    FServerName = GetCurrentServer(db);
    FDatabaseName = GetCurrentDatabase(db);
    return result;
}

// One audit object, created at first use, serves all callers. User and examination are set again
// on each call because both can change during the session, so a reference kept from an earlier
// call follows the latest binding.
TExamAudit& TGlobals::BoundAudit(int examNo)
{
    if (!FAudit) {
        FAudit = std::make_unique<TExamAudit>(MainDatabase());
    }
    FAudit->SetUser(FUser->fUserName);
    FAudit->SetExamNo(examNo);
    return *FAudit;
}

// Writes whatever the AuditEnabled option says; only SaveAudit looks at that option.
void TGlobals::Audit(const QString& text, int examNo)
{
    BoundAudit(examNo).Write(text);
}

void TGlobals::ViewAuditLog(int examNo)
{
    SessionInteraction().ShowAuditLog(BoundAudit(examNo));
}

// Use the result at once: a later Audit or ViewAuditLog for another examination binds the same
// object to that one.
TExamAudit& TGlobals::AppAudit()
{
    return BoundAudit(FCurrentExam);
}

// A separate object owned by the caller, so its binding is not disturbed by BoundAudit. It is null
// when auditing is switched off, which callers must test.
std::unique_ptr<TExamAudit> TGlobals::SaveAudit(int examNo) const
{
    if (!Options().AuditEnabled) {
        return nullptr;
    }
    auto audit = std::make_unique<TExamAudit>(MainDatabase());
    audit->SetUser(FUser->fUserName);
    audit->SetExamNo(examNo);
    return audit;
}

TExamSettings& TGlobals::ExamSettings()
{
    return FExamSettings;
}

const TExamSettings& TGlobals::ExamSettings() const
{
    return FExamSettings;
}

// Needs the stores to exist. The examination store stays at this examination's root afterwards,
// even when it is not the current one.
void TGlobals::GetExamGlobals(int examNo, TExamTemplateOptions defaults, bool refresh)
{
    FExamIni->ChangeRoot(ExamRoot(examNo), refresh);
    FExamSettings.GetExamGlobals(*FExamIni, defaults);
}

// Stores the settings in memory under the given examination; number 0 is the template, which
// FTemplateIni holds in a second copy that has to be read again.
void TGlobals::SetExamGlobals(int examNo)
{
    FExamIni->ChangeRoot(ExamRoot(examNo), false);
    // The template is read again also after a failure, so it never holds what the table does not.
    auto reloadTemplate = qScopeGuard([this, examNo] {
        if (examNo == 0) {
            DropErrorsOf([this] { FTemplateIni->Refresh(); });
        }
    });
    FExamSettings.SetExamGlobals(*FExamIni);
    // After a success the template is refreshed outside the guard, so that an error reaches the
    // caller. Inside the guard errors are dropped, because throwing while another exception is
    // under way would end the program.
    reloadTemplate.dismiss();
    if (examNo == 0) {
        FTemplateIni->Refresh();
    }
}

void TGlobals::GetTopics(TTopicList& list, int examNo, const QString& section)
{
    // Number 0 means the template. The examination store is used only when its root matches, since
    // it may stand at another examination than the current one.
    if (examNo == 0 || FExamIni->Root() == ExamRoot(examNo)) {
        GetTopics(examNo != 0 ? *FExamIni : *FTemplateIni, section, list);
        return;
    }
    // An examination other than the current one (loading 5 while 7 is current): its own settings, falling back
    // to the template as the current examination's do, and the current examination left as it is.
    TDatabaseIniFile exam(FExamIni->Connection(), FExamIni->TableName());
    exam.SetTemplate(FTemplateIni.get());
    exam.SetTemplateReadOnly(true);
    // A new store has no content yet, so it is told to read the table at once.
    exam.ChangeRoot(ExamRoot(examNo), true);
    GetTopics(exam, section, list);
}

// Replaces the list by the section, where each key is a topic number and its value the name:
// "12=Ethics" gives topic 12.
void TGlobals::GetTopics(const TMemIniFile& ini, const QString& section, TTopicList& list)
{
    list.Clear();
    const QStringList keys = ini.ReadSection(section);
    for (const QString& key : keys) {
        bool ok = false;
        const int number = key.trimmed().toInt(&ok);
        // One key that is not a number stops the reading; the topics before it are already in the
        // list by then.
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(key));
        }
        list.AddTopic(number, ini.ReadString(section, key, QString()));
    }
}

// Unlike GetTopics, saving for an examination also makes it the current one, with all that
// SetCurrentExam does. The template, number 0, leaves the current examination alone.
void TGlobals::SetTopics(const TTopicList& list, int examNo, const QString& section)
{
    if (examNo == 0) {
        SetTopics(*FTemplateIni, section, list);
        return;
    }
    SetCurrentExam(examNo);
    SetTopics(*FExamIni, section, list);
}

void TGlobals::SetTopics(TMemIniFile& ini, const QString& section, const TTopicList& list)
{
    // Erased first, or topics removed from the list would stay in the store. When a number occurs
    // twice in the list, the later name replaces the earlier one.
    ini.EraseSection(section);
    for (int i = 0; i < list.Count(); ++i) {
        if (const TTopic* topic = list.Objects(i)) {
            ini.WriteString(section, QString::number(topic->fNumber), topic->fName);
        }
    }
    ini.UpdateFile();
}

TSheetDefs& TGlobals::SheetList() const
{
    return FDefinitions->SheetList();
}

TClientDefs& TGlobals::ClientList(TOSCEStyle style) const
{
    return FDefinitions->ClientList(style);
}

// The question label comes from the examination settings, so GetExamGlobals should have run
// before.
void TGlobals::LoadSheets()
{
    FDefinitions->LoadSheets(TdmOSCEADOData::dbOSCEMain(), FExamSettings.QuestionLabel);
}

namespace
{
    // The program's dataset of sheets rows, or one of its own on the main connection when no data module exists.
    template <typename Load> bool WithSheetsDataset(Load load)
    {
        if (TdmOSCEADOData* module = TdmOSCEADOData::Instance()) {
            return load(module->dsADOSheets());
        }
        // This table lives only until load returns, so load must not keep a reference to it.
        TtwTable sheets;
        sheets.SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
        sheets.SetTableName(QStringLiteral("sheets"));
        return load(sheets);
    }
} // namespace

// The definition is filled by FDefinitions, reading through whichever sheets dataset is available;
// the result is passed on unchanged.
bool TGlobals::LoadSheet(TSheetDef& definition)
{
    return WithSheetsDataset(
        [&](TtwDataset& sheets) { return FDefinitions->LoadSheet(definition, TdmOSCEADOData::dbOSCEMain(), sheets); });
}

bool TGlobals::LoadClient(TClientDef& definition)
{
    return WithSheetsDataset(
        [&](TtwDataset& sheets) { return FDefinitions->LoadClient(definition, TdmOSCEADOData::dbOSCEMain(), sheets); });
}
