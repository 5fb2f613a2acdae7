#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

class QFont;
class QGroupBox;
class QLineEdit;
class QTableView;

// Routines that many windows share for sizing and guarding their controls.

// Shares the grid's width (less the vertical scroll bar: always, or only while one shows) among its columns by
// fraction; the first column whose fraction is 0 takes what is left. There must be a fraction for every column.
void SetGridColumnWidths(QTableView* grid, const QList<float>& fractions, bool onlyWhenScrollBar);

// Makes the edit keep a whole number above 0: any other non-empty text goes back to the last valid number
// (1 when there was none). An empty text stays empty.
void ValidatePositiveIntEdit(QLineEdit* edit);

// The first direct child of the class (only visible ones when asked), or none.
template <typename T> T* FindControlOfClass(QWidget* parent, bool visibleOnly)
{
    const auto children = parent->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
    for (T* child : children) {
        if (!visibleOnly || child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Enables or disables every control inside, then the control itself.
void SetControlsEnabled(QWidget* control, bool enabled);

// The box's height becomes the margin plus the lowest bottom edge of its visible children.
void FitGroupBoxHeight(QGroupBox* box, int margin);

// Key filters for number edits: they keep backspace, "-" and the digits (and, for numbers, the user's decimal
// separator); any other key becomes the character 0. FilterNumberKey answers whether the key was kept.
void FilterIntegerKey(QChar& key);
bool FilterNumberKey(QChar& key);

// Runs the handler each time the focus moves from the control (or a control inside it, such as a grid's cell
// editor) to a control outside it; not when the window merely loses the focus.
void OnFocusLeft(QWidget* control, std::function<void()> handler);

// Width in pixels of the text in the font.
int GetTextWidth(const QString& text, const QFont& font);
