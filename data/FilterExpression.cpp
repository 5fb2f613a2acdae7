/*
 * Turns a filter typed as text into an SQL condition with placeholders. Translate walks the text
 * once from left to right, adding each piece to a token list and each quoted text or number to
 * FValues, so the values stand in the order of their question marks. Names pass through the
 * caller's quote function, and words and symbols must be in the lists below. Anything else is
 * refused with EDatabaseError. The tokens are joined into FSql at the end.
 */
#include "data/FilterExpression.h"

#include "foundation/Exceptions.h"

namespace
{
    // These words are never taken as column names when written bare; a column called Null has to
    // be written [Null] or "Null".
    const QStringList Keywords = {QStringLiteral("AND"),
                                  QStringLiteral("OR"),
                                  QStringLiteral("NOT"),
                                  QStringLiteral("LIKE"),
                                  QStringLiteral("IS"),
                                  QStringLiteral("NULL"),
                                  QStringLiteral("IN"),
                                  QStringLiteral("BETWEEN"),
                                  QStringLiteral("TRUE"),
                                  QStringLiteral("FALSE")};

    // A name from this list counts as a function only when a parenthesis follows; otherwise it is
    // looked up as a column.
    const QStringList Functions = {QStringLiteral("UPPER"),
                                   QStringLiteral("LOWER"),
                                   QStringLiteral("COALESCE"),
                                   QStringLiteral("TRIM"),
                                   QStringLiteral("ABS")};

    // Longest first, so that "<=" is not read as "<" followed by "=".
    const QStringList Operators = {QStringLiteral("<>"),
                                   QStringLiteral("!="),
                                   QStringLiteral("<="),
                                   QStringLiteral(">="),
                                   QStringLiteral("="),
                                   QStringLiteral("<"),
                                   QStringLiteral(">"),
                                   QStringLiteral("+"),
                                   QStringLiteral("-"),
                                   QStringLiteral("*"),
                                   QStringLiteral("/"),
                                   QStringLiteral("("),
                                   QStringLiteral(")"),
                                   QStringLiteral(",")};

    // Being noreturn lets the column lambda in Translate end with this call without returning a
    // value.
    [[noreturn]] void Refuse(const QString& filter, const QString& reason)
    {
        throw EDatabaseError(QStringLiteral("The filter \"%1\" cannot be used: %2.").arg(filter, reason));
    }

    bool IsNameStart(QChar c)
    {
        return c.isLetter() || c == QLatin1Char('_');
    }

    bool IsNamePart(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    }

    // The pattern of LIKE that matches texts beginning with the prefix; its own wildcards and the escape character
    // match themselves.
    QString LikePrefix(const QString& prefix)
    {
        // The prefix 50%_a becomes 50\%\_a%, where only the last percent sign is a wildcard.
        QString pattern;
        for (const QChar c : prefix) {
            if (c == u'%' || c == u'_' || c == u'\\') {
                pattern += u'\\';
            }
            pattern += c;
        }
        return pattern + u'%';
    }

    // "12" is bound as a 64-bit integer and "1.5" as a double; a whole number too large for 64
    // bits becomes a double as well.
    QVariant NumberValue(const QString& text)
    {
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) {
            return whole;
        }
        return text.toDouble();
    }
} // namespace

TFilterExpression::TFilterExpression(const QString& filter, const QStringList& columns, const TQuoteIdentifier& quote)
{
    // Translation runs in the constructor, so a refused filter throws and no object with half a
    // condition comes to exist.
    Translate(filter, columns, quote);
}

QString TFilterExpression::Sql() const
{
    return FSql;
}

QVariantList TFilterExpression::Values() const
{
    return FValues;
}

