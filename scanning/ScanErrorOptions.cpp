/*
 * Loads and saves the scan-error options and the log file name, in one of two stores picked by
 * UsesSettingsTable: the settings table when Root is set, otherwise the product's ini file. Both
 * directions call CompleteFolders first, because the default log name, the ini file's path and the
 * "TEMP+" prefix are built from those folders. The stores write the log file name differently, as
 * path tags in the table and with "TEMP+" in the ini file, so each reading branch must undo what
 * its writing branch did.
 */
#include "scanning/ScanErrorOptions.h"

#include <QFileInfo>

#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "foundation/PathTags.h"
#include "foundation/StandardFolders.h"

namespace
{
    const QString ScanningSection = QStringLiteral("Scanning");
    const QString ScanErrorKey = QStringLiteral("Scan Error");
    const QString LogFileKey = QStringLiteral("Log File");
    // Stands for the temporary folder at the start of a stored log file name, and only there: a name that holds it
    // further in is kept as it is.
    const QString TempTag = QStringLiteral("TEMP+");
    // The ten low bits, one for each TScanOption: a stored 1543 (1024 + 519) is read as 519.
    constexpr unsigned OptionBits = 0x3FF;
} // namespace

bool TScanErrorOptions::UsesSettingsTable() const
{
    // A root names the settings table as the store: a connection let go of since (the program connected again) does
    // not make the machine's ini file the store instead.
    return !Root.isEmpty();
}

void TScanErrorOptions::CompleteFolders()
{
    // Only empty folders are filled in, so a folder set by the caller is kept.
    if (TempFolder.isEmpty()) {
        TempFolder = GetLocalAppDataDir(true);
    }
    if (DataDir.isEmpty()) {
        DataDir = GetCommonAppDataDir(true);
    }
    if (IniDir.isEmpty()) {
        IniDir = GetCommonAppDataDir(true);
    }
}

QString TScanErrorOptions::IniFileName() const
{
    // Joined without a separator, so IniDir has to end with one.
    return IniDir + GetProductName() + QStringLiteral(".ini");
}

bool TScanErrorOptions::GetScanErrorOptions()
{
    CompleteFolders();
    const QString defaultLog = TempFolder + QStringLiteral("scanlog.txt");
    unsigned value = DefaultScanOptions;
    // Set before a store is chosen: with no root and no ini file, these defaults are the result.
    ScanLogFile = defaultLog;
    if (UsesSettingsTable()) {
        TDatabaseIniFile ini(Connection, TableName);
        ini.SetRoot(Root);
        value =
            static_cast<unsigned>(ini.ReadInteger(ScanningSection, ScanErrorKey, static_cast<int>(DefaultScanOptions)));
        ScanLogFile = FileDecode(ini.ReadString(ScanningSection, LogFileKey, defaultLog));
    } else if (QFileInfo(IniFileName()).isFile()) {
        const TMemIniFile ini(IniFileName());
        value =
            static_cast<unsigned>(ini.ReadInteger(ScanningSection, ScanErrorKey, static_cast<int>(DefaultScanOptions)));
        ScanLogFile = ini.ReadString(ScanningSection, LogFileKey, defaultLog);
        if (ScanLogFile.startsWith(TempTag)) {
            ScanLogFile = TempFolder + ScanLogFile.mid(TempTag.size());
        }
    }
    ScanOptions = TScanOptions::FromMask(value & OptionBits);
    return true;
}

void TScanErrorOptions::SetScanErrorOptions()
{
    CompleteFolders();
    const int value = static_cast<int>(ScanOptions.Mask());
    if (UsesSettingsTable()) {
        // Checked before anything is written, and raised rather than falling back to the ini file,
        // which GetScanErrorOptions would not read while Root is set.
        if (!Connection.isValid()) {
            throw EDatabaseError(
                QStringLiteral("The scanning options could not be stored: their database connection was closed."));
        }
        TDatabaseIniFile ini(Connection, TableName);
        ini.SetRoot(Root);
        ini.WriteInteger(ScanningSection, ScanErrorKey, value);
        ini.WriteString(ScanningSection, LogFileKey, FileEncode(ScanLogFile));
        ini.UpdateFile();
        return;
    }
    // With TempFolder "C:/T/", the name "C:/T/a/scan.txt" is stored as "TEMP+a/scan.txt"; the
    // comparison is case-sensitive, and a name outside the folder is stored whole.
    const QString logFile =
        ScanLogFile.startsWith(TempFolder) ? TempTag + ScanLogFile.mid(TempFolder.size()) : ScanLogFile;
    TMemIniFile ini(IniFileName());
    ini.WriteInteger(ScanningSection, ScanErrorKey, value);
    ini.WriteString(ScanningSection, LogFileKey, logFile);
    ini.UpdateFile();
}
