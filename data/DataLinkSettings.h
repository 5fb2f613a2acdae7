#pragma once

#include <QString>

#include "platform/sql/SqlDialect.h"

// What the connection dialog edits: the database a data-link file points at, as the user sees it. SQLite is one
// file; PostgreSQL is a host, a port, a database and a log-in. A password is never part of it: PostgreSQL takes
// the password from ~/.pgpass or PGPASSFILE.
class TDataLinkSettings final
{
public:
    static constexpr int DefaultPostgresPort = 5432;

    TSqlDialectKind Kind = TSqlDialectKind::skSQLite;
    QString FileName;
    QString Host;
    int Port = DefaultPostgresPort;
    QString Database;
    QString User;

    // The settings of a data-link file; a missing or unreadable file, or one naming an unknown provider, gives
    // the SQLite defaults. Raises nothing.
    static TDataLinkSettings Load(const QString& dataLinkFileName);
    // The first thing the user must still fill in, or the empty text when the settings are complete.
    QString Check() const;
    // A SQLite file that does not exist yet: connecting would make a new, empty database there.
    bool IsNewDatabaseFile() const;
    // Why an existing SQLite file cannot be written, naming the file and the system's reason; empty when it can
    // (and for a file that does not exist yet, or a server).
    QString WriteRefusal() const;
    // Why a new SQLite file cannot be made at the path (a folder of it stands where a plain file is, or the folder
    // that would hold it takes no new files), naming the file, the place and the system's reason; found without
    // making anything. Empty when it can be made (and for an existing file, or a server).
    QString MakeRefusal() const;
    // An existing path that is no SQLite database (a folder, a text file, an archive), named; empty otherwise (also
    // for a file that cannot be read: WriteRefusal tells why).
    QString NotDatabaseRefusal() const;
    // Why the existing database file cannot be written, naming it and the system's reason; empty when it can.
    static QString FileWriteRefusal(const QString& fileName);
    // Writes the data-link file, keeping its other pairs. Raises EInOutError when it cannot be written.
    void Save(const QString& dataLinkFileName) const;
};
