/*
 * Decides whether a database may be used and brings its schema up to date, with the version table
 * as the record of what has been done. UpgradeDatabaseIfNeeded takes either the silent path, which
 * calls DoUpgrade directly, or RunUpgrade, which hands the work to a dialog. DoUpgrade keeps a
 * fixed order: schema script, migrations 4 to 6, then the missing numbered scripts, each committed
 * together with its version row. A run that stops halfway therefore resumes with the steps not yet
 * recorded. An index that had to be left out is tried again after a successful pass.
 */
#include "data/UpgradeDatabase.h"

#include <QDebug>
#include <QDir>
#include <QSet>
#include <QSqlQuery>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/Exceptions.h"
#include "foundation/VersionTable.h"
#include "data/SchemaDefinition.h"
#include "data/SchemaScript.h"
#include "data/SqlUtilities.h"
#include "data/StationNumberIndex.h"
#include "data/UpgradeInteraction.h"

namespace
{
    const QString DbModule = QStringLiteral("DB");
    const QString SchemaScriptName = QStringLiteral("CREATETABLES");
    constexpr int SchemaStep = 3;
    constexpr int SilentRequestStep = 2;
    constexpr int ProductRow = 1;
    // Steps above this one record the product and version that applied them.
    constexpr int LastStepWithoutInstaller = 21;

    // The database permissions needed to create and change the schema.
    const char* const RequiredPermissions[] = {"CREATE TABLE",
                                               "CREATE VIEW",
                                               "CREATE PROCEDURE",
                                               "CREATE FUNCTION",
                                               "CREATE RULE",
                                               "CREATE DEFAULT",
                                               "REFERENCES",
                                               "SELECT",
                                               "INSERT",
                                               "UPDATE",
                                               "DELETE",
                                               "EXECUTE"};

    QString VersionBlock(const char* value)
    {
        return QString::fromUtf8(value);
    }

    QString Quoted(const char* name)
    {
        return Schema::ScriptName(name);
    }

    // The step number of a resource name: its text from the first "0" on, when that is a decimal number.
    std::optional<int> StepNumber(const QString& name)
    {
        // The zero padding marks a step script: "DB0043" gives "0043" and so 43, while
        // "CREATETABLES" holds no "0" and is no step. Any other character after the zero makes the
        // conversion fail, and the name is passed over.
        const qsizetype zero = name.indexOf(u'0');
        if (zero < 0) {
            return std::nullopt;
        }
        bool ok = false;
        const int number = name.mid(zero).toInt(&ok, 10);
        return ok ? std::optional<int>(number) : std::nullopt;
    }
} // namespace

// The interaction is kept as a reference, so the object passed in must outlive this one.
TUpgradeDatabase::TUpgradeDatabase(QSqlDatabase db, IUpgradeInteraction* interaction)
    : FConnection(std::move(db))
    , FInteraction(interaction != nullptr ? *interaction : UpgradeInteraction())
{}

int TUpgradeDatabase::Flags() const
{
    return FFlags;
}

void TUpgradeDatabase::SetFlags(int flags)
{
    FFlags = flags;
}

QString TUpgradeDatabase::MajorUpgradeText() const
{
    return FMajorUpgradeText;
}

void TUpgradeDatabase::SetMajorUpgradeText(const QString& text)
{
    FMajorUpgradeText = text;
}

QString TUpgradeDatabase::ProductCode() const
{
    // CheckOtherProducts compares the registered modules with this value, so setting another code
    // also changes which databases are refused.
    return FProductCode.isEmpty() ? VersionBlock(VersionTable::ProductName) : FProductCode;
}

void TUpgradeDatabase::SetProductCode(const QString& code)
{
    FProductCode = code;
}

const ISqlDialect& TUpgradeDatabase::Dialect() const
{
    return SqlDialectOf(FConnection);
}

bool TUpgradeDatabase::IsConnected() const
{
    return FConnection.isValid() && FConnection.isOpen();
}

bool TUpgradeDatabase::IsSilent() const
{
    return (FFlags & ufSilent) != 0;
}

