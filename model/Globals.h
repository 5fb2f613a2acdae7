#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "data/User.h"
#include "model/ExamSettings.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class IFormPlacements;
class TDatabaseIniFile;
class TExamAudit;
class TClientDef;
class TClientDefs;
class TMemIniFile;
class TSessionDefinitions;
class TSheetDef;
class TSheetDefs;
class TTopicList;

// The options of the application, the machine and the user that are plain values: the session reads and writes
// them with its stores, and the windows that edit them bind to these fields.
struct TSessionOptions
{
    // Application options.
    bool AllowGradeChange = false;
    bool AutoExamMaxScore = false;
    bool ShowStyles = false;
    bool EditStatus = false;
    bool AuditEnabled = true;
    bool InheritStations = true;
    bool EnhancedScoring = false;
    bool EssentialZero = true;
    bool PointMeasure = true;
    bool PrintDate = true;
    int ShadingColor = 0xC0C0C0;
    // Machine options.
    bool ShowScanSummary = true;
    // User options.
    int DesignerColor = 0xE1FFFF;
    QString ExamSort = QStringLiteral("examno ASC");

    bool operator==(const TSessionOptions&) const = default;
};

// The one session object of the examination manager: the machine configuration file, the connection at
// start-up, the six settings stores on userconfig, the application, machine and user options, the logged-on
// user, the current examination and its settings (labels, fonts, number printing), the sheet and client
// definitions, and the audit log. The program creates one after its application object and the data modules, and
// frees it before them. The windows and the start-up reach it through Globals(); everything below them is handed
// it (an examination holds the one it was made with, and its stations, the sheet printer and the scan acceptance
// reach it there or are given it).
class TGlobals final
{
public:
    TGlobals();
    ~TGlobals();
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    // The object the program created (the last one alive), or none.
    static TGlobals* Instance();

    // The window placements (owned).
    void SetFormPlacements(std::unique_ptr<IFormPlacements> placements);
    IFormPlacements* FormPlacements() const;

    // --- machine, folders, database -------------------------------------------------------------------------------
    // "dd<sep>mm<sep>yyyy", or "mm<sep>dd<sep>yyyy" when the locale's short date puts the month first.
    QString DateFormat() const;
    static QString DateFormatOf(const QLocale& locale);
    QString ComputerName() const;
    QString WindowsName() const;
    QString DeptName() const;
    void SetDeptName(const QString& value);
    QString ClientName() const;
    void SetClientName(const QString& value);
    QString TempFilesDir() const;
    void SetTempFilesDir(const QString& value);
    TDatabaseType DatabaseType() const;
    void SetDatabaseType(TDatabaseType value);
    // The legacy Paradox folder, with a trailing separator.
    QString DatabaseDir() const;
    void SetDatabaseDir(const QString& value);
    // The known legacy folders; an empty list is read again from the machine configuration file.
    QStringList DatabaseList();
    void SetDatabaseList(const QStringList& value);
    QString UDLFileName() const;
    QString BNDataLinkFile() const;
    TDatabaseType BankDataType() const;
    void SetBankDataType(TDatabaseType value);
    QString BankDataDir() const;
    void SetBankDataDir(const QString& value);
    QString Connection() const;
    void SetConnection(const QString& value);
    QString DatabaseName() const;
    void SetDatabaseName(const QString& value);
    QString ServerName() const;
    void SetServerName(const QString& value);
    bool Connected() const;
    // "<product>.def" or "osce.def" in the first folder that has one (copied to the first writable folder).
    QString GlobalConfigFileName() const;
    QString HelpFile() const;
    QString UserGuide() const;

    // --- user -------------------------------------------------------------------------------------------------------
    TUser& User() const;
    void SetUser(std::unique_ptr<TUser> user);
    TUserLevel UserLevel() const;
    void SetUserLevel(TUserLevel level);
    // Users must log on: the "Logon" key is anything but 931.
    bool Logon() const;
    void SetLogon(bool value);
    static bool LogonFromKey(int value);
    static int LogonKeyValue(bool logon);

    // --- options ----------------------------------------------------------------------------------------------------
    TSessionOptions& Options();
    const TSessionOptions& Options() const;
    QString ImportDir() const;
    void SetImportDir(const QString& value);
    QString ExportDir() const;
    void SetExportDir(const QString& value);
    // The stored flag counts only for an administrator, and only an administrator may change it.
    bool DeletedVisible() const;
    void SetDeletedVisible(bool value);

    // --- settings stores (none before the first connected GetGlobals) ---------------------------------------------
    TDatabaseIniFile* AppIni() const;
    TDatabaseIniFile* MachineIni() const;
    TDatabaseIniFile* UserIni() const;
    TDatabaseIniFile* UserMachineIni() const;
    TDatabaseIniFile* ExamIni() const;
    TDatabaseIniFile* TemplateIni() const;

    // --- current examination ----------------------------------------------------------------------------------------
    int CurrentExam() const;
    // A different number moves ExamIni to its root, saves it as the user's current examination and refreshes
    // ExamRecords; an equal one does nothing.
    void SetCurrentExam(int examNo);
    TExamRecords ExamRecords() const;
    void UpdateExamRecords();

