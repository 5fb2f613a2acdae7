#include "model/ui/ScoreChecks.h"

#include <QLineEdit>
#include <QTableWidget>

#include "foundation/NumberFormat.h"
#include "foundation/ui/MessageBox.h"

namespace
{
    bool IsScoreText(const QString& text)
    {
        bool ok = false;
        UserNumberFormat().toDouble(text.trimmed(), &ok);
        return ok;
    }
} // namespace

bool ValidateScoreEdit(QLineEdit* edit)
{
    const QString text = edit->text();
    if (text.isEmpty() || IsScoreText(text)) {
        return true;
    }
    TMessageBox::Error(edit, QStringLiteral("Invalid score in score box"));
    edit->setFocus();
    return false;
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
        if (!text.isEmpty() && !IsScoreText(text)) {
            TMessageBox::Error(grid, QStringLiteral("Invalid score in score grid"));
            grid->setFocus();
            grid->setCurrentCell(row, ScoreColumn);
            return false;
        }
    }
    return true;
}