void TFilterExpression::Translate(const QString& filter, const QStringList& columns, const TQuoteIdentifier& quote)
{
    QStringList tokens;
    int depth = 0;
    // An empty column list lets every name through. Otherwise the list's own spelling is quoted,
    // not the filter's: NAME finds Name and is written as Name, which matters where quoted names
    // are case-sensitive, as on PostgreSQL.
    const auto column = [&](const QString& name) {
        if (columns.isEmpty()) {
            return quote(name);
        }
        for (const QString& known : columns) {
            if (known.compare(name, Qt::CaseInsensitive) == 0) {
                return quote(known);
            }
        }
        Refuse(filter, QStringLiteral("there is no column %1").arg(name));
    };
    const int length = int(filter.size());
    int i = 0;
    while (i < length) {
        const QChar c = filter.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // '' is the empty text, which a null QString would bind as NULL.
            QString value = QStringLiteral("");
            ++i;
            for (;;) {
                if (i >= length) {
                    Refuse(filter, QStringLiteral("a quoted text is not closed"));
                }
                // Two quotes in a row stand for one inside the text, so 'O''Brien' gives O'Brien;
                // a single one ends it.
                if (filter.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < length && filter.at(i + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += filter.at(i++);
            }
            // A text ending in "*" compared with "=" or "<>" is a prefix, as a dataset filter's partial compare
            // reads it: f='So*' keeps the rows whose f begins with So.
            const bool prefix = value.endsWith(u'*') && !tokens.isEmpty()
                                && (tokens.last() == QLatin1String("=") || tokens.last() == QLatin1String("<>"));
            // The operator is already in the list, so it is replaced there: f='So*' becomes f LIKE
            // ? ESCAPE ? with the values So% and a backslash. Pattern and escape character are
            // added in that order to fit their placeholders.
            if (prefix) {
                tokens.last() =
                    tokens.last() == QLatin1String("=") ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE");
                tokens << QStringLiteral("? ESCAPE ?");
                FValues << LikePrefix(value.chopped(1)) << QStringLiteral("\\");
            } else {
                tokens << QStringLiteral("?");
                FValues << value;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < length && filter.at(i + 1).isDigit())) {
            const int start = i;
            while (i < length && (filter.at(i).isDigit() || filter.at(i) == QLatin1Char('.'))) {
                ++i;
            }
            // Refuses 12abc, and 1e5 too, as exponents are not read.
            if (i < length && IsNamePart(filter.at(i))) {
                Refuse(filter, QStringLiteral("a number runs into a name"));
            }
            tokens << QStringLiteral("?");
            FValues << NumberValue(filter.mid(start, i - start));
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const auto end = filter.indexOf(close, i + 1);
            if (end < 0) {
                Refuse(filter, QStringLiteral("a quoted name is not closed"));
            }
            // The name goes straight to column without the keyword and function checks, and it may
            // hold spaces. The first closing character ends it.
            const QString name = filter.mid(i + 1, end - i - 1);
            if (name.isEmpty()) {
                Refuse(filter, QStringLiteral("a quoted name is empty"));
            }
            tokens << column(name);
            i = int(end) + 1;
        } else if (IsNameStart(c)) {
            const int start = i;
            while (i < length && IsNamePart(filter.at(i))) {
                ++i;
            }
            const QString word = filter.mid(start, i - start);
            const QString upper = word.toUpper();
            // Looks past spaces without moving i, so UPPER (f) is still a function call, while in
            // Upper = 1 the word is a column.
            int next = i;
            while (next < length && filter.at(next).isSpace()) {
                ++next;
            }
            if (Keywords.contains(upper)) {
                tokens << upper;
            } else if (next < length && filter.at(next) == QLatin1Char('(') && Functions.contains(upper)) {
                tokens << upper;
            } else {
                tokens << column(word);
            }
        } else {
            bool matched = false;
            for (const QString& op : Operators) {
                if (filter.mid(i, op.size()) == op) {
                    if (op == QLatin1String("(")) {
                        ++depth;
                    } else if (op == QLatin1String(")") && --depth < 0) {
                        Refuse(filter, QStringLiteral("a parenthesis is closed that was not opened"));
                    }
                    tokens << (op == QLatin1String("!=") ? QStringLiteral("<>") : op);
                    i += int(op.size());
                    matched = true;
                    break;
                }
            }
            // Characters outside the list, such as a semicolon, end the translation here.
            if (!matched) {
                Refuse(filter, QStringLiteral("the character %1 is not allowed").arg(c));
            }
        }
    }
    if (depth != 0) {
        Refuse(filter, QStringLiteral("a parenthesis is not closed"));
    }
    // The space between tokens also keeps symbols apart: two minus signs come out as "- -" and a
    // slash before a star as "/ *", so neither starts an SQL comment. A blank filter gives an
    // empty condition.
    FSql = tokens.join(QLatin1Char(' '));
}

// Writes a text so that Translate reads the same characters back: O'Brien becomes 'O''Brien'. A
// star at the end still makes it a prefix after = or <>.
QString FilterLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
