#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/registry/RegistryKey.h"

class TMemIniFile;

// Where the reader and port settings are read from, in this order: the settings file when it exists; else the
// machine's registry key "Software\Tarnwick\OMR\<section>" when it exists and may be opened with full access (a
// machine hive the user cannot write counts as missing); else the user's key "Software\Tarnwick\OMR", created
// empty when missing, whose subkey <section> is read like a file section. Nothing is ever written here.
class TOMRSettingsSource final
{
public:
    enum TSourceKind
    {
        skFile,
        skMachineKey,
        skUserKey
    };

    explicit TOMRSettingsSource(const QString& section);
    ~TOMRSettingsSource();
    TOMRSettingsSource(const TOMRSettingsSource&) = delete;
    TOMRSettingsSource& operator=(const TOMRSettingsSource&) = delete;

    TSourceKind Kind() const;

    // The machine key holds every value it is read for, as the registry keeps them: reading a value it lacks, or a
    // number that is not one, raises EConvertError. The file and the user key give the default instead.
    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name, const QString& defaultValue) const;
    int ReadInteger(const QString& name, int defaultValue) const;
    bool ReadBool(const QString& name, bool defaultValue) const;
    // A value that fills one byte: raises EConvertError outside 0 to 255.
    quint8 ReadByte(const QString& name, quint8 defaultValue) const;

private:
    std::optional<QString> Text(const QString& name) const;
    QString Place() const;

    QString FSection;
    TSourceKind FKind = skFile;
    std::unique_ptr<TMemIniFile> FFile;
    std::optional<TRegistryKey> FKey;
};