void TUpgradeDatabase::Warn(const QString& text)
{
    if (!IsSilent()) {
        FInteraction.Warning(text);
    }
}

bool TUpgradeDatabase::CheckDatabaseName()
{
    // Accepts an empty database, or one that has an admin table and no people table; any other set
    // of tables is taken as belonging to another product. The name "master" is refused before the
    // tables are looked at.
    const QString name = GetCurrentDatabase(FConnection);
    const QString refused =
        QStringLiteral("\"%1\" database cannot be selected because it is in use by another product(s).").arg(name);
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0) {
        Warn(refused);
        return false;
    }
    QStringList tables;
    if (GetUserTables(FConnection, &tables) == 0) {
        return true;
    }
    if (tables.contains(QLatin1String("admin"), Qt::CaseInsensitive)
        && !tables.contains(QLatin1String("people"), Qt::CaseInsensitive)) {
        return true;
    }
    Warn(refused);
    return false;
}

bool TUpgradeDatabase::CheckPermissions()
{
    QStringList permissions;
    for (const char* permission : RequiredPermissions) {
        permissions.append(QLatin1String(permission));
    }
    // The global function expects one permission per line, hence the join by line breaks. The
    // leading :: is needed because this method hides the function of the same name.
    return ::CheckPermissions(FConnection, permissions.join(u'\n'), IsSilent());
}

bool TUpgradeDatabase::CheckOtherProducts()
{
    // Without a version table no product can have registered itself, so there is nothing to
    // refuse.
    if (!HasVersionTable()) {
        return true;
    }
    QList<QPair<QString, int>> modules;
    GetModules(ProductRow, modules);
    QStringList others;
    for (const auto& [module, version] : std::as_const(modules)) {
        // The comparison ignores case, and a module that differs from one already listed only by
        // case is not named twice in the warning.
        if (module.compare(ProductCode(), Qt::CaseInsensitive) != 0 && !others.contains(module, Qt::CaseInsensitive)) {
            others.append(module);
        }
    }
    if (others.isEmpty()) {
        return true;
    }
    Warn(QStringLiteral("Selected database cannot be used because it is used by another %1 product%2.")
             .arg(VersionBlock(VersionTable::CompanyName), QStringLiteral(" (") + others.join(u',') + u')'));
    return false;
}

bool TUpgradeDatabase::IsNewerDatabase()
{
    if (!HasVersionTable()) {
        return false;
    }
    const QList<int> steps = GetSteps();
    // GetSteps sorts ascending, so the last entry is the highest step this program knows.
    const int programStep = steps.isEmpty() ? 0 : steps.last();
    // GetNextId returns the largest recorded step plus 1, so 1 is taken off again; with no "DB"
    // row it returns 1, which gives step 0. A database at step 45 is refused by a program whose
    // last script is 43, and one at 43 is accepted.
    const int databaseStep = GetNextId(FConnection,
                                       QStringLiteral("version"),
                                       QStringLiteral("version"),
                                       Quoted("module") + QStringLiteral(" = ?"),
                                       {DbModule})
                             - 1;
    if (databaseStep <= programStep) {
        return false;
    }
    Warn(QStringLiteral("Selected database is used by a more recent version of %1 than %2. Please upgrade before "
                        "connecting to it.")
             .arg(VersionBlock(VersionTable::ProductName), VersionBlock(VersionTable::FileVersion)));
    return true;
}

bool TUpgradeDatabase::CanUpgrade()
{
    // The tests run from left to right and stop at the first that fails, so the user sees the
    // warning of one refusal, not of several. The connection test has to come first because the
    // others query the database.
    return IsConnected() && CheckDatabaseName() && CheckPermissions() && CheckOtherProducts() && !IsNewerDatabase();
}

bool TUpgradeDatabase::IsNewDatabase()
{
    // A closed connection also gives false, so false alone does not prove that a database is
    // already installed.
    return IsConnected() && !Dialect().TableExists(FConnection, QStringLiteral("admin"));
}

bool TUpgradeDatabase::HasVersionTable()
{
    return IsConnected() && Dialect().TableExists(FConnection, QStringLiteral("version"));
}

