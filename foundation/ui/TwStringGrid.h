#pragma once

#include <functional>

#include <QTableWidget>

// A grid of texts with hooks around the drawing of each cell's background, a notice after painting, and a
// cell-changed notice: CellChanged(col, row) when a cell's text differs from what it was when the cell was entered.
class TTwStringGrid final : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwStringGrid)

public:
    // Before/after and instead of the drawing of a cell's background. An invalid colour marks a highlighted cell,
    // whose own highlight the grid draws unless OnDrawBackground does it.
    using TTwStringGridDrawBackgroundEvent = std::function<void(TTwStringGrid* sender,
                                                                QPainter* painter,
                                                                const QRect& rect,
                                                                QColor& color,
                                                                bool selected,
                                                                int col,
                                                                int row)>;

    explicit TTwStringGrid(QWidget* parent = nullptr);

    void SetBeforeDrawBackground(TTwStringGridDrawBackgroundEvent handler);
    void SetOnDrawBackground(TTwStringGridDrawBackgroundEvent handler);
    void SetAfterDrawBackground(TTwStringGridDrawBackgroundEvent handler);

    // The cell remembered since it was entered; -1 when none.
    int RememberedCol() const;
    int RememberedRow() const;

    // Runs the three background hooks for one cell; the item delegate calls it.
    bool DrawBackground(QPainter* painter, const QRect& rect, bool selected, int col, int row, const QColor& base);

signals:
    void CellChanged(int col, int row);
    void AfterPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QString CellText(int col, int row) const;
    void CheckRememberedCell();
    void Forget();

    int FCol = -1;
    int FRow = -1;
    QString FCellValue = QStringLiteral(" ");
    bool FInOwnEditor = false;
    TTwStringGridDrawBackgroundEvent FBeforeDrawBackground;
    TTwStringGridDrawBackgroundEvent FOnDrawBackground;
    TTwStringGridDrawBackgroundEvent FAfterDrawBackground;
};
