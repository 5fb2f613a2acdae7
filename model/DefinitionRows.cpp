/*
 * Saves one table row by its id and tries again when a freshly drawn id is refused. Each try runs
 * in its own transaction: it selects the row, edits or appends it, lets the callback fill the
 * columns, posts and commits. The caller's id changes after a successful commit and not before.
 */
#include "model/DefinitionRows.h"

#include <QSqlDatabase>

#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/twQuery.h"

namespace
{
    constexpr int DrawAttempts = 5;

    // One try: false when the drawn id was refused and another may be drawn.
    bool TrySave(const QString& connectionName,
                 const QString& table,
                 int& id,
                 const std::function<void(TtwDataset&)>& writeColumns,
                 bool lastAttempt)
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        TSqlTransaction transaction(db);
        TtwQuery query;
        query.SetDatabaseName(connectionName);
        query.SQL() << QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table);
        query.Params() << id;
        query.SetUpdateTable(table);
        query.Open();
        const bool drawn = id < 0;
        // With 41 as the largest stored id, a negative id becomes 42; an id of 17 is kept, whether
        // or not its row exists.
        const int rowId = drawn ? GetNextId(db, table, QStringLiteral("id")) : id;
        if (!drawn && !query.IsEmpty()) {
            query.Edit();
        } else {
            query.Append();
            query.FieldByName(QStringLiteral("id")).SetAsInteger(rowId);
        }
        writeColumns(query);
        try {
            query.Post();
            transaction.Commit();
        } catch (const ETwError&) {
            // The database's error (a refused key among them) whichever layer raised it.
            if (!drawn || lastAttempt) {
                throw;
            }
            // The caller's id is still negative here, so the next try draws a new one.
            return false;
        }
        id = rowId;
        return true;
    }
} // namespace

void SaveDefinitionRow(const QString& connectionName,
                       const QString& table,
                       int& id,
                       const std::function<void(TtwDataset&)>& writeColumns)
{
    // The loop cannot run out silently: the fifth try either succeeds or throws.
    for (int attempt = 1; attempt <= DrawAttempts; ++attempt) {
        if (TrySave(connectionName, table, id, writeColumns, attempt == DrawAttempts)) {
            return;
        }
    }
}
