#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/SchemaDefinition.h"

class ISqlDialect;
class IUpgradeInteraction;
class IUpgradeProgress;

// Flags of an upgrade run.
enum TUpgradeFlag : int
{
    ufSilent = 1,    // no dialog, no messages, no administrator log-on
    ufForceRerun = 2 // the data steps 19 and 29 run again after legacy rows were copied in
};

// Checks that a database may be used and brings its schema up to date: an empty database is installed from the
// schema script, an existing one is upgraded step by step, each step a script recorded in the version table
// within the transaction that ran it. Rows of the version table: ("DB", 3 to 45) applied steps, ("DB", 2) a
// request to upgrade silently at the next connection, (product, 1) a product installed in the database.
class TUpgradeDatabase final
{
public:
    // The connection is not owned; interaction nullptr takes the installed one (see SetUpgradeInteraction).
    explicit TUpgradeDatabase(QSqlDatabase db, IUpgradeInteraction* interaction = nullptr);
    TUpgradeDatabase(const TUpgradeDatabase&) = delete;
    TUpgradeDatabase& operator=(const TUpgradeDatabase&) = delete;

    int Flags() const;
    void SetFlags(int flags);
    QString MajorUpgradeText() const;
    void SetMajorUpgradeText(const QString& text);
    // The product registered in the database: the program's own product name unless another was set.
    QString ProductCode() const;
    void SetProductCode(const QString& code);

    // The interactive upgrade: the checks, then the dialog when anything is missing. True when the database is
    // ready for use (up to date, or brought up to date through the dialog).
    bool RunUpgrade();
    // The upgrade work, with the dialog as sender or nullptr. Returns false when the database was refused or no
    // administrator logged on; a failing step raises (its own transaction rolled back, earlier steps kept).
    bool DoUpgrade(IUpgradeProgress* sender);

    bool IsNewDatabase();
    bool HasVersionTable();
    bool HasSilentUpgradeRequest();
    void ClearSilentUpgradeRequest();
    bool NeedsUpgrade();
    bool CanUpgrade();

    // The program's step scripts: the numbers of the dialect's resources whose name holds a "0", ascending.
    QList<int> GetSteps() const;
    // The progress position of the i-th of count missing step scripts (from 60 towards 90).
    static int StepProgress(int index, int count);

    // The version table.
    bool AddVersion(const QString& module, int step);
    bool HasVersion(const QString& module, int step);
    // Removes the steps found from the list; true when none is left missing.
    bool HasVersions(const QString& module, QList<int>& steps);
    // The modules other than "DB" with a row of that version, and their versions.
    bool GetModules(int version, QList<QPair<QString, int>>& modules);
    bool DeleteVersion(const QString& module, int step);

    // Creates an index that an applied step had to leave out because the data stood in its way (the station
    // number index while duplicates remain), once the data allows it.
    void CompleteDeferredIndexes();

private:
    bool IsConnected() const;
    bool IsSilent() const;
    void Warn(const QString& text);
    bool CheckDatabaseName();
    bool CheckPermissions();
    bool CheckOtherProducts();
    bool IsNewerDatabase();
    bool LoginAdministrator();
    bool RunStep(const QString& resourceName, int step);
    void RunMigration(int step, IUpgradeProgress* sender);
    void AddMissingColumns();
    void RebuildTable(const Schema::TTableDef& table, const QSet<QString>& existingColumns);
    void ShrinkDatabase(IUpgradeProgress* sender);

    // Moving the per-bank, per-examination and per-manifest tables of old databases into the shared tables.
    void LoadBanks();
    void AddBank(const QString& bank);
    void CopyBanks(IUpgradeProgress* sender, int first, int last);
    void CopyExams(IUpgradeProgress* sender, int first, int last);
    void CopyManifests(IUpgradeProgress* sender, int first, int last);
    void CopyKeyedTables(IUpgradeProgress* sender, int first, int last, bool exams);

    const ISqlDialect& Dialect() const;

    // Bank file names; the flag is true for a bank the migration found only through its old tables.
    QList<QPair<QString, bool>> FBanks;
    QSqlDatabase FConnection;
    IUpgradeInteraction& FInteraction;
    int FFlags = 0;
    QString FMajorUpgradeText;
    QString FProductCode;
};

// Checks the database behind the connection and upgrades it when needed; the entry point of every connection.
// A silent upgrade runs when the flags ask for it or the database holds the silent-upgrade request (which is
// then removed). newDatabase (optional) tells whether the database was empty before. Returns whether the
// database may be used: false when it was refused or the interactive upgrade was not done.
bool UpgradeDatabaseIfNeeded(QSqlDatabase db,
                             int flags,
                             bool* newDatabase = nullptr,
                             const QString& majorUpgradeText = QString(),
                             const QString& productCode = QString(),
                             IUpgradeInteraction* interaction = nullptr);
