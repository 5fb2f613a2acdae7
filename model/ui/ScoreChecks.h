#pragma once

class QLineEdit;
class QTableWidget;

// The checks run when a score box or a score grid is left: a value that is not a number in the user's format is
// reported and the control keeps the focus. They never raise, and answer whether the value passed.

// An empty box passes.
bool ValidateScoreEdit(QLineEdit* edit);
// Checks the score column (column 1) of every row under the header, in order, when the grid has more than one
// column; the first bad cell is reported and selected.
bool ValidateScoreGrid(QTableWidget* grid);
