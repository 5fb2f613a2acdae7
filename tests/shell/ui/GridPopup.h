#pragma once

#include <QStringList>

class QAbstractItemView;
class QAction;
class QString;
class QWidget;

// The grids' "Export to Excel" as the start-up installs it (through the base forms' hook), for as long as it lives.
class TGridExportHook final
{
public:
    TGridExportHook();
    ~TGridExportHook();
    TGridExportHook(const TGridExportHook&) = delete;
    TGridExportHook& operator=(const TGridExportHook&) = delete;
};

// The items of the window's pop-up menu of that name as a right click on the grid shows it: the texts of the visible
// items, "-" for a separator. The menu is closed again.
QStringList GridPopupItems(QWidget& window, QAbstractItemView& grid, const QString& menuName);

// The grid's own "Export to Excel" item, or none.
QAction* GridExportItem(QAbstractItemView& grid);
