#include "platform/base/Folders.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool MakeFolders(const QString& folder, unsigned mode)
{
    if (folder.isEmpty()) {
        return false;
    }
    QStringList missing;
    for (QString current = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) {
            break;
        }
        current = parent;
    }
    for (const QString& created : std::as_const(missing)) {
        const QByteArray path = QFile::encodeName(created);
        if (::mkdir(path.constData(), mode) != 0) {
            if (errno == EEXIST) {
                continue; // made by another program meanwhile: its own mode stands
            }
            return false;
        }
        // mkdir takes the umask away from the mode; chmod does not.
        if (::chmod(path.constData(), mode) != 0) {
            return false;
        }
    }
    return QFileInfo(folder).isDir();
}

QString FolderRefusal(const QString& folder)
{
    if (folder.isEmpty()) {
        return QString();
    }
    const auto refusal = [](const QString& place, int error) {
        return QDir::toNativeSeparators(place) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    };
    // Up to the nearest folder that exists: that one must take new entries (write and search rights, a file system
    // not mounted read-only) for the missing ones below it to be made.
    for (QString current = QDir::cleanPath(QDir(folder).absolutePath());;) {
        const QByteArray path = QFile::encodeName(current);

        struct stat status
        {
        };

        if (::stat(path.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                return refusal(current, ENOTDIR);
            }
            if (::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
                return refusal(current, errno);
            }
            return QString();
        }
        // A missing folder, or one below a plain file: the place to name is further up.
        if (errno != ENOENT && errno != ENOTDIR) {
            return refusal(current, errno);
        }
        const QString parent = QFileInfo(current).path();
        if (parent == current) {
            return refusal(current, ENOENT);
        }
        current = parent;
    }
}
