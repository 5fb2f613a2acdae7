#pragma once

#include <QString>

// Unpacks every entry of a zip archive into a folder, which must exist. False when the file is no zip archive,
// an entry cannot be read, or an entry would land outside the folder (an absolute name or "..").
bool ExtractZipArchive(const QString& archive, const QString& folder);
