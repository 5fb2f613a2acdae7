/*
 * Calls the service classes directly, without the library's exports, to check what an update check
 * shows or opens and when one is due. init puts a recorder in place of the message boxes and a
 * list in place of the desktop's opener, and cleanup takes both back along with the clock. Some
 * slots pass a code and message straight to ReportUpdateResult; two others run a whole check
 * against a local server with a temporary home and resource file. A box raised by a worker thread
 * reaches the recorder once the GUI thread runs its event loop, so those slots wait with
 * QTRY_COMPARE.
 */
#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QtTest>

#include "service/kvClock.h"
#include "service/kvConfiguration.h"
#include "service/kvDesktop.h"
#include "service/kvMessages.h"
#include "service/kvProgressForm.h"
#include "service/kvResources.h"
#include "service/kvUpdateChecker.h"
#include "service/kvUpdateState.h"
#include "tests/service/ResourceFile.h"
#include "tests/service/UpdateServer.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Records the boxes instead of showing them, with the thread each was raised on.
    class TRecorder final : public IkvMessagePresenter
    {
    public:
        void Information(QWidget*, const QString& text) override
        {
            // Boxes and OnGuiThread grow together, so an entry in one belongs to the entry at the
            // same place in the other.
            Boxes.append(QStringLiteral("info: ") + text);
            OnGuiThread.append(QThread::currentThread() == qApp->thread());
        }

        bool Question(QWidget*, const QString& caption, const QString& text) override
        {
            // The caption is stored too, because it carries the application name: the rows expect
            // texts that begin with "question (Exams): ".
            Boxes.append(QStringLiteral("question (%1): %2").arg(caption, text));
            OnGuiThread.append(QThread::currentThread() == qApp->thread());
            return Answer;
        }

        QStringList Boxes;
        QList<bool> OnGuiThread;
        // What Question returns, true standing for Yes. report() sets it from the data row.
        bool Answer = true;
    };
} // namespace

// What the user is told after an update check, the schedule file, and where the boxes are raised.
class TestUpdateReport final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void report_data();
    void report();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void boxesOfAWorkerThreadAreShownOnTheGuiThread();
    void backgroundCheckShowsItsResultOnTheGuiThread();
    void visibleCheckShowsTheProgressWindowWhileWaiting();
    void dueByTheReplaceableClock_data();
    void dueByTheReplaceableClock();

private:
    TRecorder FRecorder;
    QList<QUrl> FOpened;
};

void TestUpdateReport::init()
{
    // Qt Test calls init before each data row, so the boxes and a No answer of one row do not
    // reach the next.
    FRecorder = TRecorder();
    FOpened.clear();
    TkvConfiguration::Instance().Change([](TkvSettings& settings) { settings.AppName = QStringLiteral("Exams"); });
    // The presenter is a pointer to a member and the opener a lambda holding this, so both have to
    // be taken back in cleanup and must not outlive the test object.
    TkvMessages::SetPresenter(&FRecorder);
    TkvDesktop::SetOpener([this](const QUrl& url) { FOpened.append(url); });
}

void TestUpdateReport::cleanup()
{
    TkvMessages::SetPresenter(nullptr);
    TkvDesktop::SetOpener({});
    // Reset here and not in the slot that sets the clock, so that it also happens after a failed
    // comparison.
    TkvClock::SetSource({});
}

void TestUpdateReport::report_data()
{
    // The column boxes uses the recorder's text form, and opened lists the addresses handed to the
    // opener. With the silent flag 1, codes 33 and 35 give no box, yet the address of a new
    // version is still opened.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("opened");

    const QString persistent = QStringLiteral("info: There is a persistent problem connecting to the update server.\n"
                                              "Please check the network and firewall settings.");
    // The address begins after 45 characters here, but after 8 in the "Get it: " rows. The
    // question shows the part before the address, including its last blank.
    const QString longMessage =
        QStringLiteral("A new version is available, download it from http://www.example.com/dl");
    QTest::addRow("nothing arrived") << 0 << 34 << QString() << true
                                     << QStringList {QStringLiteral("info: Error connecting to the update server.")}
                                     << QStringList {};
    // Blanks and line ends alone count as no message, so the user gets the same text as when
    // nothing arrived.
    QTest::addRow("only blanks arrived") << 0 << 34 << QStringLiteral(" \r\n") << true
                                         << QStringList {QStringLiteral("info: Error connecting to the update server.")}
                                         << QStringList {};
    QTest::addRow("server's error text") << 0 << 34 << QStringLiteral("Server down") << true
                                         << QStringList {QStringLiteral("info: Server down")} << QStringList {};
    QTest::addRow("persistent problem") << 0 << 35 << QString() << true << QStringList {persistent} << QStringList {};
    QTest::addRow("up to date") << 0 << 33 << QStringLiteral("You have the latest version.") << true
                                << QStringList {QStringLiteral("info: You have the latest version.")} << QStringList {};
    QTest::addRow("silent up to date") << 1 << 33 << QStringLiteral("Latest.") << true << QStringList {}
                                       << QStringList {};
    QTest::addRow("silent failure") << 1 << 35 << QString() << true << QStringList {} << QStringList {};
    QTest::addRow("address near the start opens at once")
        << 1 << 32 << QStringLiteral("Get it: http://www.example.com/get") << true << QStringList {}
        << QStringList {QStringLiteral("http://www.example.com/get")};
    QTest::addRow("secure address opens too")
        << 1 << 32 << QStringLiteral("Get it: https://www.example.com/get") << true << QStringList {}
        << QStringList {QStringLiteral("https://www.example.com/get")};
    QTest::addRow("address further on asks first, Yes")
        << 0 << 32 << longMessage << true
        << QStringList {QStringLiteral("question (Exams): A new version is available, download it from ")}
        << QStringList {QStringLiteral("http://www.example.com/dl")};
    QTest::addRow("address further on asks first, No")
        << 0 << 32 << longMessage << false
        << QStringList {QStringLiteral("question (Exams): A new version is available, download it from ")}
        << QStringList {};
}

