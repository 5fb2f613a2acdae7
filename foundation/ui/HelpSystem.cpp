/*
 * Keeps the program-wide help settings and turns a help context into a page of the guide. The
 * setters only store; whether the files exist is tested at each request. ShowContext gives the
 * request to a viewer if one is set, and otherwise opens the address from TopicUrl in the help
 * window.
 */
#include "foundation/ui/HelpSystem.h"

#include <QFileInfo>

#include "foundation/HelpTopics.h"
#include "foundation/ui/frmHelp.h"

namespace
{
    struct THelpState
    {
        QString File;
        QString UserGuide;
        bool Designer = false;
        THelpSystem::TViewer Viewer;
    };

    // Created on first use, so the settings can be reached even while other static objects are
    // being initialised.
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

void THelpSystem::SetUserGuide(const QString& fileName)
{
    HelpState().UserGuide = fileName;
}

QString THelpSystem::UserGuide()
{
    return HelpState().UserGuide;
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

QUrl THelpSystem::TopicUrl(int context, const QString& helpKey)
{
    const QString contents = HelpState().File;
    if (contents.isEmpty() || !QFileInfo::exists(contents)) {
        return {};
    }
    const QFileInfo info(contents);
    // The table is read at each request: it is small, and a guide replaced while the program runs is followed.
    const QString topic = THelpTopics(info.absolutePath()).TopicFor(context, helpKey);
    // A topic may carry an anchor: "page.html#part" splits into the file "page.html" and the
    // fragment "part". The file test needs the bare name, and fromLocalFile would take the "#" as
    // part of the path.
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? topic : topic.left(hash);
    const QString pagePath = info.absoluteDir().filePath(page);
    // The empty test is needed by itself: with an empty page, filePath names the guide's
    // directory, which exists.
    if (page.isEmpty() || !QFileInfo::exists(pagePath)) {
        // A topic whose page is missing from the installed guide opens the contents.
        return QUrl::fromLocalFile(info.absoluteFilePath());
    }
    QUrl url = QUrl::fromLocalFile(pagePath);
    if (hash >= 0) {
        url.setFragment(topic.mid(hash + 1));
    }
    return url;
}

void THelpSystem::ShowContext(int context, const QString& helpKey)
{
    const auto& state = HelpState();
    // The viewer gets the file name as stored, even an empty one, and no help key.
    if (state.Viewer) {
        state.Viewer(state.File, context);
        return;
    }
    const QUrl url = TopicUrl(context, helpKey);
    // Without a guide the request ends silently.
    if (!url.isEmpty()) {
        TfrmHelp::ShowTopic(url, QFileInfo(state.File).absoluteFilePath(), state.UserGuide);
    }
}
