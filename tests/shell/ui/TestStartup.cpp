/*
 * Runs the complete program start, RunVantrel, inside the test process and checks its exit code,
 * the boxes it shows and what it leaves on disk. Each test builds a TFixture, which gives the
 * start a temporary home and scripted answers in place of the log-on and connection windows, then
 * changes single options before the run. Control comes back to the test through callbacks: the
 * session's LogOn first, then MainWindowCreated, whose timer runs WhileRunning and closes the
 * window so that RunVantrel returns. Running one fixture twice imitates a later start on the same
 * machine, since home and database stay. Folder lookups, message box answers and the current
 * examination are state of the process, so fixture set-up and init() reset what the next test
 * depends on.
 */
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "foundation/PathTagTable.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmViewFile.h"
#include "data/ConnectInteraction.h"
#include "data/User.h"
#include "data/UserAccounts.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twDataset.h"
#include "data/twTable.h"
#include "data/ui/frmUserChild.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/SessionInteraction.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/ServiceLibrary.h"
#include "shell/SingleInstance.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/shell/ServiceRecorder.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // The log-on window as a script: it notes which service calls came before it and answers as told.
    class TScriptedSession final : public ISessionInteraction
    {
    public:
        explicit TScriptedSession(TServiceRecorder& recorder)
            : FRecorder(recorder)
        {}

        // False makes LogOn return false, which the start treats as a cancelled log-on: exit code
        // 0 and no main window.
        bool Accept = true;
        // When set, the log-on fails with this error.
        QString Error;
        // Counts attempts, not successes: it goes up before LogOn throws or refuses. It also adds
        // up over several starts of one fixture, so a test that checks the second start alone sets
        // it back to 0 first.
        int LogOns = 0;
        QStringList CallsBeforeLogOn;
        // Whether the service library's splash was still on the screen when the log-on came.
        bool SplashAtLogOn = false;

        // Finds the splash by object name among the top-level windows, because the window comes
        // from the service library and its class is not known here. It is static so that a test
        // can ask again after the start has ended.
        static bool SplashVisible()
        {
            const QList<QWidget*> windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
                return window->objectName() == QLatin1String("TkvSplashAbout") && window->isVisible();
            });
        }

        // Takes its notes before it decides the outcome, so the count, the calls and the splash
        // state are there even for a log-on that throws or is refused. Taking the calls also
        // empties the record: what the recorder holds afterwards came after the log-on.
        bool LogOn(TUser& user, TtwDataset& userTable, bool) override
        {
            ++LogOns;
            CallsBeforeLogOn = FRecorder.Take();
            SplashAtLogOn = SplashVisible();
            // The error goes before Accept, so with both set the log-on throws and the value of
            // Accept does not matter.
            if (!Error.isEmpty()) {
                throw ETwError(Error);
            }
            if (!Accept) {
                return false;
            }
            // The start may hand over the table open or closed; it is opened only in the second
            // case.
            if (!userTable.Active()) {
                userTable.Open();
            }
            // Loads the record the table stands on after the search. If there is no Administrator,
            // the user stays as it was passed in and the log-on still succeeds; the test of the
            // users view is the one that checks the name.
            if (user.FindUser(&userTable, QStringLiteral("Administrator"))) {
                user.LoadFromFile(userTable);
            }
            return true;
        }

        void ShowAuditLog(TExamAudit&) override {}

        // The conversion of a legacy database: noted, answered as told.
        QList<bool> Conversions;
        // False ends the start with exit code 1 before anything connects; true lets it go on to
        // the connection and the log-on.
        bool ConversionAnswer = false;

        bool RunDatabaseConversion(bool fromConnect) override
        {
            Conversions.append(fromConnect);
            return ConversionAnswer;
        }

    private:
        // Only a reference, so the recorder has to outlive the session; TFixture sees to that by
        // declaring the recorder first.
        TServiceRecorder& FRecorder;
    };

    // The connection's questions: never the data-link editor; "No" when the connection fails.
    class TEndingConnect final : public IConnectInteraction
    {
    public:
        int Failures = 0;

        bool EditRequested() override
        {
            return false;
        }

        void EditDataLink(const QString&) override {}

        QString LastReason;

        // Counts the question and keeps its reason for the test. The answer is the same each time,
        // so a failed connection ends the start after one question, with exit code 1.
        TConnectAnswer AskConnectFailed(const QString& reason) override
        {
            ++Failures;
            LastReason = reason;
            return caEnd;
        }
    };

    // The permission bits of a file or folder.
    int Mode(const QString& path)
    {
        // The word struct is needed because the function stat has the same name as the type.
        struct stat status
        {
        };

        // The mask drops the file type and the special bits: a regular file with st_mode 0100600
        // gives 0600. A path that cannot be examined gives -1, which equals no permission value,
        // so a comparison with it fails instead of passing by chance.
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    // The exact record expected from a start that got past the splash. It is found in
    // CallsBeforeLogOn when there was a log-on, and still in the recorder when the start ended
    // before one.
    const QStringList SplashShownAndHidden = {QStringLiteral("ShowSplashAbout(0,1)"),
                                              QStringLiteral("HideSplashAbout(1)")};

    // The machine configuration of an installation that still keeps its data in a Paradox folder.
    void ConfigureLegacyDatabase()
    {
        // The folder is looked up at the time of the call, so a TFixture must exist first;
        // otherwise the file would not land in that test's home. The file is closed, and with it
        // flushed, when config goes out of scope, before the start reads it.
        QFile config(GetCommonAppDataDir(true) + QStringLiteral("osce.def"));
        if (config.open(QIODevice::WriteOnly)) {
            config.write("[Config]\r\nDatabase Type=0\r\n");
        }
    }

    // A sheet definition archive: a zip holding name.sdi.
    void WriteSheetArchive(const QString& fileName, const QByteArray& name, const QByteArray& description)
    {
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // A failing QVERIFY leaves only this helper. The calling test goes on, though it is
        // already marked as failed.
        QVERIFY(archive != nullptr);
        const QByteArray ini =
            "[Definition]\r\nFile=" + name + "\r\nDescription=" + description + "\r\n[Decode]\r\nNoOfColumns=5\r\n";
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it only in zip_close. The text in ini must therefore live until the archive
        // is closed.
        zip_source_t* source = zip_source_buffer(archive, ini.constData(), zip_uint64_t(ini.size()), 0);
        // On success the archive takes over the source, so it is not freed here. The result is the
        // index of the entry, 0 for the first, and -1 on failure, hence the test for at least 0.
        // The name "wide" gives the entry "wide.sdi".
        QVERIFY(zip_file_add(archive, (name + ".sdi").constData(), source, 0) >= 0);
        // The file is written only now; until this call the entry is just a note in memory.
        QCOMPARE(zip_close(archive), 0);
    }
} // namespace

