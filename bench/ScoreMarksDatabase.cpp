#include "ScoreMarksDatabase.h"

#include <QSqlQuery>
#include <QVariantList>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "GeneratedExam.h"
#include "tests/support/TestDatabase.h"

namespace
{
    // Rows per statement: few round trips to the server, well within both dialects' limits on bound values.
    constexpr int RowsPerInsert = 500;
    constexpr int ValuesPerRow = 11;

    QString InsertStatement(int rows)
    {
        QString sql = QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                     "itemnumber, responseno, scanned, responses, score, grade, text) VALUES ");
        for (int row = 0; row < rows; ++row) {
            sql += row == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)")
                            : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
        }
        return sql;
    }
} // namespace

void FillScoreMarks(TestSupport::TTestDatabase& database, const TGeneratedExam& generated)
{
    const TSqlDialectKind kind = database.Kind();
    QSqlDatabase& db = database.Db();
    UpgradeDatabaseIfNeeded(db, ufSilent);
    if (kind == TSqlDialectKind::skSQLite) {
        // A database made for the run alone: nothing is lost when the machine stops while it is written.
        ExecSql(db, QStringLiteral("PRAGMA synchronous = OFF"));
    }
    QSqlQuery insert(db);
    PrepareSql(insert, InsertStatement(RowsPerInsert));
    QVariantList values;
    values.reserve(RowsPerInsert * ValuesPerRow);
    TSqlTransaction transaction(db);
    generated.ForEachMark([&](const TScoreMark& mark) {
        values << ScoreMarksExamNo << mark.CandRef << mark.StationNo << mark.PersonType << mark.ExaminerNo
               << mark.ItemNumber << mark.ResponseNo << mark.Responses << double(mark.Score)
               << (mark.Grade ? QStringLiteral("T") : QStringLiteral("F")) << mark.Text;
        if (values.size() == RowsPerInsert * ValuesPerRow) {
            RunPreparedSql(insert, values);
            values.clear();
        }
    });
    if (!values.isEmpty()) {
        ExecSql(db, InsertStatement(static_cast<int>(values.size() / ValuesPerRow)), values);
    }
    transaction.Commit();
    if (kind == TSqlDialectKind::skPostgreSQL) {
        // The planner's figures, as the server's own autovacuum gathers them soon after a large change.
        ExecSql(db, QStringLiteral("ANALYZE"));
    }
}
