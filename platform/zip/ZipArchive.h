#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/base/TwError.h"

// A zip archive could not be read or written; the message names the archive and says why.
class EZipError : public ETwError
{
public:
    using ETwError::ETwError;
};

// Unpacks every entry of a zip archive into a folder, which must exist, decrypting with the password when one is
// given. Every entry name is checked before anything is written: an absolute name, a drive or a ".." part would
// land outside the folder and refuses the archive. Raises EZipError when the file is no zip archive, an entry is
// refused or cannot be read (a wrong or missing password), or a file cannot be written.
void ExtractZipArchive(const QString& archive, const QString& folder, const QByteArray& password = {});

// Packs the files into a zip archive under their bare names, compressed with Deflate and, when a password is given,
// encrypted with traditional PKWARE encryption. An existing archive is replaced only once the new one is complete.
// Raises EZipError when a file cannot be added or the archive cannot be written.
void CreateZipArchive(const QString& archive, const QStringList& files, const QByteArray& password = {});
