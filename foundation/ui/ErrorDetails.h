#pragma once

#include <exception>

#include <QString>

// The standard error box. With an exception it offers the exception's details: Msg, an empty line and "Do you
// want to see the details of this problem ?" with Yes and No; Yes shows the exception. Without one, Msg with OK.
void ShowErrorDetails(const QString& msg, const std::exception* e = nullptr);

// The exception's message: the program's own text, else what the library said.
QString ExceptionText(const std::exception& e);

// The application's standard display of an exception: an error box with its message.
void ShowException(const std::exception& e);
