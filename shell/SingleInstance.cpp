#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include "platform/base/Folders.h"

TSingleInstance::TSingleInstance(const QString& folder)
    : FFolder(folder)
{}

TSingleInstance::~TSingleInstance()
{
    for (const int lock : {FVantrel, FOSCE}) {
        if (lock >= 0) {
            ::close(lock);
        }
    }
}

QString TSingleInstance::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString TSingleInstance::AlreadyRunningMessage()
{
    return QStringLiteral("The program is already running.") + QString(30, QLatin1Char(' '));
}

bool TSingleInstance::Acquire()
{
    return !IsAlreadyRunning(QStringLiteral("OSCE"), FOSCE) && !IsAlreadyRunning(QStringLiteral("Vantrel"), FVantrel);
}

bool TSingleInstance::IsAlreadyRunning(const QString& name, int& lock) const
{
    MakeFolders(FFolder, PrivateFolderMode);
    const QByteArray path = QFile::encodeName(QDir(FFolder).filePath(name));
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        return true;
    }
    // Another copy holds it: the lock is not waited for. Nothing is synced to disk: the lock lives in the system, not
    // in the file.
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return true;
    }
    // Who holds it, in the lock-file format that other Qt programs read (process, program, host), so that one that
    // checks the file rather than the lock still sees a live holder and takes the file over once it has gone.
    const QByteArray holder =
        QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFile::encodeName(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName()) + '\n'
        + QSysInfo::machineHostName().toLocal8Bit() + '\n';
    if (::ftruncate(file, 0) != 0 || ::write(file, holder.constData(), std::size_t(holder.size())) < 0) {
        // The lock is held; the note of its holder is only a courtesy.
    }
    lock = file;
    return false;
}
