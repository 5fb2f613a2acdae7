#pragma once

class QLineEdit;
class QWidget;

// Number boxes: line edits that take a number or nothing. Their key filter keeps typing to number keys, but text
// pasted into a box gets past it, so a window checks its number boxes again before it takes their values on OK.

// Installs the number key filter on the box and marks it as a number box.
void MakeNumberBox(QLineEdit* box);
// Marks a box that keeps to number keys by itself.
void MarkNumberBox(QLineEdit* box);
// The box is empty or holds a number in the user's format that a float holds (UserFloatNumber: no NaN, no
// infinity, nothing past a float's range; blanks alone are no number); a float edit also takes a lone "-" (its
// default). Every number box of the program holds a score, stored single-precision.
bool NumberBoxReadable(const QLineEdit* box);
// The first enabled number box on the window, in the order the window made them, that is not readable; none
// when every one is.
QLineEdit* FirstUnreadableNumberBox(const QWidget* window);
// Brings the control forward, on whichever tab or stacked page it sits, and gives it the focus.
void FocusControl(QWidget* control);
