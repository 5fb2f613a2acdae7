/*
 * Runs update checks through the library's exports against a local server and checks the return
 * code, the callback and the schedule file. The fixture gives each test a temporary home, a server
 * and a resource file holding the server's address, and registers RecordCall as the callback. That
 * callback can run on a worker thread and therefore fills a locked list, which the tests empty
 * with TakeCalls. Tests that change a library setting put it back, and TearDown waits for a
 * running background check before the fixture goes.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSslKey>
#include <QSslServer>
#include <QThread>

#include "tests/service/ResourceFile.h"
#include "tests/service/ServiceTestHost.h"
#include "tests/service/UpdateServer.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    TCorbelinLibrary& CheckLibrary()
    {
        return ServiceTestHost::Library();
    }

    // What the update callback received.
    struct TCallbackCall
    {
        std::intptr_t UserValue;
        int Flags;
        QString Message;
        int Code;
        bool OnMainThread;
    };

    // Guards Calls: a background check runs RecordCall on a worker thread while the test thread
    // polls and empties the list.
    QMutex CallsLock;
    QList<TCallbackCall> Calls;

    // The text is copied into a QString, so the record does not depend on the library's buffer
    // once the callback has returned. The thread is compared here because it can be told only
    // during the call.
    void RecordCall(std::intptr_t userValue, int flags, const char* message, int code)
    {
        QMutexLocker locker(&CallsLock);
        Calls.append({userValue,
                      flags,
                      QString::fromLatin1(message),
                      code,
                      QThread::currentThread() == QCoreApplication::instance()->thread()});
    }

    // Hands over the recorded calls and leaves an empty list in one locked step, so a call
    // arriving meanwhile is neither lost nor returned twice. SetUp and TearDown use it just to
    // empty the list.
    QList<TCallbackCall> TakeCalls()
    {
        QMutexLocker locker(&CallsLock);
        return std::exchange(Calls, {});
    }

    // Looks without emptying, for polling until a background check has reported.
    qsizetype CallCount()
    {
        QMutexLocker locker(&CallsLock);
        return Calls.size();
    }

    // Bits to be combined: Silent | WhenDue is 3, Background | Silent is 5. A silent check still
    // calls the callback.
    constexpr int Silent = 1;
    constexpr int WhenDue = 2;
    constexpr int Background = 4;

    class UpdateCheck : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(CheckLibrary().IsLoaded()) << CheckLibrary().ErrorString().toStdString();
            // %APPNAME% is replaced by the application name and the two %s by the update code and
            // the version, which gives /Exams-Help/EXAMS/4.2.1.7.
            UseAddress(FServer.Address(QStringLiteral("/%APPNAME%-Help/%s/%s")));
            CheckLibrary().SetUpdateCallback(&RecordCall);
            TakeCalls();
        }

        void TearDown() override
        {
            // Without an update code a start gives 11, or 1 while a background check still runs.
            CheckLibrary().SetUpdateAppCode("");
            // Polling this way sends no request and calls no callback, because the missing code
            // ends the start early. The callback is removed after the wait, so a check still
            // running reports to a valid function.
            EXPECT_TRUE(ServiceTestHost::WaitFor([] { return CheckLibrary().CheckForUpdates(0, 0, 0) == 11; }));
            CheckLibrary().SetUpdateAppCode("EXAMS");
            CheckLibrary().SetUpdateCallback(nullptr);
            TakeCalls();
        }

        // A resource file whose "UpdateURL" is the address.
        void UseAddress(const QString& address)
        {
            FResources = std::make_unique<TResourceFile>();
            // A value follows the first equals sign of its line, so "==" makes "=" the mark of an
            // up-to-date answer, and "!" marks a new version.
            const QByteArray configuration =
                "UpdateURL=" + address.toUtf8() + "\nUpdateResultNewVersionAvailable=!\nUpdateResultUpToDate==\n";
            ASSERT_TRUE(FResources->Build({{QStringLiteral("Configuration"), configuration}}));
            ASSERT_EQ(CheckLibrary().SetResourceLibrary(FResources->FileName().toLocal8Bit().constData()), 0);
        }

        QString StateFile() const
        {
            return FHome.Path() + QStringLiteral("/.local/share/Tarnwick Test/Exams/4.0/LastUpdate.ini");
        }

        // The file's lines, each ended by "\n" whatever line ends it was written with.
        QString ReadState() const
        {
            QFile file(StateFile());
            if (!file.open(QIODevice::ReadOnly)) {
                return QString();
            }
            QString text = QString::fromUtf8(file.readAll());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Extra empty lines at the end are cut down to one line end, so "Errors=3\n\n\n"
            // compares as "Errors=3\n".
            while (text.endsWith(QStringLiteral("\n\n"))) {
                text.chop(1);
            }
            return text;
        }

        void WriteState(const QString& text) const
        {
            // A new home has no such folder yet, and opening a file does not create one. The text
            // is written out when the file object is destroyed at the end of the function, before
            // a check reads it.
            QDir().mkpath(QFileInfo(StateFile()).path());
            QFile file(StateFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }

        // An address where nothing listens.
        static QString ClosedAddress()
        {
            QTcpServer closed;
            // Listening without a port number lets the system choose a free one, and after the
            // close a connection to it is refused. arg() fills in %1 and leaves both %s for the
            // library.
            closed.listen(QHostAddress::LocalHost);
            const quint16 port = closed.serverPort();
            closed.close();
            return QStringLiteral("http://127.0.0.1:%1/%s/%s").arg(port);
        }

        TestSupport::TTempHome FHome;
        TUpdateServer FServer;
        std::unique_ptr<TResourceFile> FResources;
    };

    struct TAnswerRow
    {
        const char* Name;
        QByteArray Body;
        int Code;
        const char* Message;
    };

    // GoogleTest finds this by the argument type and prints the row's name instead of its raw
    // bytes.
    void PrintTo(const TAnswerRow& row, std::ostream* out)
    {
        *out << row.Name;
    }

    class UpdateAnswers : public UpdateCheck, public ::testing::WithParamInterface<TAnswerRow>
    {
    };

    TEST_P(UpdateAnswers, AreReadByTheirFirstCharacter)
    {
        const TAnswerRow row = GetParam();
        FServer.SetBody(row.Body);
        // Without Background the callback has run by the time the call returns, so the list can be
        // read at once.
        EXPECT_EQ(CheckLibrary().CheckForUpdates(77, 0, Silent), row.Code);
        const QList<TCallbackCall> calls = TakeCalls();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].Code, row.Code);
        EXPECT_EQ(calls[0].Message, QString::fromLatin1(row.Message));
        EXPECT_EQ(calls[0].UserValue, 77);
        EXPECT_EQ(calls[0].Flags, Silent);
        EXPECT_TRUE(calls[0].OnMainThread);
        // The address format received the update code and version, and its macro the application name.
        EXPECT_EQ(FServer.Paths(), QStringList {QStringLiteral("/Exams-Help/EXAMS/4.2.1.7")});
    }

    // The first character decides: = gives 33, ! gives 32, anything else or nothing gives 34. A
    // known mark is removed together with the blanks and line ends around the text, while the
    // unknown answer keeps its "?". The last row passes its length, 13 = 1 + 4 + 1 + 7, because
    // the byte array would otherwise end at the zero byte; the message must still stop there.
    INSTANTIATE_TEST_SUITE_P(
        Answers,
        UpdateAnswers,
        ::testing::Values(
            TAnswerRow {"UpToDate", "=  You have the latest version.\r\n", 33, "You have the latest version."},
            TAnswerRow {"NewVersion",
                        "!Version 5 is out: http://www.example.com/get\r\n",
                        32,
                        "Version 5 is out: http://www.example.com/get"},
            TAnswerRow {"Unknown", "?What is this", 34, "?What is this"},
            TAnswerRow {"Empty", "", 34, ""},
            TAnswerRow {"StopsAtZeroByte", QByteArray("=Fine\0garbage", 13), 33, "Fine"}),
        [](const ::testing::TestParamInfo<TAnswerRow>& info) { return std::string(info.param.Name); });

    TEST_F(UpdateCheck, SuccessRecordsTodayAndClearsTheFailures)
    {
        FServer.SetBody("=Fine");
        // A check that runs across midnight records either day: it runs again until one day holds it whole.
        QDate today;
        QString state;
        do {
            today = QDate::currentDate();
            // Written anew in each round, so a repeated check again starts from an old date and
            // four failures.
            WriteState(QStringLiteral("[AutoUpdate]\nDate=2020-01-01\nErrors=4\n"));
            EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent), 33);
            state = ReadState();
        } while (QDate::currentDate() != today);
        EXPECT_TRUE(state.contains(QStringLiteral("Date=") + today.toString(Qt::ISODate))) << state.toStdString();
        EXPECT_TRUE(state.contains(QStringLiteral("Errors=0")));
    }

    TEST_F(UpdateCheck, TenFailuresRollIntoThePersistentProblemAndRestartTheCount)
    {
        UseAddress(ClosedAddress());
        QList<int> codes;
        for (int i = 0; i < 11; ++i) {
            codes.append(CheckLibrary().CheckForUpdates(0, 0, Silent));
        }
        // Failures one to nine give 34. The tenth gives 35 and sets the count back, so the
        // eleventh gives 34 again and leaves Errors=1 in the file.
        EXPECT_EQ(codes, (QList<int> {34, 34, 34, 34, 34, 34, 34, 34, 34, 35, 34}));
        const QList<TCallbackCall> calls = TakeCalls();
        ASSERT_EQ(calls.size(), 11);
        EXPECT_EQ(calls[9].Code, 35);
        EXPECT_TRUE(calls[0].Message.isEmpty());
        EXPECT_TRUE(ReadState().contains(QStringLiteral("Errors=1")));
    }

    TEST_F(UpdateCheck, FailureKeepsTheDateOfTheLastSuccessfulCheck)
    {
        UseAddress(ClosedAddress());
        WriteState(QStringLiteral("[AutoUpdate]\nDate=2026-11-01\nErrors=2\n"));
        EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent), 34);
        // The whole file is compared: the count goes from 2 to 3 and the date stays as it was
        // written.
        EXPECT_EQ(ReadState(), QStringLiteral("[AutoUpdate]\nDate=2026-11-01\nErrors=3\n"));
    }

    TEST_F(UpdateCheck, FirstFailureWritesNoDate)
    {
        UseAddress(ClosedAddress());
        EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent), 34);
        EXPECT_EQ(ReadState(), QStringLiteral("[AutoUpdate]\nErrors=1\n"));
        // Still due: no successful check is known.
        EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent | WhenDue), 34);
    }

    // A row gives its date either as days before the day of the run, which keeps the boundary rows
    // right whenever the tests run, or as a fixed text.
    struct TDueRow
    {
        const char* Name;
        int DaysBack; // -1: write the date text below instead
        const char* DateText;
        bool Due;
    };

    void PrintTo(const TDueRow& row, std::ostream* out)
    {
        *out << row.Name;
    }

    class UpdateDue : public UpdateCheck, public ::testing::WithParamInterface<TDueRow>
    {
    };

    TEST_P(UpdateDue, DependsOnTheDateOfTheLastSuccessfulCheck)
    {
        const TDueRow row = GetParam();
        FServer.SetBody("=Fine");
        // Days counted back from a today that turns during the check would move a row across the thirty days: it
        // runs again until one day holds it whole.
        QDate today;
        int result = 0;
        int requests = 0;
        do {
            today = QDate::currentDate();
            const QString date = row.DaysBack >= 0
                                     ? today.addDays(-row.DaysBack).toString(QStringLiteral("yyyy-MM-dd"))
                                     : QString::fromLatin1(row.DateText);
            WriteState(QStringLiteral("[AutoUpdate]\nDate=%1\nErrors=0\n").arg(date));
            // The server's count goes on through the rounds of the loop, so the difference belongs
            // to this round alone.
            const int requestsBefore = FServer.Requests();
            result = CheckLibrary().CheckForUpdates(0, 0, Silent | WhenDue);
            requests = FServer.Requests() - requestsBefore;
        } while (QDate::currentDate() != today);
        // A result of 1 means that the check was skipped as not yet due; the request count
        // confirms that the server was not asked.
        EXPECT_EQ(result, row.Due ? 33 : 1);
        EXPECT_EQ(requests, row.Due ? 1 : 0);
    }

    // The limit lies between 29 and 30 days. A date that cannot be read counts as due and one in
    // the future does not. 01/02/2001 is long past whichever of its numbers is the month.
    INSTANTIATE_TEST_SUITE_P(Dates,
                             UpdateDue,
                             ::testing::Values(TDueRow {"Today", 0, "", false},
                                               TDueRow {"TwentyNineDays", 29, "", false},
                                               TDueRow {"ThirtyDays", 30, "", true},
                                               TDueRow {"LongAgo", 400, "", true},
                                               TDueRow {"DayFirst", -1, "01/02/2001", true},
                                               TDueRow {"Unreadable", -1, "yesterday", true},
                                               TDueRow {"Future", -1, "2999-12-31", false}),
                             [](const ::testing::TestParamInfo<TDueRow>& info) {
                                 return std::string(info.param.Name);
                             });

    TEST_F(UpdateCheck, BackgroundCheckReturnsAtOnceAndReportsFromItsThread)
    {
        FServer.SetBody("!Version 9");
        // The 300 ms keep the first check waiting while the lines below look at the empty list and
        // try a second start.
        FServer.SetDelay(300);
        EXPECT_EQ(CheckLibrary().CheckForUpdates(5, 0, Background | Silent), 0);
        EXPECT_EQ(CallCount(), 0);
        // A second start while the first still waits for the server is refused.
        EXPECT_EQ(CheckLibrary().CheckForUpdates(6, 0, Background | Silent), 1);
        ASSERT_TRUE(ServiceTestHost::WaitFor([] { return CallCount() > 0; }));
        const QList<TCallbackCall> calls = TakeCalls();
        // One call, with user value 5: the refused start with 6 reports nothing.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].Code, 32);
        EXPECT_EQ(calls[0].UserValue, 5);
        EXPECT_EQ(calls[0].Message, QStringLiteral("Version 9"));
        EXPECT_FALSE(calls[0].OnMainThread);
    }

    TEST_F(UpdateCheck, StateFileKeepsWhatElseItHolds)
    {
        // The check rewrites Date and Errors. Both the extra key in its own section and the
        // foreign section have to survive that.
        WriteState(QStringLiteral("[AutoUpdate]\nDate=2020-01-01\nErrors=4\nChannel=beta\n[Other]\nKey=1\n"));
        FServer.SetBody("=Fine");
        EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent), 33);
        const QString state = ReadState();
        EXPECT_TRUE(state.contains(QStringLiteral("Channel=beta"))) << state.toStdString();
        EXPECT_TRUE(state.contains(QStringLiteral("[Other]\nKey=1"))) << state.toStdString();
    }

    void ThrowingCallback(std::intptr_t, int, const char*, int)
    {
        throw std::runtime_error("the host's callback failed");
    }

    TEST_F(UpdateCheck, AnExceptionFromTheCallbackOnTheWorkerThreadStaysInTheLibrary)
    {
        FServer.SetBody("!Version 9");
        CheckLibrary().SetUpdateCallback(&ThrowingCallback);
        // An exception that leaves a thread uncaught ends the process, so reaching the next lines
        // is already part of the test.
        EXPECT_EQ(CheckLibrary().CheckForUpdates(5, 0, Background | Silent), 0);
        CheckLibrary().SetUpdateAppCode(""); // a start now gives 11 once the worker has ended, 1 before
        const bool ended = ServiceTestHost::WaitFor([] { return CheckLibrary().CheckForUpdates(0, 0, 0) == 11; });
        CheckLibrary().SetUpdateAppCode("EXAMS");
        ASSERT_TRUE(ended);
        // Read after the worker has ended, since the error text comes from that thread.
        EXPECT_TRUE(CheckLibrary().LastError().contains(QStringLiteral("the host's callback failed")))
            << CheckLibrary().LastError().toStdString();
        // The library goes on working.
        CheckLibrary().SetUpdateCallback(&RecordCall);
        EXPECT_EQ(CheckLibrary().CheckForUpdates(6, 0, Silent), 32);
    }

    TEST_F(UpdateCheck, MissingUpdateCodeGivesInvalidArgumentWithoutNetwork)
    {
        CheckLibrary().SetUpdateAppCode("");
        const int result = CheckLibrary().CheckForUpdates(0, 0, Silent);
        CheckLibrary().SetUpdateAppCode("EXAMS");
        EXPECT_EQ(result, 11);
        // The missing code is found before the network is used, and the 11 goes to the caller
        // alone, not to the callback.
        EXPECT_EQ(FServer.Requests(), 0);
        EXPECT_EQ(CallCount(), 0);
    }

    struct TFolderRow
    {
        const char* Version;
        const char* Folder;
    };

    void PrintTo(const TFolderRow& row, std::ostream* out)
    {
        *out << row.Version;
    }

    class DataFolder : public UpdateCheck, public ::testing::WithParamInterface<TFolderRow>
    {
    };

    TEST_P(DataFolder, UsesTheMajorVersion)
    {
        const TFolderRow row = GetParam();
        FServer.SetBody("=Fine");
        CheckLibrary().SetAppVersion(row.Version);
        const int result = CheckLibrary().CheckForUpdates(0, 0, Silent);
        CheckLibrary().SetAppVersion("4.2");
        EXPECT_EQ(result, 33);
        EXPECT_TRUE(QFile::exists(FHome.Path() + QStringLiteral("/.local/share/Tarnwick Test/Exams/")
                                  + QString::fromLatin1(row.Folder) + QStringLiteral("/LastUpdate.ini")));
    }

    // A version without a dot names the folder as it is; one with a dot becomes its first number
    // and ".0", so 10.5 gives 10.0. The test names use the index because GoogleTest allows no dots
    // in them.
    INSTANTIATE_TEST_SUITE_P(
        Versions,
        DataFolder,
        ::testing::Values(TFolderRow {"12", "12"}, TFolderRow {"4.2.1", "4.0"}, TFolderRow {"10.5", "10.0"}),
        [](const ::testing::TestParamInfo<TFolderRow>& info) { return "Version" + std::to_string(info.index); });

    TEST_F(UpdateCheck, HttpsServerWithAnUntrustedCertificateForAnotherNameFails)
    {
        QFile certificateFile(QStringLiteral(SERVICE_FIXTURES "/wrong-name.crt"));
        QFile keyFile(QStringLiteral(SERVICE_FIXTURES "/wrong-name.key"));
        ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&certificateFile, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        QSslServer server;
        server.setSslConfiguration(configuration);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        int served = 0;
        // QSslServer hands out a connection once its handshake is complete. A client that rejects
        // the certificate breaks off before that, so served stays 0.
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++served;
                // This is a well-formed answer whose body is 5 bytes long. A client that accepted
                // the certificate would read "=Fine" and return 33, so the 34 cannot be blamed on
                // the answer.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n=Fine");
                socket->disconnectFromHost();
            }
        });
        UseAddress(QStringLiteral("https://127.0.0.1:%1/%s/%s").arg(server.serverPort()));
        EXPECT_EQ(CheckLibrary().CheckForUpdates(0, 0, Silent), 34);
        EXPECT_EQ(served, 0);
    }
} // namespace
