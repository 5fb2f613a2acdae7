#pragma once

#include <QTextStream>

class TCommandLine;

// The exit codes of the template parser, which scripts test.
enum TParseExitCode
{
    pecSuccess = 0,
    pecError = 1,
    pecSqlBatchFailed = 10 // an otherwise successful run in which a forced SQL batch failed
};

// The program: parse <template> [<configuration file> | <name>=<value>]... <target>, with ":debug" and
// ":verbose" anywhere. Fills the template and delivers the result; failures go to the output as text (with
// ":verbose" also to the error stream, standing in for a message box). Returns the exit code.
int RunParseProgram(const TCommandLine& commandLine, QTextStream& output, QTextStream& errors, QTextStream& input);

// The text shown when too few parameters are given.
QString ParseUsageText();
