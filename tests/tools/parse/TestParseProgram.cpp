/*
 * Starts the parse executable as a child process and compares its exit code, both output streams
 * and the files it leaves behind. The arguments go in a fixed order: the template first, then
 * configuration files and name=value pairs, and the target last. The fixture gives the child a
 * working folder for relative file names and a separate home folder for stored settings. What a
 * parameter means depends on its position, which is why the switches are tried as first, middle
 * and last parameter.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "tests/tools/parse/ParseFixture.h"
#include "tests/support/EventWait.h"

// The built program, run as scripts run it.
namespace
{
    // Result of one run. An exit code of -1 stands for a child that crashed, so it cannot be
    // mistaken for a code the program chose.
    struct TRun
    {
        QString Output;
        QString Errors;
        int ExitCode = -1;
    };

    class ParseProgram : public testing::Test
    {
    protected:
        // The child gets a copy of the real environment, with the home and XDG variables
        // redirected into FHome. Without that the environment target would write into the home
        // folder of whoever runs the tests, and there would be no known place to read the result
        // from.
        void SetUp() override
        {
            FEnvironment = QProcessEnvironment::systemEnvironment();
            FEnvironment.insert(QStringLiteral("HOME"), FHome.Path(QStringLiteral("home")));
            FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome.Path(QStringLiteral("home/.config")));
            FEnvironment.insert(QStringLiteral("XDG_CONFIG_DIRS"), FHome.Path(QStringLiteral("etc/xdg")));
            // Set for the child alone; the test of the "e" option expects to read this value back.
            FEnvironment.insert(QStringLiteral("VT_PARSE_E2E"), QStringLiteral("7"));
        }

        // Runs the program to its end and collects what it printed. The checks in here are EXPECT
        // and not ASSERT, because ASSERT can be used only in functions that return void.
        TRun Run(const QStringList& arguments, const QByteArray& input = QByteArray())
        {
            QProcess process;
            process.setProcessEnvironment(FEnvironment);
            // Lets the tests pass bare names such as "t.txt" that refer to files written through
            // FFolder.
            process.setWorkingDirectory(FFolder.Path(QString()));
            process.start(QStringLiteral(VT_PARSE_BINARY), arguments);
            EXPECT_TRUE(process.waitForStarted(TestSupport::EventWaitMs));
            process.write(input);
            // Closing the channel gives the child an end of file after the input, so a run that
            // reads a line without being given one does not block until the timeout.
            process.closeWriteChannel();
            EXPECT_TRUE(process.waitForFinished(TestSupport::EventWaitMs));
            return {QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError()),
                    process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
        }

        TParseFolder FFolder;
        TParseFolder FHome;
        QProcessEnvironment FEnvironment;
    };
} // namespace

TEST_F(ParseProgram, UsageWithTooFewParameters)
{
    // No parameters at all, and a template without a target, both end in the usage text. It goes
    // to standard output although the exit code is 1.
    for (const QStringList& arguments : {QStringList(), QStringList({QStringLiteral(":x")})}) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Output.startsWith(QStringLiteral("Template parser "))) << run.Output.toStdString();
        EXPECT_TRUE(run.Output.contains(QStringLiteral("Usage: parse <template>")));
        EXPECT_TRUE(run.Errors.isEmpty());
    }
}

TEST_F(ParseProgram, InlineTemplateToStandardOutput)
{
    const TRun run = Run({QStringLiteral(":Hello ${user.name}"), QStringLiteral("user.name=Ann"), QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0);
    // The template line ends in CR LF, and printing to standard output adds one more LF. The
    // expected outputs below carry the same "\r\n\n" ending.
    EXPECT_EQ(run.Output, QStringLiteral("Hello Ann\r\n\n"));
    // A quoted value with blanks, and anything after ":" in the target.
    EXPECT_EQ(Run({QStringLiteral(":${v}"), QStringLiteral("v=\"1.2 A\""), QStringLiteral(":out")}).Output,
              QStringLiteral("1.2 A\r\n\n"));
}

TEST_F(ParseProgram, AParameterWithATagIsTheTemplate)
{
    // There is no leading ":" here; the complete tag alone makes the parameter a template instead
    // of a file name.
    const TRun run = Run({QStringLiteral("Version ${VT_PARSE_E2E:e}"), QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("Version 7\r\n\n"));
    // An unresolved but complete tag makes it a template too; the command-line value fills it later.
    EXPECT_EQ(Run({QStringLiteral("v=${v}"), QStringLiteral("v=1"), QStringLiteral(":")}).Output,
              QStringLiteral("v=1\r\n\n"));
}

TEST_F(ParseProgram, AnEscapeAloneOnALineIsApplied)
{
    EXPECT_EQ(Run({QStringLiteral(":${{name}"), QStringLiteral(":")}).Output, QStringLiteral("${name}\r\n\n"));
    // The lines hold an escape alone, a tag alone and both together, because a line whose only
    // "${" is an escape must still lose its second brace.
    FFolder.Write(QStringLiteral("escape.txt"), "${{name}\r\nfor ${who}\r\n${{name} and ${who}\r\n");
    EXPECT_EQ(Run({QStringLiteral("escape.txt"), QStringLiteral("who=Ann"), QStringLiteral(":")}).Output,
              QStringLiteral("${name}\r\nfor Ann\r\n${name} and Ann\r\n\n"));
}

TEST_F(ParseProgram, AnInlineTemplateRunsNoOptionBeforeTheConfigurationIsLoaded)
{
    // Were the parameter tried out before "inc" is known, "a" would give the empty text and "file" would fail
    // to read a file of no name.
    const QString include = FFolder.Write(QStringLiteral("inc.txt"), "included\r\n");
    TRun run = Run({QStringLiteral("${inc:a,file}"), QStringLiteral("inc=") + include, QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // Three line ends meet here: the one inside the included file, the one of the template line,
    // and the LF added when printing.
    EXPECT_EQ(run.Output, QStringLiteral("included\r\n\r\n\n"));
    // A saving tag writes its file once, with the value the configuration gives.
    run = Run({QStringLiteral("${v:save(target)}"),
               QStringLiteral("v=kept"),
               QStringLiteral("target=") + FFolder.Path(QStringLiteral("saved.txt")),
               QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // The saved file ends in a line break although the value "kept" has none.
    EXPECT_EQ(FFolder.Read(QStringLiteral("saved.txt")), QByteArray("kept\r\n"));
}

TEST_F(ParseProgram, TemplateAndConfigurationFiles)
{
    // app.name is in a.ini and on the command line, app.version in both files. The command line
    // wins for the name, giving Cmd, and the later file wins for the version, giving 2.
    FFolder.Write(QStringLiteral("t.txt"), "[${app.name}] ${app.version} ${{literal}\n");
    FFolder.Write(QStringLiteral("a.ini"), "[app]\nname=First\nversion=1\n");
    FFolder.Write(QStringLiteral("b.ini"), "[app]\nversion=2\n");
    const TRun run = Run({QStringLiteral("t.txt"),
                          QStringLiteral("a.ini"),
                          QStringLiteral("b.ini"),
                          QStringLiteral("app.name=Cmd"),
                          QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("[Cmd] 2 ${literal}\r\n\n"));
}

TEST_F(ParseProgram, FileTargetFollowsTheTemplatesByteOrderMark)
{
    // Both sides are bytes and not strings, since the mark and the encoding are what is compared.
    struct TCase
    {
        QByteArray Template;
        QByteArray Output;
    };

    // The UTF-16 literals hold zero bytes, so their lengths are given explicitly; otherwise the
    // array would end at the first zero. The expected literals are split before "1" because the
    // digit would otherwise be read as part of the preceding hex or octal escape. The output ends
    // its line in CR LF whether the template ended in LF, CR LF or nothing.
    const QList<TCase> cases = {
        {"caf\xC3\xA9 ${v}\n", "caf\xC3\xA9 1\r\n"},
        // A template in the old ANSI code page is read as such and written as UTF-8, which loses nothing.
        {"caf\xE9 \x80${v}\r\n",
         "caf\xC3\xA9 \xE2\x82\xAC"
         "1\r\n"},
        {"\xEF\xBB\xBF${v}\n",
         "\xEF\xBB\xBF"
         "1\r\n"},
        {QByteArray("\xFF\xFE$\0{\0v\0}\0", 10),
         QByteArray("\xFF\xFE"
                    "1\0\r\0\n\0",
                    8)},
        {QByteArray("\xFE\xFF\0$\0{\0v\0}", 10),
         QByteArray("\xFE\xFF\0"
                    "1\0\r\0\n",
                    8)},
    };
    for (const TCase& testCase : cases) {
        // The templates are not printable in every encoding, so a failure names its case by the
        // first eight bytes in hex.
        SCOPED_TRACE(testCase.Template.left(8).toHex().toStdString());
        FFolder.Write(QStringLiteral("t.txt"), testCase.Template);
        // The longer old contents would leave a tail behind if the file were overwritten without
        // being truncated.
        FFolder.Write(QStringLiteral("out.txt"), "an old file that is longer than the new one");
        const TRun run = Run({QStringLiteral("t.txt"), QStringLiteral("v=1"), QStringLiteral("out.txt")});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Output, QString());
        EXPECT_EQ(FFolder.Read(QStringLiteral("out.txt")), testCase.Output);
    }
    // An inline template has no mark; an empty result still replaces the file.
    EXPECT_EQ(Run({QStringLiteral(":"), QStringLiteral("out.txt")}).ExitCode, 0);
    EXPECT_EQ(FFolder.Read(QStringLiteral("out.txt")), QByteArray());
}

TEST_F(ParseProgram, EnvironmentTarget)
{
    const TRun run = Run({QStringLiteral(":Build ${v}"), QStringLiteral("v=42"), QStringLiteral("$BUILD_INFO")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QString());
    // The value is stored in two forms. The registry file keeps its line break as the written-out
    // characters \r\n on a single line, while the environment.d file has the real CR and LF inside
    // the quotes.
    EXPECT_EQ(FHome.Read(QStringLiteral("home/.config/Tarnwick/registry.ini")),
              QByteArray("[Environment]\nBUILD_INFO=Build 42\\r\\n\n\n"));
    EXPECT_EQ(FHome.Read(QStringLiteral("home/.config/environment.d/60-tarnwick-BUILD_INFO.conf")),
              QByteArray("BUILD_INFO=\"Build 42\r\n\"\n"));

    // A hyphen is not accepted in the variable name. The message repeats the target as given, with
    // its dollar sign.
    const TRun bad = Run({QStringLiteral(":x"), QStringLiteral("$BAD-NAME")});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_EQ(bad.Output, QStringLiteral("Error setting environment variable: $BAD-NAME\n"));
}

TEST_F(ParseProgram, Messages)
{
    struct TCase
    {
        QStringList Arguments;
        QString Output;
    };

    // In these cases the message on standard output is the whole output, and the exit code is 1.
    const QList<TCase> cases = {
        {{QStringLiteral("missing.txt"), QStringLiteral(":")}, QStringLiteral("Template not found\n")},
        {{QStringLiteral(":x"), QStringLiteral("missing.ini"), QStringLiteral(":")},
         QStringLiteral("Configuration file not found: missing.ini\n")},
        // As a middle parameter a switch is a configuration file name.
        {{QStringLiteral(":x"), QStringLiteral(":verbose"), QStringLiteral(":")},
         QStringLiteral("Configuration file not found: :verbose\n")},
        {{QStringLiteral(":${f:file}"), QStringLiteral("f=nothing.txt"), QStringLiteral(":")},
         QStringLiteral("Cannot open file \"nothing.txt\". No such file or directory\n")},
        {{QStringLiteral(":x"), QStringLiteral("no/such/folder/out.txt")},
         QStringLiteral("Cannot create file \"no/such/folder/out.txt\". No such file or directory\n")},
    };
    for (const TCase& testCase : cases) {
        SCOPED_TRACE(testCase.Arguments.join(u' ').toStdString());
        const TRun run = Run(testCase.Arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Output, testCase.Output);
        // The message box stands in on the error stream only with ":verbose".
        const bool verbose = testCase.Arguments.contains(QStringLiteral(":verbose"));
        // With the switch, the error stream carries the same message with "Error: " in front;
        // without it the stream must stay empty.
        EXPECT_EQ(run.Errors, verbose ? QStringLiteral("Error: ") + testCase.Output : QString());
    }
}

TEST_F(ParseProgram, NoPartialOutputOnError)
{
    FFolder.Write(QStringLiteral("out.txt"), "kept");
    // The tag fails while the text is still being built. The target may therefore be opened for
    // writing only after parsing has succeeded, or the old contents would be lost.
    const TRun run = Run({QStringLiteral(":${f:file}"), QStringLiteral("f=nothing.txt"), QStringLiteral("out.txt")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(FFolder.Read(QStringLiteral("out.txt")), QByteArray("kept"));
}

TEST_F(ParseProgram, VerboseAndDebugSwitches)
{
    // As the last parameter ":verbose" selects standard output.
    TRun run = Run({QStringLiteral(":${v}"), QStringLiteral("v=1"), QStringLiteral(":verbose")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("1\r\n\n"));
    // With ":verbose" anywhere an error is shown as a message on the error stream as well.
    run = Run({QStringLiteral("missing.txt"), QStringLiteral(":VERBOSE")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output, QStringLiteral("Template not found\n"));
    EXPECT_EQ(run.Errors, QStringLiteral("Error: Template not found\n"));
    // ":debug" waits for a line before it ends.
    run = Run({QStringLiteral(":${v}"), QStringLiteral("v=2"), QStringLiteral(":debug")}, "\n");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("2\r\n\n"));
    // As the first parameter a switch is an inline template.
    run = Run({QStringLiteral(":debug"), QStringLiteral(":")}, "\n");
    // The colon is dropped and the rest is taken as the text, so the word itself is printed.
    EXPECT_EQ(run.Output, QStringLiteral("debug\r\n\n"));
}

TEST_F(ParseProgram, SqlFailuresAndExitCodes)
{
    FFolder.Write(QStringLiteral("e2e.db"), QByteArray()); // an empty file is an empty SQLite database
    // The first "=" ends the name, so the name is db and the connection string keeps its own equal
    // signs.
    const QString db = QStringLiteral("db=Provider=SQLite;Data Source=e2e.db");
    const QString failing = QStringLiteral("q=SELECT * FROM missing");

    // With "force" the failed query does not stop the run: the error text and a line break come
    // first, then the bar that follows the tag. Exit code 10 tells this apart from the 1 of a run
    // that was ended by its error.
    TRun run = Run({QStringLiteral(":${q:sql(db,force)}|"), db, failing, QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 10);
    EXPECT_TRUE(run.Output.contains(QStringLiteral("no such table: missing"))) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.endsWith(QStringLiteral("\r\n|\r\n\n")));

    // Without "force" the error ends the run; ":debug" quotes the batch and waits for a line.
    run = Run({QStringLiteral(":${q:sql(db)}"), db, failing, QStringLiteral(":debug")}, "\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Output.startsWith(QStringLiteral("SQL: SELECT * FROM missing\r\n"))) << run.Output.toStdString();

    // The order of the two tags matters: the first creates and fills the table that the second
    // reads. The first adds nothing to the text, and the second gives its row with a tab between
    // the columns and a line break after it.
    run = Run({QStringLiteral(":${q:sql(db,results)}${r:sql(db,results)}"),
               db,
               QStringLiteral("q=CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x y')"),
               QStringLiteral("r=SELECT a, b FROM t"),
               QStringLiteral(":")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, QStringLiteral("1\tx y\r\n\r\n\n"));
}