bool TUpgradeDatabase::HasSilentUpgradeRequest()
{
    return HasVersionTable() && HasVersion(DbModule, SilentRequestStep);
}

void TUpgradeDatabase::ClearSilentUpgradeRequest()
{
    if (HasSilentUpgradeRequest()) {
        DeleteVersion(DbModule, SilentRequestStep);
    }
}

bool TUpgradeDatabase::NeedsUpgrade()
{
    if (!IsConnected()) {
        return false;
    }
    // A forced rerun counts as needed even when every step is recorded; otherwise DoUpgrade would
    // return before it reached steps 19 and 29.
    if (IsNewDatabase() || (FFlags & ufForceRerun) != 0) {
        return true;
    }
    // Steps 3 to 6 are listed by hand because GetSteps finds numbered scripts only: step 3 runs a
    // script without a number in its name, and 4 to 6 are migrations written in code.
    QList<int> steps {SchemaStep, 4, 5, 6};
    steps.append(GetSteps());
    return !HasVersions(DbModule, steps);
}

QList<int> TUpgradeDatabase::GetSteps() const
{
    QList<int> steps;
    for (const QString& name : SQLResourceNames(Dialect())) {
        if (const std::optional<int> step = StepNumber(name)) {
            steps.append(*step);
        }
    }
    // The order matters twice: the scripts run in it, and IsNewerDatabase takes the last entry as
    // the highest.
    std::sort(steps.begin(), steps.end());
    return steps;
}

int TUpgradeDatabase::StepProgress(int index, int count)
{
    // Up to 30 missing steps each advance by the same whole number; beyond that the share of 30 would be 0 and
    // the bar would stand still, so the position is then taken proportionally.
    if (count <= 0) {
        return 60;
    }
    // With 4 missing steps each advances by 30 / 4 = 7, so index 2 stands at 74. With 40 missing
    // steps index 20 stands at 20 * 30 / 40 + 60 = 75.
    return count <= 30 ? index * (30 / count) + 60 : index * 30 / count + 60;
}

bool TUpgradeDatabase::AddVersion(const QString& module, int step)
{
    // Steps up to 21 store a null text instead of the product and version; the product row, step
    // 1, falls under this too.
    const QVariant installed = step > LastStepWithoutInstaller
                                   ? QVariant(VersionBlock(VersionTable::ProductName) + QStringLiteral(" (")
                                              + VersionBlock(VersionTable::FileVersion) + u')')
                                   : QVariant(QMetaType(QMetaType::QString));
    // A row that conflicts with an existing one is left as it is and counts as no row changed. The
    // result is therefore true only when the step was newly recorded, which DoUpgrade uses to tell
    // whether anything changed.
    return ExecSqlCount(FConnection,
                        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
                            .arg(Quoted("version"), Quoted("module"), Quoted("version"), Quoted("installed")),
                        {module, step, installed})
           == 1;
}

bool TUpgradeDatabase::HasVersion(const QString& module, int step)
{
    QList<int> steps {step};
    return HasVersions(module, steps);
}

