#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TtwFilteredTable;

// The filter of one column of the candidate list: the column's field and its condition, empty for none.
struct TFilterDef
{
    QString FieldName;
    QString FilterStr;
};

// The column filters of the candidate and examiner list, one per visible column. Their conditions joined make the
// filter of the shared candidate table, which sheet printing and the reports read afterwards, so the texts keep
// the form those readers know: (centre = 'North'), ((centre='North') OR (centre='So*')), a value ending in "*"
// being a prefix.
class TCandidateFilters final
{
public:
    // The operators of the custom filter dialog, after its empty first item.
    enum TOperator : int
    {
        foNone,
        foEquals,
        foNotEquals,
        foGreater,
        foGreaterOrEqual,
        foLess,
        foLessOrEqual,
        foBeginsWith,
        foNotBeginsWith
    };

    // The operator items of the custom filter dialog, the empty one first.
    static QStringList OperatorTexts();
    // The condition of a column's drop-down value: (field = 'value'), quotes doubled.
    static QString ValueFilter(const QString& field, const QString& value);
    // The condition of the custom filter dialog: ((field='a') AND (field<>'b*')); the second part only when its
    // operator is set, a typed value's quotes doubled. Empty when the first operator is not set.
    static QString CustomFilter(const QString& field,
                                TOperator first,
                                const QString& firstValue,
                                bool joinWithOr,
                                TOperator second,
                                const QString& secondValue);
    // The distinct values of a column of the table's database table under a filter (the table's filter in force),
    // sorted as the database sorts them; NULL gives an empty text. The field must be one of the table's columns.
    static QStringList DistinctValues(TtwFilteredTable& table, const QString& field, const QString& filter);

    // One empty definition per field, except that the session and circuit of a written examination whose sheets
    // are merged keep only the rows that have them.
    void Rebuild(const QStringList& visibleFields, bool writtenMerging);
    const QList<TFilterDef>& Defs() const;
    // The definition of a field (ignoring case); nullptr when the column is not listed.
    TFilterDef* Find(const QString& field);
    // The non-empty conditions in list order joined with " and ".
    QString Combined() const;
    // Empties every condition; the table's own filter is not touched.
    void Clear();

private:
    QList<TFilterDef> FDefs;
};
