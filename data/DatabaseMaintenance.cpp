/*
 * Cleans out rows the examination database no longer needs, each job on a connection the caller
 * supplies. RemoveLocks and RemoveDeletedResponses each run a single DELETE, while
 * RemoveDeletedExams runs a whole script and so brackets it in a transaction.
 */
#include "data/DatabaseMaintenance.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "data/SqlUtilities.h"

namespace
{
    // The status of an examination marked as deleted.
    constexpr int DeletedStatus = 4;
} // namespace

void RemoveLocks(QSqlDatabase& db)
{
    WithDatabaseErrors([&] { ExecSql(db, QStringLiteral("DELETE FROM locks")); });
}

int RemoveDeletedResponses(QSqlDatabase& db, int examNo)
{
    if (examNo <= 0) {
        return 0;
    }
    return WithDatabaseErrors([&] {
        // A response goes only when cands has no row with both its examno and its candref: the
        // response of candidate 7 in examination 3 stays while cands holds (3, 7), even if other
        // examinations lack that candidate.
        return ExecSqlCount(db,
                            QStringLiteral("DELETE FROM candresps WHERE examno = ? AND NOT EXISTS (SELECT 1 FROM cands "
                                           "c WHERE c.examno = candresps.examno AND c.candref = candresps.candref)"),
                            {examNo});
    });
}

QList<int> DeletedExams(QSqlDatabase& db)
{
    return WithDatabaseErrors([&] {
        QSqlQuery query =
            ExecSql(db, QStringLiteral("SELECT examno FROM exams WHERE status = ? ORDER BY examno"), {DeletedStatus});
        QList<int> exams;
        while (NextSqlRow(query)) {
            exams.append(query.value(0).toInt());
        }
        return exams;
    });
}

void RemoveDeletedExams(QSqlDatabase& db)
{
    const QString script = LoadSQLResource(WithDatabaseErrors([&]() -> const ISqlDialect& { return SqlDialectOf(db); }),
                                           QStringLiteral("VTREMOVEDELETEDEXAMS"));
    WithDatabaseErrors([&] {
        TSqlTransaction transaction(db);
        ExecuteSQL(db, script);
        // An exception in the script skips this line, so its deletions are not committed.
        transaction.Commit();
    });
}
