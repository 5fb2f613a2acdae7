/*
 * Chooses one place to read settings from and offers typed reads that behave according to that
 * place. The constructor makes the choice once, leaving either FFile or FKey to serve every later
 * read. ReadBool and ReadByte build on ReadInteger, which like ReadString first asks Text whether
 * the value is there. Text is where a missing value becomes either the caller's default or, for
 * the machine key, an error.
 */
#include "scanning/OMRSettingsSource.h"

#include <QFileInfo>

#include "platform/registry/RegistryError.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/MemIniFile.h"
#include "scanning/OMRIniFile.h"

namespace
{
    const QString OMRKey = QStringLiteral("Software\\Tarnwick\\OMR");

    // The registry stand-in reports its own errors; here they are settings errors like any other.
    template <typename F> auto RegistryCall(F&& call)
    {
        // The result of the call is passed through unchanged, and only ERegistryError is
        // converted; other exceptions leave as they are.
        try {
            return call();
        } catch (const ERegistryError& e) {
            throw EConvertError(e.Message());
        }
    }

    std::optional<TRegistryKey> OpenMachineKey(const QString& section)
    {
        const QString path = OMRKey + QLatin1Char('\\') + section;
        if (!TRegistryKey::KeyExists(TRegistryRoot::rrLocalMachine, path)
            || !CanWriteFile(TRegistryKey::HiveFileName(TRegistryRoot::rrLocalMachine))) {
            return std::nullopt;
        }
        return TRegistryKey::Open(TRegistryRoot::rrLocalMachine, path);
    }
} // namespace

TOMRSettingsSource::TOMRSettingsSource(const QString& section)
    : FSection(section)
{
    const QString fileName = GetOMRIniFileName();
    // An existing file is used for everything: a value it lacks gives the default and is not
    // looked up in the registry. FKind keeps its initial skFile.
    if (QFileInfo(fileName).isFile()) {
        FFile = std::make_unique<TMemIniFile>(fileName);
        return;
    }
    RegistryCall([this, &section] {
        FKey = OpenMachineKey(section);
        if (FKey) {
            FKind = skMachineKey;
            return;
        }
        FKind = skUserKey;
        // This call is made only to have the parent key created, so its result is dropped. The
        // subkey is opened without the create flag, and when FKey stays empty, reads give their
        // defaults.
        TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OMRKey, true);
        FKey = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OMRKey + QLatin1Char('\\') + section);
    });
}

TOMRSettingsSource::~TOMRSettingsSource() = default;

TOMRSettingsSource::TSourceKind TOMRSettingsSource::Kind() const
{
    return FKind;
}

QString TOMRSettingsSource::Place() const
{
    // The last case names the key that was looked for, so that a message has a place to show even
    // when no key is open.
    return FFile ? FFile->FileName() : (FKey ? FKey->Path() : OMRKey + QLatin1Char('\\') + FSection);
}

std::optional<QString> TOMRSettingsSource::Text(const QString& name) const
{
    if (FFile) {
        if (!FFile->ValueExists(FSection, name)) {
            return std::nullopt;
        }
        return FFile->ReadString(FSection, name, QString());
    }
    if (!FKey) {
        return std::nullopt;
    }
    const std::optional<QString> text = RegistryCall([this, &name] { return FKey->ReadString(name); });
    if (!text && FKind == skMachineKey) {
        throw EConvertError(QStringLiteral("The value \"%1\" is missing from the registry key %2.").arg(name, Place()));
    }
    return text;
}

bool TOMRSettingsSource::ValueExists(const QString& name) const
{
    if (FFile) {
        return FFile->ValueExists(FSection, name);
    }
    return FKey && RegistryCall([this, &name] { return FKey->ValueExists(name); });
}

QString TOMRSettingsSource::ReadString(const QString& name, const QString& defaultValue) const
{
    return Text(name).value_or(defaultValue);
}

int TOMRSettingsSource::ReadInteger(const QString& name, int defaultValue) const
{
    // For the file the text only tells whether the value exists; the conversion is left to
    // TMemIniFile below.
    const std::optional<QString> text = Text(name);
    if (!text) {
        return defaultValue;
    }
    if (FFile) {
        return FFile->ReadInteger(FSection, name, defaultValue);
    }
    bool ok = false;
    // Surrounding blanks are accepted and the number is read as decimal: " 40 " gives 40, while
    // "0x28" fails.
    const int value = text->trimmed().toInt(&ok);
    if (!ok && FKind == skMachineKey) {
        throw EConvertError(
            QStringLiteral("The value \"%1\" of the registry key %2 is not a number.").arg(name, Place()));
    }
    // Only the user key can get here with text that is not a number, and it takes the default.
    return ok ? value : defaultValue;
}

bool TOMRSettingsSource::ReadBool(const QString& name, bool defaultValue) const
{
    // Every number but 0 counts as true, so 2 and -1 do as well.
    return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

quint8 TOMRSettingsSource::ReadByte(const QString& name, quint8 defaultValue) const
{
    const int value = ReadInteger(name, defaultValue);
    // The range is tested before the cast, which would otherwise turn 300 into 44 without notice.
    // This applies to all three sources.
    if (value < 0 || value > 255) {
        throw EConvertError(QStringLiteral("The value \"%1\" (%2) in %3 must lie between 0 and 255.")
                                .arg(name, QString::number(value), Place()));
    }
    return static_cast<quint8>(value);
}
