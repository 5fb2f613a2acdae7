#pragma once

#include <array>
#include <memory>

#include <QObject>

#include "model/ScoreGrid.h"

class IScoreGridCells;
class QVBoxLayout;
class QWidget;
class TTwStringGrid;

// A score grid on screen: the grid's own cells under the rules of TScoreGrid, with its two header texts, the
// score column taking its fraction of the width at every resize (the text column the rest), only number keys in
// the score column, the score check when the grid is left, and Add, Insert and Delete at the current row, each
// leaving the cursor in column 0 and the focus on the grid. Belongs to the grid.
class TScoreGridControl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScoreGridControl)

public:
    struct TLayout
    {
        QString TextHeader;
        QString ScoreHeader;
        float ScoreFraction = 0.25f;
        bool ResizableColumns = true;
    };

    TScoreGridControl(TTwStringGrid* grid, const TLayout& layout, TScoreGridRead read);
    ~TScoreGridControl() override;

    TScoreGrid& Rows();
    TTwStringGrid* Grid() const;

    // Puts what an open cell editor holds into its cell, so that the lists read see it.
    void CommitEdit();
    // The score check: false, with the bad cell reported and selected, when a score is not a number.
    bool CheckScores();

public slots:
    void Add();
    void Insert();
    void Delete();

signals:
    // Rows moved by Insert or Delete.
    void RowsMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GoTo(int row);
    void SizeColumns();

    TTwStringGrid* FGrid;
    float FScoreFraction;
    std::unique_ptr<IScoreGridCells> FCells;
    std::unique_ptr<TScoreGrid> FRows;
    QObject* FKeys;
};

// The grid's Add, Insert and Delete buttons, with the component names given, in a column with room below.
QVBoxLayout* NewGridButtons(TScoreGridControl* control, QWidget* parent, const std::array<const char*, 3>& names);
