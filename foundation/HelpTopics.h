#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The user guide: HTML pages in a folder beside the program, the contents page first, and the table beside them
// that sends a help context to the page (and anchor) of its topic.
//
// The table, "contexts.ini", holds one section [Topics] whose keys are help keys (a window's class name, then "_"
// and its purpose when it has one) or context numbers, and whose values are a page with an optional anchor. A
// context finds its topic by its number (the key's computed context, or the number itself), then by the class part
// of its help key; a context without a topic opens the contents, never nothing.
class THelpTopics final
{
public:
    // The folder of the pages beside the program, and the contents page there (empty when it is not installed).
    static QString InstalledFolder();
    static QString InstalledContents();

    static inline const QString ContentsPage = QStringLiteral("index.html");
    static inline const QString TableFile = QStringLiteral("contexts.ini");
    static inline const QString TableSection = QStringLiteral("Topics");

    // Reads the table of the guide in the folder; a missing table leaves every context at the contents.
    explicit THelpTopics(const QString& folder);

    // The page with its anchor ("page.html#anchor") for the context, the contents page when it has no topic.
    QString TopicFor(int context, const QString& helpKey = QString()) const;
    // The help keys and numbers the table names, in its order, and the topic of each.
    QStringList Keys() const;
    QString Target(const QString& key) const;

private:
    QStringList FKeys;
    QHash<QString, QString> FByKey; // upper-case key -> topic
    QHash<int, QString> FByContext;
};
