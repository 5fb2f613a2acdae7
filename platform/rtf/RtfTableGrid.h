#pragma once

#include <QList>

// The columns of a table: the right edges (twips) of all its rows' cells, merged, so that a cell whose edge lies
// past the edges of other rows spans their columns.
class TRtfTableGrid final
{
public:
    // The most cells a table row may have in word processors; more cells in a damaged row share its last one.
    static constexpr int MaxColumns = 63;
    // Edges closer than a layout pixel are one column boundary: word processors round widths differently by row.
    static constexpr int SameEdgeTwips = 15;

    void Add(const QList<int>& rights);

    // False without edges, and once the rows together have more boundaries than a table may have columns: the
    // cells are then placed one column each, in their order.
    bool IsUsable() const;
    int Columns() const;
    const QList<int>& Edges() const;

    // The column after the last one that a cell ending at `right` covers: the first boundary at or past its edge.
    // One past the grid when the edge lies beyond all boundaries.
    int ColumnEnd(int right) const;

private:
    QList<int> FEdges; // ascending
    bool FOverflow = false;
};
