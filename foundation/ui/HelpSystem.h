#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// Where help requests go. Topics are addressed by help-context numbers; the user guide's pages beside the program
// open in the program's help window at the topic the guide's table gives the context (its contents when it gives
// none). Tests replace the viewer, or look at the help window.
class THelpSystem final
{
public:
    THelpSystem() = delete;

    using TViewer = std::function<void(const QString& helpFile, int context)>;

    // The guide's contents page; the other pages and the table of topics stand beside it. Empty: no guide.
    static void SetHelpFile(const QString& fileName);
    static QString HelpFile();
    // The guide as a PDF, which the help window offers; empty when it is not installed.
    static void SetUserGuide(const QString& fileName);
    static QString UserGuide();

    // The help-context designer ("/h" on the command line): each request first shows the context in an input box.
    static void SetDesignerMode(bool on);
    static bool DesignerMode();

    static void SetViewer(TViewer viewer);
    // Opens the topic of the context; the help key it was computed from, when known, lets a purpose the guide has
    // no topic for open its window's topic.
    static void ShowContext(int context, const QString& helpKey = QString());
    // The page and anchor of the guide that a context opens; empty without a guide.
    static QUrl TopicUrl(int context, const QString& helpKey = QString());
};
