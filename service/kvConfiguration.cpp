/*
 * Holds the settings that hosts change and looks up values in the resource file. The constructor
 * fills the settings from the host's version data, and Change overwrites them later. Lookups read
 * the cached lines under FLock and then replace macros from a fresh copy of the settings. FLock is
 * not recursive, so code that holds it must not call Settings, Change or anything that uses them.
 */
#include "service/kvConfiguration.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/base/Folders.h"
#include "service/kvResources.h"

TkvConfiguration& TkvConfiguration::Instance()
{
    static TkvConfiguration instance;
    return instance;
}

TkvConfiguration::TkvConfiguration()
    : FHostVersion(TkvHostVersion::Read())
{
    const auto item = [this](const char* name) {
        return FHostVersion ? FHostVersion->Value(QString::fromLatin1(name)) : QString();
    };
    // Name and vendor get a fallback because both become folder names in DataFolder.
    FSettings.AppName = item("ProductName");
    if (FSettings.AppName.isEmpty()) {
        FSettings.AppName = QStringLiteral("Unknown");
    }
    FSettings.Vendor = item("CompanyName");
    if (FSettings.Vendor.isEmpty()) {
        FSettings.Vendor = QStringLiteral("Tarnwick");
    }
    FSettings.AppVersion = ShortVersion(item("ProductVersion"));
    FSettings.UpdateAppCode = item("InternalName");
    FSettings.UpdateVersion = item("FileVersion");
}

TkvSettings TkvConfiguration::Settings() const
{
    QMutexLocker locker(&FLock);
    return FSettings;
}

void TkvConfiguration::Change(const std::function<void(TkvSettings&)>& change)
{
    QMutexLocker locker(&FLock);
    change(FSettings);
}

const std::optional<TkvHostVersion>& TkvConfiguration::HostVersion() const
{
    return FHostVersion;
}

QString TkvConfiguration::ConfigValue(const QString& name, const QString& defaultValue)
{
    QString value;
    bool found = false;
    {
        // The lock covers only the search. ReplaceMacros below takes it again through Settings, so
        // it has to run after this block has ended.
        QMutexLocker locker(&FLock);
        for (const QString& line : ConfigLines()) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // The first "=" splits the line, so "Link=a=b" gives "a=b". A line without "=" or
            // starting with it is skipped, and the first matching name wins.
            if (equals > 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0) {
                value = line.mid(equals + 1);
                found = true;
                break;
            }
        }
    }
    // "Name=" counts as found and gives an empty text, not the default. The default is returned
    // without replacing macros.
    return found ? ReplaceMacros(value) : defaultValue;
}

int TkvConfiguration::ConfigInt(const QString& name, int defaultValue)
{
    const QString text = ConfigValue(name).trimmed();
    bool ok = false;
    // "$1F" gives 31 and "31" gives 31. An empty text or a number too large for int leaves ok
    // false, and the default is used.
    const int value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

std::optional<QString> TkvConfiguration::ResourceText(const QString& name)
{
    const std::optional<QByteArray> data = TkvResources::Instance().Data(name);
    if (!data) {
        return std::nullopt;
    }
    return ReplaceMacros(QString::fromUtf8(*data));
}

QString TkvConfiguration::ReplaceMacros(const QString& text) const
{
    // Spares texts without macros the lock and the copy of the settings.
    if (!text.contains(QLatin1Char('%'))) {
        return text;
    }
    const TkvSettings settings = Settings();
    QString result = text;
    // The replacements run one after another on the same text, so their order counts: an AppName
    // of "Demo %AppVersion%" has its version filled in by the last step, while "%AppName%" inside
    // the vendor stays as it is.
    result.replace(QStringLiteral("%AppName%"), settings.AppName, Qt::CaseInsensitive);
    result.replace(QStringLiteral("%AppVendor%"), settings.Vendor, Qt::CaseInsensitive);
    result.replace(QStringLiteral("%AppVersion%"), settings.AppVersion, Qt::CaseInsensitive);
    return result;
}

QString TkvConfiguration::DataFolder() const
{
    const TkvSettings settings = Settings();
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(settings.Vendor + QLatin1Char('/') + settings.AppName + QLatin1Char('/')
                                         + DataFolderVersion(settings.AppVersion));
    MakeFolders(folder, PrivateFolderMode);
    // The trailing slash lets callers append a file name directly.
    return folder + QLatin1Char('/');
}

QString TkvConfiguration::DataFolderVersion(const QString& version)
{
    // The search starts at the second character: "12.7.3" finds the dot at 2 and gives "12.0", and
    // "7" has none and stays "7".
    const qsizetype dot = version.indexOf(QLatin1Char('.'), 1);
    return dot < 0 ? version : version.left(dot) + QStringLiteral(".0");
}

QString TkvConfiguration::ShortVersion(const QString& productVersion)
{
    QString version = productVersion.trimmed();
    version.replace(QLatin1Char(','), QLatin1Char('.'));
    if (version.isEmpty()) {
        return QStringLiteral("1.0");
    }
    QStringList numbers = version.split(QLatin1Char('.'));
    for (QString& number : numbers) {
        number = number.trimmed();
    }
    // Takes at most two numbers: "10 , 3, 5" gives "10.3", and a lone "7" stays "7".
    return numbers.mid(0, 2).join(QLatin1Char('.'));
}

// The caller must hold FLock for the call and for as long as it uses the returned reference, since
// a later call may refill the list.
const QStringList& TkvConfiguration::ConfigLines()
{
    // Read once from the resource file, again only when the file is replaced; while the entry is missing every
    // lookup tries again.
    const int generation = TkvResources::Instance().Generation();
    if (!FLinesLoaded || generation != FLinesGeneration) {
        FLines.clear();
        FLinesLoaded = false;
        if (const std::optional<QByteArray> data = TkvResources::Instance().Data(QStringLiteral("Configuration"))) {
            // Each of CR LF, LF and CR ends a line (a plain split: a regular expression costs the first splash more
            // than the file it reads).
            QString text = QString::fromUtf8(*data);
            // CR LF goes first; otherwise its two characters would become two line ends with an
            // empty line between them.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            FLines = text.split(QLatin1Char('\n'));
            FLinesLoaded = true;
        }
        FLinesGeneration = TkvResources::Instance().Generation();
    }
    return FLines;
}
