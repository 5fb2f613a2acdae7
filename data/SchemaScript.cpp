#include "data/SchemaScript.h"

#include <QStringList>

#include "platform/sql/SqlDialect.h"

namespace Schema
{
    namespace
    {
        const QString Header = QStringLiteral("-- Written by vt_write_schema_scripts from data/SchemaDefinition.cpp; "
                                              "do not edit by hand.\n");

        bool IsPostgres(const ISqlDialect& dialect)
        {
            return dialect.Kind() == TSqlDialectKind::skPostgreSQL;
        }

        QString NameList(const char* commaSeparated)
        {
            QStringList names;
            for (const QString& name : QString::fromLatin1(commaSeparated).split(u',')) {
                names.append(ScriptName(name.trimmed()));
            }
            return names.join(QStringLiteral(", "));
        }

        QString DefaultValue(const ISqlDialect& dialect, const char* value)
        {
            const QString text = QString::fromLatin1(value);
            return text == QLatin1String("now") ? u'(' + dialect.CurrentDateTime() + u')' : text;
        }

        QString ReferenceClause(const char* reference)
        {
            const QStringList parts = QString::fromLatin1(reference).split(u'.');
            return QStringLiteral(" REFERENCES %1 (%2) ON DELETE CASCADE ON UPDATE CASCADE")
                .arg(ScriptName(parts.at(0)), ScriptName(parts.at(1)));
        }

        QString CreateIndex(const TTableDef& table, const TIndexDef& index)
        {
            return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4);\n")
                .arg(index.Unique ? QStringLiteral("UNIQUE ") : QString(),
                     ScriptName(index.Name),
                     ScriptName(table.Name),
                     NameList(index.Columns));
        }

        // The default administrator, with the privileges of every kind; the users module gives it its initial
        // password from the settings on first use, so no password is written here.
        QString DefaultAdministrator(const ISqlDialect& dialect)
        {
            const QString now = dialect.CurrentDateTime();
            return QStringLiteral(
                       "INSERT INTO \"admin\" (\"username\", \"password\", \"level\", \"description\", \"status\", "
                       "\"changedby\", \"changeddate\", \"expirycycle\", \"expirydate\",\n"
                       "    \"edituser\", \"createbank\", \"viewbank\", \"modifybank\", \"deletebank\", \"createqn\", "
                       "\"viewqn\", \"modifyqn\", \"deleteqn\",\n"
                       "    \"createexam\", \"viewexam\", \"modifyexam\", \"deleteexam\", \"master\", \"logincount\", "
                       "\"configuration\", \"backup\")\n"
                       "SELECT 'Administrator', NULL, 4, 'Administrator', NULL, 'Administrator', %1, 30, %2,\n"
                       "    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, NULL, 1\n"
                       "WHERE NOT EXISTS (SELECT 1 FROM \"admin\");\n")
                .arg(now, dialect.AddMonths(now, 1));
        }

        // Whether a text column's value reads as a plain decimal number, before it is cast to one.
        QString IsNumberText(const ISqlDialect& dialect, const QString& column)
        {
            if (IsPostgres(dialect)) {
                return QStringLiteral("CAST(%1 AS TEXT) ~ '^\\s*[-+]?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?\\s*$'")
                    .arg(column);
            }
            return QStringLiteral("trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9.eE+-]*'").arg(column);
        }

