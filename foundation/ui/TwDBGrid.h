#pragma once

#include <functional>

#include <QStyleOptionViewItem>
#include <QTableView>

#include "foundation/GridRoles.h"

// A data grid that sorts by a click on a column title (the direction flips on the sorted column), marks the sort
// column (bold title and a triangle), and reports double clicks with the cell. SortState reads and writes
// "field ASC" / "field DESC".
class TTwDBGrid final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwDBGrid)

public:
    // Replaces the default marking of the sort column's title; either column may be -1.
    using TTwDBGridSortStyleEvent = std::function<void(int column, int lastColumn)>;
    // Sets the colours and font of a data cell (data column and row) before its text is drawn.
    using TTwDBGridBeforeDrawCellEvent = std::function<void(QStyleOptionViewItem& cell, int col, int row)>;

    explicit TTwDBGrid(QWidget* parent = nullptr);

    bool SortEnabled() const;
    void SetSortEnabled(bool value);
    bool SortDefaultStyle() const;
    void SetSortDefaultStyle(bool value);
    bool SortDescending() const;
    void SetSortDescending(bool value);
    QString SortFieldName() const;
    void SetSortFieldName(const QString& name);
    QString SortState() const;
    void SetSortState(const QString& state);
    bool ThumbTracking() const;
    void SetThumbTracking(bool value);
    void SetOnSetSortStyle(TTwDBGridSortStyleEvent handler);
    void SetBeforeDrawCell(TTwDBGridBeforeDrawCellEvent handler);
    const TTwDBGridBeforeDrawCellEvent& BeforeDrawCell() const;

    // Marks the column of the current SortFieldName and applies the sort.
    void InitSort();
    virtual void ApplySort();

    // The field shown in a column, and the column that shows a field (exact name), or -1.
    QString ColumnFieldName(int column) const;
    int ColumnOfField(const QString& name) const;
    bool IsColumnBold(int column) const;
    // Widens a column to show its title and the texts of the rows in view whole; never narrows it.
    void FitColumnToContents(int column);

signals:
    void DoubleClick(int col, int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void TitleClick(int column);
    void MarkSortColumn(const QString& newName);

    bool FSortDefaultStyle = true;
    bool FSortDescending = false;
    bool FSortEnabled = false;
    QString FSortFieldName;
    bool FThumbTracking = true;
    QList<int> FBoldColumns;
    TTwDBGridSortStyleEvent FOnSetSortStyle;
    TTwDBGridBeforeDrawCellEvent FBeforeDrawCell;
};