void TestUpdateReport::report()
{
    QFETCH(int, flags);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, opened);
    FRecorder.Answer = answer;
    TkvUpdateChecker::TCall call;
    call.Flags = flags;
    // Called on the GUI thread, so the boxes and opened addresses are recorded when the call
    // returns and no wait is needed.
    TkvUpdateChecker::ReportUpdateResult(call, message, code);
    QCOMPARE(FRecorder.Boxes, boxes);
    QStringList openedTexts;
    for (const QUrl& url : std::as_const(FOpened)) {
        openedTexts.append(url.toString());
    }
    QCOMPARE(openedTexts, opened);
}

void TestUpdateReport::onlyWebAddressesAreOpened_data()
{
    // The accepted rows have the scheme http or https, in small or capital letters, and a host. A
    // line end after the address is tolerated, whereas a blank inside it makes the address
    // invalid.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::addRow("http") << QStringLiteral("http://www.example.com/a") << true;
    QTest::addRow("https") << QStringLiteral("HTTPS://www.example.com/a") << true;
    QTest::addRow("trailing line end") << QStringLiteral("http://www.example.com/a\r\n") << true;
    QTest::addRow("no host") << QStringLiteral("http://") << false;
    QTest::addRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::addRow("program") << QStringLiteral("/usr/bin/xterm") << false;
    QTest::addRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::addRow("blank inside") << QStringLiteral("http://www.example.com/a b") << false;
}

void TestUpdateReport::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QCOMPARE(TkvDesktop::OpenAddress(address), opened);
    // The return value alone would not show whether a refused address had still reached the
    // opener.
    QCOMPARE(FOpened.size(), opened ? 1 : 0);
}

void TestUpdateReport::boxesOfAWorkerThreadAreShownOnTheGuiThread()
{
    TkvUpdateChecker::TCall call;
    std::unique_ptr<QThread> worker(
        QThread::create([call] { TkvUpdateChecker::ReportUpdateResult(call, QString(), 34); }));
    worker->start();
    // wait() blocks the GUI thread without running its events. The worker can finish in time only
    // if its report leaves the box to the GUI thread and does not wait for it, which is why the
    // recorder is still empty on the next line.
    QVERIFY(worker->wait(TestSupport::EventWaitMs));
    QVERIFY(FRecorder.Boxes.isEmpty());
    QTRY_COMPARE(FRecorder.Boxes, QStringList {QStringLiteral("info: Error connecting to the update server.")});
    QCOMPARE(FRecorder.OnGuiThread, QList<bool> {true});
}

void TestUpdateReport::backgroundCheckShowsItsResultOnTheGuiThread()
{
    // The check writes its schedule file below the home folder, so a temporary one keeps the test
    // away from the user's own file.
    TestSupport::TTempHome home;
    TUpdateServer server;
    server.SetBody("=You have the latest version.");
    server.SetDelay(100);
    TResourceFile resources;
    QVERIFY(resources.Build(
        {{QStringLiteral("Configuration"),
          "UpdateURL=" + server.Address(QStringLiteral("/%s/%s")).toUtf8() + "\nUpdateResultUpToDate==\n"}}));
    QVERIFY(TkvResources::Instance().Load(resources.FileName()));
    // The two %s of the address take these values, so the request goes to /CODE/1.0. With an empty
    // update code the check would end before any request.
    TkvConfiguration::Instance().Change([](TkvSettings& settings) {
        settings.UpdateAppCode = QStringLiteral("CODE");
        settings.UpdateVersion = QStringLiteral("1.0");
    });
    // The 0 says that the check has started; its result follows later as a box.
    QCOMPARE(TkvUpdateChecker::Instance().CheckForUpdates(0, 0, TkvUpdateChecker::ufBackground), 0);
    QTRY_COMPARE(FRecorder.Boxes, QStringList {QStringLiteral("info: You have the latest version.")});
    QCOMPARE(FRecorder.OnGuiThread, QList<bool> {true});
    // The worker has to end before the server, the resource file and the home are destroyed at the
    // end of the slot.
    TkvUpdateChecker::Instance().WaitForBackground();
}

