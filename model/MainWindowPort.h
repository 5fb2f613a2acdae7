#pragma once

#include <QString>

// What the layers below the shell ask of the main window: the status text, its enabled state while long work runs,
// re-evaluating the current child window's actions, closing the child windows, the current examination and the
// columns of a visible candidate window. The start-up registers the main window; until then (and in tests that
// register nothing) every call does nothing and the current examination is 0.
class IMainWindowPort
{
public:
    virtual ~IMainWindowPort() = default;

    // Shows a text in the first panel of the status bar and repaints it at once; an empty text clears it.
    virtual void SetStatus(const QString& text) = 0;
    // Enables or disables the main window (a score calculation disables it while it runs).
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // Lets the current child window re-evaluate its actions.
    virtual void RefreshChildActions() = 0;
    // Closes every child window (before the database is restored or reconnected).
    virtual void CloseChildForms() = 0;
    // The examination the main window shows; 0 when none.
    virtual int CurrentExam() const = 0;
    // Re-lays out the columns of the candidate window when it is visible (after a report restored its table).
    virtual void ShowCandidateColumns() = 0;

protected:
    IMainWindowPort() = default;
};

// The registered main window, or a stand-in that does nothing when none is registered. Never null.
IMainWindowPort& MainWindowPort();
// Registers the main window (nullptr unregisters it); the caller keeps ownership.
void SetMainWindowPort(IMainWindowPort* port);
