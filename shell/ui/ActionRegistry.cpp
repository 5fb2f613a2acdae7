/*
 * Builds one action for each catalogue entry and keeps them in an array indexed by command id,
 * where the other methods look them up. A key reaches a command through a QShortcut on the window,
 * which calls Dispatch; that runs the update pass and triggers the first action that fits. Menu
 * and tool bar items are separate QAction objects that copy the command's state whenever it
 * changes and pass their own click back to it. An event filter on the application keeps shortcut
 * keys away from this path while a cell editor receives them.
 */
#include "shell/ui/ActionRegistry.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include "shell/ui/Action.h"
#include "shell/ui/ProgramIcons.h"

namespace
{
    const char* const OwnCaptionProperty = "vtOwnCaption";
    const char* const HiddenByPlaceProperty = "vtHiddenByPlace";

    // The keypad's Enter does what the main Enter key does.
    QKeySequence WithKeypadEnter(const QKeySequence& sequence)
    {
        // Only the first key of the sequence counts: Ctrl+Return gives Ctrl+Enter, while a
        // sequence that starts with another key gives an empty one.
        const QKeyCombination key = sequence[0];
        if (key.key() != Qt::Key_Return) {
            return {};
        }
        return QKeySequence(QKeyCombination(key.keyboardModifiers(), Qt::Key_Enter));
    }

    // An editor opened in a grid cell lives inside the grid's viewport.
    bool IsCellEditor(const QWidget* widget)
    {
        // The walk goes on up to the top-level window, so a widget nested inside the editor counts
        // too, such as the line edit of a combo box.
        for (const QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr; parent != nullptr;
             parent = parent->parentWidget()) {
            if (const auto* view = qobject_cast<const QAbstractItemView*>(parent->parentWidget());
                view != nullptr && view->viewport() == parent) {
                return true;
            }
        }
        return false;
    }
} // namespace

TActionRegistry::TActionRegistry(QObject* parent)
    : QObject(parent)
    , FViewGroup(new QActionGroup(this))
{
    FViewGroup->setExclusive(true);
    for (const TActionDef& def : ActionCatalogue()) {
        auto* action = new TAction(def, this);
        action->setIcon(CommandIcon(def.Id));
        if (def.Radio) {
            FViewGroup->addAction(action);
        }
        FActions[def.Id] = action;
    }
    // No window has connected a command yet, so this first pass leaves the actions disabled.
    Update();
    qApp->installEventFilter(this);
}

TActionRegistry::~TActionRegistry() = default;

TAction* TActionRegistry::Action(TActionId id) const
{
    // An id outside the array makes at() throw instead of reading past its end.
    return FActions.at(id);
}

void TActionRegistry::SetEnabled(TActionId id, bool enabled)
{
    TAction* action = Action(id);
    action->setEnabled(enabled && action->HasHandler());
}

void TActionRegistry::SetVisible(TActionId id, bool visible)
{
    Action(id)->setVisible(visible);
}

void TActionRegistry::Apply(const std::map<TActionId, TCommandState>& commands)
{
    for (const auto& [id, command] : commands) {
        TAction* action = Action(id);
        // The caption goes before the hint, because SetHint falls back on the action's text for
        // the tool tip when the hint has no short part.
        if (command.Caption) {
            action->setText(*command.Caption);
        }
        if (command.Hint) {
            action->SetHint(*command.Hint);
        }
        if (command.Visible) {
            action->setVisible(*command.Visible);
        }
        if (command.Enabled) {
            SetEnabled(id, *command.Enabled);
        }
    }
}

void TActionRegistry::SetChecked(TActionId id)
{
    Action(id)->setChecked(true);
}

void TActionRegistry::SetUpdateHandler(std::function<void(TAction&)> handler)
{
    FUpdateHandler = std::move(handler);
}

void TActionRegistry::Update()
{
    for (TAction* action : FActions) {
        // The pass itself only disables; a command with a handler keeps its state unless
        // FUpdateHandler changes it.
        if (!action->HasHandler()) {
            action->setEnabled(false);
        }
        if (FUpdateHandler) {
            FUpdateHandler(*action);
        }
    }
}

