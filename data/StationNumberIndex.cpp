/*
 * Keeps station numbers unique within an examination once the data permits it.
 * CreateStationNumberIndex looks for the index first, then for duplicate rows, and runs the index
 * script only when it finds neither. The schema upgrade uses the same duplicate query and message,
 * so the stations it reports are exactly those that hold the index back.
 */
#include "data/StationNumberIndex.h"

#include <QSqlQuery>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "data/SqlUtilities.h"

namespace
{
    const QString IndexName = QStringLiteral("uq_osce_examcopy");
    const QString IndexScript = QStringLiteral("DB0043");
} // namespace

QStringList FindDuplicateStationNumbers(QSqlDatabase db)
{
    // Rows with an examno below 1 are left out. Language and version belong to the group, so
    // station 5 in languages 0 and 1 forms two groups of one and is not reported.
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT examno, qnnumber, language, version, COUNT(*) FROM osce "
                                             "WHERE examno >= 1 GROUP BY examno, qnnumber, language, version "
                                             "HAVING COUNT(*) > 1 ORDER BY examno, qnnumber, language, version"));
    QStringList duplicates;
    while (NextSqlRow(query)) {
        duplicates.append(QStringLiteral("Examination %1, station %2 (language %3, version %4): %5 stations")
                              .arg(query.value(0).toInt())
                              .arg(query.value(1).toInt())
                              .arg(query.value(2).toInt())
                              .arg(query.value(3).toInt())
                              .arg(query.value(4).toInt()));
    }
    return duplicates;
}

TRowListMessage DuplicateStationNumbersMessage(const QStringList& duplicates)
{
    return {QStringLiteral("These station numbers are used more than once in their examination:"),
            duplicates,
            QStringLiteral("The stations have been kept. Renumber or delete the extra stations in the Stations view; "
                           "the numbers are protected against duplicates from the next connection on.")};
}

bool CreateStationNumberIndex(QSqlDatabase db)
{
    if (SqlDialectOf(db).IndexExists(db, IndexName)) {
        return true;
    }
    // A unique index cannot be built over duplicate rows, so the script is not even tried while
    // any remain.
    if (!FindDuplicateStationNumbers(db).isEmpty()) {
        return false;
    }
    ExecuteSQLResource(db, IndexScript);
    return true;
}
