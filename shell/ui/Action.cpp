#include "shell/ui/Action.h"

#include <QActionGroup>

#include "foundation/ui/ConnectionLost.h"

TAction::TAction(const TActionDef& def, QObject* parent)
    : QAction(def.Caption, parent)
    , FId(def.Id)
    , FCategory(def.Category)
    , FTag(def.Tag)
{
    setObjectName(QString::fromLatin1(def.Name));
    setShortcut(def.Shortcut);
    // The registry sends shortcuts to the right command itself; the action never takes a key on its own.
    setShortcutContext(Qt::WidgetShortcut);
    setVisible(def.Visible);
    setCheckable(def.Radio);
    setChecked(def.Checked);
    SetHint(def.Hint);
}

TActionId TAction::Id() const
{
    return FId;
}

QString TAction::Category() const
{
    return FCategory;
}

QString TAction::Hint() const
{
    return FHint;
}

void TAction::SetHint(const QString& hint)
{
    FHint = hint;
    setToolTip(ShortHint(hint).isEmpty() ? text() : ShortHint(hint));
    setStatusTip(LongHint(hint));
}

int TAction::Tag() const
{
    return FTag;
}

void TAction::SetTag(int tag)
{
    FTag = tag;
}

bool TAction::HasHandler() const
{
    // The radio group listens to its members too; that is not a command.
    const int ownListeners = actionGroup() != nullptr ? 1 : 0;
    return receivers(SIGNAL(triggered(bool))) > ownListeners;
}

void TAction::Rebind(QObject* receiver, std::function<void()> command)
{
    disconnect(this, &QAction::triggered, nullptr, nullptr);
    if (actionGroup() != nullptr) {
        // Disconnecting every receiver also cut the group's own connection: make it again.
        QActionGroup* group = actionGroup();
        group->removeAction(this);
        group->addAction(this);
    }
    connect(this, &QAction::triggered, receiver, [command = std::move(command)] { command(); });
    // A command with its handler is available until the rules of its window say otherwise.
    setEnabled(true);
}

void BindCommand(TAction& action, QObject* receiver, std::function<void()> command)
{
    action.Rebind(receiver, [command = std::move(command)] { RunCommand(command); });
}
