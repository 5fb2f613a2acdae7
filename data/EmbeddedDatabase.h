#pragma once

#include <QString>

// The program's embedded default database: a SQLite file named by the data-link file. For a user who has never run
// the program, the start-up makes it without asking: the file (and its folder) readable by the user only, its
// schema at the latest version and the default administrator, who logs on with the initial password of the
// settings.
//
// True when the database was made; false when the data-link file names another kind of database or the file
// exists already (with content). Raises when the database cannot be made.
bool CreateEmbeddedDatabase(const QString& dataLinkFileName);

// Makes an empty SQLite database file readable and writable by the user only (0600, whatever the umask), with its
// missing folders readable by the user only; folders that exist keep their modes. SQLite gives its journals the
// file's permissions. Raises EInOutError naming the file and the system's reason when it cannot be made. A
// file there already keeps its content and becomes the user's alone too.
void MakeDatabaseFile(const QString& fileName);