        // The tables whose score, mark and statistics columns once held -998 and below for missing values.
        const char* const LegacyMissingValueTables[] = {
            "osce",   "osceit", "osceresp", "sca",     "scait",     "mtf",     "mtfit",    "stf",       "em",    "emit",
            "emresp", "swa",    "essay",    "essayit", "scast",     "scaitst", "mtfst",    "mtfitst",   "stfst", "emst",
            "emitst", "emopst", "swast",    "essayst", "essayitst", "oscest",  "osceitst", "oscerespst"};
    } // namespace

    QString ScriptName(const char* name)
    {
        return ScriptName(QString::fromLatin1(name));
    }

    QString ScriptName(const QString& name)
    {
        return u'"' + name.toLower() + u'"';
    }

    QString ColumnType(const ISqlDialect& dialect, const TColumnDef& column)
    {
        if (column.Identity) {
            return dialect.IdentityColumnType();
        }
        const bool pg = IsPostgres(dialect);
        switch (column.Type) {
        case TColumnType::ctInteger:
            return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
        case TColumnType::ctSmallInt:
            return pg ? QStringLiteral("smallint") : QStringLiteral("SMALLINT");
        case TColumnType::ctFloat:
            return pg ? QStringLiteral("double precision") : QStringLiteral("FLOAT");
        case TColumnType::ctText:
            // PostgreSQL's case-insensitive text has no width; the definition keeps it for the model.
            return pg ? dialect.TextColumnType() : QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(column.Width);
        case TColumnType::ctLongText:
            return dialect.TextColumnType();
        case TColumnType::ctRichText:
        case TColumnType::ctBlob:
            return dialect.BlobColumnType();
        case TColumnType::ctDateTime:
            return pg ? QStringLiteral("timestamp(3) without time zone") : QStringLiteral("DATETIME");
        case TColumnType::ctBit:
            return pg ? QStringLiteral("smallint") : QStringLiteral("BIT");
        }
        return {};
    }

    QString ColumnDefinition(const ISqlDialect& dialect, const TColumnDef& column)
    {
        QString definition = ScriptName(column.Name) + u' ' + ColumnType(dialect, column);
        if (column.Identity) {
            return definition;
        }
        if (column.NotNull) {
            definition += QStringLiteral(" NOT NULL");
        }
        if (column.Default) {
            definition += QStringLiteral(" DEFAULT ") + DefaultValue(dialect, column.Default);
        }
        if (column.References) {
            definition += ReferenceClause(column.References);
        }
        return definition;
    }

    QString CreateTableStatement(const ISqlDialect& dialect, const TTableDef& table)
    {
        QStringList lines;
        for (const TColumnDef& column : table.Columns) {
            lines.append(QStringLiteral("    ") + ColumnDefinition(dialect, column));
        }
        if (table.PrimaryKey) {
            lines.append(
                QStringLiteral("    CONSTRAINT %1 PRIMARY KEY (%2)")
                    .arg(ScriptName(QStringLiteral("pk_") + QLatin1String(table.Name)), NameList(table.PrimaryKey)));
        }
        return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n%2\n)")
            .arg(ScriptName(table.Name), lines.join(QStringLiteral(",\n")));
    }

    QString CreateTablesScript(const ISqlDialect& dialect)
    {
        QString script = Header;
        if (IsPostgres(dialect)) {
            script += QStringLiteral("\n-- Text that compares without regard to case.\n"
                                     "CREATE EXTENSION IF NOT EXISTS citext;\n");
        }
        for (const TTableDef& table : Tables()) {
            if (table.Retired) {
                continue;
            }
            script += u'\n' + CreateTableStatement(dialect, table) + QStringLiteral(";\n");
            for (const TIndexDef& index : table.Indexes) {
                script += CreateIndex(table, index);
            }
        }
        script += u'\n' + DefaultAdministrator(dialect);
        return script;
    }

    QString MissingValuesScript(const ISqlDialect& dialect)
    {
        QString script = Header;
        const QString value = ScriptName("configvalue");
        script +=
            QStringLiteral("\n-- Template thresholds that hold the legacy sentinel are missing.\n"
                           "UPDATE \"userconfig\" SET %1 = 'NAN'\n"
                           "WHERE \"configsection\" = 'Template'\n"
                           "    AND \"configkey\" IN ('Facility Low', 'Facility High', 'Point Biserial Low')\n"
                           "    AND CASE WHEN %2 THEN CAST(CAST(%1 AS TEXT) AS DOUBLE PRECISION) END <= -99800;\n")
                .arg(value, IsNumberText(dialect, value));
        script += QStringLiteral("\n-- Scores, marks and statistics of -998 and below are missing values.\n");
        for (const char* name : LegacyMissingValueTables) {
            const TTableDef* table = FindTable(QString::fromLatin1(name));
            QStringList sets;
            QStringList conditions;
            for (const TColumnDef& column : table->Columns) {
                if (column.Type == TColumnType::ctFloat) {
                    const QString col = ScriptName(column.Name);
                    sets.append(QStringLiteral("    %1 = CASE WHEN %1 <= -998 THEN NULL ELSE %1 END").arg(col));
                    conditions.append(QStringLiteral("%1 <= -998").arg(col));
                }
            }
            if (sets.isEmpty()) {
                continue;
            }
            script += QStringLiteral("UPDATE %1 SET\n%2\nWHERE %3;\n")
                          .arg(ScriptName(table->Name),
                               sets.join(QStringLiteral(",\n")),
                               conditions.join(QStringLiteral(" OR ")));
        }
        return script;
    }
} // namespace Schema
