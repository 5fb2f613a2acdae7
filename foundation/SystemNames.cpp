/*
 * Looks up who is running the program and on which computer.
 */
#include "foundation/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>

QString SystemUserName()
{
    const QString fromEnvironment = qEnvironmentVariable("USER");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // Goes by the effective user ID, which can differ from the user who started the process.
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString SystemComputerName()
{
    return QSysInfo::machineHostName().left(15);
}
