/*
 * Gives scanning tests a temporary home and static helpers that write files, registry values and
 * port mappings for the code under test to find. The path tags and the settings file name are
 * reset on the way in and on the way out, so that neither carries over from one test to the next.
 */
#include "tests/scanning/ScanEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/registry/RegistryKey.h"
#include "foundation/PathTagTable.h"
#include "scanning/OMRIniFile.h"

TScanEnvironment::TScanEnvironment()
{
    ResetPathTagTable();
    ResetOMRIniFileName();
}

TScanEnvironment::~TScanEnvironment()
{
    // The body runs before FHome is destroyed, so the resets happen while the temporary home still
    // exists.
    ResetOMRIniFileName();
    ResetPathTagTable();
}

QString TScanEnvironment::Home() const
{
    return FHome.Path();
}

QString TScanEnvironment::SharedFolder() const
{
    return FHome.Path() + QStringLiteral("/var/lib/vantrel/Tarnwick/Common");
}

QString TScanEnvironment::IniFileName() const
{
    return SharedFolder() + QStringLiteral("/tarnomr.ini");
}

QByteArray TScanEnvironment::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty, so the result does not tell a missing file from
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TScanEnvironment::WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void TScanEnvironment::SetMachineValue(const QString& key, const QString& name, const QString& value)
{
    TRegistryKey::Open(TRegistryRoot::rrLocalMachine, key, true)->WriteString(name, value);
}

void TScanEnvironment::SetUserValue(const QString& key, const QString& name, const QString& value)
{
    TRegistryKey::Open(TRegistryRoot::rrCurrentUser, key, true)->WriteString(name, value);
}

void TScanEnvironment::MapPort(const QString& device, int number)
{
    const QString name = QStringLiteral("COM%1").arg(number);
    const auto map =
        TRegistryKey::Open(TRegistryRoot::rrLocalMachine, QStringLiteral("Hardware\\DeviceMap\\SerialComm"), true);
    // A device mapped before under this name may be a closed pseudo-terminal whose number another test process
    // has taken since: left in the map, the port could open that process's reader instead of this one.
    for (const QString& earlier : map->ValueNames()) {
        // With COM1 held by /dev/pts/4, mapping /dev/pts/7 to COM1 deletes the entry of
        // /dev/pts/4. An entry of the same device is left for WriteString to overwrite, so a
        // device has one number at a time.
        if (earlier != device && map->ReadString(earlier).value_or(QString()) == name) {
            map->DeleteValue(earlier);
        }
    }
    map->WriteString(device, name);
}
