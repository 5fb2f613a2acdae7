/*
 * Joins stations, items and responses in one query and reads the rows until a response that is to
 * be printed lacks a place. Stations without items or responses yield no rows, so they pass.
 */
#include "shell/StationLayoutCheck.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "model/OSCE.h"

bool StationLayoutsPlaced(QSqlDatabase& db, const TOSCE& osce, int stationNo)
{
    QString sql =
        QStringLiteral("SELECT s.qnnumber, s.stnstyle, r.language, r.itemnumber, r.pageno, r.firstresp, r.lastresp "
                       "FROM osce s, osceit q, osceresp r "
                       "WHERE s.examno = ? "
                       "AND q.examno = s.examno AND q.qnnumber = s.qnnumber AND q.version = s.version "
                       "AND r.examno = q.examno AND r.qnnumber = q.qnnumber AND r.itemnumber = q.itemnumber "
                       "AND r.language = q.language AND r.version = q.version");
    QVariantList values {osce.fExamNo};
    // A single station 0 (the header station) checks every station, as a choice of all does.
    if (stationNo > 0) {
        sql += QStringLiteral(" AND s.qnnumber = ?");
        values << stationNo;
    }
    QSqlQuery rows = ExecSql(db, sql, values);
    while (NextSqlRow(rows)) {
        const auto person = TPersonType(rows.value(2).toInt());
        const auto style = TOSCEStnStyle(rows.value(1).toInt());
        // Skipped rows are those whose person gets no sheet in this style, and those with a
        // negative item number, which belong to the station itself.
        if (!osce.IsValidStationStyle(person, style) || rows.value(3).toInt() < 0) {
            continue;
        }
        // A NULL column reads as 0 and so counts as unplaced, as does page 1 with marks 5 to 0.
        const bool placed = rows.value(4).toInt() >= 1 && rows.value(5).toInt() >= 1 && rows.value(6).toInt() > 0;
        if (!placed) {
            return false;
        }
    }
    return true;
}
