/*
 * Checks how the command line is split into the tag log file, the two flag switches and the
 * remaining arguments. A table of cases covers the parsing, with the program name put in front of
 * each argument list. Two more tests cover starting the log, which is state shared by the process,
 * and the SQL editing switch.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "foundation/CommandLineSwitches.h"
#include "foundation/PathTagLog.h"

struct TSwitchCase
{
    const char* Name;
    QStringList Arguments;
    // Without a value, the case expects no log file.
    std::optional<QString> LogFile;
    bool Help;
    // The arguments expected to be left over, in their original order.
    QStringList Others;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TSwitchCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class CommandLineSwitchesTest : public ::testing::TestWithParam<TSwitchCase>
{
};

TEST_P(CommandLineSwitchesTest, ParsesExactSwitches)
{
    const TSwitchCase& c = GetParam();
    // The first entry stands for the program and must not turn up among the other arguments.
    const TCommandLineSwitches switches(QStringList {QStringLiteral("vantrel")} + c.Arguments);
    EXPECT_EQ(switches.TagLogFile(), c.LogFile);
    EXPECT_EQ(switches.HelpContextDesigner(), c.Help);
    EXPECT_EQ(switches.OtherArguments(), c.Others);
}

// The log switch takes the argument after it as the file name, wherever the pair stands. As the
// last argument it names no file and is still not listed among the others. Switches match exactly
// and by case, so "/D", "/dlog.txt" and "/help" are passed on as ordinary arguments.
INSTANTIATE_TEST_SUITE_P(
    CommandLineSwitches,
    CommandLineSwitchesTest,
    ::testing::Values(TSwitchCase {"LogFileThenHelp",
                                   {QStringLiteral("/d"), QStringLiteral("log.txt"), QStringLiteral("/h")},
                                   QStringLiteral("log.txt"),
                                   true,
                                   {}},
                      TSwitchCase {"HelpThenLogFile",
                                   {QStringLiteral("/h"), QStringLiteral("/d"), QStringLiteral("my log.txt")},
                                   QStringLiteral("my log.txt"),
                                   true,
                                   {}},
                      TSwitchCase {"LogSwitchAlone", {QStringLiteral("/d")}, std::nullopt, false, {}},
                      TSwitchCase {"UpperCaseIsNoSwitch",
                                   {QStringLiteral("/D"), QStringLiteral("x")},
                                   std::nullopt,
                                   false,
                                   {QStringLiteral("/D"), QStringLiteral("x")}},
                      TSwitchCase {"JoinedIsNoSwitch",
                                   {QStringLiteral("/dlog.txt"), QStringLiteral("/help")},
                                   std::nullopt,
                                   false,
                                   {QStringLiteral("/dlog.txt"), QStringLiteral("/help")}},
                      TSwitchCase {"Nothing", {}, std::nullopt, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineSwitches, StartsTheTagLog)
{
    // Another switch alone must not start the log.
    TCommandLineSwitches(QStringList {QStringLiteral("vantrel"), QStringLiteral("/h")}).StartTagLog();
    EXPECT_FALSE(TPathTagLog::IsOn());
    // The blanks around the file name are trimmed before the log starts.
    TCommandLineSwitches(QStringList {QStringLiteral("vantrel"), QStringLiteral("/d"), QStringLiteral(" tags.log ")})
        .StartTagLog();
    EXPECT_EQ(TPathTagLog::FileName(), QStringLiteral("tags.log"));
    // The log would otherwise stay on for later tests in the same process.
    TPathTagLog::Stop();
    EXPECT_FALSE(TPathTagLog::IsOn());
}

TEST(CommandLineSwitches, DefinitionSqlEditingOnlyWithItsOwnSwitch)
{
    // Puts the program name in front, so each check lists only the arguments that matter.
    const auto with = [](const QStringList& arguments) {
        return TCommandLineSwitches(QStringList {QStringLiteral("vantrel")} + arguments).DefinitionSqlEditing();
    };
    EXPECT_TRUE(with({QStringLiteral("/h"), QStringLiteral("/x")}));
    EXPECT_FALSE(with({}));
    EXPECT_FALSE(with({QStringLiteral("/X")}));
    EXPECT_FALSE(with({QStringLiteral("/d"), QStringLiteral("/x")})) << "the log file's name, not a switch";
}
