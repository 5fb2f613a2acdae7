#pragma once

#include <QString>

#include "data/SchemaDefinition.h"

class ISqlDialect;

// The schema scripts written from the schema definition. The scripts kept in the resources are these texts;
// a test holds them equal, and vt_write_schema_scripts writes them again after the definition changes.
namespace Schema
{
    // A table, column or index name as the scripts write it: lower case in double quotes, so that unquoted
    // names of any case and quoted lower-case names find it on both dialects.
    QString ScriptName(const char* name);
    QString ScriptName(const QString& name);

    // The column's type with its collation, as the dialect declares it.
    QString ColumnType(const ISqlDialect& dialect, const TColumnDef& column);
    // The column's whole definition inside CREATE TABLE or ALTER TABLE ... ADD COLUMN.
    QString ColumnDefinition(const ISqlDialect& dialect, const TColumnDef& column);

    // CREATE TABLE IF NOT EXISTS for one table, its columns and keys (without its indexes).
    QString CreateTableStatement(const ISqlDialect& dialect, const TTableDef& table);

    // "CREATETABLES": every current table, key and index, each created only when missing, and the default
    // administrator when the user table is empty. Columns missing from older tables are added by the upgrade.
    QString CreateTablesScript(const ISqlDialect& dialect);
    // "DB0019": the legacy whole-number sentinels of the template thresholds become "NAN", and the legacy
    // missing-value numbers (-998 or less) of the item, style and statistics tables become NULL.
    QString MissingValuesScript(const ISqlDialect& dialect);
} // namespace Schema
