#pragma once

#include <array>
#include <functional>
#include <map>

#include <QKeySequence>
#include <QObject>

#include "shell/ActionCatalogue.h"
#include "shell/MainWindowRules.h"

class QAction;
class QActionGroup;
class QWidget;
class TAction;

// The main window's commands, made from the catalogue, and the one way keys reach them. Menus and tool bars show
// items linked to a command (mirroring its state, running it when chosen); a shortcut that several commands share
// (Ins, Del, Enter...) goes to the first of them that is enabled, after the update pass has disabled the commands
// of hidden windows, and never takes a key from an editor open in a grid cell. A command to which no window has
// connected a handler stays disabled.
class TActionRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TActionRegistry)

public:
    explicit TActionRegistry(QObject* parent = nullptr);
    ~TActionRegistry() override;

    TAction* Action(TActionId id) const;

    // Enables the command when it has a handler; one without stays disabled.
    void SetEnabled(TActionId id, bool enabled);
    void SetVisible(TActionId id, bool visible);
    // Sets of each command what its state names: caption, hint, visibility, enabling (as SetEnabled).
    void Apply(const std::map<TActionId, TCommandState>& commands);
    // Checks one of the View commands and unchecks the others.
    void SetChecked(TActionId id);

    // What the update pass does to every command after it has disabled those without a handler.
    void SetUpdateHandler(std::function<void(TAction&)> handler);
    void Update();

    // A menu or tool bar item linked to the command; with its own caption the item keeps caption and hint.
    QAction* NewItem(TActionId id, QObject* parent, const QString& ownCaption = QString());
    // Shows an item of the command only where its place in the menu calls for it (the same command may stand in a
    // submenu and alone): hidden, the item stays hidden whatever the command's state does; shown, it follows the
    // command's visibility again.
    void ShowItem(QAction& item, TActionId id, bool shown);

    // Makes the shortcuts of every command work while the window is active.
    void InstallShortcuts(QWidget* window);
    // Runs the first enabled command with that shortcut after an update pass; false when none ran.
    bool Dispatch(const QKeySequence& shortcut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsShortcut(const QKeySequence& sequence) const;

    std::array<TAction*, actCount> FActions {};
    QActionGroup* FViewGroup = nullptr;
    std::function<void(TAction&)> FUpdateHandler;
};