    // --- operations -------------------------------------------------------------------------------------------------
    // Reads the machine configuration; with connect also connects (the first time), opens the stores and reads
    // the settings; refresh reloads every store. Raises EConnectionAbandoned when the user ends the program at
    // the failed connection.
    void GetGlobals(bool connect, bool refresh);
    // The start-up's connection: GetGlobals(true, false). Nothing when connected; the exit code of the program
    // when the user chose to end it.
    std::optional<int> ConnectAtStartup();
    void SetGlobals(bool connect);
    void SetFolder(const QString& folder);
    void GetUserGlobals(bool refresh);
    void SetUserGlobals();
    void SaveCurrentExam(int examNo);
    // Logs the user on; false when the log-on window was not confirmed. With log-on switched off the user
    // "Administrator" is taken without a window, and that is written to the audit log each time.
    bool LoginUser(bool canAutologin);
    void Audit(const QString& text, int examNo);
    void ViewAuditLog(int examNo);
    // The audit writer bound to the current user and examination.
    TExamAudit& AppAudit();
    // A writer of its own, bound to the user and the examination on the main connection, for the entries a save
    // writes inside its transaction (TAuditBatch); nullptr when auditing is off.
    std::unique_ptr<TExamAudit> SaveAudit(int examNo) const;

    // --- examination settings -----------------------------------------------------------------------------------
    // The current examination's settings: labels, fonts, layout, examiner and report options, number printing.
    TExamSettings& ExamSettings();
    const TExamSettings& ExamSettings() const;
    // Points ExamIni at the examination (loading it when the root changes or refresh is set) and reads its settings.
    void GetExamGlobals(int examNo, TExamTemplateOptions defaults, bool refresh);
    // Writes the settings as the examination's; for examination 0 the template is read again, so examination stores
    // falling back to it see the new values.
    void SetExamGlobals(int examNo);
    // The topics (or categories) of a section of the examination's settings, examination 0 being the template.
    void GetTopics(TTopicList& list, int examNo, const QString& section);
    // Keys are topic numbers: a key that is not a number raises EConvertError, the list then partly filled.
    static void GetTopics(const TMemIniFile& ini, const QString& section, TTopicList& list);
    // Writes the topics into the template (examination 0) or, making it current, into the examination's settings.
    void SetTopics(const TTopicList& list, int examNo, const QString& section);
    static void SetTopics(TMemIniFile& ini, const QString& section, const TTopicList& list);

    // --- sheet and client definitions ---------------------------------------------------------------------------
    TSheetDefs& SheetList() const;
    TClientDefs& ClientList(TOSCEStyle style) const;
    // Reloads the lists from the sheets table; the definitions name new areas with QuestionLabel.
    void LoadSheets();
    // Fill a definition by its file name from the lists or the table; false when there is none.
    bool LoadSheet(TSheetDef& definition);
    bool LoadClient(TClientDef& definition);

private:
    TExamAudit& BoundAudit(int examNo);
    void ReadMachineConfig();
    QStringList ReadDatabaseFolders(const TMemIniFile& config) const;
    void ConnectDatabase();
    void CreateStores();
    void ReadAppSettings();
    void ReadMachineSettings();

    TExamSettings FExamSettings;
    TSessionOptions FOptions;
    std::unique_ptr<IFormPlacements> FFormPlacements;
    QString FDateFormat;
    QString FComputerName;
    QString FWindowsName;
    QString FDeptName;
    QString FClientName;
    QString FTempFilesDir;
    TDatabaseType FDatabaseType = dtNone;
    QString FDatabaseDir;
    QStringList FDatabaseList;
    QString FUDLFileName;
    QString FBNDataLinkFile;
    TDatabaseType FBankDataType = dtMSDE;
    QString FBankDataDir;
    QString FConnection;
    QString FDatabaseName;
    QString FServerName;
    bool FConnected = false;
    std::unique_ptr<TUser> FUser;
    TUserLevel FUserLevel = ulNone;
    bool FLogon = true;
    QString FImportDir;
    QString FExportDir;
    bool FDeletedVisible = false;
    std::unique_ptr<TDatabaseIniFile> FAppIni;
    std::unique_ptr<TDatabaseIniFile> FMachineIni;
    std::unique_ptr<TDatabaseIniFile> FUserIni;
    std::unique_ptr<TDatabaseIniFile> FUserMachineIni;
    std::unique_ptr<TDatabaseIniFile> FTemplateIni;
    std::unique_ptr<TDatabaseIniFile> FExamIni;
    int FCurrentExam = 0;
    TExamRecords FExamRecords;
    std::unique_ptr<TExamAudit> FAudit;
    std::unique_ptr<TSessionDefinitions> FDefinitions;
};

// The session object; raises ETwError when the program has none.
TGlobals& Globals();
// The open session's examination terms, or the default terms where no session is open (a dialog shown on its own).
const TExamSettings& CurrentExamTerms();
