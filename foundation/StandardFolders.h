#pragma once

#include <QString>
#include <QStringList>

#include "foundation/TagProcess.h"

// The product's standard folders, built from path tags. Each returns a folder with a trailing separator and
// creates it; subFolder is appended before expansion and may be empty.

QString GetAppDir();
QString GetCommonAppDataDir(bool allVersions, const QString& subFolder = QString());
QString GetCommonAppDataSharedDir(const QString& subFolder = QString());
QString GetCommonAppDataCompanyDir(const QString& subFolder = QString());
QString GetAppDataDir(bool allVersions, const QString& subFolder = QString());
QString GetAppDataCompanyDir(const QString& subFolder = QString());
QString GetLocalAppDataDir(bool allVersions, const QString& subFolder = QString());
QString GetMyDocumentsDir(bool allVersions, const QString& subFolder = QString());
QString GetTempDir(const QString& subFolder = QString());

// Texts of the program's version block.
QString GetProductName();
QString GetCompanyName();
QString GetFileVersion();
QString GetProductUrl();
QString GetProductEmail();

// Where the crash reporter writes its report: "bugreport.txt" in the product's documents folder (created).
QString GetCrashReportFileName();

// A new, empty file in the per-version local data folder (+ subFolder): eight upper-case hexadecimal digits
// and extension (with its dot, e.g. ".rtf"). The file is created exclusively, so two callers never get the
// same name; it raises EInOutError when the folder cannot take a file.
QString GetUniqueFileName(const QString& extension, const QString& subFolder = QString());

enum TLocateOption : int
{
    loCopyToTarget = 1,  // a file found elsewhere is copied to the target, which is the result
    loFirstWritable = 2, // the target is the first folder in which the first name can be written
    loEmptyIfMissing = 4 // an empty result when no candidate exists
};

// Searches a settings file: fileNames and folders are tag patterns tried folders outer, names inner. The
// target is the first folder with the first name (see the options). Returns a file name or an empty text.
QString LocateFileInFolders(const QStringList& fileNames,
                            const QStringList& folders,
                            int options,
                            const TTagProcessPtr& tagProcess = {});
