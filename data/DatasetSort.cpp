/*
 * Holds a sort order as a list of field names with directions, reads and writes it in two text
 * forms, and applies it to rows. Each setter replaces the whole list, so the last one called wins.
 * Names are not checked against real fields until Apply.
 */
#include "data/DatasetSort.h"

#include <QCollator>
#include <QStringList>

#include "platform/base/NameOrder.h"
#include "data/DatasetFields.h"
#include "data/DatasetRows.h"

QString TDatasetSort::IndexFieldNames() const
{
    QStringList names;
    for (const TSortSpec& spec : FSpecs) {
        // The direction is left out, so setting this text again makes every field ascending.
        names << spec.Name;
    }
    return names.join(QLatin1Char(';'));
}

void TDatasetSort::SetIndexFieldNames(const QString& fields)
{
    QList<TSortSpec> specs;
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        specs.append({name.trimmed(), false});
    }
    FSpecs = specs;
}

QString TDatasetSort::Text() const
{
    QStringList parts;
    for (const TSortSpec& spec : FSpecs) {
        parts << spec.Name + (spec.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return parts.join(QStringLiteral(", "));
}

void TDatasetSort::SetText(const QString& sort)
{
    QList<TSortSpec> specs;
    for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        TSortSpec spec;
        // The last word is a direction only if another stands before it: "desc" alone is a field
        // name, while "Order Date desc" means the field "Order Date", descending.
        if (words.size() > 1 && words.last().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0) {
            spec.Descending = true;
            words.removeLast();
        } else if (words.size() > 1 && words.last().compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0) {
            words.removeLast();
        }
        spec.Name = words.join(QLatin1Char(' '));
        if (!spec.Name.isEmpty()) {
            specs.append(spec);
        }
    }
    FSpecs = specs;
}

bool TDatasetSort::IsEmpty() const
{
    return FSpecs.isEmpty();
}

void TDatasetSort::Apply(TDatasetRows& rows, const TDatasetFields& fields) const
{
    if (FSpecs.isEmpty() || rows.Count() < 2) {
        return;
    }

    struct TSortKey
    {
        int Field = -1;
        bool Descending = false;
    };

    QList<TSortKey> keys;
    for (const TSortSpec& spec : FSpecs) {
        // Looking the fields up before sorting means that a missing one raises with the rows still
        // untouched.
        keys.append({fields.ByName(spec.Name).Index(), spec.Descending});
    }
    // Names and other texts in the order of the user's language, as the reports put them.
    const QCollator collator = NameCollator();
    rows.StableSort([&](const TDatasetRows::TRowRef& a, const TDatasetRows::TRowRef& b) {
        for (const TSortKey& key : std::as_const(keys)) {
            const int order = rows.Compare(a, b, key.Field, collator);
            if (order != 0) {
                return key.Descending ? order > 0 : order < 0;
            }
        }
        // Rows equal in every key must give false both ways, as the sort requires and as keeps
        // their old order.
        return false;
    });
}