// The start-up in-process on SQLite, with a stand-in of the service library that records its calls.
class TTestStartup : public QObject
{
    Q_OBJECT

private:
    // The order of the members matters. Home comes first, so it is set up before the rest and
    // removed last, and Recorder comes before the Session that refers to it. Options holds
    // pointers to the members and a lambda that captures this, so a fixture must stay where it was
    // built and outlive each RunVantrel it is used for.
    struct TFixture
    {
        TestSupport::TTempHome Home;
        TServiceRecorder Recorder;
        TScriptedSession Session {Recorder};
        TEndingConnect Connect;
        TStartupOptions Options;
        // Turns null by itself when the window is deleted, which lets a test prove after the run
        // that the start freed it.
        QPointer<TfrmOSCEMain> MainWindow;
        // Starts as true, so that finding it false proves that the timer really read it from the
        // window.
        bool HelpEnabled = true;
        bool ScanningRegistered = false;
        // Filled once the window is active. It stays empty when no main window came up, and also
        // when the start could not load the recording library, so an empty list alone does not
        // tell the two apart.
        QStringList CallsWhileRunning;
        // Runs in the active main window just before it closes.
        std::function<void(TfrmOSCEMain&)> WhileRunning;

        TFixture()
        {
            // The folders follow this test's home.
            ResetPathTagTable();
            // Drops whatever is already recorded, so that the exact comparisons see only calls of
            // this fixture's own starts.
            Recorder.Take();
            Options.ServiceLibrary = TServiceRecorder::FileName();
            Options.LockFolder = LockFolder();
            Options.CrashReportFile = ReportFile();
            Options.Session = &Session;
            Options.Connect = &Connect;
            // Installing the program's standard definitions tells of them in a box: only the tests that expect it.
            Options.InstallStandardDefinitions = false;
            // The main window closes itself once it has been active.
            Options.MainWindowCreated = [this](TfrmOSCEMain& window) {
                MainWindow = &window;
                ScanningRegistered = ScanningPort() != nullptr;
                // The window owns the timer, so no tick can come after the window is gone.
                auto* timer = new QTimer(&window);
                QObject::connect(timer, &QTimer::timeout, &window, [this, &window, timer] {
                    // Each tick does one step and leaves the rest to the next: wait until the
                    // window is visible, then ask for activation, and only once it is active go on
                    // to the test's work.
                    if (!window.isVisible()) {
                        return;
                    }
                    if (!window.isActiveWindow()) {
                        window.activateWindow();
                        return;
                    }
                    // Once: a dialog that the test opens runs an event loop of its own.
                    timer->stop();
                    HelpEnabled = window.Actions().Action(actHelp)->isEnabled();
                    // Taken before WhileRunning, so that calls caused by the test itself do not
                    // mix with those of the start.
                    CallsWhileRunning = Recorder.Take();
                    if (WhileRunning) {
                        WhileRunning(window);
                    }
                    // Closing the main window ends the program's event loop, and RunVantrel
                    // returns to the test.
                    window.close();
                });
                timer->start(20);
            };
        }

