/*
 * Finds the user's and the computer's names, asking the environment before the password database
 * for the user.
 */
#include "platform/base/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>

QString SystemUserName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) {
            return name;
        }
    }
    // Looks up the effective user, which can differ from the one logged on.
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString SystemComputerName()
{
    return QSysInfo::machineHostName();
}
