/*
 * Checks scores typed into edits and into a grid, and on the first bad one shows a message and
 * brings the user back to it. Edits rely on the number box helpers, while the grid is walked cell
 * by cell and its texts are parsed here.
 */
#include "model/ui/ScoreChecks.h"

#include <QLineEdit>
#include <QTableWidget>

#include "foundation/NumberFormat.h"
#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NumberBoxes.h"

namespace
{
    bool IsScoreText(const QString& text)
    {
        return UserFloatNumber(text).has_value();
    }
} // namespace

namespace
{
    void ReportScoreBox(QLineEdit* edit)
    {
        TMessageBox::Error(edit, QStringLiteral("Invalid score in score box"));
        // The focus is set after the message, which would otherwise take it away again.
        FocusControl(edit);
    }
} // namespace

bool ValidateScoreEdit(QLineEdit* edit)
{
    if (NumberBoxReadable(edit)) {
        return true;
    }
    ReportScoreBox(edit);
    return false;
}

bool ValidateScoreBoxes(QWidget* window)
{
    QLineEdit* unreadable = FirstUnreadableNumberBox(window);
    if (unreadable == nullptr) {
        return true;
    }
    ReportScoreBox(unreadable);
    return false;
}

void MakeScoreBox(QLineEdit* edit)
{
    MakeNumberBox(edit);
    // The result is not needed here: the message and the returned focus are the whole effect.
    OnFocusLeft(edit, [edit] { ValidateScoreEdit(edit); });
}

bool ValidateScoreGrid(QTableWidget* grid)
{
    if (grid->columnCount() <= 1) {
        return true;
    }
    constexpr int ScoreColumn = 1;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, ScoreColumn);
        const QString text = item != nullptr ? item->text() : QString();
        // A cell without an item reads as empty text, and empty cells pass, so unfilled rows do
        // not block leaving the grid.
        if (!text.isEmpty() && !IsScoreText(text)) {
            TMessageBox::Error(grid, QStringLiteral("Invalid score in score grid"));
            grid->setFocus();
            grid->setCurrentCell(row, ScoreColumn);
            return false;
        }
    }
    return true;
}
