/*
 * Sets up a temporary home for a scanning test, with path tags and settings file name reset before
 * and after it, and writes the files and registry values a test starts from.
 */
#include "tests/scanning/ScanningFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/registry/RegistryKey.h"
#include "foundation/PathTagTable.h"
#include "scanning/OMRIniFile.h"

TScanningFixture::TScanningFixture()
{
    ResetPathTagTable();
    ResetOMRIniFileName();
}

TScanningFixture::~TScanningFixture()
{
    // Both resets run before the members are destroyed, thus while the temporary home is still
    // there.
    ResetOMRIniFileName();
    ResetPathTagTable();
}

QString TScanningFixture::Home() const
{
    return FHome.Path();
}

QString TScanningFixture::SharedFolder() const
{
    return FHome.Path() + QStringLiteral("/var/lib/vantrel/Tarnwick/Common");
}

QString TScanningFixture::IniFileName() const
{
    return SharedFolder() + QStringLiteral("/tarnomr.ini");
}

QByteArray TScanningFixture::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TScanningFixture::WriteFile(const QString& fileName, const QByteArray& bytes)
{
    // The folders are made first, because QFile creates a file but not the folders above it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // A failed ASSERT_TRUE returns from this function only; the calling test goes on unless it
    // checks for the failure itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TScanningFixture::SetMachineValue(const QString& key, const QString& name, const QString& value)
{
    TRegistryKey::Open(TRegistryRoot::rrLocalMachine, key, true)->WriteString(name, value);
}

void TScanningFixture::SetUserValue(const QString& key, const QString& name, const QString& value)
{
    TRegistryKey::Open(TRegistryRoot::rrCurrentUser, key, true)->WriteString(name, value);
}
