#pragma once

#include <QByteArray>
#include <QString>

#include "tests/support/TestEnvironment.h"

// A temporary home with the shared data folders and both registry hives inside it, and the OMR settings file
// located afresh, for the scanning tests (GoogleTest and Qt Test alike).
class TScanEnvironment
{
public:
    TScanEnvironment();
    ~TScanEnvironment();
    TScanEnvironment(const TScanEnvironment&) = delete;
    TScanEnvironment& operator=(const TScanEnvironment&) = delete;

    QString Home() const;
    // The folder where the settings file is found first: the maker's shared folder.
    QString SharedFolder() const;
    QString IniFileName() const;

    static QByteArray ReadFile(const QString& fileName);
    static bool WriteFile(const QString& fileName, const QByteArray& bytes);
    static void SetMachineValue(const QString& key, const QString& name, const QString& value);
    static void SetUserValue(const QString& key, const QString& name, const QString& value);
    // Maps the port name to a device in the machine's port map, in place of any device mapped to it before.
    static void MapPort(const QString& device, int number);

private:
    TestSupport::TTempHome FHome;
};
