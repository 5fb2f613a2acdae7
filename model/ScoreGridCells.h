#pragma once

#include <QString>

// The cells of a two-column score grid under its header, wherever they live (a grid on screen, or memory):
// column 0 holds a text, column 1 a score as the user sees it. Rows count from 0.
class IScoreGridCells
{
public:
    virtual ~IScoreGridCells() = default;

    virtual int RowCount() const = 0;
    // Rows added at the end are empty; rows removed from the end lose their cells.
    virtual void SetRowCount(int rows) = 0;
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString& text) = 0;
};
