#include "foundation/ui/ControlActions.h"

#include <QMenu>
#include <QWidget>

void AppendControlActions(QMenu& menu, const QWidget& control)
{
    QList<QAction*> missing;
    for (QAction* action : control.actions()) {
        if (!menu.actions().contains(action)) {
            missing.append(action);
        }
    }
    if (missing.isEmpty()) {
        return;
    }
    if (!menu.isEmpty()) {
        menu.addSeparator();
    }
    menu.addActions(missing);
}
