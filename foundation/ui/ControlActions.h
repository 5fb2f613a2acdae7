#pragma once

class QMenu;
class QWidget;

// Appends the control's own actions (the items a grid's pop-up menu gets from elsewhere, such as its export) to a
// menu a window builds for it, after a separator when the menu has items already; those it holds already stay. An
// action whose caption the menu has already (whatever its case and accelerator) is left out: the window's own
// command of that name serves.
void AppendControlActions(QMenu& menu, const QWidget& control);
