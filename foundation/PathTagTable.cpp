/*
 * Computes the value of each path tag from the environment, the standard folders and the program's
 * version data, and keeps the result as one table shared by all threads. PathTagTable builds it
 * under a lock on first use by turning the fixed rows into definitions, and hands out copies. The
 * other functions work without the table: they look up folders and environment variables afresh at
 * each call, and create folders with the permissions that the common data folder needs.
 */
#include "foundation/PathTagTable.h"

#include <mutex>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "platform/base/Folders.h"
#include "platform/base/SystemNames.h"
#include "foundation/Exceptions.h"
#include "foundation/PathTagLog.h"
#include "foundation/TwVersionInfo.h"

namespace
{
    // The shell folder numbers the stored names were written with, and what stands for each here: the XDG
    // folders of the user, the shared common data folder, and the usual places of a Linux system.
    enum TStandardFolder : int
    {
        sfMyDocuments = 5,
        sfMyTemplates = 21,
        sfDesktop = 16,
        sfCommonDesktop = 25,
        sfAppData = 26,
        sfLocalAppData = 28,
        sfCommonAppData = 35,
        sfWindows = 36,
        sfProgramFiles = 38,
        sfMyPictures = 39,
        sfCommonProgramFiles = 43,
        sfCommonDocuments = 46
    };

    struct TFolderMapping
    {
        int FolderId;
        QString (*Resolve)();
    };

    QString UserLocation(QStandardPaths::StandardLocation location)
    {
        return QStandardPaths::writableLocation(location);
    }

    const TFolderMapping FolderMappings[] = {
        {sfDesktop, [] { return UserLocation(QStandardPaths::DesktopLocation); }},
        {sfCommonDesktop, [] { return QString(); }}, // no desktop shared by all users
        {sfMyPictures, [] { return UserLocation(QStandardPaths::PicturesLocation); }},
        {sfMyTemplates, [] { return UserLocation(QStandardPaths::TemplatesLocation); }},
        {sfMyDocuments, [] { return UserLocation(QStandardPaths::DocumentsLocation); }},
        {sfCommonDocuments, [] { return CommonAppDataRoot() + QStringLiteral("/Documents"); }},
        {sfLocalAppData, [] { return UserLocation(QStandardPaths::GenericDataLocation); }}, // XDG_DATA_HOME
        {sfAppData, [] { return UserLocation(QStandardPaths::GenericConfigLocation); }},    // XDG_CONFIG_HOME
        {sfCommonAppData, [] { return CommonAppDataRoot(); }},
        {sfCommonProgramFiles, [] { return QStringLiteral("/usr/share"); }},
        {sfProgramFiles, [] { return QStringLiteral("/opt"); }},
        {sfWindows, [] { return QStringLiteral("/etc"); }}, // where machine-wide settings files live
    };

    struct TTagRow
    {
        const char* Name;
        int Id;
        bool SkipEncode;
    };

    // The order decides reverse expansion: more specific folders first.
    const TTagRow TagRows[] = {
        {"%AppDir%", ptiAppDir, false},
        {"%Temp%", ptiTempDir, false},
        {"%Tmp%", ptiEnvironment, false},
        {"%Desktop%", sfDesktop, false},
        {"%CommonDesktop%", sfCommonDesktop, false},
        {"%MyPictures%", sfMyPictures, false},
        {"%MyTemplates%", sfMyTemplates, false},
        {"%MyDocuments%", sfMyDocuments, false},
        {"%CommonDocuments%", sfCommonDocuments, false},
        {"%LocalAppData%", sfLocalAppData, false},
        {"%AppData%", sfAppData, false},
        {"%CommonAppData%", sfCommonAppData, false},
        {"%CommonProgramFiles%", sfCommonProgramFiles, false},
        {"%ProgramFiles%", sfProgramFiles, false},
        {"%SystemRoot%", sfWindows, false},
        {"%SystemDrive%", ptiEnvironment, false},
        {"%AppName%", ptiAppName, true},
        {"%FileDate%", ptiFileDate, true},
        {"%UserName%", ptiUserName, true},
        {"%MajorVersion%", ptiMajorVersion, true},
        {"%MinorVersion%", ptiMinorVersion, true},
        {"%CompanyName%", ptiVersionString, true},
        {"%FileDescription%", ptiVersionString, true},
        {"%FileVersion%", ptiVersionString, true},
        {"%InternalName%", ptiVersionString, true},
        {"%LegalCopyright%", ptiVersionString, true},
        {"%LegalTrademarks%", ptiVersionString, true},
        {"%OriginalFilename%", ptiVersionString, true},
        {"%ProductName%", ptiVersionString, true},
        {"%ProductVersion%", ptiVersionString, true},
        {"%Url%", ptiVersionString, true},
        {"%Email%", ptiVersionString, true},
        {"%Comments%", ptiVersionString, true},
    };

