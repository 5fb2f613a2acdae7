/*
 * Builds a SELECT over qn together with its bound values; the two grow side by side, because each
 * question mark takes its value by position.
 */
#include "model/BankQuestionQuery.h"

#include "data/twQuery.h"

namespace
{
    // The status of a question in use.
    constexpr int ActiveStatus = 2;
} // namespace

void SetBankQuestionQuery(TtwQuery& query, const QString& bankName, TQuestionStyles styles)
{
    QStringList sql {QStringLiteral("SELECT number, title, style FROM qn"),
                     QStringLiteral("WHERE (status = ?)"),
                     QStringLiteral("AND bank = ?")};
    QVariantList params {ActiveStatus, bankName};
    // Two styles in the set give "AND style IN (?, ?)"; an empty set must skip this, as "IN ()" is
    // not standard SQL.
    if (!styles.IsEmpty()) {
        QStringList marks;
        for (int style = qsNone; style <= qsPMP; ++style) {
            if (styles.Contains(TQuestionStyle(style))) {
                marks << QStringLiteral("?");
                params << style;
            }
        }
        sql << QStringLiteral("AND style IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    sql << QStringLiteral("ORDER BY number");
    query.SQL() = sql;
    query.Params() = params;
}
