/*
 * Cuts a tag's option text into name and argument pairs in one pass from left to right, keeping
 * their written order.
 */
#include "tools/parse/TagOptions.h"

TTagOptions::TTagOptions(const QString& text)
{
    qsizetype p = 0;
    while (p < text.size()) {
        qsizetype comma = text.indexOf(u',', p);
        if (comma < 0) {
            comma = text.size();
        }
        const qsizetype open = text.indexOf(u'(', p);
        if (open >= 0 && open < comma) {
            qsizetype close = text.indexOf(u')', open + 1);
            if (close < 0) {
                close = text.size();
            }
            FItems.append({text.mid(p, open - p), text.mid(open + 1, close - open - 1)});
            // For "r(a,b),s" the scan continues at the comma behind ")", where the empty item is
            // skipped, and then reads "s".
            p = close + 1;
        } else {
            if (comma > p) {
                FItems.append({text.mid(p, comma - p), QString()});
            }
            p = comma + 1;
        }
    }
}

const QList<TTagOption>& TTagOptions::Items() const
{
    return FItems;
}

bool TTagOptions::Has(const QString& name) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&name](const TTagOption& option) {
        return option.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}