bool TUpgradeDatabase::HasVersions(const QString& module, QList<int>& steps)
{
    // Without a version table the list stays untouched, so the caller sees every step as missing.
    if (!HasVersionTable()) {
        return false;
    }
    if (steps.isEmpty()) {
        return true;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(Quoted("version"), Quoted("version"));
    QVariantList values;
    // An empty module leaves out the condition, and a step then counts as found whichever module
    // recorded it.
    if (!module.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(Quoted("module"));
        values.append(module);
    }
    QSqlQuery query = ExecSql(FConnection, sql, values);
    QSet<int> found;
    while (NextSqlRow(query)) {
        found.insert(query.value(0).toInt());
    }
    // Removal keeps the order of the remaining steps, so callers can run what is left from front
    // to back. With 4 recorded, {4, 5, 6} becomes {5, 6}.
    steps.removeIf([&](int step) { return found.contains(step); });
    return steps.isEmpty();
}

bool TUpgradeDatabase::GetModules(int version, QList<QPair<QString, int>>& modules)
{
    modules.clear();
    if (!HasVersionTable()) {
        return false;
    }
    // The placeholders are bound in order: the version first, then "DB", which is shut out because
    // it records schema steps and not a product.
    QSqlQuery query = ExecSql(FConnection,
                              QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 = ? AND %1 <> ?")
                                  .arg(Quoted("module"), Quoted("version"), Quoted("version")),
                              {version, DbModule});
    while (NextSqlRow(query)) {
        modules.append({query.value(0).toString(), query.value(1).toInt()});
    }
    return !modules.isEmpty();
}

bool TUpgradeDatabase::DeleteVersion(const QString& module, int step)
{
    if (!HasVersionTable() || module.isEmpty()) {
        return false;
    }
    return ExecSqlCount(FConnection,
                        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                            .arg(Quoted("version"), Quoted("version"), Quoted("module")),
                        {step, module})
           == 1;
}

bool TUpgradeDatabase::LoginAdministrator()
{
    // A database without an admin table has no administrator to log on, so an installation goes
    // ahead without asking.
    if (!IsConnected() || IsNewDatabase()) {
        return true;
    }
    return FInteraction.LoginAdministrator(FConnection);
}

void TUpgradeDatabase::AddMissingColumns()
{
    const ISqlDialect& dialect = Dialect();
    for (const Schema::TTableDef& table : Schema::Tables()) {
        if (table.Retired) {
            continue;
        }
        const QList<TSqlColumnFact> existing = dialect.TableColumns(FConnection, QLatin1String(table.Name));
        // No columns means the table does not exist yet; the schema script that runs afterwards
        // creates it whole.
        if (existing.isEmpty()) {
            continue;
        }
        QSet<QString> names;
        for (const TSqlColumnFact& column : existing) {
            // Names are compared in lower case on both sides, so a column that differs only in
            // case is not added a second time.
            names.insert(column.Name.toLower());
        }
        QList<const Schema::TColumnDef*> missing;
        bool missingKey = false;
        for (const Schema::TColumnDef& column : table.Columns) {
            if (!names.contains(QString::fromLatin1(column.Name).toLower())) {
                missing.append(&column);
                missingKey = missingKey || column.Identity;
            }
        }
        // The rebuild creates the table from its full definition and so brings in the other
        // missing columns as well; adding them one by one afterwards would fail.
        if (missingKey) {
            RebuildTable(table, names);
            continue;
        }
        for (const Schema::TColumnDef* column : std::as_const(missing)) {
            ExecSql(FConnection,
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                        .arg(Schema::ScriptName(table.Name), Schema::ColumnDefinition(dialect, *column)));
        }
    }
}

// A key numbered by the database cannot be added to a table in place everywhere: the table is made anew and
// its rows copied over, which numbers them.
void TUpgradeDatabase::RebuildTable(const Schema::TTableDef& table, const QSet<QString>& existingColumns)
{
    const QString name = Schema::ScriptName(table.Name);
    const QString old = Schema::ScriptName(QLatin1String(table.Name) + QStringLiteral("_before_upgrade"));
    QStringList kept;
    // Only columns known to both the old table and the definition are copied. The missing key is
    // not among them, so the database numbers it, and a column that the definition no longer has
    // is lost with the old table.
    for (const Schema::TColumnDef& column : table.Columns) {
        if (existingColumns.contains(QString::fromLatin1(column.Name).toLower())) {
            kept.append(Schema::ScriptName(column.Name));
        }
    }
    // The old table has to be renamed first to free its name, and is dropped only after its rows
    // have been copied. RunStep's transaction surrounds all four statements, so a failure leaves
    // the original table in place.
    ExecSql(FConnection, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(name, old));
    ExecSql(FConnection, Schema::CreateTableStatement(Dialect(), table));
    ExecSql(FConnection,
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(name, kept.join(QStringLiteral(", ")), old));
    ExecSql(FConnection, QStringLiteral("DROP TABLE %1").arg(old));
}

bool TUpgradeDatabase::RunStep(const QString& resourceName, int step)
{
    // The script is loaded before the transaction begins, so a missing resource raises without
    // touching the database.
    const QString script = LoadSQLResource(Dialect(), resourceName);
    TSqlTransaction transaction(FConnection);
    if (step == StationNumberIndexStep) {
        // Converted data may number two stations of an examination alike: they are kept and named, and the index
        // follows at a later connection once they have been renumbered.
        const QStringList duplicates = FindDuplicateStationNumbers(FConnection);
        if (!duplicates.isEmpty()) {
            const TRowListMessage message = DuplicateStationNumbersMessage(duplicates);
            qWarning().noquote() << message.Heading << duplicates.join(u'\n');
            if (!IsSilent()) {
                FInteraction.WarningList(message);
            }
            // The step is recorded although its script was not run. This lets the upgrade finish,
            // and CompleteDeferredIndexes relies on the row to know that the index is still to be
            // tried.
            const bool added = AddVersion(DbModule, step);
            transaction.Commit();
            return added;
        }
    }
    if (step == SchemaStep) {
        // The schema script creates what is missing; columns that tables created by earlier versions lack are
        // added first, so that the script's indexes find them.
        AddMissingColumns();
    }
    ExecuteSQL(FConnection, script);
    // The row is written after the script because, in a database without a version table, the
    // script has to create that table first. Sharing one transaction means that a step is never
    // recorded without its changes.
    const bool added = AddVersion(DbModule, step);
    transaction.Commit();
    return added;
}

void TUpgradeDatabase::RunMigration(int step, IUpgradeProgress* sender)
{
    // The copied rows and the version row are committed together, so a failed migration leaves no
    // half-copied data and runs again from its start next time.
    TSqlTransaction transaction(FConnection);
    switch (step) {
    case 4:
        CopyBanks(sender, 10, 30);
        break;
    case 5:
        CopyExams(sender, 30, 50);
        break;
    default:
        // Step 6 arrives here, as DoUpgrade passes only 4, 5 and 6. The number pairs are progress
        // ranges that join up: 10 to 30, 30 to 50 and 50 to 60, where the scripts take over.
        CopyManifests(sender, 50, 60);
        break;
    }
    AddVersion(DbModule, step);
    transaction.Commit();
}

void TUpgradeDatabase::CompleteDeferredIndexes()
{
    // Until the step is recorded, the index is the business of the upgrade itself.
    if (!HasVersion(DbModule, StationNumberIndexStep)) {
        return;
    }
    // A user who may not create indexes still works as before: the number checks of the station dialogs stay.
    try {
        CreateStationNumberIndex(FConnection);
    } catch (const ETwError& error) {
        qWarning().noquote() << "The station number index could not be created:" << error.Message();
    }
}

void TUpgradeDatabase::ShrinkDatabase(IUpgradeProgress* sender)
{
    // The upgrade is already committed at this point, so a failure here is caught and does not
    // turn the run into a failed one. The message names the task by the text last shown in the
    // progress display, which is empty without a sender.
    try {
        ::ShrinkDatabase(FConnection);
    } catch (const ETwError& error) {
        if (!IsSilent()) {
            const QString text = sender ? sender->Text() : QString();
            FInteraction.ErrorDetails(
                QStringLiteral("Error running \"%1\". Please contact database administrator.").arg(text),
                error.Message());
        }
    }
}

bool TUpgradeDatabase::DoUpgrade(IUpgradeProgress* sender)
{
    // The log-on comes last, so nobody is asked to log on to a database that would be refused
    // anyway. A silent run skips it.
    if (!IsConnected() || !CanUpgrade() || !(IsSilent() || LoginAdministrator())) {
        return false;
    }
    if (!NeedsUpgrade()) {
        if (sender) {
            sender->Done();
        }
        return true;
    }
    const auto show = [sender](const QString& text, int position) {
        if (sender) {
            sender->SetText(text);
            sender->SetProgress(position);
        }
    };
    if (sender) {
        sender->SetProgressMax(100);
        sender->SetProgress(0);
    }
    bool changed = false;

    if (IsNewDatabase() || !HasVersion(DbModule, ProductRow)) {
        show(QStringLiteral("Creating tables..."), 0);
        changed = RunStep(SchemaScriptName, SchemaStep);
        // Registers the product so that CheckOtherProducts of another product can recognise the
        // database. An existing row stays as it is.
        AddVersion(ProductCode(), ProductRow);
    }

    QList<int> migrations {4, 5, 6};
    // The call also strips the list down to the migrations not yet done, and the loop below runs
    // just those. LoadBanks runs once, ahead of all of them.
    if (!HasVersions(DbModule, migrations)) {
        LoadBanks();
        for (const int step : std::as_const(migrations)) {
            RunMigration(step, sender);
            changed = true;
        }
    }

    QList<int> missing = GetSteps();
    // The result is not needed here; the call is made to remove the recorded steps from the list.
    HasVersions(DbModule, missing);
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const int step = missing.at(i);
        show(QStringLiteral("Upgrading database to version %1").arg(step), StepProgress(int(i), int(missing.size())));
        // The number is padded to four digits to match the resource names: step 43 becomes
        // "DB0043".
        if (RunStep(QStringLiteral("DB%1").arg(step, 4, 10, QLatin1Char('0')), step)) {
            changed = true;
        }
    }

    // These run even when recorded, and a second time when the loop above has just run them, so
    // both scripts must bear repetition. RunStep returns false for a step already recorded, which
    // is why changed is set by hand.
    if ((FFlags & ufForceRerun) != 0) {
        RunStep(QStringLiteral("DB0019"), 19);
        RunStep(QStringLiteral("DB0029"), 29);
        changed = true;
    }

    // The silent test skips the shrinking without a warning when the role is missing. No
    // transaction of this method is open any more, as ShrinkDatabase requires.
    if (changed && IsRoleMember(FConnection, QStringLiteral("db_owner"), true)) {
        show(QStringLiteral("Shrinking and reindexing the database..."), 100);
        ShrinkDatabase(sender);
    }
    if (sender) {
        sender->Done();
    }
    return true;
}

