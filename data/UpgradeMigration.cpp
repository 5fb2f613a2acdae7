// The upgrade steps 4 to 6: old databases kept one set of tables per bank (the bank's file name followed by the
// kind, "CARDIOqn"), per examination ("12examqn") and per manifest ("3manifestex"). Each is copied into the
// shared table of its kind, with the bank, examination or manifest as a column, and then dropped. Table and
// column names come from the database's own catalogue; table names compare with regard to case.

#include <cmath>

#include <QSqlQuery>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/SchemaDefinition.h"
#include "data/SchemaScript.h"
#include "data/UpgradeDatabase.h"
#include "data/UpgradeInteraction.h"

namespace
{
    // The name entered as creator and changer of the header rows that the migration makes itself
    // for banks, examinations and manifests.
    const QString Administrator = QStringLiteral("Administrator");
    constexpr int DeletedBankStatus = 3;
    constexpr int DeletedExamStatus = 4;
    // Bits 0 to 31 fill a 32-bit integer, so a higher flag number has no place in the flags
    // column.
    constexpr int MaxFlag = 31;

    // What may follow a bank's name in an old table name; the lower-case form is also the name of
    // the shared table that receives the rows. The whole rest of the name must equal one entry, so
    // "qn" does not catch "CARDIOqncat".
    const char* const BankKinds[] = {
        "qn",        "cat",   "qncat",  "qnqn",     "kwd",    "sca",      "scait",      "scast",     "scaitst",
        "mtf",       "mtfit", "mtfst",  "mtfitst",  "stf",    "stfst",    "em",         "emit",      "emresp",
        "emop",      "emst",  "emitst", "emopst",   "swa",    "swast",    "essay",      "essayit",   "essayst",
        "essayitst", "osce",  "osceit", "osceresp", "oscest", "osceitst", "oscerespst", "objective", "qnobjective"};

