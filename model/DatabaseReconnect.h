#pragma once

// Letting go of the examination database everywhere and taking it again, around a restore and after the connection
// to the database server was lost.

// The main window closes its child windows; when users must log on, the session's user is logged out (which a lost
// connection cannot store, and leaves); the data modules close their tables and the connection.
void DisconnectDatabase();

// Connects the main connection again (with the schema check, asking the user when that fails) and logs the user on
// again without automatic log-on. A refused log-on tells the program to end: false. Raises EConnectionAbandoned when
// the user chose to end the program rather than connect.
bool ReconnectDatabase();
