#pragma once

#include <exception>
#include <functional>

// A statement that failed because the connection to the database server is gone is said as such, and the user may
// connect again. The error boxes (ErrorDetails.h) show it; the main window's commands supply how to connect again.

// Sets what Reconnect does (empty: the box offers none). The caller unsets it before it goes.
void SetReconnectHandler(std::function<void()> reconnect);

// "The connection to the database server was lost.", the error's own words (the server's) as the details, with
// Reconnect and Close. The command that failed is not run again. Reconnect chosen while a command runs (in its own
// catch or a dialog it opened) connects again once the command has ended (RunCommand); otherwise at once. Said once
// per command: what else of the command fails for the same reason is not said again.
void ShowConnectionLost(const std::exception& error);

// Runs a command of the program: an error ends the command (never the program) and is shown in the error box; a
// reconnect chosen meanwhile follows at its end.
void RunCommand(const std::function<void()>& command);
