#pragma once

#include <QSqlDatabase>
#include <QString>

#include "model/EnumSet.h"

// How the acceptance of a scanned sheet treats missing and multiple marks; stored as the sum of the bit values.
enum TScanOption
{
    soStopOnMulti,           // stop for review when a response has marks that cannot be told apart
    soStopOnMissingResponse, // stop for review when an item's response has no mark
    soStopOnMissingSpecial,  // stop for review when a special response has no mark
    soStopAlways,            // stop for review on every sheet
    soLogErrors,             // keep the scan log and offer it after scanning
    soAutoOverwrite,         // overwrite sheets already read without asking
    soRejectMulti,           // reject such sheets without stopping
    soRejectMissingResponse,
    soRejectMissingSpecial,
    soErrorDialog // show the reasons of a rejection in an error box
};

using TScanOptions = TEnumSet<TScanOption>;

// Stop on multiple marks and on missing marks, and say why a sheet was rejected.
constexpr unsigned DefaultScanOptions = 519;

// The scan-error options and the scan log file of this machine. With a root they live in section "Scanning" of the
// settings table under that root, over the connection (the log file's folder written as path tags); without, in the
// product's ini file in the shared folder for all versions, where a log file in the temporary folder is written
// "TEMP+" and the rest of its path.
class TScanErrorOptions final
{
public:
    // Reads the options (519 and "scanlog.txt" in the user's local product folder when none are stored); true.
    bool GetScanErrorOptions();
    // Writes the options; raises when the store cannot be written (the connection with the root closed, too).
    void SetScanErrorOptions();

    QSqlDatabase Connection;
    QString DataDir;
    QString IniDir;
    QString Root;
    QString ScanLogFile;
    TScanOptions ScanOptions = TScanOptions::FromMask(DefaultScanOptions);
    QString TableName = QStringLiteral("userconfig");
    // The folder that "TEMP+" stands for; the user's local product folder for all versions unless set.
    QString TempFolder;

private:
    bool UsesSettingsTable() const;
    void CompleteFolders();
    QString IniFileName() const;
};
