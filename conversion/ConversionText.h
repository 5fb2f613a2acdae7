#pragma once

#include <exception>

#include <QString>

// Small helpers of the conversion's texts and names.

// The text of an error: the program's own message, else what the library said.
QString ErrorText(const std::exception& error);
// The text in single quotes, as the messages name files, tables and databases.
QString Quoted(const QString& text);
// A folder as the conversion keeps it: "/" as separator and a trailing "/" (empty stays empty).
QString FolderWithSlash(const QString& folder);
