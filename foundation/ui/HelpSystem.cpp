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

    THelpState& HelpState()
    {
        static THelpState state;
        return state;
    }
} // namespace

void THelpSystem::SetHelpFile(const QString& fileName)
{
    HelpState().File = fileName;
}

QString THelpSystem::HelpFile()
{
    return HelpState().File;
}

void THelpSystem::SetDesignerMode(bool on)
{
    HelpState().Designer = on;
}

bool THelpSystem::DesignerMode()
{
    return HelpState().Designer;
}

void THelpSystem::SetViewer(TViewer viewer)
{
    HelpState().Viewer = std::move(viewer);
}

void THelpSystem::ShowContext(int context)
{
    const auto& state = HelpState();
    if (state.Viewer) {
        state.Viewer(state.File, context);
        return;
    }
    // The desktop's viewer cannot be sent to a topic: it opens the help file.
    if (!state.File.isEmpty() && QFileInfo::exists(state.File)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(state.File));
    }
}
