#pragma once

#include <QString>

// What a caller asks of the candidate list run as a modal filter picker over the shared candidate table, and what
// it gets back.
struct TCandidatePick
{
    bool Examiners = false;
    // Candidate data merged into sheets: a written examination then lists only rows with a session and a circuit.
    bool Merging = false;
    // The purpose word of the picker's help context ("FilteringCandidateSheets").
    QString Purpose;
    // In: the filter to start from (empty: the one in force stays); out: the filter left on the shared table.
    QString Filter;
    // In and out: the candidate order (0 import order, 1 number, 2 name).
    int SortOrder = 0;
};

// What the layers below the shell ask of the main window: the status text, its enabled state while long work runs,
// re-evaluating the current child window's actions, closing the child windows, the current examination, the
// columns of a visible candidate window and the candidate list as a filter picker. The start-up registers the main
// window; until then (and in tests that register nothing) every call does nothing and the current examination is 0.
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
    // Whether PickCandidates can show the picker; callers keep their filter command disabled otherwise.
    virtual bool CanPickCandidates() const = 0;
    // Shows the candidate list of the current examination as a modal filter picker; true when the user confirmed.
    // The filter set in it stays on the shared table either way, and the pick says which.
    virtual bool PickCandidates(TCandidatePick& pick) = 0;
    // Puts the filters of merged sheets on the shared candidate table of the current examination (a written
    // examination keeps only rows with a session and a circuit) and gives the number of candidates it then holds;
    // -1 when there is no candidate list to do it.
    virtual int ApplyMergingFilters() = 0;

protected:
    IMainWindowPort() = default;
};

// The main window that does nothing, as the layers below see it while none is registered: enabled, no examination
// current, no candidate picker and no candidate list. A stand-in derives from it and answers only what it needs.
class TIdleMainWindow : public IMainWindowPort
{
public:
    void SetStatus(const QString& text) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void RefreshChildActions() override;
    void CloseChildForms() override;
    int CurrentExam() const override;
    void ShowCandidateColumns() override;
    bool CanPickCandidates() const override;
    bool PickCandidates(TCandidatePick& pick) override;
    int ApplyMergingFilters() override;
};

// The registered main window, or a stand-in that does nothing when none is registered. Never null.
IMainWindowPort& MainWindowPort();
// Registers the main window (nullptr unregisters it); the caller keeps ownership.
void SetMainWindowPort(IMainWindowPort* port);
