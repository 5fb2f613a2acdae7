#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantList>

// A dataset filter ("examno='12' AND (candname = 'O''Neil')") turned into a WHERE condition in which every
// literal is a bound parameter ("?") and every name is a quoted column. The text of a filter may come from
// what a user typed in a list window, so nothing in it can change the statement: only column names,
// comparison and logical operators, parentheses, lists, a few functions and literals are accepted.
// A text ending in "*" after "=" or "<>" is a prefix comparison, as a dataset filter's partial compare reads it:
// (centre='So*') keeps the rows whose centre begins with So, (centre<>'So*') the others; it becomes
// LIKE ? ESCAPE ? (NOT LIKE) with the prefix's own "%", "_" and "\" escaped.
class TFilterExpression final
{
public:
    using TQuoteIdentifier = std::function<QString(const QString&)>;

    // Columns: the names the filter may use, matched ignoring case and written as the catalogue spells them;
    // an empty list accepts any name (it is still quoted, so it can only name a column).
    // Raises EDatabaseError for a filter that cannot be translated.
    TFilterExpression(const QString& filter, const QStringList& columns, const TQuoteIdentifier& quote);

    QString Sql() const;
    QVariantList Values() const;

private:
    void Translate(const QString& filter, const QStringList& columns, const TQuoteIdentifier& quote);

    QString FSql;
    QVariantList FValues;
};

// A text as a literal of a filter: in single quotes, inner single quotes doubled ("O'Neil" gives 'O''Neil').
QString FilterLiteral(const QString& text);
