#pragma once

#include <span>

#include <QString>
#include <QStringList>

// The one description of the database: every table with its columns, types, text widths, keys and indexes.
// The schema scripts of both dialects are written from it, the schema test compares each live catalogue with it,
// and the model cuts texts to the widths it holds.
namespace Schema
{
    enum class TColumnType
    {
        ctInteger,  // 32-bit integer
        ctSmallInt, // 16-bit integer
        ctFloat,    // double precision, nullable: NULL stands for a missing (NaN) value
        ctText,     // text of at most Width characters; compares without regard to case
        ctLongText, // text without a width; compares without regard to case
        ctRichText, // a stored rich-text value (plain or "TWV1" compressed bytes)
        ctBlob,     // bytes: a picture, an enciphered text
        ctDateTime, // local date and time
        ctBit       // 0 or 1
    };

    struct TColumnDef
    {
        const char* Name = "";
        TColumnType Type = TColumnType::ctInteger;
        int Width = 0; // characters, for ctText only
        bool NotNull = false;
        bool Identity = false; // numbered by the database; the table's primary key
        // The default: a number, or "now" for the current local date and time; nullptr for none.
        const char* Default = nullptr;
        // The referenced "table.column" (cascading on delete and update); nullptr for none.
        const char* References = nullptr;
    };

    struct TIndexDef
    {
        const char* Name = "";
        const char* Columns = ""; // comma-separated, in key order
        bool Unique = false;
    };

    struct TTableDef
    {
        const char* Name = "";
        std::span<const TColumnDef> Columns;
        // A primary key over plain columns ("Type,Object"); an identity column is a key of its own.
        const char* PrimaryKey = nullptr;
        std::span<const TIndexDef> Indexes;
        // Dropped by an upgrade step: the scripts never create it, and a database must not hold it.
        bool Retired = false;
    };

    // Every table, in the order the schema script creates them (retired ones included, marked).
    std::span<const TTableDef> Tables();
    // The table or column of that name (without regard to case), or nullptr.
    const TTableDef* FindTable(const QString& table);
    const TColumnDef* FindColumn(const QString& table, const QString& column);
    // The names of the tables a current database holds, in script order.
    QStringList TableNames();

    // The width of a text column in characters; 0 for a column without a width, another type or an unknown name.
    int ColumnWidth(const QString& table, const QString& column);
    // The text cut to the column's width (unchanged when the column has none).
    QString CutToWidth(const QString& table, const QString& column, const QString& text);

    // Whether the column holds bytes (rich text, pictures, enciphered text) rather than text.
    bool IsBinary(TColumnType type);
} // namespace Schema
