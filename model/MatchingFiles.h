#pragma once

#include <QString>

// Deletes the files of a folder that match a mask, given as one path: "folder/mask" ("*.*" matches every file,
// with or without an extension). Hidden files are deleted too, folders never; a path without a folder deletes
// nothing, and the working directory is left alone. Raises EInOutError at the first file that cannot be
// deleted.
void DeleteMatchingFiles(const QString& path);
