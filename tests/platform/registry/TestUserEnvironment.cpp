/*
 * Checks that SetUserEnvironmentVariable keeps one value in the registry key, in the running
 * process and in an environment.d file, and that it refuses names that cannot be variables. A
 * further test runs systemd's own generator over the file to prove that the escaping can be
 * undone. Each test that writes creates a TTempHome first, because the file name is built under
 * its path. The variable also lands in the test process itself, so the tests that set one remove
 * it again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "platform/registry/RegistryKey.h"
#include "platform/registry/UserEnvironment.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/EventWait.h"

namespace
{
    QString ReadTextFile(const QString& fileName)
    {
        QFile file(fileName);
        // A file that cannot be opened reads as an empty string, so the comparison with the
        // expected text fails.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
} // namespace

TEST(UserEnvironment, StoresTheVariableInThreePlaces)
{
    const TestSupport::TTempHome home;
    const QString value = QStringLiteral("Version 1.2\r\nBuilt \"today\" for $USER `x` \\ end\r\n");
    ASSERT_TRUE(SetUserEnvironmentVariable(QStringLiteral("VT_TEST_BUILD_INFO"), value));

    const auto key = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, QStringLiteral("Environment"));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString(QStringLiteral("VT_TEST_BUILD_INFO")), value);
    EXPECT_EQ(qEnvironmentVariable("VT_TEST_BUILD_INFO"), value);

    const QString fileName = UserEnvironmentFileName(QStringLiteral("VT_TEST_BUILD_INFO"));
    EXPECT_EQ(fileName, home.Path() + QStringLiteral("/.config/environment.d/60-tarnwick-VT_TEST_BUILD_INFO.conf"));
    // Quotes, backticks and backslashes each gain a backslash, and one dollar sign becomes two
    // escaped ones. Line breaks stay raw inside the quotes, so the closing quote follows the
    // value's last CR LF.
    EXPECT_EQ(ReadTextFile(fileName),
              QStringLiteral(
                  "VT_TEST_BUILD_INFO=\"Version 1.2\r\nBuilt \\\"today\\\" for \\$\\$USER \\`x\\` \\\\ end\r\n\"\n"));
    qunsetenv("VT_TEST_BUILD_INFO");
}

TEST(UserEnvironment, RefusesNamesThatAreNoVariableNames)
{
    const TestSupport::TTempHome home;
    for (const QString& name :
         {QString(), QStringLiteral("1ABC"), QStringLiteral("A=B"), QStringLiteral("../x"), QStringLiteral("A B")}) {
        EXPECT_FALSE(SetUserEnvironmentVariable(name, QStringLiteral("v"))) << name.toStdString();
    }
    // The refusal has to come before the first write: five bad names in a fresh home must not even
    // create the key.
    EXPECT_FALSE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, QStringLiteral("Environment")));
}

// The systemd generator reads the file back to exactly the value (skipped where systemd is not installed).
TEST(UserEnvironment, TheSystemdGeneratorReadsTheValueBack)
{
    const QString generator =
        QStringLiteral("/usr/lib/systemd/user-environment-generators/30-systemd-environment-d-generator");
    if (!QFile::exists(generator)) {
        GTEST_SKIP() << "systemd's environment.d generator is not installed";
    }
    const TestSupport::TTempHome home;
    const QString value = QStringLiteral("a \"b\" $HOME ${X} `c` \\d\nsecond line");
    ASSERT_TRUE(SetUserEnvironmentVariable(QStringLiteral("VT_TEST_ROUND_TRIP"), value));
    // QProcess hands the parent's environment to its child, so the variable is removed first and
    // the generator can know it only from the file.
    qunsetenv("VT_TEST_ROUND_TRIP");
    QProcess process;
    process.start(generator, {});
    ASSERT_TRUE(process.waitForFinished(TestSupport::EventWaitMs));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // The generator prints each assignment shell-quoted, a line break as "\n".
    const QString prefix = QStringLiteral("VT_TEST_ROUND_TRIP=\"");
    const qsizetype start = output.indexOf(prefix);
    ASSERT_GE(start, 0) << output.toStdString();
    QString printed;
    // A backslash and the character after it are taken together, so an escaped quote does not end
    // the loop and an escaped backslash before d gives the two characters \d.
    for (qsizetype i = start + prefix.size(); i < output.size() && output.at(i) != u'"'; ++i) {
        QChar c = output.at(i);
        if (c == u'\\' && i + 1 < output.size()) {
            c = output.at(++i);
            if (c == u'n') {
                c = u'\n';
            }
        }
        printed += c;
    }
    EXPECT_EQ(printed, value);
}
