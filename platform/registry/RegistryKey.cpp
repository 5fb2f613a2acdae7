/*
 * Turns each read or write of a key into its own pass over the hive file. Reads go through
 * LoadedHive, which takes no lock, and writes through ChangeHive, which holds one from before
 * loading until after saving. A key object holds just its root and path, so it has nothing to
 * close. Open is the way to get one, which ensures that the stored path is normalized.
 */
#include "platform/registry/RegistryKey.h"

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "platform/base/Folders.h"
#include "platform/registry/ConfigFolders.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryFile.h"

namespace
{
    const QString HiveName = QStringLiteral(VT_REGISTRY_COMPANY "/registry.ini");
    // How long a write waits for another program's write to the same hive.
    constexpr int LockWaitMs = 10000;

    // Reading without the lock works because Save replaces the file as a whole: a reader gets the
    // old or the new content, not a mixture.
    TRegistryFile LoadedHive(TRegistryRoot root)
    {
        TRegistryFile hive(TRegistryKey::HiveFileName(root));
        hive.Load();
        return hive;
    }

    // Runs a change on the hive under its lock and saves it; returns what the change returned.
    bool ChangeHive(TRegistryRoot root, const std::function<bool(TRegistryFile&)>& change)
    {
        const QString fileName = TRegistryKey::HiveFileName(root);
        // The folder has to exist before the lock file can be created in it.
        MakeFolders(QFileInfo(fileName).absolutePath(),
                    root == TRegistryRoot::rrLocalMachine ? MachineFolderMode : PrivateFolderMode);
        // The lock is a file of its own because Save replaces the hive file. It is released when
        // the function returns or throws.
        QLockFile lock(fileName + QStringLiteral(".lock"));
        if (!lock.tryLock(LockWaitMs)) {
            throw ERegistryError(QStringLiteral("Cannot lock the registry file \"%1\"").arg(fileName));
        }
        TRegistryFile hive(fileName);
        // Loading only after the lock is held keeps changes that another program saved during the
        // wait.
        hive.Load();
        const bool changed = change(hive);
        // A change that reports false, such as deleting a missing value, leaves the file
        // untouched.
        if (changed) {
            hive.Save();
        }
        return changed;
    }
} // namespace

bool TRegistryKey::KeyExists(TRegistryRoot root, const QString& path)
{
    return LoadedHive(root).HasKey(path);
}

std::optional<TRegistryKey> TRegistryKey::Open(TRegistryRoot root, const QString& path, bool create)
{
    const QString normal = TRegistryFile::NormalizePath(path);
    if (!LoadedHive(root).HasKey(normal)) {
        if (!create) {
            return std::nullopt;
        }
        // Another program may have created the key since the check above; AddKey then leaves it as
        // it is.
        ChangeHive(root, [&normal](TRegistryFile& hive) {
            hive.AddKey(normal);
            return true;
        });
    }
    return TRegistryKey(root, normal);
}

QString TRegistryKey::HiveFileName(TRegistryRoot root)
{
    if (root == TRegistryRoot::rrCurrentUser) {
        return UserConfigFolder() + u'/' + HiveName;
    }
    const QStringList folders = MachineConfigFolders();
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + u'/' + HiveName)) {
            return folder + u'/' + HiveName;
        }
    }
    // With no hive anywhere yet, the most preferred folder is where a write creates it.
    return folders.first() + u'/' + HiveName;
}

TRegistryKey::TRegistryKey(TRegistryRoot root, const QString& path)
    : FRoot(root)
    , FPath(path)
{}

TRegistryRoot TRegistryKey::Root() const
{
    return FRoot;
}

QString TRegistryKey::Path() const
{
    return FPath;
}

bool TRegistryKey::ValueExists(const QString& name) const
{
    return ReadString(name).has_value();
}

std::optional<QString> TRegistryKey::ReadString(const QString& name) const
{
    return LoadedHive(FRoot).Value(FPath, name);
}

std::optional<int> TRegistryKey::ReadInteger(const QString& name) const
{
    const std::optional<QString> text = ReadString(name);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // " 42 " gives 42; "4x", an empty text and "3000000000", which exceeds an int, give nullopt.
    const int value = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList TRegistryKey::ValueNames() const
{
    return LoadedHive(FRoot).ValueNames(FPath);
}

void TRegistryKey::WriteString(const QString& name, const QString& value) const
{
    ChangeHive(FRoot, [this, &name, &value](TRegistryFile& hive) {
        hive.SetValue(FPath, name, value);
        return true;
    });
}

void TRegistryKey::WriteInteger(const QString& name, int value) const
{
    WriteString(name, QString::number(value));
}

bool TRegistryKey::DeleteValue(const QString& name) const
{
    return ChangeHive(FRoot, [this, &name](TRegistryFile& hive) { return hive.RemoveValue(FPath, name); });
}