void TestUpdateReport::visibleCheckShowsTheProgressWindowWhileWaiting()
{
    TestSupport::TTempHome home;
    TUpdateServer server;
    server.SetBody("=Fine");
    // The answer takes 300 ms and the timer below fires after 100, so the lambda runs in the
    // middle of the check.
    server.SetDelay(300);
    TResourceFile resources;
    QVERIFY(resources.Build({{QStringLiteral("Configuration"),
                              "UpdateURL=" + server.Address(QStringLiteral("/%s/%s")).toUtf8()
                                  + "\nUpdateResultUpToDate==\nUpdateDescription=Looking for %AppName%\n"
                                    "ProgressCaption=Update\n"}}));
    QVERIFY(TkvResources::Instance().Load(resources.FileName()));
    TkvConfiguration::Instance().Change([](TkvSettings& settings) {
        settings.AppName = QStringLiteral("Exams");
        settings.UpdateAppCode = QStringLiteral("CODE");
        settings.UpdateVersion = QStringLiteral("1.0");
    });
    QString seen;
    // Stays -1 if the timer does not fire during the check, so the comparison with 1 also proves
    // that the lambda ran.
    int nested = -1;
    // Capturing locals by reference works because the timer fires inside the CheckForUpdates call
    // below, whose wait runs the event loop.
    QTimer::singleShot(100, this, [&seen, &nested] {
        // The host's activation asking for a check while this one waits is refused.
        nested = TkvUpdateChecker::Instance().CheckForUpdates(0, 0, 7);
        // The check does not hand out its progress window, so it is looked for by type among the
        // application's top-level windows.
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (auto* form = qobject_cast<TkvProgressForm*>(window); form != nullptr && form->isVisible()) {
                seen = form->windowTitle() + QStringLiteral(" / ")
                       + form->findChild<QLabel*>(QStringLiteral("lblDescription"))->text();
            }
        }
    });
    QCOMPARE(TkvUpdateChecker::Instance().CheckForUpdates(0, 0, 0), 33);
    // The title comes from ProgressCaption, and %AppName% in UpdateDescription has become Exams.
    QCOMPARE(seen, QStringLiteral("Update / Looking for Exams"));
    // The nested call used 7, which is silent, when due and background together. The new home
    // holds no date yet, so the 1 means refused and not "not due".
    QCOMPARE(nested, 1);
    QCOMPARE(FRecorder.Boxes, QStringList {QStringLiteral("info: Fine")});
    // Hidden before the result was shown, and gone once the event loop has run.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TkvProgressForm*>(window);
        QVERIFY(form == nullptr || !form->isVisible());
    }
    // Carries out the pending deletions directly. A progress window that was hidden but not marked
    // for deletion would still be found by the loop below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<TkvProgressForm*>(window) == nullptr);
    }
}

void TestUpdateReport::dueByTheReplaceableClock_data()
{
    // The ages count back from the fixed day 2026-03-01: from 2026-01-31 it is 28 days to the end
    // of February and one more, so 29 and not due; 2026-01-30 gives 30 and is due.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("due");
    QTest::addRow("29 days") << QStringLiteral("en_GB") << QStringLiteral("2026-01-31") << false;
    QTest::addRow("30 days") << QStringLiteral("en_GB") << QStringLiteral("2026-01-30") << true;
    QTest::addRow("iso under German") << QStringLiteral("de_DE") << QStringLiteral("2026-01-31") << false;
    QTest::addRow("iso under US") << QStringLiteral("en_US") << QStringLiteral("2026-01-31") << false;
    // 31 cannot be a month, so in this row and the next both orders have to mean 31 January, 29
    // days back, although German dates are written with dots.
    QTest::addRow("day first") << QStringLiteral("de_DE") << QStringLiteral("31/01/2026") << false;
    QTest::addRow("month first") << QStringLiteral("de_DE") << QStringLiteral("01/31/2026") << false;
    // No month 31 exists in either order, so this text gives no date and counts as due, like the
    // empty one.
    QTest::addRow("unreadable") << QStringLiteral("en_GB") << QStringLiteral("31.31.2026") << true;
    QTest::addRow("empty") << QStringLiteral("en_GB") << QString() << true;
}

void TestUpdateReport::dueByTheReplaceableClock()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(bool, due);
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("LastUpdate.ini"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[AutoUpdate]\nDate=%1\nErrors=0\n").arg(date).toUtf8());
    // Closing writes the buffered text out before TkvUpdateState reads the file by its name.
    file.close();
    // A default-constructed QLocale takes over the current default. It is set back before the
    // comparison, because a failing QCOMPARE leaves the function.
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    TkvClock::SetSource([] { return QDate(2026, 3, 1); });
    const bool result = TkvUpdateState(fileName).IsDue(30);
    QLocale::setDefault(saved);
    QCOMPARE(result, due);
}

// The class with Q_OBJECT is defined in this .cpp file, so the code that moc generates for it has
// to be included after it.
VT_QTEST_MAIN(TestUpdateReport)
#include "TestUpdateReport.moc"