    // Case is ignored here, though the bank name before the kind must match exactly; OwnedTables
    // lowers the kind afterwards.
    bool IsBankKind(const QString& kind)
    {
        for (const char* known : BankKinds) {
            if (kind.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // Works on lists of pairs of a name and a deleted mark; the mark is ignored, so a bank or
    // number already added as deleted is not added a second time.
    template <class TList> bool ListHolds(const TList& list, const QString& name)
    {
        for (const auto& entry : list) {
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // The tables of one owner: those whose name begins with it, exactly, and whose rest is one of the kinds.
    // A table of the current schema never counts, whatever an owner happens to be called.
    QList<QPair<QString, QString>>
    OwnedTables(const QStringList& tables, const QString& owner, const std::function<bool(const QString&)>& isKind)
    {
        // With owner "12", "12examqn" leaves "examqn" and is taken. With owner "1" the same table
        // leaves "2examqn", which is no kind, so a shorter number does not claim it.
        QList<QPair<QString, QString>> owned;
        for (const QString& table : tables) {
            if (table.startsWith(owner, Qt::CaseSensitive) && !Schema::FindTable(table)) {
                const QString kind = table.mid(owner.size());
                if (isKind(kind)) {
                    owned.append({table, kind.toLower()});
                }
            }
        }
        return owned;
    }

    // Old tables whose name ends with the suffix, without the shared table of that name: the owner names.
    QStringList OrphanOwners(const QStringList& tables, const QString& suffix)
    {
        // With the suffix "qnqn", "CARDIOqnqn" gives the owner "CARDIO". Whether that owner is
        // already known is for the caller to check, and a name that is blank before the suffix
        // gives an empty entry.
        QStringList owners;
        for (const QString& table : tables) {
            if (table.endsWith(suffix, Qt::CaseSensitive) && table != suffix) {
                owners.append(table.chopped(suffix.size()).trimmed());
            }
        }
        return owners;
    }

    // The type name is searched for parts, so "varchar" counts as text through "char". The search
    // regards case and therefore expects type names in lower case.
    bool IsTextType(const QString& type)
    {
        return type.contains(QLatin1String("char")) || type.contains(QLatin1String("text"))
               || type.contains(QLatin1String("clob"));
    }

    // A flag column's bit as a signed 32-bit value: flag 31 is the sign bit, so the sum of all flags still
    // fits the integer flags column with every bit where it belongs.
    qint64 FlagValue(int flag)
    {
        // Flag 5 gives 32 and flag 31 gives -2147483648. Flags 0 to 30 add up to 2147483647, so
        // all 32 together make -1, which is every bit set.
        return flag == MaxFlag ? -(qint64(1) << MaxFlag) : qint64(1) << flag;
    }

    // A null sender means that nobody watches the progress, and the step runs on silently. The
    // position is kept as a fraction by the callers and rounded only here.
    void Show(IUpgradeProgress* sender, const QString& text, double position)
    {
        if (sender) {
            sender->SetText(text);
            sender->SetProgress(int(std::lround(position)));
        }
    }
} // namespace

// Fills FBanks afresh from the banks table, with each entry marked as not deleted. CopyBanks and
// CopyKeyedTables call it only while the list is empty, so banks added by AddBank are not lost.
void TUpgradeDatabase::LoadBanks()
{
    FBanks.clear();
    QSqlQuery query =
        ExecSql(FConnection,
                QStringLiteral("SELECT %1 FROM %2").arg(Schema::ScriptName("filename"), Schema::ScriptName("banks")));
    while (NextSqlRow(query)) {
        const QString name = query.value(0).toString().trimmed();
        // An empty name would be the beginning of every table name, so OwnedTables could take
        // tables that belong to no bank.
        if (!name.isEmpty()) {
            FBanks.append({name, false});
        }
    }
}

// Records a bank that has no row of its own, both in FBanks and in the database, so that later
// searches of the list find it. The caller must have checked that it is not there yet.
void TUpgradeDatabase::AddBank(const QString& bank)
{
    FBanks.append({bank, true});
    const QString now = Dialect().CurrentDateTime();
    // The marker %1 stands twice and both are replaced by the dialect's expression for the current
    // time; the six question marks take the bound values in order, the bank's name serving as file
    // name, name and description.
    ExecSql(FConnection,
            QStringLiteral("INSERT INTO \"banks\" (\"filename\", \"name\", \"description\", \"status\", \"created\", "
                           "\"createdby\", \"changed\", \"changedby\") VALUES (?, ?, ?, ?, %1, ?, %1, ?)")
                .arg(now),
            {bank, bank, bank, DeletedBankStatus, Administrator, Administrator});
}

// Works in three passes: it completes the list of banks, copies each bank's tables with INSERT ...
// SELECT, and drops the old tables last. The progress runs from first to last.
void TUpgradeDatabase::CopyBanks(IUpgradeProgress* sender, int first, int last)
{
    const ISqlDialect& dialect = Dialect();
    Show(sender, QStringLiteral("Copying banks..."), first);
    if (FBanks.isEmpty()) {
        LoadBanks();
    }
    // The table list is read once, before anything is copied or dropped, and serves both the
    // search for banks without a row and the search for each bank's tables.
    QStringList tables = dialect.UserTables(FConnection);
    for (const QString& bank : OrphanOwners(tables, QStringLiteral("qnqn"))) {
        if (!bank.isEmpty() && !ListHolds(FBanks, bank)) {
            AddBank(bank);
        }
    }

    QStringList dropped;
    double position = first;
    // The range is divided evenly among the banks, then each bank's share among its tables: from
    // 10 to 40 with three banks is 10 each, and a bank with four tables advances 2.5 per table.
    // The division is done in double so that small shares do not become 0.
    const double bankShare = FBanks.isEmpty() ? 0 : double(last - first) / FBanks.size();
    for (const auto& [bank, deleted] : std::as_const(FBanks)) {
        Show(sender, (deleted ? QStringLiteral("Copying deleted bank ") : QStringLiteral("Copying ")) + bank, position);
        const QList<QPair<QString, QString>> owned = OwnedTables(tables, bank, IsBankKind);
        const double tableShare = owned.isEmpty() ? bankShare : bankShare / owned.size();
        for (const auto& [oldTable, kind] : owned) {
            // Targets and sources run in parallel: the entry at one index of sources fills the
            // column at the same index of targets. Whatever is added to one must be added to the
            // other.
            QStringList targets;
            QStringList sources;
            QStringList unexpected;
            QStringList flags;
            QString statsFilter; // the old table's column of that name, as it spells it
            const QList<TSqlColumnFact> newColumns = dialect.TableColumns(FConnection, kind);
            // Looks a column up in the shared table as the database really has it; the schema
            // definition found below is used only to decide how the value is converted.
            const auto newColumn = [&](const QString& name) -> const TSqlColumnFact* {
                for (const TSqlColumnFact& column : newColumns) {
                    if (column.Name.compare(name, Qt::CaseInsensitive) == 0) {
                        return &column;
                    }
                }
                return nullptr;
            };
            for (const TSqlColumnFact& column : dialect.TableColumns(FConnection, oldTable)) {
                const QString quoted = dialect.QuoteCatalogueName(column.Name);
                const Schema::TColumnDef* def = Schema::FindColumn(kind, column.Name);
                // A column that the shared table lacks cannot be copied as it stands. Flag columns
                // pass on to be folded into the one flags column, statsfilter is kept for the
                // filter, and the others are collected for a warning.
                if (!newColumn(column.Name) && !column.Name.startsWith(QLatin1String("flag"), Qt::CaseSensitive)) {
                    if (column.Name.compare(QLatin1String("statsfilter"), Qt::CaseInsensitive) == 0) {
                        statsFilter = column.Name;
                    } else {
                        unexpected.append(u'[' + column.Name + u']');
                    }
                } else if (IsTextType(column.Type) && def && def->Type == Schema::TColumnType::ctBlob) {
                    // A text cannot become a picture: left out.
                } else if (column.Name.startsWith(QLatin1String("flag"), Qt::CaseInsensitive)) {
                    bool isNumber = false;
                    const int flag = column.Name.mid(4).toInt(&isNumber, 10);
                    // A column whose name has no number after "flag" counts as flag 0.
                    const int bit = isNumber ? flag : 0;
                    if (bit < 0 || bit > MaxFlag) {
                        // Thrown while the columns are still being examined, hence before the
                        // first DROP TABLE; the old tables are all still there.
                        throw ETwError(QStringLiteral("No more than 31 flags are supported."));
                    }
                    // Each flag column becomes one term of a sum. A row with 'T' in flag0 and
                    // flag5 gets 1 + 32 = 33, and NULL or another value adds 0.
                    flags.append(
                        QStringLiteral("CASE WHEN %1 = 'T' THEN %2 ELSE 0 END").arg(quoted).arg(FlagValue(bit)));
                } else {
                    targets.append(Schema::ScriptName(column.Name));
                    if (IsTextType(column.Type) && def && def->Type == Schema::TColumnType::ctRichText) {
                        // Rich text moves from a text column into bytes: the text's own bytes.
                        sources.append(dialect.Kind() == TSqlDialectKind::skPostgreSQL
                                           ? QStringLiteral("convert_to(CAST(%1 AS TEXT), 'UTF8')").arg(quoted)
                                           : QStringLiteral("CAST(%1 AS BLOB)").arg(quoted));
                    } else {
                        sources.append(quoted);
                    }
                }
            }
            // The old statsfilter takes precedence over the old filter: text such as "  x" is
            // stored as "x", while NULL or blanks alone fall back to the filter. The existing
            // source is replaced in place, so the two lists stay parallel.
            if (!statsFilter.isEmpty()) {
                const qsizetype filter = targets.indexOf(Schema::ScriptName("filter"));
                if (filter >= 0) {
                    sources[filter] = QStringLiteral("COALESCE(NULLIF(LTRIM(%1), ''), %2)")
                                          .arg(dialect.QuoteCatalogueName(statsFilter), sources[filter]);
                }
            }
            // The owner's name becomes a column of the shared table. Its question mark is the only
            // one in the statement, which is why the bank is the only bound value.
            targets.append(Schema::ScriptName("bank"));
            sources.append(QStringLiteral("?"));
            if (!flags.isEmpty()) {
                targets.append(Schema::ScriptName("flags"));
                // The terms are joined into one expression, so the sum is worked out by the
                // database for each row.
                sources.append(flags.join(u'+'));
            }
            Show(sender, QStringLiteral("Copying %1 (%2)").arg(bank, kind), position);
            // For qncat, rows that agree in all copied columns are stored once; the other kinds
            // are copied row for row.
            ExecSql(FConnection,
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %3%4 FROM %5")
                        .arg(Schema::ScriptName(kind),
                             targets.join(QStringLiteral(", ")),
                             kind == QLatin1String("qncat") ? QStringLiteral("DISTINCT ") : QString(),
                             sources.join(QStringLiteral(", ")),
                             dialect.QuoteCatalogueName(oldTable)),
                    {bank});
            // The warning does not stop the migration. The columns it names are gone once the old
            // table is dropped.
            if (!unexpected.isEmpty()) {
                Warn(QStringLiteral("Unexpected columns %1 in %2 table, data will be ignored.")
                         .arg(unexpected.join(u','), kind));
            }
            dropped.append(oldTable);
            position += tableShare;
        }
        // A bank without old tables still uses up its share, so that the position reaches the end
        // of the range.
        if (owned.isEmpty()) {
            position += bankShare;
        }
    }
    // Dropping waits until every bank has been copied, so an exception during the copying leaves
    // no old table dropped.
    for (const QString& table : std::as_const(dropped)) {
        ExecSql(FConnection, QStringLiteral("DROP TABLE %1").arg(dialect.QuoteCatalogueName(table)));
    }
}

// The deleted banks that examination rows may name are added to FBanks on the way, the list that
// CopyBanks uses too.
void TUpgradeDatabase::CopyExams(IUpgradeProgress* sender, int first, int last)
{
    CopyKeyedTables(sender, first, last, true);
}

void TUpgradeDatabase::CopyManifests(IUpgradeProgress* sender, int first, int last)
{
    CopyKeyedTables(sender, first, last, false);
}

// Serves examinations and manifests alike; the flag chooses header table, key column, suffix and
// kinds. The rows of "12examqn" and "12examitem" go to examqn and examitem with examno 12, those
// of "3manifestex" to manifestex with manifestno 3.
void TUpgradeDatabase::CopyKeyedTables(IUpgradeProgress* sender, int first, int last, bool exams)
{
    const ISqlDialect& dialect = Dialect();
    const QString header = exams ? QStringLiteral("exams") : QStringLiteral("manifests");
    const QString key = exams ? QStringLiteral("examno") : QStringLiteral("manifestno");
    const QString suffix = exams ? QStringLiteral("examqn") : QStringLiteral("manifestex");
    const QStringList kinds = exams ? QStringList {QStringLiteral("examqn"), QStringLiteral("examitem")}
                                    : QStringList {QStringLiteral("manifestex")};
    Show(sender, exams ? QStringLiteral("Copying exams...") : QStringLiteral("Copying manifests..."), first);

    QString listSql = QStringLiteral("SELECT %1 FROM %2").arg(Schema::ScriptName(key), Schema::ScriptName(header));
    if (exams) {
        // Examinations already marked 'T' have been dealt with. NULL has to be asked for
        // separately, because in SQL a comparison of NULL with 'T' is not true and the row would
        // be missed.
        listSql += QStringLiteral(" WHERE \"newstyle\" <> 'T' OR \"newstyle\" IS NULL");
    }
    QList<QPair<QString, bool>> owners;
    {
        QSqlQuery query = ExecSql(FConnection, listSql);
        while (NextSqlRow(query)) {
            const QString number = query.value(0).toString().trimmed();
            if (!number.isEmpty()) {
                owners.append({number, false});
            }
        }
    }

    const QStringList tables = dialect.UserTables(FConnection);
    // Old tables whose number is not in the list are taken up as deleted copies. Examinations are
    // discovered by their examqn table alone; examitem tables are then found through the number.
    for (const QString& number : OrphanOwners(tables, suffix)) {
        bool isNumber = false;
        const int value = number.toInt(&isNumber);
        // Only a number names an examination or manifest; the header row is made only where none exists, so
        // that a deleted copy never stands beside a live header of the same number.
        if (!isNumber || ListHolds(owners, number)) {
            continue;
        }
        owners.append({number, true});
        // The list of owners leaves out examinations marked 'T', so a number missing there can
        // still have a header; the table itself is asked before a row is made.
        const bool hasHeader = SqlScalar(FConnection,
                                         QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                             .arg(Schema::ScriptName(header), Schema::ScriptName(key)),
                                         {value})
                                   .isValid();
        if (!hasHeader) {
            const QString now = dialect.CurrentDateTime();
            // The made header gets version -1, its number as its name and the deleted status. The
            // marker %5 stands for the current time in both date columns.
            ExecSql(FConnection,
                    QStringLiteral("INSERT INTO %1 (%2, %3, %4, \"status\", \"createdate\", \"createdby\", "
                                   "\"changedate\", \"changedby\") VALUES (?, -1, ?, ?, %5, ?, %5, ?)")
                        .arg(Schema::ScriptName(header),
                             Schema::ScriptName(key),
                             exams ? Schema::ScriptName("version") : Schema::ScriptName("manifestversion"),
                             exams ? Schema::ScriptName("examname") : Schema::ScriptName("manifestname"),
                             now),
                    {value, number, DeletedExamStatus, Administrator, Administrator});
        }
    }

    const auto isKind = [&](const QString& kind) { return kinds.contains(kind, Qt::CaseInsensitive); };
    QStringList dropped;
    double position = first;
    // The same even division as in CopyBanks, but by owner only: the position does not move
    // between the tables of one number.
    const double share = owners.isEmpty() ? 0 : double(last - first) / owners.size();
    const QString noun = exams ? QStringLiteral("exam") : QStringLiteral("manifest");
    for (const auto& [number, deleted] : std::as_const(owners)) {
        Show(sender,
             (deleted ? QStringLiteral("Copying deleted %1 ").arg(noun) : QStringLiteral("Copying ")) + number,
             position);
        const int value = number.toInt();
        for (const auto& [oldTable, kind] : OwnedTables(tables, number, isKind)) {
            QStringList columns;
            QString bankName; // the old table's column of that name, as it spells it
            for (const TSqlColumnFact& column : dialect.TableColumns(FConnection, oldTable)) {
                // The key is left out here because it is added below from the number in the
                // table's name; otherwise the INSERT would name the column twice.
                if (column.Name.compare(key, Qt::CaseInsensitive) == 0) {
                    continue;
                }
                if (column.Name.compare(QLatin1String("bankname"), Qt::CaseInsensitive) == 0) {
                    // The spelling is remembered for the query below; the column itself is still
                    // copied like the others.
                    bankName = column.Name;
                }
                columns.append(column.Name);
            }
            Show(sender,
                 exams ? QStringLiteral("Copying Exam %1 (%2)").arg(number, kind)
                       : QStringLiteral("Copying %1 (%2)").arg(number, kind),
                 position);
            // Examination rows can name banks that no longer exist. Each such bank gets a row with
            // the deleted status, so that the copied rows do not point to a bank without one.
            if (exams && !bankName.isEmpty()) {
                QSqlQuery banks =
                    ExecSql(FConnection,
                            QStringLiteral("SELECT DISTINCT %1 FROM %2")
                                .arg(dialect.QuoteCatalogueName(bankName), dialect.QuoteCatalogueName(oldTable)));
                // The names are gathered first and the banks added afterwards, so that no INSERT
                // into banks runs between the reads of this query.
                QStringList named;
                while (NextSqlRow(banks)) {
                    const QString bank = banks.value(0).toString().trimmed();
                    if (!bank.isEmpty()) {
                        named.append(bank);
                    }
                }
                // Without the loaded list every bank named here would look unknown and get a
                // second row.
                if (FBanks.isEmpty()) {
                    LoadBanks();
                }
                for (const QString& bank : std::as_const(named)) {
                    if (!ListHolds(FBanks, bank)) {
                        AddBank(bank);
                    }
                }
            }
            QStringList targets;
            QStringList sources;
            // Columns go across by name and unconverted, so each must exist in the shared table,
            // or the INSERT fails.
            for (const QString& column : std::as_const(columns)) {
                targets.append(Schema::ScriptName(column));
                sources.append(dialect.QuoteCatalogueName(column));
            }
            targets.append(Schema::ScriptName(key));
            // A bare question mark in a SELECT list has no column to take its type from; the cast
            // makes it an integer to suit the key column.
            sources.append(QStringLiteral("CAST(? AS INTEGER)"));
            ExecSql(FConnection,
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                        .arg(Schema::ScriptName(kind),
                             targets.join(QStringLiteral(", ")),
                             sources.join(QStringLiteral(", ")),
                             dialect.QuoteCatalogueName(oldTable)),
                    {value});
            // A table is listed once, since a second DROP of the same name would fail.
            if (!dropped.contains(oldTable)) {
                dropped.append(oldTable);
            }
        }
        // Set after the copying, also for examinations without old tables, so that the list query
        // of a later run passes over them.
        if (exams) {
            ExecSql(
                FConnection, QStringLiteral("UPDATE \"exams\" SET \"newstyle\" = 'T' WHERE \"examno\" = ?"), {value});
        }
        position += share;
    }
    // As in CopyBanks, nothing is dropped until all owners have been copied.
    for (const QString& table : std::as_const(dropped)) {
        ExecSql(FConnection, QStringLiteral("DROP TABLE %1").arg(dialect.QuoteCatalogueName(table)));
    }
}
