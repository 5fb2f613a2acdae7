/*
 * Runs the template parser for one command line: the first parameter gives the template, the last
 * one the target, and those between are configuration files or single values. RunParseProgram
 * feeds them to a TParser in that order, prints the text that comes back and turns the outcome
 * into an exit code. Errors raised on the way, wrong usage included, end up as messages on the
 * output stream.
 */
#include "tools/parse/ParseProgram.h"

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/VersionTable.h"
#include "tools/parse/CommandLine.h"
#include "tools/parse/Parser.h"
#include "tools/parse/TextFile.h"

namespace
{
    // Reads the template from the first parameter; returns the output encoding.
    TTextEncoding LoadTemplate(TParser& parser, const QString& parameter)
    {
        // The colon is tested first, so everything after it is template text, even if it holds
        // tags or looks like a file name. A template given as text carries no byte-order mark,
        // hence the fixed encoding.
        if (parameter.startsWith(u':')) {
            parser.Template() = SplitTextLines(parameter.mid(1));
            return TTextEncoding::teAscii;
        }
        // Decided by syntax alone: the configuration is not loaded yet, so no tag may be looked up or run here.
        if (TParser::HasTag(parameter)) {
            // Comes before the file test, so a parameter holding a complete tag is never looked up
            // as a file.
            parser.Template() = SplitTextLines(parameter);
            return TTextEncoding::teAscii;
        }
        // A folder fails this test just as a missing file does.
        if (!QFileInfo(parameter).isFile()) {
            throw ETwError(QStringLiteral("Template not found"));
        }
        parser.Template() = ReadTextFileLines(parameter);
        return TParser::DetectEncoding(parameter);
    }
} // namespace

// Puts the file version in place of %1. RunParseProgram uses the text as its error message when
// there are too few parameters. The doubled backslashes print as single ones, so the reader sees
// \r, \n and \t as they are to be typed.
QString ParseUsageText()
{
    return QStringLiteral(
               "Template parser %1\n"
               "\n"
               "Usage: parse <template> [<configuration file> | <section.key>=<value>]... <target>\n"
               "\n"
               "  <template>  :text          the text after the colon is the template\n"
               "              text           a parameter holding a complete tag is itself the template\n"
               "              file name      otherwise the template file; its byte-order mark is the output's\n"
               "  middle      name=value     a value for the tags (section.key=value)\n"
               "              file name      a configuration file; later files win, values given here win over all\n"
               "  <target>    $NAME          the user's environment variable NAME\n"
               "              :              standard output\n"
               "              file name      that file\n"
               "  :debug      anywhere: quote failing SQL batches in messages and wait for Enter at the end\n"
               "  :verbose    anywhere: show every error as a message too\n"
               "              (as the last parameter either one also selects standard output)\n"
               "\n"
               "Tags: ${name} or ${name:option,option(argument),...}; ${{ gives a literal ${\n"
               "  a              join the values of every source\n"
               "  b              a missing value gives nothing instead of leaving the tag\n"
               "  e              the environment variable of that name\n"
               "  s              the lines of the section of that name\n"
               "  d              a date part: year month day hour minute second milisecond ampm\n"
               "  12, n0         hours 0 to 11; no leading zero\n"
               "  clear          the value becomes empty\n"
               "  r(from,to)     replace text; \\r \\n \\t stand for line ends and tabs\n"
               "  file           the value names a file whose text is inserted\n"
               "  save(key)      save the value to the file named by key's value (usave: UTF-16)\n"
               "  if(key=a|b)    keep the value only when key's value is a or b (without =: not empty)\n"
               "  find(key,a|b)  keep the value only when key's value contains a or b\n"
               "  isdir(key)     keep the value only when key's value names a folder (isfile: a file)\n"
               "  !test          inverts if, find, isdir and isfile\n"
               "  sql(key,flags) run the value as SQL batches (separated by GO lines) on the connection\n"
               "                 string in key; flags: results (the rows), force (go on after an error,\n"
               "                 exit code 10), clear (nothing)\n"
               "\n"
               "Exit codes: 0 success, 10 a forced SQL batch failed, 1 any other error")
        .arg(QLatin1String(VersionTable::FileVersion));
}

int RunParseProgram(const TCommandLine& commandLine, QTextStream& output, QTextStream& errors, QTextStream& input)
{
    // Count has to come before the two Find calls: it makes the command line split itself, while
    // Find only searches what is already split.
    const int count = commandLine.Count();
    // Both switches are read ahead of the try block because the error handlers and the final wait
    // need them. They are not taken out of the list, so they still count as parameters and keep
    // their position.
    const bool debug = commandLine.Find(QStringLiteral(":debug"));
    const bool verbose = commandLine.Find(QStringLiteral(":verbose"));
    int exitCode = pecSuccess;
    QString result;
    TParser parser;
    try {
        // A template and a target are the least that is needed. The usage text travels as an
        // exception, so it is printed and ends with pecError like other failures.
        if (count < 2) {
            throw ETwError(ParseUsageText());
        }
        parser.SetDebug(debug);
        const TTextEncoding encoding = LoadTemplate(parser, commandLine.Param(0));
        // Leaves out the first and the last parameter. With t.txt a.ini db.name=x out.txt the
        // count is 4, and the loop handles a.ini as a file and db.name=x as a value.
        for (int i = 1; i < count - 1; ++i) {
            // A name before the delimiter settles the matter, so a configuration file whose path
            // contains "=" would be taken as a value.
            if (commandLine.ParamHasName(i)) {
                parser.AddConfig(commandLine.ParamName(i), commandLine.ParamValue(i));
            } else if (!parser.AddConfigFile(commandLine.Param(i))) {
                throw ETwError(QStringLiteral("Configuration file not found: ") + commandLine.Param(i));
            }
        }
        result = parser.Parse(commandLine.Param(count - 1), encoding);
        // Asked only after Parse has run the template. A forced batch that failed does not throw,
        // so the result is still printed but the exit code tells of it.
        exitCode = parser.SqlBatchFailed() ? pecSqlBatchFailed : pecSuccess;
    } catch (const ETwError& error) {
        // The message goes to the output in any case; verbose adds a copy on the error stream.
        if (verbose) {
            errors << "Error: " << error.Message() << Qt::endl;
        }
        output << error.Message() << Qt::endl;
        exitCode = pecError;
    } catch (const std::exception& error) {
        // Standard exceptions carry plain bytes, which are read in the local 8-bit encoding.
        const QString message = QString::fromLocal8Bit(error.what());
        if (verbose) {
            errors << "Error: " << message << Qt::endl;
        }
        output << message << Qt::endl;
        exitCode = pecError;
    }
    // After an exception the result is still empty, so nothing follows the error message.
    if (!result.isEmpty()) {
        output << result << Qt::endl;
    }
    if (debug) {
        // Waits for Enter after all output has been written and flushed by Qt::endl, so it can be
        // read first. The line itself is dropped.
        input.readLine();
    }
    return exitCode;
}
