/*
 * Drives the response window in its two modes: editing stored rows of an examination, and checking
 * one scanned page held in memory. The stored mode goes through TEditingDatabase, whose Open()
 * queues an action, lets the real request open the window and reports whether it closed with OK;
 * the action edits cells, switches tabs or candidates and reads the database while the window is
 * still up. The scanning mode shows a TfrmViewResp directly on a list from BuildPage() and
 * inspects that list afterwards. Message boxes are answered from a queue that must be filled
 * before the step that raises them. cleanup() drops the database and the queue between runs.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/CheckComboBox.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwStringGrid.h"
#include "data/Lock.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "scanning/RespList.h"
#include "scanning/ui/ScanningWindows.h"
#include "scanning/ui/frmViewResp.h"
#include "tests/scanning/ResponsesFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    using TestSupport::WhenShown;

    // Grid columns from left to right. The enum is unscoped so that its values pass as plain int
    // to Cell() and SetCell(); QCOMPARE wants equal types, hence the int(...) casts there.
    enum TColumn
    {
        colDesc,
        colBoxes,
        colText,
        colScore
    };

    // One database of a dialect with the fixture examination, the session writing its audit on it, and the
    // candidates table the candidate list would hand over, on candidate 1.
    struct TEditingDatabase
    {
        // Database must be ready before Fixture, which is built on its connection; the member
        // order below guarantees this, so keep Database declared first.
        explicit TEditingDatabase(TSqlDialectKind kind)
            : Database(kind)
            , Fixture(Database.Db())
        {
            // The clone gives the same database a second connection under the name dbOSCEMain(),
            // for code that looks the connection up by name. cloneDatabase() copies only the
            // settings, so the clone has to be opened separately.
            QSqlDatabase main = QSqlDatabase::cloneDatabase(Database.Db(), TdmOSCEADOData::dbOSCEMain());
            main.open();
            Session = std::make_unique<TGlobals>();
            Session->User().fUserName = QStringLiteral("ann");
            Cands.SetTableName(QStringLiteral("cands"));
            // The filter limits the table to examination 5 and the index orders it by reference.
            // That order is what the candidate buttons follow: 1, then 2, then 3.
            Cands.SetFilter(QStringLiteral("examno='5'"));
            Cands.SetFiltered(true);
            Cands.SetIndexFieldNames(QStringLiteral("candref"));
            Cands.Open();
        }

        ~TEditingDatabase()
        {
            // The table is closed and the session destroyed before the connection name goes,
            // because Qt wants nothing using a connection when removeDatabase() is called.
            Cands.Close();
            Session.reset();
            QSqlDatabase::removeDatabase(TdmOSCEADOData::dbOSCEMain());
        }

        // Returns true when the window was closed by accept() and false after reject(). The action
        // has to end in one of the two, or leave the window open to whoever runs it.
        bool Open(const std::function<void(TfrmViewResp&)>& action)
        {
            // The action is registered first, since control comes back from ViewResponses() only
            // with the final answer, too late to touch the window.
            WhenShown<TfrmViewResp>(action);
            TScanningWindows windows;
            TResponsesRequest request;
            request.OSCE = &Fixture.Osce;
            request.CandTable = &Cands;
            return windows.ViewResponses(nullptr, request);
        }

        // Counts just the audit lines whose comment starts with "Edited", so other entries written
        // during the session do not disturb the expected 0 or 1.
        int AuditCount()
        {
            return SqlScalar(Database.Db(), QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Edited%'"))
                .toInt();
        }

        TestSupport::TTestDatabase Database;
        TResponsesFixture Fixture;
        std::unique_ptr<TGlobals> Session;
        TtwTable Cands;
    };

    // Looks the grid up by object name. The pointer is dereferenced at once, so renaming the
    // widget in the form means changing the name here as well.
    TTwStringGrid& Grid(TfrmViewResp& form)
    {
        return *form.findChild<TTwStringGrid*>(QStringLiteral("sgResponses"));
    }

    // A cell without an item reads as an empty string, so a comparison with QString() accepts both
    // a missing item and an empty one.
    QString Cell(TfrmViewResp& form, int row, int col)
    {
        const QTableWidgetItem* item = Grid(form).item(row, col);
        return item != nullptr ? item->text() : QString();
    }

    // Needs an existing item at that position. Setting the text from code also works on a disabled
    // grid, which the read-only tests use to plant an edit no user could type.
    void SetCell(TfrmViewResp& form, int row, int col, const QString& text)
    {
        Grid(form).item(row, col)->setText(text);
    }

    // Finds a child by type and object name; both must match the form, as the result is
    // dereferenced directly.
    template <class T> T& Child(TfrmViewResp& form, const char* name)
    {
        return *form.findChild<T*>(QString::fromLatin1(name));
    }

    // Gives a test one run per dialect. The PostgreSQL run is skipped in the test itself when
    // there is no server, so it still appears in the results.
    void AddDialects()
    {
        QTest::addColumn<TSqlDialectKind>("kind");
        QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
        QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
    }

    // A trigger that refuses every update of a stored row to the text given.
    void RefuseUpdatesTo(QSqlDatabase& db, TSqlDialectKind kind, const QString& text)
    {
        // The text is pasted into an SQL literal, so it must not contain a single quote. Both
        // branches fail with the word "refused", which the test later looks for in the message
        // shown to the user.
        if (kind == TSqlDialectKind::skSQLite) {
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE UPDATE ON candresps WHEN NEW.text = '%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(text));
        } else {
            // PostgreSQL needs a function for the trigger to call. RETURN NEW lets the other
            // updates through; a BEFORE row trigger returning null would silently skip them.
            ExecSql(db,
                    QStringLiteral("CREATE FUNCTION vt_refuse() RETURNS trigger AS $$ BEGIN IF NEW.text = '%1' THEN "
                                   "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                        .arg(text));
            // The function has to exist before the trigger that names it is created.
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE UPDATE ON candresps FOR EACH ROW "
                                   "EXECUTE FUNCTION vt_refuse()"));
        }
    }

    // A scanned page of one item: a three-box response read as ">", a single-box response, a special grade.
    void BuildPage(TCandQuestionList& list)
    {
        // Fills the list so that the grid gets four rows: 0 the header of Item 1, 1 and 2 its
        // responses, 3 the grade without a header. The tests address cells by these numbers, so
        // adding a response here shifts them.
        TCandQuestionItem& question = list.Add();
        question.QuestionNo = 1;
        question.QuestionDesc = QStringLiteral("Item 1");
        TCandRespItem& first = question.CandRespList.Add();
        first.ResponseNo = 1;
        first.ResponseDesc = QStringLiteral("Does it");
        // Scores and texts run in parallel: index 1 is text "B" with score 1, index 2 is "C" with
        // score 2.
        first.ScoreList = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        first.TextList = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        first.Scanned = true;
        first.Responses = QStringLiteral("#>*BC");
        // The ">" makes this response a data error, so a window opened on the page starts on row 1
        // and OK asks first, unless a test replaces the text.
        first.Text = QStringLiteral(">");
        first.Score = 0;
        TCandRespItem& second = question.CandRespList.Add();
        second.ResponseNo = 2;
        // No ResponseDesc is set here, and the single entry makes this the one-box case that
        // keysTakenByTheGrid() relies on.
        second.ScoreList = {QStringLiteral("1.5")};
        second.TextList = {QStringLiteral("X")};
        second.Scanned = true;
        second.Responses = QStringLiteral("##X");
        second.Text = QStringLiteral("X");
        second.Score = 1.5f;
        // The previous question is finished before the next Add(), so nothing here depends on its
        // reference staying valid while the list grows.
        TCandQuestionItem& specials = list.Add();
        TCandRespItem& grade = specials.CandRespList.Add();
        grade.ResponseNo = 1;
        grade.ScoreList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        grade.TextList = {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Good")};
        grade.Scanned = true;
        // Marks the response as a grade: its score of 2 shows in the grade label and stays out of
        // the station score, which is 0 + 1.5 for this page.
        grade.Grade = true;
        grade.Responses = QStringLiteral("##*P*");
        grade.Text = QStringLiteral("Pass");
        grade.Score = 2;
    }
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. A new test that needs both dialects therefore needs a matching _data
// slot.
class TTestViewResp final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by name after each test run, once per data row, also when the test failed
    // or was skipped.
    void cleanup();

    void personTabsSaveOnSwitch_data();
    void personTabsSaveOnSwitch();
    void candidateNavigationSavesAndStopsAtTheEnds_data();
    void candidateNavigationSavesAndStopsAtTheEnds();
    void lockHeldByAnotherMakesItReadOnly_data();
    void lockHeldByAnotherMakesItReadOnly();
    void missingDefinitionKeepsEditsOnTheirRows_data();
    void missingDefinitionKeepsEditsOnTheirRows();
    void failedSaveLeavesEveryRow_data();
    void failedSaveLeavesEveryRow();
    void completedExamOpensReadOnly();
    void stationWithoutRows();

    void scanningOkAsksAboutErrors();
    void scanningOkCopiesTextsAndScores();
    void scanningCancelAndReadOnlyCopyNothing();
    void largeScoresCountAsStored();
    void checkComboChoices_data();
    void checkComboChoices();
    void keysTakenByTheGrid();
    void errorNavigation();

private:
    // Returns null when the dialect is PostgreSQL and no server is available.
    std::unique_ptr<TEditingDatabase> Create(TSqlDialectKind kind);

    // Kept as a member so that a test ended early by a failed check still leaves the database to
    // cleanup(), which releases it before the next run reuses the connection name.
    std::unique_ptr<TEditingDatabase> FDb;
};

std::unique_ptr<TEditingDatabase> TTestViewResp::Create(TSqlDialectKind kind)
{
    // SQLite passes straight through, so tests that ask for it alone do not check the result for
    // null.
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return nullptr;
    }
    return std::make_unique<TEditingDatabase>(kind);
}

void TTestViewResp::cleanup()
{
    // Unused answers and the box count must not carry over: one test expects exactly one box,
    // others none.
    FDb.reset();
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestViewResp::personTabsSaveOnSwitch_data()
{
    AddDialects();
}

void TTestViewResp::personTabsSaveOnSwitch()
{
    QFETCH(TSqlDialectKind, kind);
    FDb = Create(kind);
    if (!FDb) {
        QSKIP("No PostgreSQL test server");
    }
    // AddRow() takes candidate, station, person type, person number, item, response, the mark
    // string, score and text. It returns the key with which Value() reads the stored row back.
    TResponsesFixture& fx = FDb->Fixture;
    const qint64 first = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    const qint64 second = fx.AddRow(1, 1, ptExaminer, 11, 1, 2, QStringLiteral("##X"), 1.5f, QStringLiteral("X"));
    const qint64 other = fx.AddRow(1, 1, ptExaminer, 12, 1, 1, QStringLiteral("##**C"), 2, QStringLiteral("C"));
    const bool confirmed = FDb->Open([&](TfrmViewResp& form) {
        auto& persons = Child<QTabBar>(form, "tabPerson");
        QCOMPARE(persons.count(), 2);
        QVERIFY(persons.isVisible());
        // The ampersand is Qt's mnemonic marker and remains part of the tab text, so the expected
        // string has to contain it.
        QCOMPARE(persons.tabText(0), QStringLiteral("E&xaminer 11"));
        QCOMPARE(persons.tabText(1), QStringLiteral("E&xaminer 12"));
        auto& stations = Child<QTabBar>(form, "tabResponses");
        // Two station tabs although the rows belong to station 1 alone: the tabs do not depend on
        // stored rows.
        QCOMPARE(stations.count(), 2);
        QCOMPARE(stations.tabText(0), QStringLiteral("1"));
        // A header row for item 1, then its two responses.
        QCOMPARE(Grid(form).rowCount(), 3);
        QCOMPARE(Cell(form, 0, colDesc), QStringLiteral("Item 1"));
        QCOMPARE(Cell(form, 1, colDesc), QStringLiteral("Does it"));
        QCOMPARE(Cell(form, 2, colDesc), QStringLiteral("Response 2"));
        QVERIFY(Child<QLabel>(form, "lbPanel0").text().contains(QStringLiteral("C001 - Ada Lovelace")));
        // Examiner 11's rows give 1 + 1.5 = 2.5; the 2 of examiner 12 is left out because that
        // person's tab is not current.
        QCOMPARE(Child<QLabel>(form, "lbPanel1").text(), QStringLiteral("Station Score:  2.5"));
        SetCell(form, 1, colText, QStringLiteral("C"));
        SetCell(form, 1, colScore, QStringLiteral("2"));
        // Changing the tab is what triggers the save. The two database checks that follow run with
        // the window still open, so they cannot pass through a save on closing.
        persons.setCurrentIndex(1);
        QCOMPARE(fx.Value(first, QStringLiteral("text")).toString(), QStringLiteral("C"));
        QCOMPARE(fx.Value(first, QStringLiteral("score")).toDouble(), 2.0);
        // This "C" is examiner 12's own stored text, no longer the edit made above. The row count
        // confirms the change of person: one header and one response instead of three rows.
        QCOMPARE(Cell(form, 1, colText), QStringLiteral("C"));
        QCOMPARE(Grid(form).rowCount(), 2);
        // Cancelling now does not take back what the tab change already stored.
        form.reject();
    });
    // The window was cancelled, so it reports false and leaves no "Edited" audit line, even though
    // one row was saved on the way. The untouched rows must keep their values.
    QVERIFY(!confirmed);
    QCOMPARE(fx.Value(second, QStringLiteral("score")).toDouble(), 1.5);
    QCOMPARE(fx.Value(other, QStringLiteral("text")).toString(), QStringLiteral("C"));
    QCOMPARE(FDb->AuditCount(), 0);
    // The lock went with the window.
    QCOMPARE(SqlScalar(FDb->Database.Db(), QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestViewResp::candidateNavigationSavesAndStopsAtTheEnds_data()
{
    AddDialects();
}

void TTestViewResp::candidateNavigationSavesAndStopsAtTheEnds()
{
    QFETCH(TSqlDialectKind, kind);
    FDb = Create(kind);
    if (!FDb) {
        QSKIP("No PostgreSQL test server");
    }
    TResponsesFixture& fx = FDb->Fixture;
    // One row for each of three candidates, so that the window can step 1, 2, 3 and meet an end on
    // both sides.
    const qint64 ada = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    const qint64 blaise = fx.AddRow(2, 1, ptExaminer, 11, 1, 1, QStringLiteral("##A**"), 0, QStringLiteral("A"));
    fx.AddRow(3, 1, ptExaminer, 11, 1, 1, QStringLiteral("##A**"), 0, QStringLiteral("A"));
    const bool confirmed = FDb->Open([&](TfrmViewResp& form) {
        auto& previous = Child<QToolButton>(form, "tbbPrevCand");
        auto& next = Child<QToolButton>(form, "tbbNextCand");
        QCOMPARE(previous.toolTip(), QStringLiteral("Previous Candidate"));
        QCOMPARE(next.toolTip(), QStringLiteral("Next Candidate"));
        // The table stands on candidate 1, the first in the index order, so there is nowhere to go
        // back to.
        QVERIFY(!previous.isEnabled());
        QVERIFY(next.isEnabled());
        // Only the score changes; moving on must store it for candidate 1 before the window loads
        // candidate 2.
        SetCell(form, 1, colScore, QStringLiteral("2"));
        next.click();
        QCOMPARE(fx.Value(ada, QStringLiteral("score")).toDouble(), 2.0);
        QVERIFY(Child<QLabel>(form, "lbPanel0").text().contains(QStringLiteral("C002")));
        QVERIFY(previous.isEnabled());
        SetCell(form, 1, colText, QStringLiteral("C"));
        next.click();
        QCOMPARE(fx.Value(blaise, QStringLiteral("text")).toString(), QStringLiteral("C"));
        // Candidate 3 is the last of the table, so the button goes off on arrival.
        QVERIFY(!next.isEnabled());
        QVERIFY(Child<QLabel>(form, "lbPanel0").text().contains(QStringLiteral("C003")));
        form.accept();
    });
    QVERIFY(confirmed);
    // Two candidates were edited and saved, yet OK writes a single line, and it names the
    // candidate shown at that moment, C003.
    QCOMPARE(FDb->AuditCount(), 1);
    QCOMPARE(SqlScalar(FDb->Database.Db(), QStringLiteral("SELECT comment FROM audit WHERE comment LIKE 'Edited%'"))
                 .toString(),
             QStringLiteral("Edited responses of Candidate C003 (reference 3) in Exam 5"));
    // No lock remains after stepping through three candidates, so those taken on the way were
    // released as well as the last one.
    QCOMPARE(SqlScalar(FDb->Database.Db(), QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestViewResp::lockHeldByAnotherMakesItReadOnly_data()
{
    AddDialects();
}

void TTestViewResp::lockHeldByAnotherMakesItReadOnly()
{
    QFETCH(TSqlDialectKind, kind);
    FDb = Create(kind);
    if (!FDb) {
        QSKIP("No PostgreSQL test server");
    }
    TResponsesFixture& fx = FDb->Fixture;
    const qint64 row = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    // The other user works over a connection of their own, separate from the one the window uses.
    QSqlDatabase other = FDb->Database.OpenConnection();
    QString holder = QStringLiteral("bob");
    QDateTime since;
    // The key joins examination 5 and candidate reference 1, the record the window is about to
    // open. The lock must be in place before Open().
    QVERIFY(GetLock(other, QStringLiteral("cands"), QStringLiteral("5_1"), holder, since));
    // Queued before Open(), because the box naming the holder has already been shown when the
    // action starts.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    const bool confirmed = FDb->Open([&](TfrmViewResp& form) {
        QVERIFY(form.FormReadOnly());
        QVERIFY(!Grid(form).isEnabled());
        QVERIFY(TMessageBox::LastText().contains(QStringLiteral("bob")));
        // The edit goes in behind the disabled grid, so that OK itself has to hold back the save.
        // It still counts as confirmed, but row and audit stay as they were.
        SetCell(form, 1, colText, QStringLiteral("C"));
        form.accept();
    });
    QVERIFY(confirmed);
    QCOMPARE(fx.Value(row, QStringLiteral("text")).toString(), QStringLiteral("B"));
    QCOMPARE(FDb->AuditCount(), 0);
    // Bob's lock stays his.
    QCOMPARE(SqlScalar(FDb->Database.Db(), QStringLiteral("SELECT lockedby FROM locks")).toString(),
             QStringLiteral("bob"));
}

void TTestViewResp::missingDefinitionKeepsEditsOnTheirRows_data()
{
    // The rows are listed by hand since they need a second column: the answer Yes (true) or No
    // (false) to the missing definition question.
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addColumn<bool>("goOn");
    QTest::addRow("SQLite, Yes skips the row") << TSqlDialectKind::skSQLite << true;
    QTest::addRow("SQLite, No stops filling") << TSqlDialectKind::skSQLite << false;
    QTest::addRow("PostgreSQL, Yes skips the row") << TSqlDialectKind::skPostgreSQL << true;
}

void TTestViewResp::missingDefinitionKeepsEditsOnTheirRows()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, goOn);
    FDb = Create(kind);
    if (!FDb) {
        QSKIP("No PostgreSQL test server");
    }
    TResponsesFixture& fx = FDb->Fixture;
    const qint64 a = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    // Item 1 has two responses: a third one has no definition.
    const qint64 lost = fx.AddRow(1, 1, ptExaminer, 11, 1, 3, QStringLiteral("##A"), 7, QStringLiteral("Z"));
    // This row comes after the undefined one. With Yes it is shown, with No filling has already
    // stopped, and that difference is what the two cases check.
    const qint64 b = fx.AddRow(1, 1, ptExaminer, 11, 2, 1, QStringLiteral("##A**"), 0, QStringLiteral("A"));
    const qint64 special = fx.AddRow(1, 1, ptExaminer, 11, 0, 1, QStringLiteral("##*P*"), 2, QStringLiteral("Pass"));
    // The question comes up while the grid is being filled, before the action runs, so the answer
    // has to wait in the queue.
    TMessageBox::SetNextAnswers({goOn ? QMessageBox::Yes : QMessageBox::No});
    FDb->Open([&](TfrmViewResp& form) {
        // The code in the message reads examination 5, station 1, item 1, response 3, the row
        // added without a definition.
        QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("Missing Definition - E5S1I1R3.")));
        // The specials (item 0) come first.
        QCOMPARE(Cell(form, 0, colText), QStringLiteral("Pass"));
        QCOMPARE(Cell(form, 0, colDesc), QStringLiteral("Special 1"));
        SetCell(form, 0, colText, QStringLiteral("Good"));
        SetCell(form, 0, colScore, QStringLiteral("3"));
        // Row 2 is response 1 of item 1: row 0 is the special, row 1 the header of Item 1. Just
        // the text changes, so the score must remain 1 at the end.
        SetCell(form, 2, colText, QStringLiteral("C"));
        if (goOn) {
            // With Yes the rows are special, header, response, header, response. The skipped row
            // takes no place in the grid, so grid row 4 must still save to the row of item 2 and
            // not to the undefined one.
            QCOMPARE(Grid(form).rowCount(), 5);
            QCOMPARE(Cell(form, 4, colText), QStringLiteral("A"));
            SetCell(form, 4, colText, QStringLiteral("B"));
            SetCell(form, 4, colScore, QStringLiteral("1"));
        } else {
            // With No the grid ends after item 1: special, header, response.
            QCOMPARE(Grid(form).rowCount(), 3);
        }
        form.accept();
    });
    QCOMPARE(fx.Value(special, QStringLiteral("text")).toString(), QStringLiteral("Good"));
    QCOMPARE(fx.Value(special, QStringLiteral("score")).toDouble(), 3.0);
    QCOMPARE(fx.Value(a, QStringLiteral("text")).toString(), QStringLiteral("C"));
    QCOMPARE(fx.Value(a, QStringLiteral("score")).toDouble(), 1.0);
    // The row without a definition must come through untouched, whichever answer was given and
    // although its neighbours were saved.
    QCOMPARE(fx.Value(lost, QStringLiteral("text")).toString(), QStringLiteral("Z"));
    QCOMPARE(fx.Value(lost, QStringLiteral("score")).toDouble(), 7.0);
    // After No the row of item 2 was never shown, so it keeps "A" and 0; after Yes it holds the
    // edit, "B" and 1.
    QCOMPARE(fx.Value(b, QStringLiteral("text")).toString(), goOn ? QStringLiteral("B") : QStringLiteral("A"));
    QCOMPARE(fx.Value(b, QStringLiteral("score")).toDouble(), goOn ? 1.0 : 0.0);
}

void TTestViewResp::failedSaveLeavesEveryRow_data()
{
    AddDialects();
}

void TTestViewResp::failedSaveLeavesEveryRow()
{
    QFETCH(TSqlDialectKind, kind);
    FDb = Create(kind);
    if (!FDb) {
        QSKIP("No PostgreSQL test server");
    }
    TResponsesFixture& fx = FDb->Fixture;
    const qint64 a = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    const qint64 b = fx.AddRow(1, 1, ptExaminer, 11, 1, 2, QStringLiteral("##X"), 1.5f, QStringLiteral("X"));
    // From here on storing the text "<" fails in the database, while other texts are accepted.
    RefuseUpdatesTo(FDb->Database.Db(), kind, QStringLiteral("<"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    const bool confirmed = FDb->Open([&](TfrmViewResp& form) {
        // Response 1 gets values the database would take, response 2 the refused one. The save
        // must then leave both rows alone, not just the one that failed.
        SetCell(form, 1, colText, QStringLiteral("A"));
        SetCell(form, 1, colScore, QStringLiteral("0"));
        SetCell(form, 2, colText, QStringLiteral("<"));
        form.accept();
        // Still open on the tab, the error shown with the row that failed and the database's reason.
        QVERIFY(form.isVisible());
        QCOMPARE(TMessageBox::ShownCount(), 1);
        const QString message = TMessageBox::LastText();
        QVERIFY2(message.startsWith(QStringLiteral(
                     "Candidate No. C001 - Ada Lovelace,  Station No. 1, Question 1, Response 2 could not be saved")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("refused")), qPrintable(message));
        // The failed save left the window open with its edits, so it has to be closed by
        // cancelling.
        form.reject();
    });
    QVERIFY(!confirmed);
    // Response 1 still reads "B" and 1 instead of "A" and 0: the rows are saved together or not at
    // all.
    QCOMPARE(fx.Value(a, QStringLiteral("text")).toString(), QStringLiteral("B"));
    QCOMPARE(fx.Value(a, QStringLiteral("score")).toDouble(), 1.0);
    QCOMPARE(fx.Value(b, QStringLiteral("text")).toString(), QStringLiteral("X"));
}

void TTestViewResp::completedExamOpensReadOnly()
{
    FDb = Create(TSqlDialectKind::skSQLite);
    TResponsesFixture& fx = FDb->Fixture;
    // Set before Open(), since the request hands over a pointer to this same object and the window
    // decides on read-only when it opens.
    fx.Osce.fStatus = esComplete;
    const qint64 row = fx.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    const bool confirmed = FDb->Open([&](TfrmViewResp& form) {
        QVERIFY(form.FormReadOnly());
        QVERIFY(!Grid(form).isEnabled());
        // Read-only blocks editing but not stepping through the candidates.
        QVERIFY(Child<QToolButton>(form, "tbbNextCand").isEnabled());
        SetCell(form, 1, colText, QStringLiteral("C"));
        // Moving on would normally save the planted edit; on a completed examination it must write
        // nothing. No lock may be left behind either.
        Child<QToolButton>(form, "tbbNextCand").click();
        form.accept();
    });
    QVERIFY(confirmed);
    QCOMPARE(fx.Value(row, QStringLiteral("text")).toString(), QStringLiteral("B"));
    QCOMPARE(FDb->AuditCount(), 0);
    QCOMPARE(SqlScalar(FDb->Database.Db(), QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestViewResp::stationWithoutRows()
{
    FDb = Create(TSqlDialectKind::skSQLite);
    FDb->Fixture.AddRow(1, 1, ptExaminer, 11, 1, 1, QStringLiteral("##*B*"), 1, QStringLiteral("B"));
    FDb->Open([&](TfrmViewResp& form) {
        // The second tab is a station for which no row was added.
        Child<QTabBar>(form, "tabResponses").setCurrentIndex(1);
        // The message stands in row 0 of a disabled grid. The person tabs disappear, and the score
        // label is empty instead of showing a 0 that could pass for a result.
        QCOMPARE(Cell(form, 0, colDesc), QStringLiteral("No data for this Station"));
        QVERIFY(!Grid(form).isEnabled());
        QVERIFY(!Child<QTabBar>(form, "tabPerson").isVisible());
        QVERIFY(Child<QLabel>(form, "lbPanel1").text().isEmpty());
        form.reject();
    });
}

void TTestViewResp::scanningOkAsksAboutErrors()
{
    // The list is declared before the window that holds a pointer to it, so it is destroyed after
    // it.
    TCandQuestionList list;
    BuildPage(list);
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.SetViewStationNo(4);
    form.SetViewSheetNo(2);
    // show() does not block as a modal run would, so the test continues inline and reads result()
    // after accept() or reject().
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A scanned page has no stations or candidates to move between, so those controls are hidden
    // and the sheet is named in the label.
    QVERIFY(!Child<QTabBar>(form, "tabResponses").isVisible());
    QVERIFY(!Child<QToolButton>(form, "tbbNextCand").isVisible());
    QVERIFY(Child<QLabel>(form, "lbPanel0").text().endsWith(QStringLiteral("Station No. 4, Sheet No. 2")));
    QCOMPARE(Grid(form).rowCount(), 4);
    // The cursor starts on the first error.
    QCOMPARE(Grid(form).currentRow(), 1);
    QCOMPARE(Child<QLabel>(form, "lbPanel2").text(), QStringLiteral("Grade:  2"));
    // No must keep the window open and the list unchanged.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    form.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("This sheet still has data errors.\r\nSave anyway?"));
    QVERIFY(form.isVisible());
    QCOMPARE(list[0].CandRespList[0].Text, QStringLiteral(">"));
    // Each accept() raises its own question, so the answer is queued again; Yes closes the window
    // despite the remaining error.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TTestViewResp::scanningOkCopiesTextsAndScores()
{
    TCandQuestionList list;
    BuildPage(list);
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Replacing ">" removes the page's one text error, so OK below closes without asking.
    SetCell(form, 1, colText, QStringLiteral("B,C"));
    SetCell(form, 1, colScore, QStringLiteral("3"));
    // A "<" in the score column does not count as a data error: no question appears, and the score
    // falls back to 0.
    SetCell(form, 2, colScore, QStringLiteral("<"));
    form.accept();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(list[0].CandRespList[0].Text, QStringLiteral("B,C"));
    QCOMPARE(list[0].CandRespList[0].Score, 3.0f);
    // A score cell that is no number saves 0.
    QCOMPARE(list[0].CandRespList[1].Score, 0.0f);
    // The grade was not edited and comes back with its 2.
    QCOMPARE(list[1].CandRespList[0].Score, 2.0f);
}

void TTestViewResp::scanningCancelAndReadOnlyCopyNothing()
{
    TCandQuestionList list;
    BuildPage(list);
    {
        // The first window lives in a block of its own, so it is gone before a second one opens on
        // the same list.
        TfrmViewResp form;
        form.SetScanning(true);
        form.SetQuestionList(&list);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        SetCell(form, 1, colText, QStringLiteral("C"));
        form.reject();
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
    QCOMPARE(list[0].CandRespList[0].Text, QStringLiteral(">"));
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    // Set before show(), like the other settings of the window.
    form.SetFormReadOnly(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!Grid(form).isEnabled());
    // As with a lock, the edit is planted behind the disabled grid; OK closes without copying it,
    // and the list keeps ">".
    SetCell(form, 1, colText, QStringLiteral("C"));
    form.accept();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(list[0].CandRespList[0].Text, QStringLiteral(">"));
}

// A score of seven digits shows with an exponent ("1.23457e+06"), which is no number text: the total and OK take
// the stored score, not the cell.
void TTestViewResp::largeScoresCountAsStored()
{
    TCandQuestionList list;
    BuildPage(list);
    list[0].CandRespList[0].Score = 1234567;
    // A valid text takes the place of ">", so that OK does not stop to ask about errors.
    list[0].CandRespList[0].Text = QStringLiteral("B");
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(Cell(form, 1, colScore), QStringLiteral("1.23457e+06"));
    // 1234567 + 1.5 = 1234568.5. Parsing the shown cell text would lose digits or the whole score.
    // The grade's 2 is not part of the sum.
    QCOMPARE(Child<QLabel>(form, "lbPanel1").text(), QStringLiteral("Station Score:  1234568.5"));
    // An edit in another row recalculates the total: 1234567 + 0.5. The large score must again
    // come from the stored value.
    SetCell(form, 2, colScore, QStringLiteral("0.5"));
    QCOMPARE(Child<QLabel>(form, "lbPanel1").text(), QStringLiteral("Station Score:  1234567.5"));
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(list[0].CandRespList[0].Score, 1234567.0f);
    QCOMPARE(list[0].CandRespList[1].Score, 0.5f);
}

void TTestViewResp::checkComboChoices_data()
{
    // Flags and column set up the case, "chosen" holds the entries to pick by index, "entries"
    // what the list must offer, and "text" and "score" the two cells afterwards.
    QTest::addColumn<bool>("multiMark");
    QTest::addColumn<bool>("takeLast");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("score");
    const QStringList texts {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList scores {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    // In single choice the list follows the column, scores here and texts in the next row, but
    // either choice fills both cells: index 2 gives "C" and 2.
    QTest::addRow("single, score column")
        << false << false << int(colScore) << QList<int> {2} << scores << QStringLiteral("C") << QStringLiteral("2");
    QTest::addRow("single, text column") << false << false << int(colText) << QList<int> {1} << texts
                                         << QStringLiteral("B") << QStringLiteral("1");
    // With several marks the list shows texts even in the score column. Indexes 1 and 2 join to
    // "B,C" and add up to 1 + 2 = 3.
    QTest::addRow("several, summed") << true << false << int(colScore) << QList<int> {1, 2} << texts
                                     << QStringLiteral("B,C") << QStringLiteral("3");
    QTest::addRow("several, the last taken")
        << false << true << int(colText) << QList<int> {0, 1} << texts << QStringLiteral("A,B") << QStringLiteral("1");
}

void TTestViewResp::checkComboChoices()
{
    QFETCH(bool, multiMark);
    QFETCH(bool, takeLast);
    QFETCH(int, column);
    QFETCH(QList<int>, chosen);
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(QString, score);
    TCandQuestionList list;
    BuildPage(list);
    list[0].CandRespList[0].MultiMark = multiMark;
    list[0].CandRespList[0].TakeLast = takeLast;
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Making the cell current is what brings up the combo box for its response.
    Grid(form).setCurrentCell(1, column);
    auto& combo = Child<TCheckComboBox>(form, "cbxResponses");
    QVERIFY(combo.isVisible());
    // Either flag turns the list into one with check marks; without them it is an ordinary single
    // choice.
    QCOMPARE(combo.CheckCombo(), multiMark || takeLast);
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) {
        shown << combo.itemText(i);
    }
    QCOMPARE(shown, entries);
    if (combo.CheckCombo()) {
        for (const int index : chosen) {
            // Each check takes effect on the cells at once; there is no closing step to confirm
            // the selection.
            combo.SetChecked(index, true);
        }
    } else {
        combo.setCurrentIndex(chosen.first());
        // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the test
        // sends the signal itself.
        emit combo.activated(chosen.first());
    }
    QCOMPARE(Cell(form, 1, colText), text);
    QCOMPARE(Cell(form, 1, colScore), score);
    form.reject();
}

void TTestViewResp::keysTakenByTheGrid()
{
    TCandQuestionList list;
    BuildPage(list);
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A single-box response offers no mark too, with the score 0.
    Grid(form).setCurrentCell(2, colScore);
    auto& combo = Child<TCheckComboBox>(form, "cbxResponses");
    // Two entries for a one-box response: the empty one and "X".
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QString());
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    QCOMPARE(Cell(form, 2, colScore), QStringLiteral("0"));
    QCOMPARE(Cell(form, 2, colText), QString());

    // Without an active window there is no focus widget to send the keys to.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Grid(form).setFocus();
    Grid(form).setCurrentCell(1, colText);
    // The letters are refused while digits, "<" and ">" are taken, which leaves "1<>". Backspace
    // then removes the ">" and "2" completes "1<2". Had ">" been refused as well, Backspace would
    // have eaten the "<" and left "12".
    for (const char key : {'x', '1', '<', 'y', '>'}) {
        // The focus widget is asked for anew with each key, because an editor opened by typing can
        // take the focus from the grid.
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), '2');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Retries for a while, so the edit may reach the cell through the event loop after Return.
    QTRY_COMPARE(Cell(form, 1, colText), QStringLiteral("1<2"));
    form.reject();
}

void TTestViewResp::errorNavigation()
{
    TCandQuestionList list;
    BuildPage(list);
    // Gives the page a second error, so that rows 1 and 2 are the two stops and there is a step to
    // make in either direction.
    list[0].CandRespList[1].Text = QStringLiteral("<");
    TfrmViewResp form;
    form.SetScanning(true);
    form.SetQuestionList(&list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto& next = Child<QToolButton>(form, "tbbNextError");
    auto& previous = Child<QToolButton>(form, "tbbPrevError");
    QCOMPARE(Grid(form).currentRow(), 1);
    // Right after opening the current row counts.
    next.click();
    QCOMPARE(Grid(form).currentRow(), 1);
    // The second click moves on to the next error, row 2, and lands in its score column.
    next.click();
    QCOMPARE(Grid(form).currentRow(), 2);
    QCOMPARE(Grid(form).currentColumn(), int(colScore));
    // No error follows row 2, so the cursor stays there and the button is off.
    next.click();
    QVERIFY(!next.isEnabled());
    QCOMPARE(Grid(form).currentRow(), 2);
    // Going back to row 1 makes "next" available again, since row 2 now lies ahead.
    previous.click();
    QCOMPARE(Grid(form).currentRow(), 1);
    QVERIFY(next.isEnabled());
    // Nothing lies before row 1, so this button goes off in turn.
    previous.click();
    QVERIFY(!previous.isEnabled());
    form.reject();
}

// Supplies the program's main() for this class. The moc file is included because a Q_OBJECT class
// declared in a source file needs its generated code in the same unit.
VT_QTEST_MAIN(TTestViewResp)
#include "TestViewResp.moc"
