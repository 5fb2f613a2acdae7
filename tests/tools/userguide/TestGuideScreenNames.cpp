/*
 * Checks what the user guide says of the screen against the program itself. Messages are compared
 * with texts from the source, while menus, windows, buttons, user rights and file dialogs are
 * looked up in the running program. For the latter a test hands WalkWhenShown a callback, starts
 * the program with RunVantrel and looks at the results once it has ended. The callbacks gather
 * what is wrong in FFailures instead of stopping, so that one run reports the lot. Walk and
 * CheckFiles first make an examination whose names the window titles in WindowRoutes rely on.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmHelp.h"
#include "data/dmOSCEADOData.h"
#include "data/ui/frmDataLink.h"
#include "data/ui/frmLoggedInUsers.h"
#include "data/ui/frmPassword.h"
#include "data/ui/frmSelectBackup.h"
#include "model/Globals.h"
#include "reporting/PrintSetup.h"
#include "reporting/ui/frmMissingPapers.h"
#include "reporting/ui/frmPrintSetup.h"
#include "reporting/ui/frmScoreSelect.h"
#include "reporting/ui/frmSelectCands.h"
#include "reporting/ui/frmSelectField.h"
#include "reporting/ui/frmSortOrder.h"
#include "scanning/ui/frmScanForm.h"
#include "scanning/ui/frmScanSummary.h"
#include "scanning/ui/frmViewResp.h"
#include "sheets/ui/frmOvpAlign.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmCustomFilter.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmFieldMap.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmQuestionNew.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/shell/ServiceRecorder.h"
#include "tests/shell/ui/AdministratorLogOn.h"
#include "tests/shell/ui/ProgramRun.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"
#include "tests/tools/userguide/GuideMarks.h"
#include "tests/tools/userguide/WhoMayUse.h"
#include "tests/tools/userguide/WindowShots.h"

using GuideMarks::CleanCaption;
using GuideMarks::TMark;
using WindowShots::AddMenuItems;
using WindowShots::CaptureWindow;
using WindowShots::Shoot;
using WindowShots::TWindowShot;

namespace
{
    // How the test reaches a window the guide names: a command of the main window in one of its views (none: the
    // main window itself), or the window's class made alone where its command needs what a new database lacks (read
    // sheets, a reader on a serial port, a file to import).
    struct TWindowRoute
    {
        // actCount stands for no command. Where Make is set, Walk and CheckFiles use it and leave
        // View and Command alone.
        TActionId View = actCount;
        TActionId Command = actCount;
        std::function<std::unique_ptr<QWidget>()> Make;
    };

    // The main window's views as the guide names them, by their command.
    const QMap<QString, TActionId>& Views()
    {
        // The keys must be spelled as the pages write them in data-window. The map is walked in
        // the order of its keys, so the Candidates view comes first and the Users view last.
        static const QMap<QString, TActionId> views {{QStringLiteral("Exams view"), actViewExams},
                                                     {QStringLiteral("Stations view"), actViewStations},
                                                     {QStringLiteral("Candidates view"), actViewCands},
                                                     {QStringLiteral("Examiners view"), actViewExaminers},
                                                     {QStringLiteral("Users view"), actViewUsers}};
        return views;
    }

    // Gives a factory, not a window: the window is built only when a guide title asks for it, and
    // anew at each call. T needs a constructor without arguments.
    template <class T> std::function<std::unique_ptr<QWidget>()> Made()
    {
        return [] { return std::make_unique<T>(); };
    }

    // The windows the guide names, by title as the program writes it on the standard terms, for examination 1
    // "Spring OSCE" with station 1 "History taking".
    QMap<QString, TWindowRoute> WindowRoutes(const QString& dataLinkFile)
    {
        // The titles contain the examination and station names that MakeExamination types in, so a
        // change there needs the same change here. A title missing from this map is reported by
        // the callers as one the test cannot open.
        QMap<QString, TWindowRoute> routes;
        // The main window itself, with the examination open (no command).
        routes[QStringLiteral("Vantrel - Exam 1 - Spring OSCE")] = {actViewStations, actCount, {}};
        routes[QStringLiteral("New Exam")] = {actViewExams, actExamNew, {}};
        routes[QStringLiteral("Exam 1 - Spring OSCE Properties")] = {actViewExams, actExamEdit, {}};
        routes[QStringLiteral("Template - Define Default Exam Properties")] = {actViewExams, actExamTemplate, {}};
        routes[QStringLiteral("Exam Template Options")] = {actViewExams, actToolsExamTemplateOptions, {}};
        routes[QStringLiteral("Options")] = {actViewExams, actToolsOptions, {}};
        routes[QStringLiteral("Database Maintenance")] = {actViewExams, actToolsMaintain, {}};
        routes[QStringLiteral("Audit Maintenance")] = {actViewExams, actToolsAuditMaintain, {}};
        routes[QStringLiteral("Available Sheet and Exam Types")] = {actViewExams, actToolsSheets, {}};
        routes[QStringLiteral("Station 1 - History taking")] = {actViewStations, actStationEdit, {}};
        routes[QStringLiteral("Station 1 - History taking - Examiners' Sheet")] = {
            actViewStations, actStationExaminer, {}};
        routes[QStringLiteral("Station 1 - History taking - Candidates' Sheet")] = {
            actViewStations, actStationOpen, {}};
        routes[QStringLiteral("Print Spring OSCE")] = {actViewStations, actStationPrint, {}};
        routes[QStringLiteral("Export Candidate Scores")] = {actViewStations, actExportScores, {}};
        routes[QStringLiteral("Export Statistics")] = {actViewStations, actExportStats, {}};
        routes[QStringLiteral("Candidate Feedback Report Options")] = {actViewStations, actFeedbackSetup, {}};
        routes[QStringLiteral("New Candidate")] = {actViewCands, actCandsAdd, {}};
        // The same command as for a new candidate; the view shown when it runs decides which of
        // the two windows opens.
        routes[QStringLiteral("New Examiner")] = {actViewExaminers, actCandsAdd, {}};
        routes[QStringLiteral("User Properties")] = {actViewUsers, actUserAdd, {}};
        routes[QStringLiteral("Align Overprinting")].Make = Made<TfrmOvpAlign>();
        routes[QStringLiteral("Map Import Fields")].Make = Made<TfrmFieldMap>();
        routes[QStringLiteral("Select Scoring Style")].Make = Made<TfrmScoreSelect>();
        routes[QStringLiteral("Report Options")].Make = Made<TfrmSortOrder>();
        routes[QStringLiteral("Select Missing Papers Report")].Make = Made<TfrmMissingPapers>();
        routes[QStringLiteral("Select Candidates for Report")].Make = Made<TfrmSelectCands>();
        routes[QStringLiteral("Select Report")].Make = Made<TfrmSelectField>();
        routes[QStringLiteral("Print Setup")].Make = [] {
            // Static, so that the setup is still there after the factory has returned and for as
            // long as the window lives.
            static TPrintSetup setup;
            return std::make_unique<TfrmPrintSetup>(setup);
        };
        routes[QStringLiteral("Scanning Options Summary")].Make = Made<TfrmScanSummary>();
        routes[QStringLiteral("Scanning")].Make = Made<TfrmScanForm>();
        routes[QStringLiteral("Responses")].Make = Made<TfrmViewResp>();
        routes[QStringLiteral("Logged In Users")].Make = Made<TfrmLoggedInUsers>();
        routes[QStringLiteral("Change Password")].Make = Made<TfrmPassword>();
        routes[QStringLiteral("Custom Filter")].Make = Made<TfrmCustomFilter>();
        routes[QStringLiteral("Vantrel Help")].Make = Made<TfrmHelp>();
        routes[QStringLiteral("Restore Database")].Make = Made<TfrmSelectBackup>();
        // The file name is captured by value, since the factory runs after WindowRoutes and its
        // parameter are gone.
        routes[QStringLiteral("Database Connection")].Make = [dataLinkFile] {
            return std::make_unique<TfrmDataLink>(dataLinkFile);
        };
        return routes;
    }

    // Names a mark in the failure lists by its page, its text and, where it has one, its window,
    // so that the place in the guide can be found.
    QString Describe(const TMark& mark)
    {
        return mark.Page + QStringLiteral(": \"") + mark.Text + QLatin1Char('"')
               + (mark.Window.isEmpty() ? QString() : QStringLiteral(" in \"") + mark.Window + QLatin1Char('"'));
    }
} // namespace

// What the guide's pages mark as the screen's (menu paths, window titles, buttons and fields, quoted messages) held
// against the program started on a new database with its standard terms: a guide that names a menu, a window, a
// button or a message the program does not have sends its reader looking for what is not there.
//
// The pages mark them with spans: class "menu" a path of the main window's menus ("Exams > Template"), or with
// data-window an item of that window's own menus (a list's right-click); "title" a window's title; "button" and
// "field" a caption in the window its data-window names (a title, or one of the main window's views: "Exams view");
// "msg" a message, "..." standing for what the program fills in.
class TTestGuideScreenNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aMessageMatchesTheProgramsText_data();
    void aMessageMatchesTheProgramsText();
    void messagesAreTheProgramsOwn();
    void everyPictureNamesItsWindow();
    void menusWindowsAndButtonsAreOnTheScreen();
    void aWordOnWhoMayUseIsHeldBothWays_data();
    void aWordOnWhoMayUseIsHeldBothWays();
    void whoMayUseACommandIsAsTheGuideSays();
    void theFilesACommandOffersAreAsTheGuideSays();

private:
    void Walk(TfrmOSCEMain& window, const QList<TMark>& marks);
    // Which of the claims' commands and buttons the user logged on can use.
    QList<bool> UsableClaims(TfrmOSCEMain& window, const QList<TMark>& claims);
    void MakeExamination(TfrmOSCEMain& window);
    // A candidate of the examination with one mark read, so that the exports and reports are offered.
    static void AddMarkRead();
    void CheckFiles(TfrmOSCEMain& window, const QList<TMark>& claims);

    // Made anew by init for each test function and data row, so that no database made in one test
    // is met by the next.
    std::unique_ptr<TScanEnvironment> FEnvironment;
    TAdministratorLogOn FLogOn;
    // Filled by the callbacks while the program runs and read by the test afterwards. A QVERIFY in
    // a callback would only leave that callback, at the first mismatch.
    QStringList FFailures;
};

// Qt Test calls this before each test function and each data row. Queued answers and counters of
// the message box are shared by the whole process, so they are emptied here.
void TTestGuideScreenNames::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FEnvironment = std::make_unique<TScanEnvironment>();
    FFailures.clear();
}

// Qt Test also calls this after a failed test, so the environment is given up in that case too.
void TTestGuideScreenNames::cleanup()
{
    FEnvironment.reset();
}

namespace
{
    // The program's own texts, read once from the source folders.
    const GuideMarks::TProgramTexts& ProgramTexts()
    {
        // Static, because reading the source tree is slow and several tests and data rows need the
        // result. The tests' own folder is not in the list: the invented messages of this test
        // would otherwise be found as texts of the program.
        static const GuideMarks::TProgramTexts texts(QStringLiteral(VT_SOURCE_DIR),
                                                     {QStringLiteral("platform"),
                                                      QStringLiteral("foundation"),
                                                      QStringLiteral("data"),
                                                      QStringLiteral("model"),
                                                      QStringLiteral("sheets"),
                                                      QStringLiteral("scanning"),
                                                      QStringLiteral("reporting"),
                                                      QStringLiteral("conversion"),
                                                      QStringLiteral("shell"),
                                                      QStringLiteral("service")});
        return texts;
    }
} // namespace

void TTestGuideScreenNames::aMessageMatchesTheProgramsText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("found");
    QTest::addRow("terms where the program puts them")
        << QStringLiteral("Are you sure you want to unlock the Exam? Making changes to an Exam after scanning sheets "
                          "may corrupt Candidate scores.")
        << true;
    QTest::addRow("a line break as a blank") << QStringLiteral("Errors found in import file View them now?") << true;
    // Has 25 characters of its own, of which half would be 12, so the lower limit of 20 applies to
    // what the program's wildcards may take.
    QTest::addRow("a term before a call's argument") << QStringLiteral("Candidate already on file") << true;
    QTest::addRow("one branch of a choice") << QStringLiteral("There are already Candidates on file.") << true;
    // The choice is a wildcard in the whole text and has to take " White ", seven characters with
    // the blanks, at a cost of 7.
    QTest::addRow("a choice inside a text") << QStringLiteral("Sheet error, White test error (...)") << true;
    // The dots at the end become a wildcard of the message, which takes the rest of the program's
    // text at no cost.
    QTest::addRow("what the guide leaves out") << QStringLiteral("Cannot connect to Vantrel database. ...") << true;
    // From here on the rows must not be found, though they share words with texts of the program:
    // common words alone do not make a match.
    QTest::addRow("a text the program never wrote")
        << QStringLiteral("Are you sure you want to unlock the cupboard and leave?") << false;
    // With 57 characters the message lets wildcards take 28 at most, so a whole added sentence is
    // not passed off as something the program fills in.
    QTest::addRow("a claim added to the program's text")
        << QStringLiteral("Errors found in import file. The good rows were imported.") << false;
    // Without "..." at its end a message has to reach the end of the program's text as well.
    QTest::addRow("the end of the program's text left out")
        << QStringLiteral("The database needs to be updated and you don't have the appropriate privileges to complete "
                          "this task.")
        << false;
}

// The matching of a quoted message with the program's texts.
void TTestGuideScreenNames::aMessageMatchesTheProgramsText()
{
    QFETCH(QString, message);
    QFETCH(bool, found);
    // Guards against a wrong source folder: with no texts read, the rows that expect no match
    // would pass for the wrong reason.
    QVERIFY(ProgramTexts().Count() > 1000);
    QCOMPARE(ProgramTexts().Contains(message), found);
}

// Every quoted message is among the program's own texts.
void TTestGuideScreenNames::messagesAreTheProgramsOwn()
{
    const GuideMarks::TProgramTexts& texts = ProgramTexts();
    // Unknown messages are gathered before the test fails, so that one run lists them together.
    QStringList unknown;
    int count = 0;
    for (const TMark& mark : GuideMarks::ReadMarks(QStringLiteral(VT_GUIDE_DIR))) {
        if (mark.Kind != GuideMarks::mkMessage) {
            continue;
        }
        ++count;
        if (!texts.Contains(mark.Text)) {
            unknown << Describe(mark);
        }
    }
    // With a wrong guide folder or a changed markup there would be no message to check, and the
    // test would pass without having looked at one.
    QVERIFY(count > 10);
    for (const QString& message : std::as_const(unknown)) {
        qWarning().noquote() << "not the program's message:" << message;
    }
    QVERIFY2(unknown.isEmpty(), "the guide quotes messages the program does not write (listed above)");
}

// A screenshot shows a window without its title bar: the caption under it names the window by its marked title
// (which the check of the windows holds against the program).
void TTestGuideScreenNames::everyPictureNamesItsWindow()
{
    const QDir guide(QStringLiteral(VT_GUIDE_DIR));
    int pictures = 0;
    for (const QString& page : guide.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(guide.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Going on from at + 1 leaves the tag just handled behind and finds the next one.
        for (qsizetype at = html.indexOf(QStringLiteral("<img")); at >= 0;
             at = html.indexOf(QStringLiteral("<img"), at + 1)) {
            ++pictures;
            const qsizetype next = html.indexOf(QStringLiteral("<img"), at + 1);
            // The search ends at the next picture, and after 600 characters at the latest, so that
            // a picture cannot pass on the caption of a later one.
            const QString after = html.mid(at, (next < 0 ? html.size() : next) - at).left(600);
            const qsizetype caption = after.indexOf(QStringLiteral("class=\"caption\""));
            // The title is looked for from the caption onwards, so one standing before the caption
            // does not count. A missing title gives -1, which is not greater than the caption's
            // position.
            QVERIFY2(caption >= 0 && after.indexOf(QStringLiteral("class=\"title\""), caption) > caption,
                     qPrintable(page + QStringLiteral(": a picture without a caption naming its window")));
        }
    }
    QVERIFY(pictures > 5);
}

// Every marked menu path is in the main window's menus, every marked window title is the title of the window its
// command opens, and every marked button or field is in the window it names.
void TTestGuideScreenNames::menusWindowsAndButtonsAreOnTheScreen()
{
    const QList<TMark> marks = GuideMarks::ReadMarks(QStringLiteral(VT_GUIDE_DIR));
    TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), FLogOn);
    // Set once the callback has run. If the main window did not come up, FFailures would be empty
    // and only this flag would show that nothing was checked.
    bool ran = false;
    // Has to be arranged before RunVantrel, which returns the exit code and so only comes back
    // when the program has ended. The captured marks outlive the callback for the same reason.
    WalkWhenShown(
        options, [this, &marks](TfrmOSCEMain& window) { Walk(window, marks); }, ran);
    // The start-up tells of the standard definitions it installed into the new database.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QCOMPARE(RunVantrel(options), 0);
    QVERIFY(ran);
    for (const QString& failure : std::as_const(FFailures)) {
        qWarning().noquote() << "not on the screen:" << failure;
    }
    QVERIFY2(FFailures.isEmpty(), "the guide names what the screen does not show (listed above)");
}

void TTestGuideScreenNames::aWordOnWhoMayUseIsHeldBothWays_data()
{
    // The column who is what the page says, usableTo the kinds of user that could use the command
    // in fact, and holds whether the page's word should pass. The name supervisor is not one of
    // WhoKinds(); it stands for the user who has the privileges the page does not name.
    QTest::addColumn<QStringList>("who");
    QTest::addColumn<QStringList>("usableTo");
    QTest::addColumn<bool>("holds");
    const QString admin = QStringLiteral("administrator");
    const QString editUsers = QStringLiteral("edit users");
    const QString backup = QStringLiteral("backup");
    QTest::addRow("a privilege its holder has and others lack")
        << QStringList {editUsers} << QStringList {editUsers} << true;
    // Fails because one more user has the command than the page says: naming too few is as wrong
    // as naming too many.
    QTest::addRow("the administrator only, but a supervisor has it too")
        << QStringList {admin} << QStringList {admin, QStringLiteral("supervisor")} << false;
    QTest::addRow("the administrator and a privilege")
        << QStringList {admin, backup} << QStringList {admin, backup} << true;
    // Fails the other way round: the page promises the command to a user who lacks it.
    QTest::addRow("a privilege named that does not give it")
        << QStringList {admin, backup} << QStringList {admin} << false;
    QTest::addRow("a privilege left out")
        << QStringList {admin} << QStringList {admin, QStringLiteral("supervisor"), backup} << false;
    QTest::addRow("everyone") << QStringList {QStringLiteral("everyone")} << QStringList {QStringLiteral("everyone")}
                              << true;
    QTest::addRow("everyone, but a viewer lacks it")
        << QStringList {QStringLiteral("everyone")} << QStringList {admin} << false;
    // A word outside WhoKinds() must be reported and not passed over, or a misspelt data-who would
    // go unchecked.
    QTest::addRow("no kind of user") << QStringList {QStringLiteral("office staff")} << QStringList {} << false;
}

// The check of who may use a command, on the kinds of user that could use it.
void TTestGuideScreenNames::aWordOnWhoMayUseIsHeldBothWays()
{
    QFETCH(QStringList, who);
    QFETCH(QStringList, usableTo);
    QFETCH(bool, holds);
    // Keyed by the name of the user kind and not by the guide's word, since that is how Failures
    // looks the results up.
    QMap<QString, bool> usable;
    for (const QString& kind : GuideMarks::WhoKinds()) {
        usable[WhoMayUse::Kind(kind).Name] = usableTo.contains(kind);
    }
    // Denied may give no user, in which case there is nobody to check for being shut out.
    // Otherwise this user's result comes from the supervisor entry of the row.
    if (const std::optional<WhoMayUse::TUserKind> denied = WhoMayUse::Denied(who)) {
        usable[denied->Name] = usableTo.contains(QStringLiteral("supervisor"));
    }
    const QStringList failures = WhoMayUse::Failures(who, usable);
    QVERIFY2(failures.isEmpty() == holds, qPrintable(failures.join(QStringLiteral("; "))));
}

// Where a page says who may use a command or a button (data-who), users of each kind log on in turn: each kind the
// page names can use it, and a user below the administrator who has every privilege but those named cannot.
void TTestGuideScreenNames::whoMayUseACommandIsAsTheGuideSays()
{
    // Positions in this list matter later: the results of each run and the map of results per
    // claim use the same index.
    QList<TMark> claims;
    for (const TMark& mark : GuideMarks::ReadMarks(QStringLiteral(VT_GUIDE_DIR))) {
        if (!mark.Who.isEmpty()) {
            claims << mark;
        }
    }
    QVERIFY(claims.size() > 5);
    QList<WhoMayUse::TUserKind> kinds;
    QSet<QString> tried;
    // Each kind is tried once, however many claims name it, because each one costs a full start of
    // the program.
    const auto addKind = [&](const WhoMayUse::TUserKind& kind) {
        if (!tried.contains(kind.Name)) {
            tried << kind.Name;
            kinds << kind;
        }
    };
    for (const TMark& claim : std::as_const(claims)) {
        for (const QString& who : claim.Who) {
            // Words that are no kind of user are left out here and reported by Failures at the
            // end.
            if (GuideMarks::WhoKinds().contains(who)) {
                addKind(WhoMayUse::Kind(who));
            }
        }
        // Adds the user who must not have the command, so that the claim is tested in both
        // directions.
        if (const std::optional<WhoMayUse::TUserKind> denied = WhoMayUse::Denied(claim.Who)) {
            addKind(*denied);
        }
    }
    // For each claim, which kinds of user could use its command.
    QList<QMap<QString, bool>> usable(claims.size());
    bool first = true;
    for (const WhoMayUse::TUserKind& kind : std::as_const(kinds)) {
        // The log-on belongs to this round and has to live until RunVantrel has returned, as the
        // program logs on during its run.
        WhoMayUse::TKindLogOn logOn(kind);
        TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), logOn);
        bool ran = false;
        WalkWhenShown(
            options,
            [&](TfrmOSCEMain& window) {
                const QList<bool> found = UsableClaims(window, claims);
                for (qsizetype i = 0; i < claims.size(); ++i) {
                    // value() gives false for a position the callback did not fill.
                    usable[i][kind.Name] = found.value(i);
                }
            },
            ran);
        // The first start tells of the standard definitions it installed into the new database.
        TMessageBox::SetNextAnswers(first ? QList<QMessageBox::StandardButton> {QMessageBox::Ok}
                                          : QList<QMessageBox::StandardButton> {});
        first = false;
        QCOMPARE(RunVantrel(options), 0);
        // The last message box text goes into the failure, as it may tell why the main window was
        // not reached for this user.
        QVERIFY2(ran, qPrintable(kind.Name + QStringLiteral(": ") + TMessageBox::LastText()));
    }
    QStringList failures;
    for (qsizetype i = 0; i < claims.size(); ++i) {
        for (const QString& failure : WhoMayUse::Failures(claims[i].Who, usable[i])) {
            failures << Describe(claims[i]) + QStringLiteral(": ") + failure;
        }
    }
    for (const QString& failure : std::as_const(failures)) {
        qWarning().noquote() << "who may use it:" << failure;
    }
    // Comes before the check of the claims: a window without a known command gives false for each
    // kind of user, and the claims on it would then fail for the wrong reason.
    QVERIFY2(FFailures.isEmpty(), qPrintable(FFailures.join(QStringLiteral("; "))));
    QVERIFY2(failures.isEmpty(), "the guide says wrongly who may use a command (listed above)");
}

// Where a page says what files a command or a button's file dialog offers (data-files), the dialog it opens offers
// files of those endings and no others (but all files).
void TTestGuideScreenNames::theFilesACommandOffersAreAsTheGuideSays()
{
    // Only marks with a data-files attribute make a claim; a command whose dialog offers just all
    // files carries none.
    QList<TMark> claims;
    for (const TMark& mark : GuideMarks::ReadMarks(QStringLiteral(VT_GUIDE_DIR))) {
        if (!mark.Files.isEmpty()) {
            claims << mark;
        }
    }
    QVERIFY(claims.size() > 3);
    TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), FLogOn);
    bool ran = false;
    WalkWhenShown(
        options, [this, &claims](TfrmOSCEMain& window) { CheckFiles(window, claims); }, ran);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QCOMPARE(RunVantrel(options), 0);
    QVERIFY(ran);
    for (const QString& failure : std::as_const(FFailures)) {
        qWarning().noquote() << "files offered:" << failure;
    }
    QVERIFY2(FFailures.isEmpty(), "the guide says wrongly what files a command offers (listed above)");
}

// Writes straight to the database and needs the examination and station with number 1, so it is
// called after MakeExamination.
void TTestGuideScreenNames::AddMarkRead()
{
    QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain());
    ExecSql(
        db,
        QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (1, 1, '1001', 'A. Candidate')"));
    ExecSql(db,
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                           "responseno, score, responses, scanned) VALUES (1, 1, 1, 1, 0, 1, 1, 1, 'A', 1)"));
    // The rows went in past the program, so its examination records have to be brought up to date
    // before the commands that need a mark are offered.
    Globals().UpdateExamRecords();
}

void TTestGuideScreenNames::CheckFiles(TfrmOSCEMain& window, const QList<TMark>& claims)
{
    MakeExamination(window);
    // A QVERIFY that fails in MakeExamination leaves only that function, so the caller has to ask
    // whether to go on.
    if (QTest::currentTestFailed()) {
        return;
    }
    AddMarkRead();
    TActionRegistry& actions = window.Actions();
    // Empties the queued answers first, so that one meant for an earlier question is not used
    // here, and lets the view change settle before the states of the commands are worked out
    // again.
    const auto showView = [&](TActionId view) {
        TMessageBox::SetNextAnswers({});
        actions.Action(view)->trigger();
        QApplication::processEvents();
        actions.Update();
    };
    // The items of the main menus by path, with the view that offers them.
    QMap<QString, std::pair<TActionId, QAction*>> items;
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    for (auto it = Views().cbegin(); it != Views().cend(); ++it) {
        if (!actions.Action(it.value())->isVisible() || !actions.Action(it.value())->isEnabled()) {
            continue;
        }
        showView(it.value());
        // A std::function, because the lambda calls itself for submenus. The path grows on the way
        // down, so an item of a submenu gets a path of the form "Menu > Submenu > Item".
        std::function<void(const QMenu&, const QString&)> add = [&](const QMenu& menu, const QString& path) {
            for (QAction* action : menu.actions()) {
                const QString itemPath = path + QStringLiteral(" > ") + CleanCaption(action->text());
                if (action->menu() != nullptr) {
                    add(*action->menu(), itemPath);
                } else if (action->isVisible() && action->isEnabled() && !items.contains(itemPath)) {
                    // The first view that offers a usable item is kept, so that the item can be
                    // triggered there later.
                    items.insert(itemPath, {it.value(), action});
                }
            }
        };
        for (QAction* top : bar->actions()) {
            if (top->isVisible() && top->menu() != nullptr) {
                add(*top->menu(), CleanCaption(top->text()));
            }
        }
    }
    // Declared before the loop and kept to the end, since the factory for the database connection
    // window is given a path in this folder. The folder is deleted when the function ends.
    QTemporaryDir folder;
    const QMap<QString, TWindowRoute> routes = WindowRoutes(folder.filePath(QStringLiteral("Vantrel.udl")));
    for (const TMark& claim : claims) {
        QStringList notes;
        // Stays empty unless a window comes up after the command or button, which is how a missing
        // dialog is noticed below.
        std::optional<TWindowShot> dialog;
        const auto shootDialog = [&](const std::function<void()>& open) {
            WindowShots::OnWindow(
                open, [&dialog](QWidget& shown) { dialog = Shoot(shown); }, notes);
        };
        // Compares cleaned captions, so accelerators do not matter, and presses the first button
        // that fits. It leaves at once after the click because the dialog has been dealt with by
        // then.
        const auto pressButton = [&](QWidget& shown) {
            for (QAbstractButton* button : shown.findChildren<QAbstractButton*>()) {
                if (CleanCaption(button->text()) == claim.Text) {
                    shootDialog([button] { button->click(); });
                    return;
                }
            }
            notes << QStringLiteral("no such button");
        };
        if (claim.Window.isEmpty()) {
            if (!items.contains(claim.Text)) {
                FFailures << QStringLiteral("no usable command for ") + Describe(claim);
                continue;
            }
            // The walk through the menus left the program in the last view it offers, so the view
            // in which this item was usable has to be brought back.
            showView(items.value(claim.Text).first);
            // An import into an examination with people on file first asks how to add the list: Merge.
            TMessageBox::SetNextAnswers({QMessageBox::Yes});
            QAction* action = items.value(claim.Text).second;
            shootDialog([action] { action->trigger(); });
        } else if (const TWindowRoute route = routes.value(claim.Window); route.Make) {
            // The window is made but not opened by its command; it lives until the end of this
            // branch, long enough for the button's dialog to be looked at.
            const std::unique_ptr<QWidget> made = route.Make();
            pressButton(*made);
        } else if (route.Command != actCount) {
            showView(route.View);
            TAction* command = actions.Action(route.Command);
            // Two windows are handled here, one inside the other: the command opens the first, and
            // pressButton clicks in it and catches the file dialog that follows.
            WindowShots::OnWindow([command] { command->trigger(); }, pressButton, notes);
        } else {
            // Also reached for a title that is not in the routes, since value() then gives a route
            // without factory or command.
            FFailures << QStringLiteral("no way known to the test to open the window of ") + Describe(claim);
            continue;
        }
        if (!dialog || dialog->FileEndings.isEmpty()) {
            FFailures << QStringLiteral("no file dialog for ") + Describe(claim) + QLatin1Char(' ') + notes.join(u' ');
            continue;
        }
        QStringList offered = dialog->FileEndings;
        // All files go unsaid in the guide, so they are taken out of the dialog's side only. Both
        // lists are then sorted, which makes "xlsx xls csv" equal to csv, xls, xlsx.
        offered.removeAll(QStringLiteral("*"));
        QStringList said = claim.Files;
        std::sort(offered.begin(), offered.end());
        std::sort(said.begin(), said.end());
        if (offered != said) {
            FFailures << Describe(claim) + QStringLiteral(": the dialog offers ") + offered.join(QStringLiteral(", "))
                             + QStringLiteral(", the guide says ") + said.join(QStringLiteral(", "));
        }
    }
}

// Gives exactly one answer for each claim, in the order of the claims, as the caller pairs them by
// position. No examination is made here, unlike in Walk and CheckFiles.
QList<bool> TTestGuideScreenNames::UsableClaims(TfrmOSCEMain& window, const QList<TMark>& claims)
{
    TActionRegistry& actions = window.Actions();
    const auto showView = [&](TActionId view) {
        TMessageBox::SetNextAnswers({});
        actions.Action(view)->trigger();
        QApplication::processEvents();
        actions.Update();
    };
    // The main menus' paths this user can use, in any view offered.
    TWindowShot menus;
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    for (auto it = Views().cbegin(); it != Views().cend(); ++it) {
        if (!actions.Action(it.value())->isVisible() || !actions.Action(it.value())->isEnabled()) {
            continue;
        }
        showView(it.value());
        for (QAction* top : bar->actions()) {
            if (top->isVisible() && top->isEnabled() && top->menu() != nullptr) {
                AddMenuItems(*top->menu(), CleanCaption(top->text()), menus);
            }
        }
    }
    QTemporaryDir folder;
    const QMap<QString, TWindowRoute> routes = WindowRoutes(folder.filePath(QStringLiteral("Vantrel.udl")));
    // Remembers each window by its title, an empty entry included, so that a window this user
    // cannot open is tried once and not again for each of its buttons.
    QMap<QString, std::optional<TWindowShot>> windows;
    QList<bool> usable;
    for (const TMark& claim : claims) {
        if (claim.Window.isEmpty()) {
            usable << menus.Usable.contains(claim.Text);
            continue;
        }
        if (!windows.contains(claim.Window)) {
            const TWindowRoute route = routes.value(claim.Window);
            // A window that the test only makes on its own has no command in its route. Making it
            // would not tell whether this user may open it, so it is reported as unknown.
            TAction* command = route.Command == actCount ? nullptr : actions.Action(route.Command);
            std::optional<TWindowShot> shot;
            if (command == nullptr) {
                FFailures << QStringLiteral("no command known to the test opens \"") + claim.Window
                                 + QStringLiteral("\"");
            } else {
                showView(route.View);
                // With the command hidden or disabled the entry stays empty, and the claims on
                // that window count as not usable for this user.
                if (command->isVisible() && command->isEnabled()) {
                    QStringList notes;
                    shot = CaptureWindow([command] { command->trigger(); }, notes);
                }
            }
            windows.insert(claim.Window, shot);
        }
        const std::optional<TWindowShot>& shot = windows.value(claim.Window);
        usable << (shot && shot->Usable.contains(claim.Text));
    }
    return usable;
}

// Makes examination 1 "Spring OSCE" and opens it, then adds station 1 "History taking". The
// handlers for the dialogs are set up before the command is triggered, since trigger() may not
// come back until its dialogs are closed.
void TTestGuideScreenNames::MakeExamination(TfrmOSCEMain& window)
{
    TestSupport::WhenShown<TfrmExamNew>([](TfrmExamNew& chooser) {
        chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Spring OSCE"));
        chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        // The editor follows the chooser within the same command, so its handler is set up from
        // inside the chooser's.
        TestSupport::WhenShown<TfrmExamEdit>(
            [](TfrmExamEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    });
    window.Actions().Action(actExamNew)->trigger();
    // Without an examination the station cannot be added. The failure ends this function only and
    // is seen by the callers through currentTestFailed().
    QVERIFY(window.CurrentExamObject() != nullptr);
    window.Actions().Action(actExamOpen)->trigger();
    TestSupport::WhenShown<TfrmQuestionNew>([](TfrmQuestionNew& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("History taking"));
        // Set up before OK is pressed, so that the handler is waiting when the editor of the new
        // station comes up.
        TestSupport::WhenShown<TfrmQuestionEdit>(
            [](TfrmQuestionEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
        dialog.findChild<TfraButtons*>()->btnOK->click();
    });
    window.Actions().Action(actStationAdd)->trigger();
}

// Works in three steps: gathers the menu paths and a shot of each view, opens each window the
// guide names once, and then looks up the marks in the shots. What goes wrong is noted in
// FFailures and the walk goes on.
void TTestGuideScreenNames::Walk(TfrmOSCEMain& window, const QList<TMark>& marks)
{
    MakeExamination(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    AddMarkRead();
    TActionRegistry& actions = window.Actions();
    const auto showView = [&](TActionId view) {
        TMessageBox::SetNextAnswers({});
        actions.Action(view)->trigger();
        QApplication::processEvents();
        actions.Update();
    };

    // The main menus' paths, in every view the program offers on this database.
    QSet<QString> menuPaths;
    // Stored under the guide's names for the views, so that a button in "Exams view" is looked up
    // in the same way as one in a window.
    QMap<QString, TWindowShot> views;
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    QVERIFY(bar != nullptr);
    for (auto it = Views().cbegin(); it != Views().cend(); ++it) {
        if (!actions.Action(it.value())->isVisible() || !actions.Action(it.value())->isEnabled()) {
            continue;
        }
        showView(it.value());
        TWindowShot shot = Shoot(window);
        for (QAction* top : bar->actions()) {
            if (top->isVisible() && top->menu() != nullptr) {
                const QString caption = CleanCaption(top->text());
                // The caption of a menu alone counts as a path, so the guide may speak of a menu
                // without naming an item.
                menuPaths << caption;
                TWindowShot paths;
                AddMenuItems(*top->menu(), caption, paths);
                for (const QString& path : std::as_const(paths.MenuItems)) {
                    // Only paths that include the menu are taken, so a mark with the bare name of
                    // an item does not pass for a path of the main window.
                    if (path.contains(QStringLiteral(" > "))) {
                        menuPaths << path;
                    }
                }
            }
        }
        views.insert(it.key(), shot);
    }
    for (const TMark& mark : marks) {
        // Marks with a window are left for the last step, as they mean an item of that window's
        // own menus.
        if (mark.Kind == GuideMarks::mkMenu && mark.Window.isEmpty() && !menuPaths.contains(mark.Text)) {
            FFailures << QStringLiteral("menu path ") + Describe(mark);
        }
    }

    // The windows the marks name, each opened once.
    QTemporaryDir folder;
    const QMap<QString, TWindowRoute> routes = WindowRoutes(folder.filePath(QStringLiteral("Vantrel.udl")));
    // A set, so that a window named by a title and by twenty buttons is still opened only once.
    QSet<QString> named;
    for (const TMark& mark : marks) {
        if (mark.Kind == GuideMarks::mkTitle) {
            named << mark.Text;
        } else if (mark.Kind != GuideMarks::mkMessage && !mark.Window.isEmpty()) {
            named << mark.Window;
        } else if (mark.Kind == GuideMarks::mkButton || mark.Kind == GuideMarks::mkField) {
            // A button or field without a window cannot be looked up, so the gap in the page
            // itself is the failure.
            FFailures << QStringLiteral("no data-window for ") + Describe(mark);
        }
    }
    // Starts from the shots of the views, which need no opening, and adds the windows opened
    // below.
    QMap<QString, TWindowShot> windows = views;
    for (const QString& title : std::as_const(named)) {
        if (views.contains(title)) {
            continue;
        }
        // A view known by name but without a shot was hidden or disabled above, which deserves a
        // clearer message than an unknown window.
        if (Views().contains(title)) {
            FFailures << QStringLiteral("the view \"") + title + QStringLiteral("\" is not offered");
            continue;
        }
        if (!routes.contains(title)) {
            FFailures << QStringLiteral("no way known to the test to open the window \"") + title
                             + QStringLiteral("\"");
            continue;
        }
        const TWindowRoute& route = routes.value(title);
        QStringList notes;
        std::optional<TWindowShot> shot;
        if (route.Make) {
            // Not shown: what a window does on showing needs what its command gives it (a file, a reader).
            const std::unique_ptr<QWidget> made = route.Make();
            shot = Shoot(*made);
        } else if (route.Command == actCount) {
            // The main window itself: no command is triggered, only the right view is brought up
            // before its title and texts are read.
            showView(route.View);
            shot = Shoot(window);
        } else {
            showView(route.View);
            TAction* command = actions.Action(route.Command);
            // A disabled action ignores trigger(), so no window would appear. The caption of the
            // command goes into the message to show which one is meant.
            if (!command->isEnabled() || !command->isVisible()) {
                FFailures << QStringLiteral("the command that opens \"") + title + QStringLiteral("\" is not offered: ")
                                 + command->text();
                continue;
            }
            shot = CaptureWindow([command] { command->trigger(); }, notes);
        }
        if (!shot) {
            FFailures << QStringLiteral("no window opened for \"") + title + QStringLiteral("\" ") + notes.join(u' ');
            continue;
        }
        // A wrong title is noted, but the shot is stored under the guide's title all the same, so
        // that the buttons and fields of the window are still checked.
        if (shot->Title != title) {
            FFailures << QStringLiteral("the window is called \"") + shot->Title + QStringLiteral("\", not \"") + title
                             + QStringLiteral("\"");
        }
        windows.insert(title, *shot);
    }
    for (const TMark& mark : marks) {
        // Windows that could not be opened have been reported already and are not reported again
        // for each mark in them. Messages are checked by messagesAreTheProgramsOwn.
        if (mark.Window.isEmpty() || !windows.contains(mark.Window) || mark.Kind == GuideMarks::mkMessage) {
            continue;
        }
        const TWindowShot& shot = windows[mark.Window];
        // A menu mark must be found among the menu items, while a button or field may be either a
        // text of the window or an item of one of its menus.
        const bool found = mark.Kind == GuideMarks::mkMenu
                               ? shot.MenuItems.contains(mark.Text)
                               : shot.Texts.contains(mark.Text) || shot.MenuItems.contains(mark.Text);
        if (!found) {
            FFailures << QStringLiteral("not in its window: ") + Describe(mark);
        }
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc for it has to be
// included at the end, after the class is known.
VT_QTEST_MAIN(TTestGuideScreenNames)
#include "TestGuideScreenNames.moc"
