/*
 * Installs the export menu hook for a test and reads back what a grid offers, either in a window's
 * pop-up menu or among the grid's own actions.
 */
#include "tests/shell/ui/GridPopup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

#include "foundation/ui/frmBase.h"
#include "reporting/ui/GridExport.h"

TGridExportHook::TGridExportHook()
{
    TfrmBase::SetAddExportMenu([](QAbstractItemView* grid, const QString& caption) { AddExportMenu(grid, caption); });
}

TGridExportHook::~TGridExportHook()
{
    // The hook is static, so it is cleared here and not left set for later tests.
    TfrmBase::SetAddExportMenu(nullptr);
}

QStringList GridPopupItems(QWidget& window, QAbstractItemView& grid, const QString& menuName)
{
    // Emitting the signal stands in for the right click, so no mouse event is needed.
    emit grid.customContextMenuRequested(QPoint(2, 2));
    auto* menu = window.findChild<QMenu*>(menuName);
    if (menu == nullptr) {
        // An empty list means either no menu of that name or one without visible items.
        return {};
    }
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    menu->hide();
    return items;
}

QAction* GridExportItem(QAbstractItemView& grid)
{
    // Looks at the actions added to the grid itself, not at those of a pop-up menu.
    for (QAction* action : grid.actions()) {
        if (action->text() == QStringLiteral("Export to Excel")) {
            return action;
        }
    }
    return nullptr;
}
