/*
 * Builds pop-up menus from lists of action ids and shows them over a grid.
 */
#include "shell/ui/ListPopupMenu.h"

#include <QAbstractItemView>
#include <QMenu>

#include "foundation/ui/ControlActions.h"
#include "shell/ui/ActionRegistry.h"

QMenu* NewCommandPopup(TActionRegistry& actions, std::span<const TActionId> items, const QString& name, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    for (const TActionId id : items) {
        if (id == actCount) {
            menu->addSeparator();
        } else {
            menu->addAction(actions.NewItem(id, menu));
        }
    }
    return menu;
}

void PopupGridMenu(QMenu& menu, QAbstractItemView& grid, const QPoint& position)
{
    AppendControlActions(menu, grid);
    // popup returns at once, so the menu must outlive this call; the position is in viewport
    // coordinates, which exclude the headers.
    menu.popup(grid.viewport()->mapToGlobal(position));
}
