#pragma once

#include <QString>

class ISessionInteraction;
class TGlobals;

// The start-up's look at the machine configuration: a legacy Paradox database configured there (or Ctrl held)
// opens the conversion through the session's windows. True when the start-up goes on with the database of the
// data-link file.
bool CheckDatabaseAtStartup(TGlobals& session, ISessionInteraction& interaction);

// What follows the conversion dialog: after OK the new database goes into the program's data-link file and the
// machine configuration names a database of the server type; after Cancel at start-up the program goes on with the
// data-link file's database. True in both cases; false after Cancel from a failed connection (try connecting again).
bool FinishDatabaseConversion(TGlobals& session, bool converted, bool fromConnect, const QString& connectionString);
