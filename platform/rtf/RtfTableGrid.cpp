/*
 * Merges the right edges of rows into one ascending list of column boundaries and finds the column
 * where a cell's edge falls; too many boundaries empty the list for good.
 */
#include "platform/rtf/RtfTableGrid.h"

#include <algorithm>

void TRtfTableGrid::Add(const QList<int>& rights)
{
    for (int right : rights) {
        if (FOverflow) {
            return;
        }
        // With 1000 kept, 1010 searches from 995 and is dropped; 1016 searches from 1001 and is
        // inserted.
        const auto it = std::lower_bound(FEdges.begin(), FEdges.end(), right - SameEdgeTwips);
        if (it != FEdges.end() && *it <= right + SameEdgeTwips) {
            continue;
        }
        FEdges.insert(it, right);
        if (FEdges.size() > MaxColumns) {
            FOverflow = true;
            FEdges.clear();
        }
    }
}

bool TRtfTableGrid::IsUsable() const
{
    return !FOverflow && !FEdges.isEmpty();
}

int TRtfTableGrid::Columns() const
{
    return static_cast<int>(FEdges.size());
}

const QList<int>& TRtfTableGrid::Edges() const
{
    return FEdges;
}

int TRtfTableGrid::ColumnEnd(int right) const
{
    const auto it = std::lower_bound(FEdges.begin(), FEdges.end(), right - SameEdgeTwips);
    return static_cast<int>(it - FEdges.begin()) + 1;
}
