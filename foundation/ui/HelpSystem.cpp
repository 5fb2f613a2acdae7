#include "foundation/ui/HelpSystem.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace
{
    struct THelpState
    {
        QString File;
        bool Designer = false;
        THelpSystem::TViewer Viewer;
    };

    THelpState& State()
    {
        static THelpState state;
        return state;
    }
} // namespace

void THelpSystem::SetHelpFile(const QString& fileName)
{
    State().File = fileName;
}

QString THelpSystem::HelpFile()
{
    return State().File;
}

void THelpSystem::SetDesignerMode(bool on)
{
    State().Designer = on;
}

bool THelpSystem::DesignerMode()
{
    return State().Designer;
}

void THelpSystem::SetViewer(TViewer viewer)
{
    State().Viewer = std::move(viewer);
}

void THelpSystem::ShowContext(int context)
{
    const auto& state = State();
    if (state.Viewer) {
        state.Viewer(state.File, context);
        return;
    }
    // The desktop's viewer cannot be sent to a topic: it opens the help file.
    if (!state.File.isEmpty() && QFileInfo::exists(state.File)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(state.File));
    }
}
