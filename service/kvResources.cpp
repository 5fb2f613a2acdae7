/*
 * Registers one Qt resource file at a time and reads its entries, and locates files for the
 * library by name. Data and Origin look entries up through EntryPathLocked, which loads the
 * default file when none is loaded. FLock guards the current file, its root and the generation;
 * the methods ending in Locked do not take it themselves.
 */
#include "service/kvResources.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace
{
    const QString DefaultFileName = QStringLiteral("CorbelinResources.rcc");

    // The folder of this library's own file.
    QString LibraryFolder()
    {
        Dl_info info {};
        // dladdr tells which file an address was loaded from, so this function's own address leads
        // to the library and not to the host program.
        if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) {
            return {};
        }
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
} // namespace

TkvResources& TkvResources::Instance()
{
    static TkvResources instance;
    return instance;
}

TkvResources::~TkvResources()
{
    UnloadLocked();
}

bool TkvResources::Load(const QString& fileName)
{
    QMutexLocker locker(&FLock);
    UnloadLocked();
    // If the load below fails, the next lookup may then try the default file once more.
    FTriedDefault = false;
    return LoadLocked(fileName);
}

std::optional<QByteArray> TkvResources::Data(const QString& name)
{
    QMutexLocker locker(&FLock);
    const QString path = EntryPathLocked(name);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QResource(path).uncompressedData();
}

std::optional<QString> TkvResources::Origin(const QString& name)
{
    QMutexLocker locker(&FLock);
    if (EntryPathLocked(name).isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo file(FFile);
    // For the entry "logo" of /opt/a.rcc, 5000 bytes long and changed 1000 ms after the epoch,
    // this gives "/opt/a.rcc|5000|1000|logo".
    return FFile + u'|' + QString::number(file.size()) + u'|' + QString::number(file.lastModified().toMSecsSinceEpoch())
           + u'|' + name;
}

QString TkvResources::EntryPathLocked(const QString& name)
{
    if (FRoot.isEmpty() && !FTriedDefault) {
        // Set before the attempt, so that a missing default file is not searched for at every
        // lookup.
        FTriedDefault = true;
        LoadLocked(DefaultFileName);
    }
    if (FRoot.isEmpty() || name.isEmpty()) {
        return {};
    }
    const QString path = QLatin1Char(':') + FRoot + QLatin1Char('/') + name;
    const QResource resource(path);
    // A folder inside the resource file is valid too, hence the second test.
    if (!resource.isValid() || !QFileInfo(resource.absoluteFilePath()).isFile()) {
        return {};
    }
    return path;
}

int TkvResources::Generation()
{
    QMutexLocker locker(&FLock);
    // Loads and unloads both raise the number: replacing a loaded file adds two, a failed
    // replacement one. Compare it for equality only.
    return FGeneration;
}

bool TkvResources::LoadLocked(const QString& fileName)
{
    const QString path = Locate(fileName);
    if (path.isEmpty()) {
        return false;
    }
    // Each load gets its own root, so that a replaced file never shadows or is shadowed by its predecessor.
    static int serial = 0;
    const QString root = QStringLiteral("/corbelin-resources/%1").arg(++serial);
    if (!QResource::registerResource(path, root)) {
        return false;
    }
    FFile = path;
    FRoot = root;
    ++FGeneration;
    return true;
}

void TkvResources::UnloadLocked()
{
    if (!FRoot.isEmpty()) {
        QResource::unregisterResource(FFile, FRoot);
        ++FGeneration;
    }
    FFile.clear();
    FRoot.clear();
}

QString TkvResources::Locate(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return {};
    }
    // A name with a slash is taken as a path and skips the folder search.
    if (fileName.contains(QLatin1Char('/'))) {
        const QFileInfo info(fileName);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    QStringList folders {LibraryFolder()};
    if (QCoreApplication::instance() != nullptr) {
        folders.append(QCoreApplication::applicationDirPath());
    }
    folders.append(qEnvironmentVariable("LD_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts));
    for (const QString& folder : std::as_const(folders)) {
        const QFileInfo info(QDir(folder).filePath(fileName));
        // LibraryFolder may give empty text, which QDir would take as the current directory.
        if (!folder.isEmpty() && info.isFile()) {
            return info.absoluteFilePath();
        }
    }
    return {};
}
