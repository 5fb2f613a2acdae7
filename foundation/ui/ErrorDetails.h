#pragma once

#include <exception>
#include <functional>

#include <QString>

class QWidget;

// The standard error box. With an exception it offers the exception's details: Msg, an empty line and "Do you
// want to see the details of this problem ?" with Yes and No; Yes shows the exception. Without one, Msg with OK.
// A lost connection to the database server is said as such instead, with Reconnect (ConnectionLost.h).
void ShowErrorDetails(const QString& msg, const std::exception* e = nullptr);

// The exception's message: the program's own text, else what the library said.
QString ExceptionText(const std::exception& e);

// The application's standard display of an exception: an error box with its message (a lost connection as above).
void ShowException(const std::exception& e);
// The same over a window of the program (TMessageBox::Error).
void ShowException(QWidget* parent, const std::exception& e);

// Runs what a command does at its end also after the command failed (the body of a scope guard): an error there is
// shown, never raised, since raising from a guard while the command's own error unwinds would end the program.
void ShowErrorsOf(const std::function<void()>& work);
