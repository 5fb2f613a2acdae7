/*
 * Reads and writes a list as one line of comma-separated entries. JoinCommaText quotes an entry
 * holding blanks, commas or quotes, and SplitCommaText undoes that.
 */
#include "foundation/CommaText.h"

namespace
{
    bool IsBlank(QChar c)
    {
        return c.unicode() <= 32;
    }

    bool NeedsQuotes(const QString& entry)
    {
        for (const QChar c : entry) {
            if (IsBlank(c) || c == u',' || c == u'"') {
                return true;
            }
        }
        return false;
    }
} // namespace

QStringList SplitCommaText(const QString& text)
{
    QStringList entries;
    const qsizetype n = text.size();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        while (p < n && IsBlank(text.at(p))) {
            ++p;
        }
    };
    skipBlanks();
    while (p < n) {
        QString entry;
        if (text.at(p) == u'"') {
            for (++p; p < n; ++p) {
                // Inside quotes a doubled quote stands for one, and a single quote ends the entry.
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        entry += u'"';
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                entry += text.at(p);
            }
        } else {
            const qsizetype start = p;
            // Blanks separate entries just as commas do, so "a b" gives two. At a comma the entry
            // is empty, which makes "a,,b" three entries.
            while (p < n && !IsBlank(text.at(p)) && text.at(p) != u',') {
                ++p;
            }
            entry = text.mid(start, p - start);
        }
        entries.append(entry);
        skipBlanks();
        if (p < n && text.at(p) == u',') {
            // A comma at the very end announces one more, empty entry: "a," gives "a" and "".
            if (p + 1 == n) {
                entries.append(QString());
            }
            ++p;
            skipBlanks();
        }
    }
    return entries;
}

QString JoinCommaText(const QStringList& entries)
{
    // Written plainly, one empty entry would look the same as an empty list.
    if (entries.size() == 1 && entries.front().isEmpty()) {
        return QStringLiteral("\"\"");
    }
    QStringList written;
    written.reserve(entries.size());
    for (const QString& entry : entries) {
        if (NeedsQuotes(entry)) {
            QString quoted = entry;
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            written.append(u'"' + quoted + u'"');
        } else {
            written.append(entry);
        }
    }
    return written.join(u',');
}
