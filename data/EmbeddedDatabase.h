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
