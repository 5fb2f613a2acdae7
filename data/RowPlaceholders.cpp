/*
 * Replaces the "?" marks of a statement with names from a table built once. Statement text and
 * bound values both take their names from RowPlaceholder, so the n-th mark and the value bound at
 * position n meet.
 */
#include "data/RowPlaceholders.h"

#include <vector>

#include <QLatin1Char>

#include "foundation/Exceptions.h"

namespace
{
    // More parameters than any table of either database can have columns.
    constexpr int RowPlaceholderCount = 4096;

    const std::vector<QString>& RowPlaceholderNames()
    {
        static const std::vector<QString> names = [] {
            std::vector<QString> made;
            made.reserve(RowPlaceholderCount);
            for (int i = 0; i < RowPlaceholderCount; ++i) {
                made.push_back(QStringLiteral(":p") + QString::number(i));
            }
            return made;
        }();
        return names;
    }
} // namespace

const QString& RowPlaceholder(int position)
{
    const std::vector<QString>& names = RowPlaceholderNames();
    if (position < 0 || position >= int(names.size())) {
        // Positions count from 0, so position 4096 is reported as 4097 values.
        throw EDatabaseError(QStringLiteral("A row statement cannot take %1 values.").arg(position + 1));
    }
    return names[std::size_t(position)];
}

QString NameRowPlaceholders(const QString& sql)
{
    QString named;
    named.reserve(sql.size() + 64);
    QChar quote;
    int position = 0;
    // A null quote means outside quotes. A doubled quote closes the text and reopens it at once,
    // so a = ? AND b = 'it''s ?' becomes a = :p0 AND b = 'it''s ?'.
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            named += RowPlaceholder(position++);
            continue;
        }
        named += c;
    }
    return named;
}
