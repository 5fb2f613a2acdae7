#pragma once

#include <QString>

// The modes of the folders the program makes, given whatever the umask is: a user's own folders are the user's
// alone; machine-wide folders every user reads and only their owner writes.
inline constexpr unsigned PrivateFolderMode = 0700;
inline constexpr unsigned MachineFolderMode = 0755;

// Makes the folder and its missing parents, each new one with exactly this mode; folders that exist keep theirs.
// True when the folder exists afterwards.
bool MakeFolders(const QString& folder, unsigned mode);

// Why a file could not be made in the folder, or the folder with its missing parents, without making anything: the
// place where it stops and the system's reason ("/home/ann/notes: Not a directory", "/srv/exams: Permission
// denied"), as the effective user meets them; empty when the folder exists and takes new files or could be made.
QString FolderRefusal(const QString& folder);
