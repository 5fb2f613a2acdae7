#pragma once

#include <functional>
#include <optional>

#include <QMutex>
#include <QString>
#include <QStringList>

#include "service/kvHostVersion.h"
#include "service/kvSettings.h"

// The library's one configuration: the values hosts set (defaults from the host's version data) and the
// name=value lines of the resource file's "Configuration" entry, with the macros "%AppName%", "%AppVendor%" and
// "%AppVersion%" replaced. Safe to use from any thread.
class TkvConfiguration final
{
public:
    // Created on first use, with the host's version data as it is then.
    static TkvConfiguration& Instance();

    TkvConfiguration(const TkvConfiguration&) = delete;
    TkvConfiguration& operator=(const TkvConfiguration&) = delete;

    TkvSettings Settings() const;
    void Change(const std::function<void(TkvSettings&)>& change);
    // The host's version data as read when the configuration was created.
    const std::optional<TkvHostVersion>& HostVersion() const;

    // The value of the "Configuration" line named so (names compare without regard to case), or the default.
    QString ConfigValue(const QString& name, const QString& defaultValue = {});
    // A number in decimal, or hexadecimal after "$"; the default when missing or not a number.
    int ConfigInt(const QString& name, int defaultValue);
    // A text entry of the resource file with the macros replaced; nullopt when missing.
    std::optional<QString> ResourceText(const QString& name);
    QString ReplaceMacros(const QString& text) const;

    // The application's data folder (vendor/application/major.0 below the shared data folder), created when missing.
    QString DataFolder() const;
    // "4.2.1" gives "4.0"; a version without a "." after its first character is used whole.
    static QString DataFolderVersion(const QString& version);
    // "4,2,1,0" gives "4.2"; empty gives "1.0".
    static QString ShortVersion(const QString& productVersion);

private:
    TkvConfiguration();

    const QStringList& ConfigLines();

    mutable QMutex FLock;
    TkvSettings FSettings;
    std::optional<TkvHostVersion> FHostVersion;
    QStringList FLines;
    bool FLinesLoaded = false;
    int FLinesGeneration = -1;
};
