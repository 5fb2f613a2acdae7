#pragma once

class QLineEdit;
class QTableWidget;
class QWidget;

// The checks run when a score box or a score grid is left: a value that is not a number in the user's format is
// reported and the control keeps the focus. They never raise, and answer whether the value passed.

// An empty box passes.
bool ValidateScoreEdit(QLineEdit* edit);
// The check of a window's OK over every number box on it (score boxes and float edits, pasted text included): the
// first one that holds no number is reported as ValidateScoreEdit reports it, brought forward and focused.
bool ValidateScoreBoxes(QWidget* window);
// Makes the edit a score box: number keys only, checked when left and on the window's OK.
void MakeScoreBox(QLineEdit* edit);
// Checks the score column (column 1) of every row under the header, in order, when the grid has more than one
// column; the first bad cell is reported and selected.
bool ValidateScoreGrid(QTableWidget* grid);
