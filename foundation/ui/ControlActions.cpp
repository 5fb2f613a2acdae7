/*
 * Brings a control's own actions into a menu built elsewhere, leaving out those the menu already
 * offers under the same caption.
 */
#include "foundation/ui/ControlActions.h"

#include <algorithm>

#include <QMenu>
#include <QWidget>

namespace
{
    QString Caption(const QAction& action)
    {
        // With each & dropped and the case folded, "E&xport" and "export" compare equal.
        return QString(action.text()).remove(u'&').toCaseFolded();
    }
} // namespace

void AppendControlActions(QMenu& menu, const QWidget& control)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            captions.append(Caption(*action));
        }
    }
    QList<QAction*> missing;
    for (QAction* action : control.actions()) {
        if (!menu.actions().contains(action) && (action->isSeparator() || !captions.contains(Caption(*action)))) {
            missing.append(action);
        }
    }
    // An empty list passes this test too, so a menu never gains a lone separator.
    if (std::all_of(missing.cbegin(), missing.cend(), [](const QAction* action) { return action->isSeparator(); })) {
        return;
    }
    if (!menu.isEmpty()) {
        menu.addSeparator();
    }
    menu.addActions(missing);
}
