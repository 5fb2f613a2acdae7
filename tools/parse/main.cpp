/*
 * Passes the command line and standard streams to RunParseProgram, whose result becomes the exit
 * code.
 */
#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "tools/parse/CommandLine.h"
#include "tools/parse/ParseProgram.h"

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Text still buffered is written when the streams are destroyed on return.
    QTextStream output(stdout);
    QTextStream errors(stderr);
    QTextStream input(stdin);
    const TCommandLine commandLine;
    return RunParseProgram(commandLine, output, errors, input);
}
