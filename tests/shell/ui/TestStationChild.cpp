/*
 * Drives the station list, its editor and the new-station dialog through the main window's
 * commands, then checks the stored rows, the audit log and the locks table. init builds a SQLite
 * database with examination 5, a session, a main window and the examination object. A list test
 * then inserts its stations, calls Show, selects a station and triggers a command. Dialogs and
 * messages are answered by callbacks and answers set up beforehand, because the command does not
 * return until they close. The document, printing and pass mark tests open the editor directly on
 * a station object, without the list.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatabaseMaintenance.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEScoreDetail.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/OSCEReport.h"
#include "reporting/StationScores.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmQuestionNew.h"
#include "shell/ui/frmStationChild.h"
#include "tests/shell/ui/CandidateWindowFixture.h"
#include "tests/shell/ui/GridPopup.h"
#include "tests/shell/ui/IdleReports.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using TestSupport::WhenShown;

namespace
{
    // The words of the text (or the texts) as a list.
    QStringList L(const char* words)
    {
        return QString::fromLatin1(words).split(u' ');
    }

    // For entries that contain spaces themselves, such as audit lines, which the overload above
    // would cut apart. L("a b c") gives three entries, L({"a b", "c"}) gives two.
    QStringList L(std::initializer_list<const char*> texts)
    {
        QStringList list;
        for (const char* text : texts) {
            list << QString::fromLatin1(text);
        }
        return list;
    }
} // namespace

// The station list over a database holding examination 5, with a main window for its commands, and the station
// editor and new-station dialog it opens.
class TTestStationChild : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addingStopsAtTheCap();
    void popupEndsWithTheGridsExportOnce();
    void deleteRenumbersAndAudits();
    void deleteFromAHeaderRestartsAtZero();
    void aLockedStationStopsTheDeleteThatRenumbersIt();
    void groupMovesAndTheirLimits();
    void theHeaderStationStaysFirst();
    void editOfAHeldStationIsReadOnly();
    void editStoresValuesEqualToTheExaminationsAsNotSet();
    void theEditorStartsFromTheStationAsStoredAndStoresNothingOnceItsLockWent_data();
    void theEditorStartsFromTheStationAsStoredAndStoresNothingOnceItsLockWent();
    void addCreatesTheStationAfterTheLast();
    void enterEditsAndEscapeShowsTheExaminations();
    void documentsRefuseDuplicatesProgramsAndMissingFiles();
    void printGoesToTheSpooler();
    void calculatePassMarkNeedsTheGradeStatistics();
    void theGridKeepsMarkingTheCurrentStationWhenTheTableIsReadAgain();

private:
    // The list's database and session on the dialect (SQLite in init); false when no PostgreSQL server runs.
    void Start(TSqlDialectKind kind);
    bool UseDialect(TSqlDialectKind kind);
    void AddStations(int count, int first = 1);
    void Show();
    void SelectStation(int number);
    TAction* Command(TActionId id) const;
    QStringList Numbers() const;
    QStringList AuditLines() const;

    // The order matters: the examination points to the session and to a dataset of the fixture,
    // and the list points to the main window, the examination and the fixture's station table.
    // Members are destroyed in reverse, so users go before what they use.
    std::unique_ptr<TCandidateWindowFixture> FFixture;
    std::unique_ptr<TGlobals> FSession;
    std::unique_ptr<TfrmOSCEMain> FMain;
    std::unique_ptr<TOSCE> FExam;
    std::unique_ptr<TfrmStationChild> FChild;
};

void TTestStationChild::init()
{
    // Answers and counters belong to the TMessageBox class, not to an object, so leftovers of one
    // test would reach the next.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    Start(TSqlDialectKind::skSQLite);
}

// init has already built everything on SQLite, so PostgreSQL means tearing that down and starting
// again. Call it before AddStations and Show, whose rows and window would otherwise be lost.
bool TTestStationChild::UseDialect(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skSQLite) {
        return true;
    }
    if (!TestSupport::PostgresServer()) {
        return false;
    }
    cleanup();
    Start(kind);
    return true;
}

void TTestStationChild::Start(TSqlDialectKind kind)
{
    FFixture = std::make_unique<TCandidateWindowFixture>(kind);
    FFixture->Exec(QStringLiteral(
        "INSERT INTO exams (examno, version, examname, status, startqn) VALUES (5, -1, 'Finals', 1, 1)"));
    FSession = std::make_unique<TGlobals>();
    // The locks set up in the tests belong to "vic" and "Administrator", so they are held by
    // someone other than this user.
    FSession->User().fUserName = QStringLiteral("ann");
    TUserPrivs& privileges = FSession->User().fPrivileges;
    // With these rights granted, the tests that look at enabled commands turn on the stations in
    // the list and not on the user.
    privileges.fCanCreateQn = privileges.fCanViewQn = privileges.fCanModifyQn = privileges.fCanDeleteQn = true;
    privileges.fCanModifyExam = true;
    FMain = std::make_unique<TfrmOSCEMain>();
    FExam = std::make_unique<TOSCE>(FSession.get(), &FFixture->Data().dsExam());
    // The object is filled by hand, not read from the exams row inserted above, so its number and
    // first station have to agree with that row.
    FExam->fExamNo = TCandidateWindowFixture::ExamNo;
    FExam->fStatus = esInactive;
    FExam->fStartQn = 1;
}

void TTestStationChild::cleanup()
{
    // The list goes first because it holds pointers to the main window, the examination and the
    // station table; the fixture goes last because it owns the datasets the others use.
    FChild.reset();
    FMain.reset();
    FExam.reset();
    FSession.reset();
    FFixture.reset();
}

// Inserts stations numbered from first, so AddStations(1, 255) adds just S255. The title records
// the number a station was born with, which lets a test follow it through renumbering. 'N' leaves
// a station unlinked, a group of its own. The rows bypass the list, so a list already shown needs
// RefreshData.
void TTestStationChild::AddStations(int count, int first)
{
    for (int number = first; number < first + count; ++number) {
        FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, "
                                      "linkedstn) VALUES (5, ?, 1, 0, ?, 3, 'N')"),
                       {number, QStringLiteral("S%1").arg(number)});
    }
}

void TTestStationChild::Show()
{
    FChild = std::make_unique<TfrmStationChild>();
    // The list is given its main window, table and examination before it is shown. Waiting for
    // exposure matters to the tests that send keys to the grid.
    FMain->SetChild(TfrmOSCEMain::cvStations, FChild.get());
    FChild->SetMainWindow(FMain.get());
    FChild->SetStationTable(&FFixture->Data().dsStation());
    FChild->SetExam(FExam.get());
    FChild->show();
    QVERIFY(QTest::qWaitForWindowExposed(FChild.get()));
}

// Selects by station number, not by row. The position in Numbers() serves as the grid row, which
// relies on the grid showing stations in number order: with a header station 0, station 1 is row
// 1. The colon in the prefix keeps 1 from matching 10.
void TTestStationChild::SelectStation(int number)
{
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    const QStringList numbers = Numbers();
    for (int at = 0; at < numbers.size(); ++at) {
        if (numbers.at(at).startsWith(QStringLiteral("%1:").arg(number))) {
            grid->setCurrentIndex(grid->model()->index(at, 0));
            return;
        }
    }
    QFAIL("no such station");
}

TAction* TTestStationChild::Command(TActionId id) const
{
    return FMain->Actions().Action(id);
}

// Gives entries such as "3:S4", meaning that the station created as S4 now has number 3. It reads
// the database and not the grid, so it shows what was stored.
QStringList TTestStationChild::Numbers() const
{
    QStringList result;
    QSqlQuery rows =
        ExecSql(FFixture->Db(), QStringLiteral("SELECT qnnumber, title FROM osce WHERE examno = 5 ORDER BY qnnumber"));
    while (rows.next()) {
        result << rows.value(0).toString() + u':' + rows.value(1).toString();
    }
    return result;
}

// Sorted by id, so the entries can be compared in the order in which they were written.
QStringList TTestStationChild::AuditLines() const
{
    QStringList result;
    QSqlQuery rows = ExecSql(FFixture->Db(), QStringLiteral("SELECT comment FROM audit ORDER BY id"));
    while (rows.next()) {
        result << rows.value(0).toString();
    }
    return result;
}

void TTestStationChild::popupEndsWithTheGridsExportOnce()
{
    // Held in a local so that it stays in place until the test ends, through both showings of the
    // list.
    const TGridExportHook hook;
    AddStations(2);
    Show();
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    const QStringList first = GridPopupItems(*FChild, *grid, QStringLiteral("pupStations"));
    QCOMPARE(first.mid(first.size() - 4),
             (QStringList {Command(actStationPrint)->text(),
                           Command(actStationList)->text(),
                           QStringLiteral("-"),
                           QStringLiteral("Export to Excel")}));
    // Showing the list a second time must not append the export entry again, so the whole menu has
    // to match the first one.
    FChild->hide();
    FChild->show();
    const QStringList again = GridPopupItems(*FChild, *grid, QStringLiteral("pupStations"));
    QCOMPARE(again, first);
    QCOMPARE(again.count(QStringLiteral("Export to Excel")), 1);
}

void TTestStationChild::addingStopsAtTheCap()
{
    // The cap is 255: with 254 stations one more may be added, with 255 none. The last row goes in
    // by SQL, so the list must be refreshed before its command can change.
    AddStations(254);
    Show();
    QVERIFY(Command(actStationAdd)->isEnabled());
    AddStations(1, 255);
    FChild->RefreshData(this);
    QVERIFY(!Command(actStationAdd)->isEnabled());
    QVERIFY(Command(actStationDelete)->isEnabled());
}

void TTestStationChild::deleteRenumbersAndAudits()
{
    AddStations(5);
    Show();
    // The entries are written with the rows: an entry the log refuses keeps every station as it was.
    FFixture->Exec(QStringLiteral("CREATE TRIGGER refuse_audit BEFORE INSERT ON audit WHEN NEW.comment LIKE "
                                  "'%from 5%' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses the entry for station 5 becoming 4, the last one this delete writes. By
    // then the delete and the first renumbering are done, so the unchanged list and empty log
    // below show that all of it was rolled back.
    SelectStation(3);
    // Yes confirms the delete and Ok closes the error, which is why LastText holds the error and
    // not the question.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    Command(actStationDelete)->trigger();
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("refused")));
    QCOMPARE(Numbers(), L("1:S1 2:S2 3:S3 4:S4 5:S5"));
    QVERIFY(AuditLines().isEmpty());
    FFixture->Exec(QStringLiteral("DROP TRIGGER refuse_audit"));

    SelectStation(3);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actStationDelete)->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Delete Station number 3?"));
    // S4 and S5 have moved down one number to close the gap, and the log has one entry for the
    // delete and one for each move.
    QCOMPARE(Numbers(), L("1:S1 2:S2 3:S4 4:S5"));
    QCOMPARE(AuditLines(),
             L({"Deleted Station 3 in Exam 5",
                " - renumbered Station 3 (from 4) in Exam 5",
                " - renumbered Station 4 (from 5) in Exam 5"}));
    // The delete must give back the locks it took, and the list's own table must have been read
    // again.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
    QCOMPARE(FChild->StationTable()->RecordCount(), 4);
}

// The numbering has to keep the header at 0 although the examination's first station is 1.
// Deleting station 1 therefore gives 0, 1, 2 and not 1, 2, 3.
void TTestStationChild::deleteFromAHeaderRestartsAtZero()
{
    FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                                  "VALUES (5, 0, 1, 0, 'S0', 1, 'N')"));
    AddStations(3);
    Show();
    SelectStation(1);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actStationDelete)->trigger();
    QCOMPARE(Numbers(), L("0:S0 1:S2 2:S3"));
}

void TTestStationChild::aLockedStationStopsTheDeleteThatRenumbersIt()
{
    AddStations(5);
    Show();
    // The lock key is the examination and station number joined by an underscore, so "5_5" is
    // station 5. Deleting station 3 has to renumber 4 and 5, so it runs into this lock.
    TLock held(FFixture->Db(),
               QStringLiteral("osce"),
               QStringLiteral("5_5"),
               QStringLiteral("vic"),
               QDateTime(),
               QStringLiteral("Station"));
    QVERIFY(held.Obtain());
    SelectStation(3);
    // Stations 3 and 4 were taken before 5 refused: while the refusal is open, only vic's lock is held.
    int heldWhileShown = -1;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        heldWhileShown = FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt();
        box.button(QMessageBox::Ok)->click();
    });
    // Just the confirmation gets a prepared answer. The refusal opens as a real message box, which
    // lets the callback count the locks before it presses OK.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actStationDelete)->trigger();
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("This Station is being edited by vic.")));
    QCOMPARE(heldWhileShown, 1);
    QCOMPARE(Numbers(), L("1:S1 2:S2 3:S3 4:S4 5:S5"));
    // The remaining lock is vic's, which the refused delete must not release.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 1);
}

void TTestStationChild::groupMovesAndTheirLimits()
{
    AddStations(4);
    // A linked station belongs with the one before it, so the groups are 1, then 2 and 3, then 4.
    // Commands move whole groups.
    FFixture->Exec(QStringLiteral("UPDATE osce SET linkedstn = 'Y' WHERE qnnumber = 3"));
    Show();
    SelectStation(1);
    QVERIFY(!Command(actStationUp)->isEnabled());
    QVERIFY(Command(actStationDown)->isEnabled());
    SelectStation(3);
    QVERIFY(Command(actStationUp)->isEnabled());
    // Station 3 moves with station 2, to which it is linked.
    Command(actStationUp)->trigger();
    QCOMPARE(Numbers(), L("1:S2 2:S3 3:S1 4:S4"));
    // The pair passes S1, so S2 goes from 2 to 1, S3 from 3 to 2, and S1 jumps over both from 1 to
    // 3.
    QVERIFY(AuditLines().contains(QStringLiteral("Renumbered Station from 2 to 1 in Exam 5")));
    QVERIFY(AuditLines().contains(QStringLiteral("Renumbered Station from 1 to 3 in Exam 5")));
    // The last group cannot move down.
    SelectStation(4);
    QVERIFY(!Command(actStationDown)->isEnabled());
    // Station 1 is now S2, the head of the pair; moving it down past S1 restores the first order.
    SelectStation(1);
    Command(actStationDown)->trigger();
    QCOMPARE(Numbers(), L("1:S1 2:S2 3:S3 4:S4"));
}

void TTestStationChild::theHeaderStationStaysFirst()
{
    FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                                  "VALUES (5, 0, 1, 0, 'S0', 1, 'N')"));
    AddStations(2);
    Show();
    SelectStation(0);
    QVERIFY(!Command(actStationUp)->isEnabled());
    QVERIFY(!Command(actStationDown)->isEnabled());
    // The move itself refuses too, whatever called it.
    FChild->MoveStationDown();
    // Station 1 is the second row here, yet it may not move up, since that would put it before the
    // header.
    SelectStation(1);
    QVERIFY(!Command(actStationUp)->isEnabled());
    QVERIFY(Command(actStationDown)->isEnabled());
    FChild->MoveStationUp();
    // Checked once for both direct calls: neither may have changed a number.
    QCOMPARE(Numbers(), L("0:S0 1:S1 2:S2"));
}

void TTestStationChild::editOfAHeldStationIsReadOnly()
{
    AddStations(2);
    Show();
    TLock held(FFixture->Db(),
               QStringLiteral("osce"),
               QStringLiteral("5_2"),
               QStringLiteral("vic"),
               QDateTime(),
               QStringLiteral("Station"));
    QVERIFY(held.Obtain());
    SelectStation(2);
    // Ok closes the message about vic's lock, after which the editor still opens, for reading.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // These start with values the checks reject, so the test also fails when the editor never
    // opened. Visibility is read inside the callback because the button of a closed window no
    // longer counts as visible.
    bool readOnly = false;
    bool okHidden = false;
    QString cancel;
    WhenShown<TfrmQuestionEdit>([&](TfrmQuestionEdit& editor) {
        readOnly = editor.FormReadOnly();
        okHidden = !editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->isVisible();
        cancel = editor.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text();
        editor.reject();
    });
    Command(actStationEdit)->trigger();
    QVERIFY(readOnly);
    QVERIFY(okHidden);
    QCOMPARE(cancel, QStringLiteral("&Close"));
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("This Station is being edited by vic.")));
}

void TTestStationChild::editStoresValuesEqualToTheExaminationsAsNotSet()
{
    AddStations(2);
    // Set on the object in memory, these are the values a station shows while its own columns are
    // NULL.
    FExam->fStnBonusScore = 3;
    FExam->ScoreDetail().fQnMaxScore = 10;
    Show();
    SelectStation(2);
    WhenShown<TfrmQuestionEdit>([](TfrmQuestionEdit& editor) {
        // The examination's bonus (shown as inherited) kept, the item maximum shown from the examination.
        QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("edtOSCEBonusScore"))->text(), QStringLiteral("3"));
        // The pass mark is entered for this station alone, so it must be stored, unlike the two
        // inherited values.
        editor.findChild<QLineEdit*>(QStringLiteral("edtOSCEPassMark"))->setText(QStringLiteral("7.5"));
        editor.findChild<QLineEdit*>(QStringLiteral("edtQnTitle"))->setText(QStringLiteral("Changed"));
        editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Command(actStationEdit)->trigger();
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT title FROM osce WHERE qnnumber = 2")).toString(),
             QStringLiteral("Changed"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT passmark FROM osce WHERE qnnumber = 2")).toDouble(), 7.5);
    // NULL, not 3 or 10: the values shown from the examination must not be copied into the station
    // when OK is pressed, or it would stop following the examination.
    QVERIFY(FFixture->Scalar(QStringLiteral("SELECT bonusmarks FROM osce WHERE qnnumber = 2")).isNull());
    QVERIFY(FFixture->Scalar(QStringLiteral("SELECT qnmaxscore FROM osce WHERE qnnumber = 2")).isNull());
    QVERIFY(AuditLines().contains(QStringLiteral("Changed properties of Station 2 in Exam 5")));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestStationChild::theEditorStartsFromTheStationAsStoredAndStoresNothingOnceItsLockWent_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

// Two users with the stations of one examination open. The administrator saves a title after this list was read;
// this user opens the station, sees that title, types only a synopsis, and the title stays. Then, with the editor
// open again, the administrator runs Remove Locks and saves another title: this user's OK is told the lock went and
// stores nothing over it.
void TTestStationChild::theEditorStartsFromTheStationAsStoredAndStoresNothingOnceItsLockWent()
{
    QFETCH(TSqlDialectKind, kind);
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    AddStations(2);
    Show();
    // A second connection to the same database plays the other user, so its changes reach this
    // user's windows through the database alone.
    QSqlDatabase administrator = OpenSqlConnection(FFixture->Params(), QStringLiteral("administrator"));
    // Qt wants no live copy of a connection when it is removed, so the handle is emptied before
    // the close. The guard also runs when a failed check leaves the test early.
    const auto close = qScopeGuard([&administrator] {
        administrator = QSqlDatabase();
        CloseSqlConnection(QStringLiteral("administrator"));
    });
    // Saves as another editor would: lock, update, release. Obtain is checked, so this fails while
    // someone else holds station 2, which is why the second call below comes after RemoveLocks.
    const auto saveTitle = [&administrator](const QString& title) {
        TLock lock(administrator,
                   QStringLiteral("osce"),
                   QStringLiteral("5_2"),
                   QStringLiteral("Administrator"),
                   QDateTime(),
                   QStringLiteral("Station"));
        QVERIFY(lock.Obtain());
        ExecSql(administrator, QStringLiteral("UPDATE osce SET title = ? WHERE examno = 5 AND qnnumber = 2"), {title});
        QVERIFY(lock.Release());
    };
    // A column name cannot be a bound parameter, so it is put into the text; the callers pass
    // fixed names.
    const auto stored = [this](const char* column) {
        return FFixture->Scalar(QStringLiteral("SELECT %1 FROM osce WHERE qnnumber = 2").arg(QLatin1String(column)))
            .toString();
    };
    // Comes after Show, so the list has already read the title "S2". The editor can show the new
    // title only by reading the station again.
    saveTitle(QStringLiteral("History taking A"));

    SelectStation(2);
    QString shown;
    WhenShown<TfrmQuestionEdit>([&shown](TfrmQuestionEdit& editor) {
        shown = editor.findChild<QLineEdit*>(QStringLiteral("edtQnTitle"))->text();
        editor.findChild<QPlainTextEdit*>(QStringLiteral("memSynopsis"))->setPlainText(QStringLiteral("Chest pain"));
        editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Command(actStationEdit)->trigger();
    QCOMPARE(shown, QStringLiteral("History taking A"));
    // Just the synopsis was typed, so a save that wrote the title from the list's older copy would
    // bring back "S2".
    QCOMPARE(stored("title"), QStringLiteral("History taking A"));
    QCOMPARE(stored("synopsis"), QStringLiteral("Chest pain"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);

    // Remembered to show that the refused save adds nothing to the log.
    const int audited = int(AuditLines().size());
    SelectStation(2);
    WhenShown<TfrmQuestionEdit>([&](TfrmQuestionEdit& editor) {
        // The order is the point: the lock goes while the editor is open, which frees the station
        // for the other user's save, and OK is pressed after both.
        RemoveLocks(administrator);
        saveTitle(QStringLiteral("History taking B"));
        editor.findChild<QPlainTextEdit*>(QStringLiteral("memSynopsis"))->setPlainText(QStringLiteral("Stale"));
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Command(actStationEdit)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Your lock on this Station was removed while you were editing it, so your changes have not "
                            "been saved: someone else may have changed it since. Open it again to see what is stored "
                            "now."));
    // Both columns matter: title B shows that the other user's save survived, and "Chest pain"
    // instead of "Stale" shows that no part of the refused edit was stored.
    QCOMPARE(stored("title"), QStringLiteral("History taking B"));
    QCOMPARE(stored("synopsis"), QStringLiteral("Chest pain"));
    QCOMPARE(int(AuditLines().size()), audited);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestStationChild::addCreatesTheStationAfterTheLast()
{
    AddStations(2);
    Show();
    QString caption;
    QString number;
    WhenShown<TfrmQuestionNew>([&](TfrmQuestionNew& dialog) {
        caption = dialog.windowTitle();
        number = dialog.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->text();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("History"));
        // The editor opens once the dialog is accepted, within the same command, so its handler
        // must be armed before the dialog's OK is pressed.
        WhenShown<TfrmQuestionEdit>(
            [](TfrmQuestionEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
        dialog.findChild<TfraButtons*>()->btnOK->click();
    });
    Command(actStationAdd)->trigger();
    // The highest station is 2, so the dialog proposes 3 in both its caption and its number box.
    QCOMPARE(caption, QStringLiteral("New Station 3"));
    QCOMPARE(number, QStringLiteral("3"));
    QCOMPARE(Numbers(), L("1:S1 2:S2 3:History"));
    // The callback leaves the style alone, so this is the style the dialog gives by default.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT stnstyle FROM osce WHERE qnnumber = 3")).toInt(), int(ossWritten));
    QVERIFY(AuditLines().contains(QStringLiteral("Created Station 3 in Exam 5")));
}

void TTestStationChild::enterEditsAndEscapeShowsTheExaminations()
{
    AddStations(1);
    Show();
    // Watches the command itself, so the test sees that Escape triggered it without depending on
    // what the examinations view does.
    QSignalSpy exams(Command(actViewExams), &QAction::triggered);
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    bool edited = false;
    // Rejecting the editor ends the command, so keyClick returns and the flag can be checked
    // straight after it.
    WhenShown<TfrmQuestionEdit>([&edited](TfrmQuestionEdit& editor) {
        edited = true;
        editor.reject();
    });
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(edited);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(exams.count(), 1);
}

void TTestStationChild::documentsRefuseDuplicatesProgramsAndMissingFiles()
{
    QTemporaryDir folder;
    QFile program(folder.filePath(QStringLiteral("run.sh")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // The script line and the owner's execute permission set below make this file a program for
    // the editor to refuse.
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    // This station is in no table; the editor works on the object alone.
    TOSCEStation station(FExam.get());
    station.Header().fNumber = 2;
    TfrmQuestionEdit editor;
    editor.SetOSCE(FExam.get());
    editor.SetQuestion(&station);
    editor.SetNewQuestion(true);
    // One pick is handed out for each trigger, so the list must hold as many as there are
    // triggers. The second repeats the first and is dropped, which leaves two documents; the
    // missing file is accepted here and refused when it is opened.
    QStringList picks {program.fileName(), program.fileName(), folder.filePath(QStringLiteral("gone.pdf"))};
    editor.SetDocumentPicker([&picks](QWidget*, const QString&) { return picks.takeFirst(); });
    editor.show();
    auto* documents = editor.findChild<QListWidget*>(QStringLiteral("memDocuments"));
    editor.NewDocumentAction()->trigger();
    editor.NewDocumentAction()->trigger();
    editor.NewDocumentAction()->trigger();
    QCOMPARE(documents->count(), 2);
    // Opening needs a current row, and adding documents does not select one.
    QVERIFY(!editor.OpenDocumentAction()->isEnabled());
    documents->setCurrentRow(0);
    QVERIFY(editor.OpenDocumentAction()->isEnabled());
    // One answer for each refusal: the program in row 0, then the missing file in row 1.
    TMessageBox::SetNextAnswers({QMessageBox::Ok, QMessageBox::Ok});
    editor.OpenDocumentAction()->trigger();
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("is a program")));
    documents->setCurrentRow(1);
    editor.OpenDocumentAction()->trigger();
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("does not exist")));
    // Removes the current row, the missing file, and leaves the program.
    editor.RemoveDocumentAction()->trigger();
    QCOMPARE(documents->count(), 1);
}

void TTestStationChild::printGoesToTheSpooler()
{
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("printed.txt"));
    // A small script named lp writes its arguments to a file, so the test can see what would have
    // been printed without a printer.
    QFile lp(folder.filePath(QStringLiteral("lp")));
    QVERIFY(lp.open(QIODevice::WriteOnly));
    lp.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(record).toUtf8());
    lp.close();
    lp.setPermissions(lp.permissions() | QFileDevice::ExeOwner);
    QFile document(folder.filePath(QStringLiteral("brief.txt")));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    const QByteArray path = qgetenv("PATH");
    // With the folder first in PATH, this lp is found before the system's. The guard puts PATH
    // back even when a check fails, as the tests after this one run in the same process.
    qputenv("PATH", folder.path().toUtf8() + ':' + path);
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });

    TOSCEStation station(FExam.get());
    station.Header().fDocuments = document.fileName();
    TfrmQuestionEdit editor;
    editor.SetOSCE(FExam.get());
    editor.SetQuestion(&station);
    editor.show();
    editor.findChild<QListWidget*>(QStringLiteral("memDocuments"))->setCurrentRow(0);
    editor.PrintDocumentAction()->trigger();
    QFile printed(record);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // The path must be the sole argument; trimming takes off the newline that echo adds. Reading
    // at once relies on the command waiting for lp to finish.
    QCOMPARE(printed.readAll().trimmed(), document.fileName().toUtf8());
}

namespace
{
    // Grade statistics that know one station's scores.
    class TFakeStatistics final : public IGradeStatistics
    {
    public:
        TFakeStatistics(const TOSCE& osce, bool valid)
            : FScores(std::make_unique<TStationScores>(osce))
            , FValid(valid)
        {}

        // Must come before FindStationScores, which answers for this station and gives null for
        // any other.
        void SetChosenStation(int stationNo) override
        {
            FChosen = stationNo;
        }

        // There is nothing to compute: the scores stay as empty as they were built, and the
        // validity is fixed in the constructor.
        void Execute() override {}

        bool IsValid() const override
        {
            return FValid;
        }

        TStationScores* FindStationScores(int stationNo) const override
        {
            return stationNo == FChosen ? FScores.get() : nullptr;
        }

        // The pointers belong to this object and end with it.
        std::vector<TStationScores*> StationScores() const override
        {
            return {FScores.get()};
        }

    private:
        std::unique_ptr<TStationScores> FScores;
        bool FValid;
        // No station is chosen at first, and -1 matches none of the station numbers used here.
        int FChosen = -1;
    };

    class TFakeReports final : public TIdleReports
    {
    public:
        bool OffersGradeStatistics() const override
        {
            return true;
        }

        // Takes the value of Valid at the time of the call, so the test can change it between two
        // calculations.
        std::unique_ptr<IGradeStatistics> NewGradeStatistics(TOSCE& osce) override
        {
            return std::make_unique<TFakeStatistics>(osce, Valid);
        }

        bool Valid = true;
    };
} // namespace

void TTestStationChild::calculatePassMarkNeedsTheGradeStatistics()
{
    TOSCEStation station(FExam.get());
    station.Header().fNumber = 2;
    {
        // No reporting port is set yet, so the button must be disabled, with a tooltip to say why.
        // The block closes this editor before the port is registered.
        TfrmQuestionEdit editor;
        editor.SetOSCE(FExam.get());
        editor.SetQuestion(&station);
        editor.show();
        auto* button = editor.findChild<QPushButton*>(QStringLiteral("btnCalculatePassMark"));
        QVERIFY(!button->isEnabled());
        QVERIFY(!button->toolTip().isEmpty());
    }
    TFakeReports reports;
    SetReportingPort(&reports);
    // Declared after reports, so it runs first and the port is withdrawn before the object it
    // points to is gone.
    const auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    // A new editor is built for each pass, so the second starts afresh and not from what the first
    // left behind.
    for (const bool valid : {false, true}) {
        reports.Valid = valid;
        TfrmQuestionEdit editor;
        editor.SetOSCE(FExam.get());
        editor.SetQuestion(&station);
        editor.show();
        auto* passMark = editor.findChild<QLineEdit*>(QStringLiteral("edtOSCEPassMark"));
        // A mark other than 0, so that a calculated 0 can be told from a box that was left alone.
        passMark->setText(QStringLiteral("12"));
        auto* button = editor.findChild<QPushButton*>(QStringLiteral("btnCalculatePassMark"));
        QVERIFY(button->isEnabled());
        button->click();
        // An invalid result leaves the box; a valid one gives the regression's mark, of an empty scale 0.
        QCOMPARE(passMark->text(), valid ? QStringLiteral("0") : QStringLiteral("12"));
    }
}

// A report or a scan reads the station table again; the grid goes on marking the station the commands act on.
void TTestStationChild::theGridKeepsMarkingTheCurrentStationWhenTheTableIsReadAgain()
{
    AddStations(3);
    Show();
    SelectStation(2);
    TtwExamTable& table = FFixture->Data().dsStation();
    // Selecting a grid row also moves the table's current record; this confirms the starting point
    // before the table is read again.
    QCOMPARE(table.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 2);
    table.Refresh();
    auto* grid = FChild->findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    QCOMPARE(table.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 2);
    // Records count from 1 and grid rows from 0, so station 2 is record 2 and row 1.
    QCOMPARE(grid->currentIndex().row(), table.RecNo() - 1);
    // The current index and the selection are separate in Qt, so a row can be current without
    // being marked; both are checked.
    QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
}

VT_QTEST_MAIN(TTestStationChild)
#include "TestStationChild.moc"
