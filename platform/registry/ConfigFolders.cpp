/*
 * Takes the folders from the XDG variables, where an empty variable counts as unset.
 */
#include "platform/registry/ConfigFolders.h"

#include <QDir>

QString UserConfigFolder()
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : folder;
}

QStringList MachineConfigFolders()
{
    // Empty parts are dropped: ":/a::/b" gives "/a" and "/b", and ":" alone gives the default, so
    // the list is never empty.
    QStringList folders = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    if (folders.isEmpty()) {
        folders.append(QStringLiteral("/etc/xdg"));
    }
    return folders;
}