bool TUpgradeDatabase::RunUpgrade()
{
    if (!CanUpgrade()) {
        return false;
    }
    if (!NeedsUpgrade()) {
        return true;
    }
    // These facts are gathered before the dialog starts, while they still describe the database as
    // it was found.
    TUpgradeDialogSetup setup;
    setup.ApplicationName = ProductCode();
    setup.DatabaseName = GetCurrentDatabase(FConnection);
    setup.UpgradeMode = !IsNewDatabase();
    setup.MajorUpgrade = !HasVersionTable();
    setup.MajorUpgradeText = FMajorUpgradeText;
    return FInteraction.RunDialog(*this, setup);
}

bool UpgradeDatabaseIfNeeded(QSqlDatabase db,
                             int flags,
                             bool* newDatabase,
                             const QString& majorUpgradeText,
                             const QString& productCode,
                             IUpgradeInteraction* interaction)
{
    TUpgradeDatabase upgrade(std::move(db), interaction);
    upgrade.SetFlags(flags);
    if (!productCode.isEmpty()) {
        upgrade.SetProductCode(productCode);
    }
    upgrade.SetMajorUpgradeText(majorUpgradeText);
    // This has to be read before the upgrade, which creates the tables that the test looks for.
    const bool isNew = upgrade.IsNewDatabase();
    if (newDatabase) {
        *newDatabase = isNew;
    }
    const bool requested = upgrade.HasSilentUpgradeRequest();
    if (requested || (flags & ufSilent) != 0) {
        // The flag is added to those already set: ufForceRerun alone, 2, becomes 3, so a stored
        // request does not cancel a forced rerun.
        upgrade.SetFlags(upgrade.Flags() | ufSilent);
        // A refused database reports failure and keeps its request: it is not ours to change.
        if (!upgrade.DoUpgrade(nullptr)) {
            return false;
        }
        // The request is removed only after success; if a step raises, it remains and the next
        // connection tries silently again.
        if (requested) {
            upgrade.ClearSilentUpgradeRequest();
        }
        upgrade.CompleteDeferredIndexes();
        return true;
    }
    const bool ready = upgrade.RunUpgrade();
    if (ready) {
        upgrade.CompleteDeferredIndexes();
    }
    return ready;
}
