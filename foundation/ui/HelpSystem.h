#pragma once

#include <functional>

#include <QString>

// Where help requests go. Topics are addressed by help-context numbers; the help file beside the program is
// opened with the desktop's viewer. Tests and the start-up replace the viewer.
class THelpSystem final
{
public:
    THelpSystem() = delete;

    using TViewer = std::function<void(const QString& helpFile, int context)>;

    static void SetHelpFile(const QString& fileName);
    static QString HelpFile();

    // The help-context designer ("/h" on the command line): each request first shows the context in an input box.
    static void SetDesignerMode(bool on);
    static bool DesignerMode();

    static void SetViewer(TViewer viewer);
    static void ShowContext(int context);
};
