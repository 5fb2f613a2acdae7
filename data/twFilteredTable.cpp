/*
 * Merges the base and the custom filter into one text and hands it to TtwTable when it is due. The
 * setters change one part and call UpdateComposite, which rebuilds the text and marks a change. On
 * an open table ApplyFilter follows at once; on a closed one the mark waits for Open.
 */
#include "data/twFilteredTable.h"

#include "foundation/Exceptions.h"

TtwFilteredTable::TtwFilteredTable(TDatasetType type, QObject* parent)
    : TtwTable(type, parent)
{}

QString TtwFilteredTable::BaseFilter() const
{
    return FBaseFilter;
}

void TtwFilteredTable::SetBaseFilter(const QString& filter)
{
    FBaseFilter = filter;
    UpdateComposite();
}

QString TtwFilteredTable::CustomFilter() const
{
    return FCustomFilter;
}

void TtwFilteredTable::SetCustomFilter(const QString& filter)
{
    const QString oldFilter = FCustomFilter;
    const bool oldOn = FCustomFilterOn;
    FCustomFilter = filter;
    FCustomFilterOn = true;
    try {
        UpdateComposite();
    } catch (const ETwError&) {
        // The table kept its rows under the previous filter: so does the composite.
        FCustomFilter = oldFilter;
        FCustomFilterOn = oldOn;
        // The composite now holds the refused text, so rebuilding it marks a change again and
        // gives the table its former filter.
        UpdateComposite();
        throw;
    }
}

QString TtwFilteredTable::CompositeFilter() const
{
    return FCompositeFilter;
}

QString TtwFilteredTable::Filter() const
{
    return FCustomFilter;
}

void TtwFilteredTable::SetFilter(const QString& filter)
{
    if (filter != FCustomFilter) {
        SetCustomFilter(filter);
    }
}

bool TtwFilteredTable::Filtered() const
{
    return FCustomFilterOn && !FCustomFilter.isEmpty();
}

void TtwFilteredTable::SetFiltered(bool filtered)
{
    // Compares with the switch rather than Filtered(), which is also false when the switch is on
    // but the text is empty.
    if (filtered != FCustomFilterOn) {
        FCustomFilterOn = filtered;
        UpdateComposite();
    }
}

void TtwFilteredTable::UpdateComposite()
{
    const QString custom = FCustomFilterOn ? FCustomFilter : QString();
    QString composite;
    if (custom.isEmpty()) {
        composite = FBaseFilter;
    } else if (FBaseFilter.isEmpty()) {
        composite = custom;
    } else {
        composite = FBaseFilter + QStringLiteral(" AND ") + custom;
    }
    if (composite.compare(FCompositeFilter, Qt::CaseInsensitive) != 0) {
        FFilterChanged = true;
    }
    FCompositeFilter = composite;
    if (Active()) {
        ApplyFilter();
    }
}

void TtwFilteredTable::ApplyFilter()
{
    if (!FFilterChanged) {
        return;
    }
    // Cleared before the call, so a filter that raises is not handed over again until a new change
    // is marked.
    FFilterChanged = false;
    // A legacy table holds one examination's or one bank's rows already: only the custom filter applies there.
    if (DatasetType() == dtBDE) {
        TtwTable::SetFilter(FCustomFilterOn ? FCustomFilter : QString());
    } else {
        TtwTable::SetFilter(FCompositeFilter);
    }
}

void TtwFilteredTable::Open()
{
    // The filter goes first so that the opening fetch already runs under it.
    ApplyFilter();
    TtwTable::Open();
}

void TtwFilteredTable::SetTableName(const QString& name)
{
    TtwTable::SetTableName(name);
    // Marked by hand because the composite text may be unchanged, and ApplyFilter would then skip
    // the new table.
    FFilterChanged = true;
    ApplyFilter();
}