        QString LockFolder() const
        {
            return Home.Path() + QStringLiteral("/run");
        }

        QString ReportFile() const
        {
            return Home.Path() + QStringLiteral("/bugreport.txt");
        }

        // Asks a blank data link for its default data source instead of repeating the path here.
        // The answer follows the folders in force at the time of the call, so it has to be asked
        // while the fixture it is meant for is the current one.
        QString DatabaseFile() const
        {
            const TUdlFile udl = TUdlFile::CreateBlank(QStringLiteral("."), QString());
            return udl.DataSource();
        }
    };

private slots:

    // Qt Test calls this before each test function and each data row. Message box answers and
    // counters are static, so an answer left unused by one test would otherwise be given to a box
    // of the next.
    void init()
    {
        TMessageBox::SetNextAnswers({});
        TMessageBox::ResetCounters();
        // At exit every table lets the main connection go before it is removed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connection '.*' is still in use")));
    }

    // Two starts on one fixture: the first has to create the database, the second has to find it.
    void AFirstStartReachesTheMainWindowAndALaterOneOpensTheSameDatabase()
    {
        TFixture fixture;
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.CallsBeforeLogOn, SplashShownAndHidden);
        QVERIFY2(fixture.MainWindow.isNull(), "the window is freed with the start-up");
        QVERIFY(!fixture.CallsWhileRunning.isEmpty());
        QCOMPARE(fixture.CallsWhileRunning.first(), QStringLiteral("CheckForUpdates(0,window,7)"));
        QVERIFY2(!fixture.HelpEnabled, "no help file beside the program");
        QVERIFY2(fixture.ScanningRegistered, "the scanning windows serve the options dialog");
        QVERIFY2(ScanningPort() == nullptr, "unregistered with the start-up's end");
        QVERIFY(QFile::exists(fixture.DatabaseFile()));
        QCOMPARE(TMessageBox::ShownCount(), 0);

