#pragma once

#include <QAction>

#include "shell/ActionCatalogue.h"

// One command of the main window. The main window owns it; the window that runs the command connects to its
// triggered signal (a child list window does so when it is shown). The hint is kept whole ("short|long"): the
// short part is the tool tip, the long part the status bar text.
class TAction final : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAction)

public:
    TAction(const TActionDef& def, QObject* parent);

    TActionId Id() const;
    QString Category() const;
    QString Hint() const;
    void SetHint(const QString& hint);
    int Tag() const;
    void SetTag(int tag);

    // Whether a command is connected to the action.
    bool HasHandler() const;
    // Connects a command in place of every one connected before, and enables the action; the command ends with
    // the receiver.
    void Rebind(QObject* receiver, std::function<void()> command);

private:
    TActionId FId;
    QString FCategory;
    QString FHint;
    int FTag = 0;
};

// Binds a window's command to the action (see Rebind); an error of the command ends the command, never the
// program: it is shown in the error box (RunCommand).
void BindCommand(TAction& action, QObject* receiver, std::function<void()> command);
