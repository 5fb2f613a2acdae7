#pragma once

#include <array>
#include <map>

#include "shell/MainWindowRules.h"

class QAction;
class QFrame;
class QLayout;
class QMenu;
class QToolBar;
class QWidget;
class TActionRegistry;

// The main window's menu bar and its four tool bars (each in a cool bar of its own), made of items linked to the
// commands. The menus of the child windows and every tool bar are hidden until a child window shows them.
class TMainMenus final
{
public:
    enum TMainMenu : int
    {
        mmFile,
        mmView,
        mmExams,
        mmStations,
        mmCandidates,
        mmUsers,
        mmReports,
        mmTools,
        mmHelp,
        mmCount
    };

    enum TToolBarId : int
    {
        tbExams,
        tbStations,
        tbCandidates,
        tbUsers,
        tbCount
    };

    // The menu bar goes into the window's layout, the cool bars into the panel (which has a layout).
    TMainMenus(TActionRegistry& actions, QWidget* window, QLayout* layout, QWidget* barsPanel);
    TMainMenus(const TMainMenus&) = delete;
    TMainMenus& operator=(const TMainMenus&) = delete;

    QMenu* Menu(TMainMenu menu) const;
    // The items whose looks the rules set themselves.
    QAction* Item(TMenuItemId item) const;
    QFrame* CoolBar(TToolBarId bar) const;
    QToolBar* ToolBar(TToolBarId bar) const;
    // Enables or disables every top-level menu.
    void SetMenusEnabled(bool enabled);

private:
    void BuildMenus(QWidget* window, QLayout* layout);
    void BuildToolBars(QWidget* barsPanel);

    TActionRegistry& FActions;
    std::array<QMenu*, mmCount> FMenus {};
    std::map<TMenuItemId, QAction*> FItems;
    std::array<QFrame*, tbCount> FCoolBars {};
    std::array<QToolBar*, tbCount> FToolBars {};
};
