#pragma once

#include <exception>
#include <functional>

// A statement that failed because the connection to the database server is gone is said as such, and the user may
// connect again. The error boxes (ErrorDetails.h) show it; the main window's commands supply how to connect again.

// Sets what Reconnect does (empty: the box offers none). The caller unsets it before it goes.
void SetReconnectHandler(std::function<void()> reconnect);

// "The connection to the database server was lost.", the server's words as the details, with Reconnect and Close.
// The command that failed is not run again. Reconnect chosen while a command runs (in its own catch) connects again
// once the command has ended (RunCommand); outside a command at once. Said once per command: what else of the command
// fails for the same reason is not said again. Where the loss was met in a window the command opened that stays open
// (an editor's OK), Reconnect connects as soon as that window has the user again, and the window's next button that
// meets the loss says it again; once that window has closed, what the command does on its way out (its list read
// again) meets the same loss and says nothing more.
void ShowConnectionLost(const std::exception& error);

// How many times the program has connected again after a loss: a window open across a reconnect holds what it read
// on the old connection and stores nothing (frmBaseDialog.h).
int ConnectionsMadeAgain();

// Runs a command of the program: an error ends the command (never the program) and is shown in the error box; a
// reconnect chosen meanwhile follows at its end.
void RunCommand(const std::function<void()>& command);
