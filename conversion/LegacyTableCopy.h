#pragma once

#include <functional>

#include <QSqlDatabase>
#include <QString>

class TExamNumberMap;
class TLegacyUserTable;
class TMemIniFile;

// What copying the legacy tables of one run shares.
struct TTableCopyContext
{
    QSqlDatabase& Db;
    bool Merge = false;
    TExamNumberMap& Numbers;
    // The folder's OSCE.def, from which examinations without topics take them; may be nullptr.
    const TMemIniFile* OsceDef = nullptr;
    // The legacy users with their hashed passwords; none leaves the user table's passwords out.
    const TLegacyUserTable* Users = nullptr;
    std::function<void(const QString& line)> Log;
    // Told before each row of the legacy table is copied, with the rows copied so far and the table's rows; may be
    // empty.
    std::function<void(int done, int rows)> RowCopying;
};

// Copies one legacy table (folder + name without extension) into its table of the database. The table's kind is
// the first of "exams", "osce", "osceit", "osceresp", "cands", "examiners", "candresps" its name ends with; the text
// before it is the examination number, renumbered when merging; any other name is a table of its own, copied when
// the database has one. Each row goes in a savepoint of its own; a refused row is logged and the user asked whether
// to go on (No raises). The user table takes the hashed passwords, and when converting first loses the new
// database's default administrator; examination settings go into the settings table, compressed memos expanded.
void CopyLegacyTable(const QString& entry, TTableCopyContext& context);
