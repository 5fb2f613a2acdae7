/*
 * Builds the filter texts of the candidate list's columns and reads the values a column can be
 * filtered by. Rebuild lays out one definition per column, Find hands one out to be changed in
 * place, and Combined joins the conditions set so far. ValueFilter and CustomFilter only produce a
 * text, which takes effect once the caller stores it in a definition. DistinctValues queries the
 * database table and does not look at the stored definitions.
 */
#include "shell/CandidateFilters.h"

#include <algorithm>

#include <QCollator>

#include "platform/base/NameOrder.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/DatasetValueCompare.h"
#include "data/FilterExpression.h"
#include "data/twFilteredTable.h"

namespace
{
    // What follows the field name for each operator; the value and its closing quote come after.
    const char* const OperatorSql[] = {"", "='", "<>'", ">'", ">='", "<'", "<='", "='", "<>'"};

    // The value as it stands between the quotes of a condition.
    QString Quoted(const QString& value)
    {
        return QString(value).replace(u'\'', QStringLiteral("''"));
    }

    // The operator is the index into OperatorSql, so that array and TOperator must keep the same
    // order. The array supplies the opening quote of the value, the return below the closing one.
    QString Condition(const QString& field, TCandidateFilters::TOperator op, const QString& value)
    {
        // The prefix operators share the signs of equality and differ only by the star inside the
        // quotes: foNotBeginsWith on centre with So gives (centre<>'So*').
        const bool prefix = op == TCandidateFilters::foBeginsWith || op == TCandidateFilters::foNotBeginsWith;
        return u'(' + field + QString::fromLatin1(OperatorSql[op]) + Quoted(value)
               + (prefix ? QStringLiteral("*") : QString()) + QStringLiteral("')");
    }
} // namespace

// The texts stand in the order of TOperator, so the index of an item is the value of its operator.
QStringList TCandidateFilters::OperatorTexts()
{
    return {QString(),
            QStringLiteral("equals"),
            QStringLiteral("does not equal"),
            QStringLiteral("is greater than"),
            QStringLiteral("is greater than or equal to"),
            QStringLiteral("is less than"),
            QStringLiteral("is less than or equal to"),
            QStringLiteral("begins with"),
            QStringLiteral("does not begin with")};
}

QString TCandidateFilters::ValueFilter(const QString& field, const QString& value)
{
    return u'(' + field + QStringLiteral(" = ") + FilterLiteral(value) + u')';
}

QString TCandidateFilters::CustomFilter(const QString& field,
                                        TOperator first,
                                        const QString& firstValue,
                                        bool joinWithOr,
                                        TOperator second,
                                        const QString& secondValue)
{
    // Without a first operator the second is ignored, even when it is set.
    if (first == foNone) {
        return QString();
    }
    // The outer brackets keep an OR together when Combined joins this text to other columns with
    // "and", which would otherwise bind tighter.
    QString filter = u'(' + Condition(field, first, firstValue);
    if (second != foNone) {
        filter +=
            (joinWithOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + Condition(field, second, secondValue);
    }
    return filter + u')';
}

QStringList TCandidateFilters::DistinctValues(TtwFilteredTable& table, const QString& field, const QString& filter)
{
    QSqlDatabase db = table.Database();
    const ISqlDialect& dialect = table.Dialect();
    const QString tableName = table.TableName();
    QStringList columns;
    for (const TSqlColumnFact& column : dialect.TableColumns(db, tableName)) {
        columns << column.Name;
    }
    // The field may come in any case, but the SQL gets the table's own spelling, since a quoted
    // identifier can be case-sensitive.
    const auto known = std::find_if(columns.cbegin(), columns.cend(), [&](const QString& column) {
        return column.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (known == columns.cend()) {
        throw EDatabaseError(QStringLiteral("The table %1 has no column %2.").arg(tableName, field));
    }
    const auto quote = [&dialect](const QString& name) { return dialect.QuoteIdentifier(name); };
    // Both names go into one arg call, so a percent sign in the first is not taken for the place
    // of the second.
    QString sql = QStringLiteral("SELECT DISTINCT %1 AS v FROM %2").arg(quote(*known), quote(tableName));
    // The filter's values travel beside the SQL text and stay empty when there is no filter.
    QVariantList values;
    if (!filter.trimmed().isEmpty()) {
        const TFilterExpression condition(filter, columns, quote);
        sql += QStringLiteral(" WHERE ") + condition.Sql();
        values = condition.Values();
    }
    // In the order of the candidate list, on both dialects and whatever the database's own collation: NULL first,
    // then texts (names, places) in the order of the user's language and numbers as numbers.
    QSqlQuery query = ExecSql(db, sql, values);
    QVariantList read;
    while (NextSqlRow(query)) {
        read << query.value(0);
    }
    const QCollator collator = NameCollator();
    std::stable_sort(read.begin(), read.end(), [&collator](const QVariant& a, const QVariant& b) {
        return CompareDatasetValues(a, b, collator) < 0;
    });
    // Texts are made only after sorting; sorted as texts, 10 would come before 9.
    QStringList result;
    for (const QVariant& value : std::as_const(read)) {
        result << value.toString();
    }
    return result;
}

// Starts afresh: conditions set earlier are lost, and a pointer obtained from Find no longer
// holds.
void TCandidateFilters::Rebuild(const QStringList& visibleFields, bool writtenMerging)
{
    FDefs.clear();
    for (const QString& field : visibleFields) {
        TFilterDef def {field, QString()};
        const bool mergedColumn =
            field.compare(u"session", Qt::CaseInsensitive) == 0 || field.compare(u"circuit", Qt::CaseInsensitive) == 0;
        if (writtenMerging && mergedColumn) {
            def.FilterStr = u'(' + field + QStringLiteral(" <> '')");
        }
        FDefs << def;
    }
}

const QList<TFilterDef>& TCandidateFilters::Defs() const
{
    return FDefs;
}

// The pointer leads into FDefs itself, so a condition written through it shows up in the next
// Combined.
TFilterDef* TCandidateFilters::Find(const QString& field)
{
    for (TFilterDef& def : FDefs) {
        if (def.FieldName.compare(field, Qt::CaseInsensitive) == 0) {
            return &def;
        }
    }
    return nullptr;
}

QString TCandidateFilters::Combined() const
{
    QStringList parts;
    for (const TFilterDef& def : FDefs) {
        if (!def.FilterStr.isEmpty()) {
            parts << def.FilterStr;
        }
    }
    return parts.join(QStringLiteral(" and "));
}

// The columns stay listed. The conditions Rebuild gave session and circuit go too, and only
// another Rebuild brings them back.
void TCandidateFilters::Clear()
{
    for (TFilterDef& def : FDefs) {
        def.FilterStr.clear();
    }
}
