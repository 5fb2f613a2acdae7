#pragma once

#include <QString>

#include "foundation/TagProcess.h"

// Expansion of the tags (%AppDir%, %CommonAppData%, %CompanyName%, ...) in stored file and folder names, and
// the reverse. Stored names may use "\" or "/"; expanded names use "/". Every call is written to the path-tag
// log when it is on.

enum TPathOption : int
{
    poCreateFolder = 1, // create the (file's) folder with its missing parents
    poCreateFile = 2,   // create the file empty, or truncate it (file names only)
    poEnvironment = 4   // expand tags that are not in the table from the environment (decoding only)
};

// Expands tags and normalises the result as a folder (with a trailing separator).
QString PathDecode(const QString& path, int options = 0, const TTagProcessPtr& tagProcess = {});

// Expands tags and normalises the result as a file name.
QString FileDecode(const QString& fileName, int options = 0, const TTagProcessPtr& tagProcess = {});

// Puts tags back in place of the folders they stand for, then normalises the result as a file name.
QString FileEncode(const QString& fileName, int options = 0);

// Expands table tags only (never environment variables), without normalising.
QString TextDecode(const QString& text, const TTagProcessPtr& tagProcess = {});
