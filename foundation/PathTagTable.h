#pragma once

#include <QList>
#include <QString>

#include "foundation/PathReplacementDefinition.h"

class TTwVersionInfo;

// The tag table behind every stored file and folder name. It is built on first use and kept for the run, so a
// changed environment variable or user is not seen until ResetPathTagTable.
QList<TPathReplacementDefinition> PathTagTable();

// Drops the table; the next use builds it again from the current environment (tests that move HOME).
void ResetPathTagTable();

// The program's own version block, shared by the tag table and the text helpers.
const TTwVersionInfo& ProgramVersionInfo();

// The standard folder a shell folder number stands for on this platform, without trailing separator; empty
// when the platform has none.
QString StandardFolderPath(int folderId);

// An environment variable; names written on a system that ignores their case are found in any case.
QString EnvironmentValue(const QString& name);

// The system folder several users share for the program's common data: the environment variable
// VT_COMMON_APPDATA when set, else /var/lib/ followed by the product name in lower case. The administrator
// creates it writable for the users of the program.
QString CommonAppDataRoot();

// Gives a new folder or file below the common data folder to the users' group as well (read, write and, for a
// folder, enter), so that every user of the program can write what one of them created. Other paths are left
// alone, as are files the caller does not own.
void ShareIfCommon(const QString& path);

// Creates a folder with its missing parents, whatever the umask: below the common data folder each new one is
// readable by every user and shared with the group, elsewhere it is the user's alone. True when the folder exists
// afterwards.
bool CreateFolder(const QString& folder);
