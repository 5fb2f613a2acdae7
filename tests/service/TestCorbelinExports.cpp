/*
 * Checks the library's exports from two sides. Most results are read by calling the bound pointers
 * inside this test program, which share one loaded library and therefore one last error. What
 * depends on a different kind of host is checked by starting a separate program, whose printed
 * lines of the form name=code:text are compared with the expected ones. The fixture stops a test
 * before its body when the library did not bind completely.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTcpServer>

#include "tests/service/ResourceFile.h"
#include "tests/service/ServiceTestHost.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/EventWait.h"

namespace
{
    TCorbelinLibrary& Library()
    {
        return ServiceTestHost::Library();
    }

    class CorbelinExports : public ::testing::Test
    {
    protected:
        // A fatal failure here keeps the test body from running, so no test calls through a null
        // pointer.
        void SetUp() override
        {
            ASSERT_TRUE(Library().IsLoaded()) << Library().ErrorString().toStdString();
        }

        // Made anew for each test, before SetUp; the started host's LastUpdate.ini is looked for
        // under its path.
        TestSupport::TTempHome FHome;
    };

    struct TDescriptionRow
    {
        int Code;
        const char* Description;
    };

    // googletest finds this by argument lookup and prints the code, such as 33, for a failed row
    // instead of the bytes of the struct.
    void PrintTo(const TDescriptionRow& row, std::ostream* out)
    {
        *out << row.Code;
    }

    class ErrorDescriptions : public CorbelinExports, public ::testing::WithParamInterface<TDescriptionRow>
    {
    };

    // The result 0 is that of the lookup itself: even codes outside the table, 99 and -4, succeed
    // and get the text "Unknown error" with their own number in it.
    TEST_P(ErrorDescriptions, FollowTheCodeTable)
    {
        const TDescriptionRow row = GetParam();
        const char* text = nullptr;
        EXPECT_EQ(Library().GetErrorDescription(row.Code, &text), 0);
        EXPECT_STREQ(text, row.Description);
    }

    // The rows are named by index, Code0 to Code4, because test names may hold only letters,
    // digits and underscores, and -4 would bring in a minus sign.
    INSTANTIATE_TEST_SUITE_P(
        Codes,
        ErrorDescriptions,
        ::testing::Values(TDescriptionRow {0, "Error 0: No error"},
                          TDescriptionRow {33, "Error 33: Update not available"},
                          TDescriptionRow {35, "Error 35: Too many consequent errors while checking for updates"},
                          TDescriptionRow {99, "Error 99: Unknown error"},
                          TDescriptionRow {-4, "Error -4: Unknown error"}),
        [](const ::testing::TestParamInfo<TDescriptionRow>& info) { return "Code" + std::to_string(info.index); });

    TEST_F(CorbelinExports, VersionTextComesFromTheHostsVersionData)
    {
        QString text;
        EXPECT_EQ(Library().VersionText("ProductName", text), 0);
        EXPECT_EQ(text, QStringLiteral("Exams"));
        EXPECT_EQ(Library().VersionText("InternalName", text), 0);
        EXPECT_EQ(text, QStringLiteral("EXAMS"));
        // The text still holds "EXAMS" from the call before, so its being empty afterwards shows
        // that a failed lookup overwrites it.
        EXPECT_EQ(Library().VersionText("NoSuchItem", text), 5);
        EXPECT_TRUE(text.isEmpty());
    }

    // Collects the library's debug output.
    QMutex DebugLock;
    // Touched under DebugLock, since Qt may call a message handler from any thread.
    QStringList DebugLines;

    void CollectDebug(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker locker(&DebugLock);
        DebugLines.append(message);
    }

    TEST_F(CorbelinExports, LastErrorSurvivesSuccessesAndIsLoggedWhenReplaced)
    {
        EXPECT_EQ(Library().CheckForUpdates(0, 0, -1), 6);
        EXPECT_EQ(Library().LastError(), QStringLiteral("CheckForUpdates: Invalid flags value -1"));

        const char* text = nullptr;
        // Neither a success nor the result 1 of HideSplashAbout may replace the stored error.
        EXPECT_EQ(Library().GetErrorDescription(1, &text), 0);
        EXPECT_EQ(Library().HideSplashAbout(0), 1);
        EXPECT_EQ(Library().LastError(), QStringLiteral("CheckForUpdates: Invalid flags value -1"));

        // This test program has no widget application, so the splash cannot be shown.
        const QtMessageHandler previous = qInstallMessageHandler(&CollectDebug);
        // This failure replaces the stored error, and the old one must reach the debug output
        // while the handler is in place.
        const int result = Library().ShowSplashAbout(0, 1);
        // Put back before the checks: DebugLock is not recursive, so a message logged by this
        // thread while the test holds it below would block forever in CollectDebug.
        qInstallMessageHandler(previous);
        EXPECT_EQ(result, 6);
        EXPECT_EQ(Library().LastError(),
                  QStringLiteral("ShowSplashAbout: ShowSplashAbout needs a program with a widget application."));
        QMutexLocker locker(&DebugLock);
        EXPECT_TRUE(
            DebugLines.join(QLatin1Char('\n')).contains(QStringLiteral("CheckForUpdates: Invalid flags value -1")))
            << DebugLines.join(QLatin1Char('\n')).toStdString();
    }

    // Runs the test host program and returns its lines.
    QStringList RunHost(const QStringList& arguments)
    {
        // Starts from the current environment and picks the offscreen platform, so the host can
        // show windows without a display. A host that fails to start or runs past the wait gives
        // an empty list, which makes the callers' checks fail; the exit code is not looked at.
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(CORBELIN_HOST), arguments);
        if (!host.waitForFinished(TestSupport::EventWaitMs)) {
            return {};
        }
        return QString::fromLocal8Bit(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TEST_F(CorbelinExports, HostWithoutVersionDataGetsTheFallbacks)
    {
        // An address where nothing listens: the check fails at once.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        // The port must be read while the server still listens, as serverPort gives 0 after close.
        const QByteArray port = QByteArray::number(closed.serverPort());
        closed.close();
        TResourceFile resources;
        ASSERT_TRUE(
            resources.Build({{QStringLiteral("Configuration"), "UpdateURL=http://127.0.0.1:" + port + "/%s/%s\n"}}));
        const QStringList lines = RunHost({QStringLiteral("--resources"), resources.FileName()});
        const QString output = lines.join(QLatin1Char('\n'));
        // Each check wants a whole line, equal to its last character, but anywhere in the output.
        // The two CheckForUpdates lines can therefore both be required: one call gives 11, another
        // gives 34, the code that the callback line also carries and that is described as "Update
        // error".
        EXPECT_TRUE(lines.contains(QStringLiteral("Load=0:"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("GetVersionText=10:"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("GetErrorDescription=0:Error 34: Update error")));
        EXPECT_TRUE(lines.contains(
            QStringLiteral("ShowSplashAbout=6:ShowSplashAbout: The program has no version information.")))
            << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("HideSplashAbout=1:")));
        EXPECT_TRUE(lines.contains(QStringLiteral("CheckForUpdates=11:"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("UpdateCallback=34:42,1,"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("CheckForUpdates=34:")));
        EXPECT_TRUE(lines.contains(QStringLiteral("SetSplashCopyright=0:")));
        EXPECT_TRUE(lines.contains(QStringLiteral("SetResourceLibrary=8:")));
        // The data folder of vendor "Tarnwick", application "Unknown", version "1.0".
        EXPECT_TRUE(QFile::exists(FHome.Path() + QStringLiteral("/.local/share/Tarnwick/Unknown/1.0/LastUpdate.ini")));
    }

    // The counterpart of the runs that fail with 6: with version data and a widget application,
    // ShowSplashAbout gives 0.
    TEST_F(CorbelinExports, HostWithVersionDataShowsTheSplash)
    {
        const QStringList lines = RunHost({QStringLiteral("--version-data")});
        const QString output = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("GetVersionText=0:HostProduct"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("ShowSplashAbout=0:"))) << output.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("HideSplashAbout=1:")));
    }
} // namespace