    // "/tmp/" becomes "/tmp", so that a tag can be followed by a separator in a stored name. The
    // root alone becomes empty, and reverse expansion skips rows with an empty value.
    QString WithoutTrailingSeparator(QString path)
    {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        return path == QStringLiteral("/") ? QString() : path;
    }

    // Throwing here ends the building of the table. Nothing is stored then, so the next use of
    // PathTagTable tries again.
    QString UserName()
    {
        const QString name = SystemUserName();
        if (name.isEmpty()) {
            throw ETwError(QStringLiteral("The name of the logged-on user cannot be read."));
        }
        return name;
    }

    QString TempDir()
    {
        // TMP wins over TEMP, and a variable that is set but empty counts as not set. Qt's own
        // choice is the last resort.
        for (const char* name : {"TMP", "TEMP"}) {
            const QString value = qEnvironmentVariable(name);
            if (!value.isEmpty()) {
                return WithoutTrailingSeparator(value);
            }
        }
        return WithoutTrailingSeparator(QDir::tempPath());
    }

    QString FileDate()
    {
        const QDateTime written = QFileInfo(TTwVersionInfo::ProgramFileName()).lastModified();
        if (!written.isValid()) {
            return QString();
        }
        const QLocale locale;
        const QString date = locale.toString(written.date(), QLocale::ShortFormat);
        // A time of exactly midnight is left out and the date stands alone.
        if (written.time() == QTime(0, 0)) {
            return date;
        }
        // The long format carries the seconds, but also a "t" for the time zone. Removing the
        // letter can leave a blank at an end, as in "HH:mm:ss ", which the trimming below takes
        // away.
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        timeFormat.remove(QLatin1Char('t')); // the time zone is not part of the time
        return date + QLatin1Char(' ') + written.time().toString(timeFormat.trimmed());
    }

    QString ComputeValue(const TPathReplacementDefinition& row)
    {
        // Cuts off the percent signs: "%AppDir%" has 8 characters, so 6 are taken from index 1,
        // giving "AppDir". Environment and version rows are looked up by this bare name, so
        // renaming such a tag changes what it reads.
        const QString bareName = row.Name.mid(1, row.Name.size() - 2);
        switch (row.Id) {
        case ptiEnvironment:
            return EnvironmentValue(bareName);
        case ptiVersionString:
            return ProgramVersionInfo().GetVersionString(bareName);
        case ptiAppDir:
            // This value ends with a separator, unlike the standard folders and the temporary
            // folder. Code that joins a name to a tag value has to cope with both forms.
            return QFileInfo(TTwVersionInfo::ProgramFileName()).absolutePath() + QLatin1Char('/');
        case ptiAppName:
            return QFileInfo(TTwVersionInfo::ProgramFileName()).completeBaseName();
        case ptiUserName:
            return UserName();
        case ptiMajorVersion:
            return TTwVersionInfo::GetVersionField(ProgramVersionInfo().ProductVersion(), 0, true);
        case ptiMinorVersion:
            return TTwVersionInfo::GetVersionField(ProgramVersionInfo().ProductVersion(), 1, true);
        case ptiTempDir:
            return TempDir();
        case ptiFileDate:
            return FileDate();
        default:
            break;
        }
        // Ids from 0 up arrive here. An empty folder is logged but is no error: %CommonDesktop%
        // has none on this platform, so it leaves such an entry at every build while the log is
        // on.
        const QString folder = StandardFolderPath(row.Id);
        if (folder.isEmpty()) {
            TPathTagLog::Write(QStringLiteral("Invalid pidl: "), QString::number(row.Id), QString());
        }
        return folder;
    }

    QList<TPathReplacementDefinition> BuildTable()
    {
        QList<TPathReplacementDefinition> table;
        table.reserve(std::size(TagRows));
        for (const TTagRow& source : TagRows) {
            TPathReplacementDefinition row;
            row.Id = source.Id;
            row.Name = QString::fromLatin1(source.Name);
            row.SkipEncode = source.SkipEncode;
            // Id and Name must be set before this call, since the value is computed from them.
            row.Value = ComputeValue(row);
            TPathTagLog::Write(QStringLiteral("Environment"), row.Name, row.Value);
            table.append(row);
        }
        return table;
    }

