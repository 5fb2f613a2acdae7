/*
 * Loads the guide's topic table once, in the constructor, into two lookups: one by upper-case key
 * and one by context number. Finding a topic tries the number first, then the window part of the
 * help key, and ends at the contents page. Later changes to the table file are not seen by an
 * existing object.
 */
#include "foundation/HelpTopics.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/TextUtils.h"

QString THelpTopics::InstalledFolder()
{
    return QDir(GetAppDir()).filePath(QStringLiteral("help"));
}

QString THelpTopics::InstalledContents()
{
    const QString contents = QDir(InstalledFolder()).filePath(ContentsPage);
    return QFileInfo::exists(contents) ? contents : QString();
}

THelpTopics::THelpTopics(const QString& folder)
{
    const QString fileName = QDir(folder).filePath(TableFile);
    if (!QFileInfo::exists(fileName)) {
        return;
    }
    const TMemIniFile table(fileName);
    for (const QString& key : table.ReadSection(TableSection)) {
        const QString topic = table.ReadString(TableSection, key, QString()).trimmed();
        // A key without a page is left out entirely, so its context falls back like one the table
        // does not name.
        if (topic.isEmpty()) {
            continue;
        }
        FKeys.append(key);
        FByKey.insert(key.toUpper(), topic);
        bool isNumber = false;
        const int number = key.toInt(&isNumber);
        // A number stands for itself; a help key for the context computed from it.
        FByContext.insert(isNumber ? number : HashString(key), topic);
    }
}

QString THelpTopics::TopicFor(int context, const QString& helpKey) const
{
    if (const auto found = FByContext.constFind(context); found != FByContext.cend()) {
        return *found;
    }
    // A purpose the table does not name falls back to its window's own topic.
    const qsizetype separator = helpKey.indexOf(QLatin1Char('_'));
    // For "TOrderForm_Print" the topic of "TOrderForm" is looked up. A key without "_", or
    // starting with it, has no window part to try.
    if (separator > 0) {
        if (const auto found = FByKey.constFind(helpKey.left(separator).toUpper()); found != FByKey.cend()) {
            return *found;
        }
    }
    return ContentsPage;
}

QStringList THelpTopics::Keys() const
{
    return FKeys;
}

QString THelpTopics::Target(const QString& key) const
{
    // A key the table does not hold gives an empty text here, not the contents page.
    return FByKey.value(key.toUpper());
}