QAction* TActionRegistry::NewItem(TActionId id, QObject* parent, const QString& ownCaption)
{
    TAction* action = Action(id);
    auto* item = new QAction(parent);
    item->setObjectName(action->objectName());
    // The item carries the key for display and must not react to it in the whole window, where it
    // would compete with the QShortcut from InstallShortcuts.
    item->setShortcutContext(Qt::WidgetShortcut);
    // The test is for a null string, so an empty but non-null caption still counts as the item's
    // own.
    item->setProperty(OwnCaptionProperty, !ownCaption.isNull());
    if (!ownCaption.isNull()) {
        item->setText(ownCaption);
    }
    const auto mirror = [item, action] {
        if (!item->property(OwnCaptionProperty).toBool()) {
            item->setText(action->text());
            item->setToolTip(action->toolTip());
            item->setStatusTip(action->statusTip());
        }
        item->setShortcut(action->shortcut());
        item->setIcon(action->icon());
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible() && !item->property(HiddenByPlaceProperty).toBool());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
    };
    mirror();
    // With the item as context the connection ends when the item is deleted, so mirror never runs
    // on a dead item.
    connect(action, &QAction::changed, item, mirror);
    connect(item, &QAction::triggered, action, [action, mirror] {
        action->trigger();
        // A radio item clicked while checked stays as its command says.
        mirror();
    });
    return item;
}

void TActionRegistry::ShowItem(QAction& item, TActionId id, bool shown)
{
    item.setProperty(HiddenByPlaceProperty, !shown);
    // Set at once, because mirror reads the property only the next time the command changes.
    item.setVisible(shown && Action(id)->isVisible());
}

void TActionRegistry::InstallShortcuts(QWidget* window)
{
    QList<QKeySequence> installed;
    for (const TActionDef& def : ActionCatalogue()) {
        // Commands that share a key get one QShortcut between them: Qt treats two on the same
        // window as ambiguous and would not emit activated. Dispatch chooses among the commands
        // instead.
        if (def.Shortcut.isEmpty() || installed.contains(def.Shortcut)) {
            continue;
        }
        installed.append(def.Shortcut);
        for (const QKeySequence& sequence : {def.Shortcut, WithKeypadEnter(def.Shortcut)}) {
            if (sequence.isEmpty()) {
                continue;
            }
            auto* shortcut = new QShortcut(sequence, window);
            shortcut->setContext(Qt::WindowShortcut);
            // The keypad variant also passes on the catalogue's own sequence, since Dispatch
            // compares with the action's shortcut and would find nothing for Enter.
            connect(shortcut, &QShortcut::activated, this, [this, target = def.Shortcut] { Dispatch(target); });
        }
    }
}

bool TActionRegistry::Dispatch(const QKeySequence& shortcut)
{
    Update();
    // The order of the ids settles a shared key: if ids 5 and 9 both have Del, 5 runs when both
    // are enabled and 9 only when 5 is not.
    for (TAction* action : FActions) {
        if (action->shortcut() == shortcut && action->isEnabled() && action->HasHandler()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool TActionRegistry::IsShortcut(const QKeySequence& sequence) const
{
    for (const TAction* action : FActions) {
        if (!action->shortcut().isEmpty()
            && (action->shortcut() == sequence || WithKeypadEnter(action->shortcut()) == sequence)) {
            return true;
        }
    }
    return false;
}

bool TActionRegistry::eventFilter(QObject* watched, QEvent* event)
{
    // A key that an editor open in a grid cell receives stays with the editor (Enter ends the edit, Del deletes
    // text), even when a command has it as its shortcut.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (IsCellEditor(static_cast<QWidget*>(watched)) && IsShortcut(QKeySequence(keyEvent->keyCombination()))) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press to
            // the editor instead of trying the shortcuts.
            keyEvent->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