        // The birth time stays the same however much the second start writes into the file; it
        // would change only if the file were replaced by a new one. The modification time could
        // not tell these apart.
        const QDateTime created = QFileInfo(fixture.DatabaseFile()).birthTime();
        fixture.Session.LogOns = 0;
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.LogOns, 1);
        QCOMPARE(QFileInfo(fixture.DatabaseFile()).birthTime(), created);
    }

    // Two fixtures stand for two users with separate homes and one shared machine-wide folder.
    // Each has to get a private database and data link in its own home, and the second must not
    // stumble over what the first left in the shared folder.
    void EachUserOfAMachineStartsWithADatabaseOfTheirOwn()
    {
        // The machine-wide folder both starts share, as /var/lib on a real machine; the umask lets everyone read.
        QTemporaryDir machine;
        // QTemporaryDir creates its folder for the owner alone. Without read and enter rights for
        // others the second user could not get to the shared folder at all.
        QFile::setPermissions(machine.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QByteArray common = QFile::encodeName(machine.path() + QStringLiteral("/vantrel"));
        // With an empty umask nothing is taken away from the modes a program asks for, so 0600 and
        // 0700 below can only come from the program setting them itself. The guard puts the old
        // mask back even when a check returns early.
        const mode_t umaskBefore = umask(0);
        const auto restoreUmask = qScopeGuard([umaskBefore] { umask(umaskBefore); });
        const auto checkPrivate = [](const TFixture& fixture) {
            const QString database = fixture.DatabaseFile();
            // The slash keeps a neighbour with a longer name from passing: with the home /tmp/a,
            // the path /tmp/ab/x starts with /tmp/a but not with /tmp/a/.
            QVERIFY2(database.startsWith(fixture.Home.Path() + u'/'), qPrintable(database));
            QCOMPARE(Mode(database), 0600);
            QCOMPARE(Mode(QFileInfo(database).path()), 0700);
            const QString dataLink = FindUdlFile(QString(), false);
            QVERIFY2(dataLink.startsWith(fixture.Home.Path() + u'/'), qPrintable(dataLink));
            QCOMPARE(Mode(dataLink), 0600);
            QVERIFY2(!QFile::exists(GetUdlFileName(QString())), "no start writes the machine-wide data-link file");
        };
        QString firstDatabase;
        {
            TFixture first;
            // Has to follow the fixture's construction, which arranges folders of its own. The
            // path table was already reset there, so it is reset once more to pick up the changed
            // variable.
            qputenv("VT_COMMON_APPDATA", common);
            ResetPathTagTable();
            QCOMPARE(RunVantrel(first.Options), 0);
            QCOMPARE(first.Session.LogOns, 1);
            checkPrivate(first);
            // Copied out as text because the first home is gone by the time the second path is
            // compared with it.
            firstDatabase = first.DatabaseFile();
        }
        {
            TFixture second;
            qputenv("VT_COMMON_APPDATA", common);
            ResetPathTagTable();
            // Another Unix user where the test runs as root: the machine-wide folder then belongs to the first.
            const TestSupport::TWithoutSuperuser otherUser({second.Home.Path()});
            QCOMPARE(RunVantrel(second.Options), 0);
            QCOMPARE(second.Connect.Failures, 0);
            QCOMPARE(second.Session.LogOns, 1);
            QVERIFY(second.DatabaseFile() != firstDatabase);
            checkPrivate(second);
        }
    }

    // The data link itself is in order and readable; only the database it names is out of reach.
    // The start should then put the question of the failed connection, with the path in its
    // reason, and not end with a refusal.
    void AMachineWideDataLinkToADatabaseTheUserCannotOpenAsksHowToGoOn()
    {
        TFixture fixture;
        TUdlFile udl;
        udl.SetDataSource(fixture.Home.Path() + QStringLiteral("/locked/Vantrel.db"));
        udl.SaveToFile(GetUdlFileName(QString()));
        // Others may read the link but not change it. A link that others may write is refused
        // before any connection, as a later test shows, and this test would not get to its
        // question.
        QFile::setPermissions(GetUdlFileName(QString()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(QDir().mkpath(fixture.Home.Path() + QStringLiteral("/locked")));
        // Without the execute bit the folder cannot be entered, so the database in it can neither
        // be opened nor created. Root is not held back by these bits, which is why the superuser's
        // rights are given up before the start.
        QFile::setPermissions(fixture.Home.Path() + QStringLiteral("/locked"), QFile::ReadOwner);
        const TestSupport::TWithoutSuperuser otherUser({fixture.Home.Path()});
        QCOMPARE(RunVantrel(fixture.Options), 1);
        QCOMPARE(fixture.Connect.Failures, 1);
        QVERIFY2(fixture.Connect.LastReason.contains(fixture.Home.Path() + QStringLiteral("/locked/Vantrel.db")),
                 qPrintable(fixture.Connect.LastReason));
        QCOMPARE(fixture.Session.LogOns, 0);
    }

    void AUserWhoseFoldersCannotBeWrittenIsToldWhyTheStartEnds()
    {
        if (geteuid() != 0) {
            QSKIP("needs a second Unix user: the program's own folder, the last place for a data-link file, may be "
                  "writable by whoever runs the tests");
        }
        TFixture fixture;
        const QStringList ownFolders {fixture.Home.Path() + QStringLiteral("/.config"),
                                      fixture.Home.Path() + QStringLiteral("/.local/share")};
        // Comes before the folders are closed, so the permissions are changed and later restored
        // as the same user.
        const TestSupport::TWithoutSuperuser otherUser({fixture.Home.Path()});
        for (const QString& folder : ownFolders) {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Declared after otherUser and the fixture and so run before both are destroyed: the
        // folders are writable again when the temporary home is removed.
        const auto writable = qScopeGuard([&ownFolders] {
            for (const QString& folder : ownFolders) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        });
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 70);
        QCOMPARE(fixture.Session.LogOns, 0);
        QCOMPARE(TMessageBox::ShownCount(), 1);
        // A refusal the program explains: its message alone, and no crash report.
        QVERIFY2(TMessageBox::LastText().startsWith(QStringLiteral("The program could not start: Cannot write the "
                                                                   "data-link file ")),
                 qPrintable(TMessageBox::LastText()));
        // Matches a class name in front of a message, as in "ETwError: ...". An explained refusal
        // must read as plain text.
        QVERIFY(!TMessageBox::LastText().contains(QRegularExpression(QStringLiteral("\\bE[A-Z]\\w*:"))));
        QVERIFY(!QFile::exists(fixture.ReportFile()));
    }

    void AMachineWideDataLinkFileOthersMayChangeEndsTheStartWithTheReason()
    {
        TFixture fixture;
        const QString machineWide = GetUdlFileName(QString());
        WriteUdlFile(machineWide, QStringLiteral("Provider=PostgreSQL;Data Source=elsewhere;Initial Catalog=Exams"));
        // Gives mode 0606. The write right for others is the reason for the refusal, while the
        // link's content is well formed.
        QFile::setPermissions(machineWide, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), StartupRefusedExitCode);
        QCOMPARE(fixture.Connect.Failures, 0);
        QCOMPARE(fixture.Session.LogOns, 0);
        QCOMPARE(TMessageBox::ShownCount(), 1);
        // A refusal the program explains: its message alone, without the class name, and no crash report.
        QVERIFY2(TMessageBox::LastText().startsWith(QStringLiteral("The program could not start: The machine-wide "
                                                                   "data-link file ")
                                                    + machineWide),
                 qPrintable(TMessageBox::LastText()));
        QVERIFY(!TMessageBox::LastText().contains(QRegularExpression(QStringLiteral("\\bE[A-Z]\\w*:"))));
        QVERIFY2(!QFile::exists(fixture.ReportFile()), "crash reports are for crashes");
    }

    // The first start stores a sheet in the database and the second has to load it. The list holds
    // descriptions, so "Plain paper" is expected and not the file name "plain".
    void TheStartUpLoadsTheSheetDefinitions()
    {
        TFixture fixture;
        fixture.WhileRunning = [](TfrmOSCEMain&) {
            TtwTable sheets;
            sheets.SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            sheets.SetTableName(QStringLiteral("sheets"));
            TSheetDef plain;
            plain.fFileName = QStringLiteral("plain");
            plain.fDescription = QStringLiteral("Plain paper");
            plain.SaveToDatabase(sheets, {ssoFields});
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QStringList loaded;
        // The timer reads WhileRunning through the fixture at each start, so a new function can be
        // set between two runs without touching Options.
        fixture.WhileRunning = [&loaded](TfrmOSCEMain&) {
            for (int i = 0; i < Globals().SheetList().Count(); ++i) {
                loaded << Globals().SheetList().Strings(i);
            }
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(loaded, QStringList {QStringLiteral("Plain paper")});
    }

    // Three starts: the first creates examination 7 and makes it the current one, the second opens
    // it and then deletes its row, and the third still has 7 remembered but finds no such
    // examination and must show none.
    void TheCurrentExaminationOpensOnTheNextStartWhileItExists()
    {
        TFixture fixture;
        fixture.WhileRunning = [](TfrmOSCEMain&) {
            TtwTable& exams = TdmOSCEData::Instance()->dsExam();
            TOSCE exam(&Globals(), &exams);
            exam.fExamNo = 7;
            exam.fName = QStringLiteral("Finals");
            // Append opens a new record in the table, and SaveToFile then puts the examination's
            // fields into it. The order matters, because exam writes through the same table.
            exams.Append();
            exam.SaveToFile();
            Globals().SetCurrentExam(7);
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);

        QString examStatus;
        // Begins at -1 because 0 is a real answer, "no examination"; a look that did not happen
        // cannot pass for one.
        int shown = -1;
        int candidatesOf = -1;
        const auto look = [&](TfrmOSCEMain& window) {
            examStatus = window.ExamStatus();
            shown = MainWindowPort().CurrentExam();
            candidatesOf = TdmOSCECandData::Instance()->ExamNo();
        };
        // Looks first and deletes afterwards, so this start is judged with the examination still
        // there and only the next one meets the gap.
        fixture.WhileRunning = [&](TfrmOSCEMain& window) {
            look(window);
            QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
            ExecSql(db, QStringLiteral("DELETE FROM exams WHERE examno = 7"));
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(examStatus, QStringLiteral("Exam 7"));
        QCOMPARE(shown, 7);
        QCOMPARE(candidatesOf, 7);

        fixture.WhileRunning = look;
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(examStatus, QString());
        QCOMPARE(shown, 0);
    }

    void TheUsersViewDocksTheUserListOfTheSession()
    {
        TFixture fixture;
        QPointer<TfrmUserChild> users;
        QString loggedOn;
        bool toolBarShown = false;
        bool addEnabled = false;
        fixture.WhileRunning = [&](TfrmOSCEMain& window) {
            window.Actions().Action(actViewUsers)->trigger();
            users = qobject_cast<TfrmUserChild*>(window.CurrentChild());
            // Leaving here keeps a missing view from being used through a null pointer. The values
            // keep their defaults, and the comparison with "Administrator" then fails in the test
            // itself.
            if (users.isNull() || !users->isVisible()) {
                return;
            }
            loggedOn = users->CurrentUser()->fUserName;
            toolBarShown = window.UsersToolBar()->isVisibleTo(&window);
            // Brings the enabled states up to date with the view just opened; they are read right
            // after.
            window.Actions().Update();
            addEnabled = window.Actions().Action(actUserAdd)->isEnabled();
            // What the list's commands do with what the view gave it.
            TUserAccounts accounts(*users->UserTable(), *users->CurrentUser(), users->Audit());
            TUser added;
            added.fUserName = QStringLiteral("ann");
            added.fLevel = ulAuthor;
            accounts.Add(added);
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(loggedOn, QStringLiteral("Administrator"));
        QVERIFY(toolBarShown);
        QVERIFY2(addEnabled, "the user list binds the main window's commands");
        TSqlConnectionParams params;
        params.DataSource = fixture.DatabaseFile();
        {
            // A connection of its own, opened after the program has let its own go. The block ends
            // the life of db before CloseSqlConnection; a handle still alive there brings Qt's
            // "still in use" warning, which init() turns into a failure.
            QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("audit_check"));
            QCOMPARE(SqlScalar(db,
                               QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment = ?"),
                               {QStringLiteral("New user ann added.")})
                         .toInt(),
                     1);
        }
        CloseSqlConnection(QStringLiteral("audit_check"));
    }

    // The block frees the first fixture, home included, before the second is built. The list with
    // a single false says that the conversion was asked for once, and not from the connect step.
    void ALegacyConfigurationOpensTheConversionBeforeTheConnection()
    {
        {
            TFixture fixture;
            ConfigureLegacyDatabase();
            QCOMPARE(RunVantrel(fixture.Options), 1);
            QCOMPARE(fixture.Session.Conversions, QList<bool>({false}));
            // No log-on came to take the calls, so the splash's record is still in the recorder.
            QCOMPARE(fixture.Recorder.Take(), SplashShownAndHidden);
            QCOMPARE(fixture.Session.LogOns, 0);
            QVERIFY2(!QFile::exists(fixture.DatabaseFile()), "nothing connected");
        }
        // Once the conversion lets the start-up go on, it connects as ever.
        TFixture fixture;
        ConfigureLegacyDatabase();
        fixture.Session.ConversionAnswer = true;
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.Conversions, QList<bool>({false}));
        QCOMPARE(fixture.Session.LogOns, 1);
    }

    // The archive lies in the common folder before the start. The box names it by file name,
    // "wide", while the loaded list shows its description, "Wide paper".
    void DefinitionArchivesOfTheCommonFolderAreInstalledAtFirstShow()
    {
        TFixture fixture;
        WriteSheetArchive(GetCommonAppDataDir(true) + QStringLiteral("wide.sdf"), "wide", "Wide paper");
        QStringList loaded;
        fixture.WhileRunning = [&loaded](TfrmOSCEMain&) {
            for (int i = 0; i < Globals().SheetList().Count(); ++i) {
                loaded << Globals().SheetList().Strings(i);
            }
        };
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(loaded, QStringList {QStringLiteral("Wide paper")});
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("The following client and sheet definitions have been installed -\r\n\r\nwide"));

        // Installed once: the next start finds it in the database.
        TMessageBox::ResetCounters();
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(TMessageBox::ShownCount(), 0);
    }

    void AFirstStartInstallsTheStandardDefinitionsOnce()
    {
        TFixture fixture;
        fixture.Options.InstallStandardDefinitions = true;
        QStringList sheets;
        QStringList types;
        fixture.WhileRunning = [&](TfrmOSCEMain&) {
            // The function runs in both starts and the sheets are compared after each, so the
            // lists are emptied first; otherwise the second comparison would find the entry twice.
            sheets.clear();
            types.clear();
            for (int i = 0; i < Globals().SheetList().Count(); ++i) {
                sheets << Globals().SheetList().Strings(i);
            }
            for (int i = 0; i < Globals().ClientList(osOSCE).Count(); ++i) {
                types << Globals().ClientList(osOSCE).Strings(i);
            }
        };
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("The following client and sheet definitions have been installed -\r\n\r\n"
                                "osce-station\nosce"));
        QCOMPARE(sheets, QStringList {QStringLiteral("Standard OSCE Station Sheet (A4)")});
        QCOMPARE(types, QStringList {QStringLiteral("Standard OSCE")});
        const QString shared = GetCommonAppDataDir(true);
        QVERIFY2(!QFile::exists(shared + QStringLiteral("osce.cdf")), "nothing written into the machine's folder");
        QVERIFY(!QFile::exists(shared + QStringLiteral("osce-station.sdf")));

        // The next start finds them in the database and says nothing.
        TMessageBox::ResetCounters();
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(TMessageBox::ShownCount(), 0);
        QCOMPARE(sheets, QStringList {QStringLiteral("Standard OSCE Station Sheet (A4)")});
    }

    // Runs the menu command with one valid archive and one file of the wrong kind. The picker and
    // the log viewer are both answered from here, since either would otherwise wait for a person.
    void AddDefinitionFilesInstallsThePickedArchivesAndShowsTheLog()
    {
        TFixture fixture;
        const QString picked = fixture.Home.Path() + QStringLiteral("/picked/");
        QVERIFY(QDir().mkpath(picked));
        WriteSheetArchive(picked + QStringLiteral("wide.sdf"), "wide", "Wide paper");
        QFile text(picked + QStringLiteral("readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // An empty file is enough: the expected log line complains about the extension, not the
        // content.
        text.close();

        bool enabled = false;
        QStringList asked;
        QString importDir;
        QString viewerTitle;
        QStringList viewerLines;
        QStringList loaded;
        fixture.WhileRunning = [&](TfrmOSCEMain& window) {
            importDir = Globals().ImportDir();
            window.SetDefinitionFilesPicker(
                [&](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
                    asked = {caption, folder, filter};
                    return QStringList {picked + QStringLiteral("readme.txt"), picked + QStringLiteral("wide.sdf")};
                });
            // The log shows in a viewer, read and closed here.
            auto* poll = new QTimer(&window);
            // Has to be running before the command is triggered: the viewer keeps its own event
            // loop, so trigger() returns only after this timer has closed it. The timer stops
            // before reject(), so no further tick finds the viewer again.
            QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* viewer = qobject_cast<TfrmViewFile*>(widget); viewer != nullptr && viewer->isVisible()) {
                        viewerTitle = viewer->windowTitle();
                        viewerLines = viewer->Strings();
                        poll->stop();
                        viewer->reject();
                        return;
                    }
                }
            });
            poll->start(10);
            TAction* command = window.Actions().Action(actAddDefinition);
            enabled = command->isEnabled();
            command->trigger();
            // Read after the command has returned, in the same run: the new sheet must be usable
            // without another start.
            for (int i = 0; i < Globals().SheetList().Count(); ++i) {
                loaded << Globals().SheetList().Strings(i);
            }
        };
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QVERIFY(enabled);
        QCOMPARE(asked,
                 (QStringList {QStringLiteral("Load Vantrel Definition File"),
                               importDir,
                               QStringLiteral("Vantrel Definition Files (*.cdf *.sdf)")}));
        QCOMPARE(viewerTitle, QStringLiteral("Import Log"));
        QCOMPARE(
            viewerLines,
            (QStringList {QStringLiteral("File ") + picked + QStringLiteral("readme.txt does not have valid extension"),
                          QStringLiteral("Sheet Definition 'wide' imported.")}));
        QCOMPARE(loaded, QStringList {QStringLiteral("Wide paper")});
        QVERIFY2(QFile::exists(GetCommonAppDataDir(true) + QStringLiteral("wide.sdf")), "kept for every user's start");
        QVERIFY(!QFile::exists(GetCommonAppDataDir(true) + QStringLiteral("readme.txt")));
    }

    // A lock held by the test plays the copy that is already running. The start has to end with 0
    // after its message, before the splash, the second lock file and the database.
    void ASecondCopyIsRefusedBeforeAnythingElse()
    {
        TFixture fixture;
        QDir().mkpath(fixture.LockFolder());
        QLockFile first(fixture.LockFolder() + QStringLiteral("/OSCE"));
        // Zero means no waiting: the lock is free in this new folder or the test fails at once.
        QVERIFY(first.tryLock(0));
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(TMessageBox::LastText(), TSingleInstance::AlreadyRunningMessage());
        // Pins the length of the wording as well; the comparison above uses the program's own text
        // and would follow any change to it.
        QCOMPARE(TMessageBox::LastText().size(), 61);
        QVERIFY2(fixture.Recorder.Take().isEmpty(), "no splash");
        QCOMPARE(fixture.Session.LogOns, 0);
        QVERIFY(!QFile::exists(fixture.LockFolder() + QStringLiteral("/Vantrel")));
        QVERIFY2(!QFile::exists(fixture.DatabaseFile()), "no data module, no database");
    }

    void ACancelledLogOnEndsWithZeroAndNoMainWindow()
    {
        TFixture fixture;
        fixture.Session.Accept = false;
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.LogOns, 1);
        QCOMPARE(fixture.Session.CallsBeforeLogOn, SplashShownAndHidden);
        QVERIFY(fixture.CallsWhileRunning.isEmpty());
        // LogOn took the splash calls, so an empty record here means that the cancelled start
        // called nothing more in the service library.
        QCOMPARE(fixture.Recorder.Take(), QStringList());
    }

    // With the real service library: the log-on does not wait for the splash's fade out, but a start that ends there
    // does, so that the fade is not cut off.
    void TheLogOnShowsWhileTheSplashFadesOutAndACancelWaitsForItsEnd()
    {
        TFixture fixture;
        fixture.Options.ServiceLibrary = QStringLiteral(CORBELIN_LIBRARY);
        fixture.Session.Accept = false;
        const QString version = QCoreApplication::applicationVersion();
        // The application object is shared by all tests in this process, so the version is changed
        // only for this run and restored by the guard on every way out.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1.7"));
        const auto restoreVersion = qScopeGuard([&] { QCoreApplication::setApplicationVersion(version); });
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.LogOns, 1);
        QVERIFY(fixture.Session.SplashAtLogOn);
        // Checked right after RunVantrel returns: a start that did not wait for the fade would
        // leave the splash visible here.
        QVERIFY(!TScriptedSession::SplashVisible());
        QVERIFY(fixture.CallsWhileRunning.isEmpty());
    }

    // The failed load does not cut the log-on short. The log-on still takes place once, and only
    // then does the error end the start with 70, a report file and a box that names that file.
    void AnErrorWhileLoadingEndsThroughTheCrashReportAfterTheLogOn()
    {
        TFixture fixture;
        fixture.Options.LoadDefinitions = [] { throw ETwError(QStringLiteral("The sheet definitions are damaged.")); };
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 70);
        QCOMPARE(fixture.Session.LogOns, 1);
        QCOMPARE(fixture.Session.CallsBeforeLogOn, SplashShownAndHidden);
        QVERIFY2(fixture.CallsWhileRunning.isEmpty(), "no main window");
        QFile report(fixture.ReportFile());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.contains(QStringLiteral("The start-up could not go on.")));
        QVERIFY(text.contains(QStringLiteral("ETwError: The sheet definitions are damaged.")));
        QVERIFY(TMessageBox::LastText().contains(fixture.ReportFile()));
    }

    void AFailedLoadIsReportedFirstWhateverTheLogOnDoes_data()
    {
        // In the first row the log-on throws, and accept is not looked at. In the second the error
        // text is empty, so accept decides and the log-on is cancelled, which without the failed
        // load would end with 0 and no box.
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("logOnError");
        QTest::addRow("log-on fails too") << true << QStringLiteral("The user table is damaged.");
        QTest::addRow("log-on cancelled") << false << QString();
    }

    void AFailedLoadIsReportedFirstWhateverTheLogOnDoes()
    {
        QFETCH(bool, accept);
        QFETCH(QString, logOnError);
        TFixture fixture;
        fixture.Options.LoadDefinitions = [] { throw ETwError(QStringLiteral("The sheet definitions are damaged.")); };
        fixture.Session.Accept = accept;
        fixture.Session.Error = logOnError;
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(RunVantrel(fixture.Options), 70);
        QCOMPARE(fixture.Session.LogOns, 1);
        QVERIFY2(fixture.CallsWhileRunning.isEmpty(), "no main window");
        QFile report(fixture.ReportFile());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.contains(QStringLiteral("ETwError: The sheet definitions are damaged.")));
        // Only the first error is reported. The one from the log-on must not replace it or add a
        // second box.
        QVERIFY(!text.contains(QStringLiteral("The user table is damaged.")));
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QVERIFY(TMessageBox::LastText().contains(QStringLiteral("The sheet definitions are damaged.")));
    }

    void NoAtTheFailedConnectionEndsWithOneWithoutALogOn()
    {
        TFixture fixture;
        // The link names a PostgreSQL server on the local machine at a port where none is expected
        // to listen, so the attempt fails without any network.
        TUdlFile udl;
        udl.SetProviderName(QStringLiteral("PostgreSQL"));
        udl.SetDataSource(QStringLiteral("127.0.0.1:1"));
        udl.SetInitialCatalog(QStringLiteral("Vantrel"));
        // Written to the place where the program looks for the user's link, so the start uses it
        // instead of creating its default.
        udl.SaveToFile(FindUdlFile(QString(), false));
        QCOMPARE(RunVantrel(fixture.Options), 1);
        QCOMPARE(fixture.Connect.Failures, 1);
        QCOMPARE(fixture.Session.LogOns, 0);
        QCOMPARE(fixture.Recorder.Take(), SplashShownAndHidden);
    }

    void WithoutTheServiceLibraryTheProgramStillStarts()
    {
        TFixture fixture;
        // The path lies in the fresh home, where no such file exists, so loading fails. Both lists
        // of calls stay empty although the log-on and the main window come up as usual.
        fixture.Options.ServiceLibrary = fixture.Home.Path() + QStringLiteral("/libcorbelin.so");
        QCOMPARE(RunVantrel(fixture.Options), 0);
        QCOMPARE(fixture.Session.LogOns, 1);
        QVERIFY(fixture.CallsWhileRunning.isEmpty());
        QVERIFY(fixture.Session.CallsBeforeLogOn.isEmpty());
    }
};

// The test class with its Q_OBJECT is defined in this source file and not in a header, so the moc
// output has to be included after it.
VT_QTEST_MAIN(TTestStartup)
#include "TestStartup.moc"
