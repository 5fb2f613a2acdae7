#include "shell/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/base/Folders.h"

TSingleInstance::TSingleInstance(const QString& folder)
    : FFolder(folder)
{}

TSingleInstance::~TSingleInstance() = default;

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

bool TSingleInstance::IsAlreadyRunning(const QString& name, std::unique_ptr<QLockFile>& lock) const
{
    MakeFolders(FFolder, PrivateFolderMode);
    auto file = std::make_unique<QLockFile>(QDir(FFolder).filePath(name));
    // Never stale by age: only a lock whose process is gone is taken over.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) {
        return true;
    }
    lock = std::move(file);
    return false;
}
