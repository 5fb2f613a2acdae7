/*
 * Keeps one process-wide pointer to the registered main window and falls back to an idle object,
 * so callers need no null check.
 */
#include "model/MainWindowPort.h"

namespace
{
    TIdleMainWindow gNoMainWindow;
    IMainWindowPort* gMainWindow = nullptr;
} // namespace

void TIdleMainWindow::SetStatus(const QString&) {}

void TIdleMainWindow::SetEnabled(bool) {}

bool TIdleMainWindow::IsEnabled() const
{
    return true;
}

void TIdleMainWindow::RefreshChildActions() {}

void TIdleMainWindow::CloseChildForms() {}

int TIdleMainWindow::CurrentExam() const
{
    return 0;
}

void TIdleMainWindow::ShowCandidateColumns() {}

bool TIdleMainWindow::CanPickCandidates() const
{
    return false;
}

bool TIdleMainWindow::PickCandidates(TCandidatePick&)
{
    return false;
}

int TIdleMainWindow::ApplyMergingFilters()
{
    // Minus one keeps "no list" distinct from a list holding 0 candidates.
    return -1;
}

IMainWindowPort& MainWindowPort()
{
    return gMainWindow != nullptr ? *gMainWindow : gNoMainWindow;
}

void SetMainWindowPort(IMainWindowPort* port)
{
    // Not owned, so unregister a window before destroying it.
    gMainWindow = port;
}
