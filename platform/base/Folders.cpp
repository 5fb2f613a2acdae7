#include "platform/base/Folders.h"

#include <cerrno>

#include <sys/stat.h>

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
