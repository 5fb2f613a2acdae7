#pragma once

#include <exception>

#include <QString>

// The program's crash reporter. What ends the program unexpectedly, an exception that nobody caught, a fatal signal
// (a crash), or an error after which the start-up cannot go on, is written to one text file, the report that
// support asks for. Each report is appended, so an earlier one is never lost. Install it first, before any other
// part of the program runs.
class TCrashReport final
{
public:
    TCrashReport() = delete;

    // The exit code of a program that ends through a report (EX_SOFTWARE: an internal software error).
    static constexpr int ExitCode = 70;

    // Installs the terminate handler and the handlers of the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
    // SIGABRT); reports go to fileName. A second call only changes the file.
    static void Install(const QString& fileName);
    static bool IsInstalled();
    static QString FileName();

    // Appends the report of an exception (its class, its message, the context and the stack of the calling
    // thread) and returns the file it went to; empty when the file could not be written.
    static QString ReportException(std::exception_ptr error, const QString& context);
    // The class name and message of an exception, as a report shows them.
    static QString DescribeException(std::exception_ptr error);
};
