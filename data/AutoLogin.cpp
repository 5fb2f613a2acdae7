/*
 * Reads a log-on from an ini file, but only after the file's owner and permissions have passed a
 * check, and reports the outcome as a status.
 */
#include "data/AutoLogin.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"

QString TAutoLogin::DefaultFileName()
{
    return GetLocalAppDataDir(true) + QStringLiteral("autologin.ini");
}

TAutoLogin TAutoLogin::Read(const QString& fileName)
{
    TAutoLogin result;
    const QString name = fileName.isEmpty() ? DefaultFileName() : fileName;
    const QFileInfo info(name);
    if (!info.isFile()) {
        return result;
    }
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Mode 0600 passes, while 0640 sets ReadGroup and is refused. The test comes before the
    // parsing, so a refused file leaves User and Password empty.
    if ((info.permissions() & others) != 0 || info.ownerId() != geteuid()) {
        result.Status = alRefused;
        result.Message =
            QStringLiteral("The automatic log-on file \"%1\" is not used because it belongs to another "
                           "user or other users can read or change it. Make it readable by its owner only (chmod 600).")
                .arg(QDir::toNativeSeparators(name));
        return result;
    }
    const TMemIniFile ini(name);
    result.User = ini.ReadString(QStringLiteral("Login"), QStringLiteral("User"), QString());
    result.Password = ini.ReadString(QStringLiteral("Login"), QStringLiteral("Password"), QString());
    // One of the two is enough for alReady: a file with only a user counts.
    result.Status = result.User.isEmpty() && result.Password.isEmpty() ? alEmpty : alReady;
    return result;
}
