#pragma once

class QMenu;
class QWidget;

// Appends the control's own actions (the items a grid's pop-up menu gets from elsewhere, such as its export) to a
// menu a window builds for it, after a separator when the menu has items already; those it holds already stay.
void AppendControlActions(QMenu& menu, const QWidget& control);