    struct TTableState
    {
        // Guards Table for building, copying and resetting.
        std::mutex Lock;
        std::optional<QList<TPathReplacementDefinition>> Table;
    };

    TTableState& TableState()
    {
        static TTableState state;
        return state;
    }
} // namespace

QList<TPathReplacementDefinition> PathTagTable()
{
    TTableState& state = TableState();
    // The lock is held during the whole build, so two threads cannot build at once. Nothing called
    // from BuildTable may come back to PathTagTable or ResetPathTagTable, as the mutex is not
    // recursive. A log that cannot be written makes the build throw and leaves the table unset.
    std::lock_guard guard(state.Lock);
    if (!state.Table) {
        state.Table = BuildTable();
    }
    // The caller gets its own copy, which stays valid when another thread resets the table.
    return *state.Table;
}

void ResetPathTagTable()
{
    TTableState& state = TableState();
    std::lock_guard guard(state.Lock);
    state.Table.reset();
}

const TTwVersionInfo& ProgramVersionInfo()
{
    // Created at the first call and kept until the program ends, so references to it may be held.
    // ResetPathTagTable does not renew it.
    static const TTwVersionInfo info;
    return info;
}

QString StandardFolderPath(int folderId)
{
    for (const TFolderMapping& mapping : FolderMappings) {
        if (mapping.FolderId == folderId) {
            // Resolved at each call: a changed folder shows here at once, but in the tag table
            // only after a reset.
            return WithoutTrailingSeparator(mapping.Resolve());
        }
    }
    return QString();
}

QString CommonAppDataRoot()
{
    const QString configured = qEnvironmentVariable("VT_COMMON_APPDATA");
    if (!configured.isEmpty()) {
        // Cleaned because IsBelowCommonRoot compares text: "/srv//data/" must become "/srv/data"
        // to match cleaned paths.
        return WithoutTrailingSeparator(QDir::cleanPath(configured));
    }
    return QStringLiteral("/var/lib/") + ProgramVersionInfo().ProductName().toLower();
}

QString EnvironmentValue(const QString& name)
{
    if (name.isEmpty()) {
        return QString();
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The exact spelling goes first, since variables differing only in case can exist side by
    // side. Only when it is absent does the search below ignore case, so "Tmp" finds TMP.
    if (environment.contains(name)) {
        return environment.value(name);
    }
    const QStringList keys = environment.keys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return environment.value(key);
        }
    }
    return QString();
}

namespace
{
    bool IsBelowCommonRoot(const QString& path)
    {
        // The added separator keeps a neighbour such as "/srv/data2" from counting as below
        // "/srv/data", and leaves out the root folder itself. The comparison is on text, so
        // symbolic links are not followed.
        return QDir::cleanPath(QDir(path).absolutePath()).startsWith(CommonAppDataRoot() + QLatin1Char('/'));
    }
} // namespace

void ShareIfCommon(const QString& path)
{
    const QFileInfo info(path);
    if (!IsBelowCommonRoot(path) || !info.exists()) {
        return;
    }
    // Rights are only added to those already there. The result of setting them is not checked, so
    // a file owned by someone else simply keeps its own.
    QFile::Permissions permissions = info.permissions() | QFile::ReadGroup | QFile::WriteGroup;
    if (info.isDir()) {
        // Without the execute right the group could not enter the folder, whatever its read and
        // write rights.
        permissions |= QFile::ExeGroup;
    }
    QFile::setPermissions(path, permissions);
}

bool CreateFolder(const QString& folder)
{
    // The missing folders are noted before any is created, since afterwards new and old ones look
    // alike. With "/srv/data" present, "/srv/data/a/b" notes "/srv/data/a/b" and "/srv/data/a".
    QStringList missing;
    for (QString current = QDir::cleanPath(folder); !QFileInfo::exists(current);) {
        missing.append(current);
        const QString parent = QFileInfo(current).path();
        // The parent of "/" is "/" itself, so the walk must end here instead of repeating.
        if (parent == current) {
            break;
        }
        current = parent;
    }
    if (!MakeFolders(folder, IsBelowCommonRoot(folder) ? MachineFolderMode : PrivateFolderMode)) {
        return false;
    }
    // Only folders that were missing are shared; those already there keep the permissions they
    // have.
    for (const QString& created : missing) {
        ShareIfCommon(created);
    }
    return true;
}
