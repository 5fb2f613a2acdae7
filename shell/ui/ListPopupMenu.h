#pragma once

#include <span>

#include "shell/ActionCatalogue.h"

class QAbstractItemView;
class QMenu;
class QPoint;
class QString;
class QWidget;
class TActionRegistry;

// The pop-up menus of the list windows' grids: the window's own commands, then the grid's own items (its "Export to
// Excel"), which the base forms give every grid when the window is first shown.

// A menu of the main window's commands, in order; actCount stands for a separator.
QMenu*
NewCommandPopup(TActionRegistry& actions, std::span<const TActionId> items, const QString& name, QWidget* parent);

// Shows the menu at a point of the grid's viewport, the grid's own items appended once after a separator.
void PopupGridMenu(QMenu& menu, QAbstractItemView& grid, const QPoint& position);
