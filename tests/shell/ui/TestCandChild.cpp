/*
 * Drives the candidate and examiner list window on a database that is set up afresh for each test,
 * and checks what the user sees together with the rows, locks and audit entries left in the
 * tables. QtTest runs init before and cleanup after each test and data row; a test adjusts the
 * data, builds the window and then triggers commands through the main window's action registry.
 * Modal dialogs block the command that opens them, so their handler or answer has to be queued
 * before that command is triggered. The window, the main window and the tests share the fixture's
 * tables, while reports and scanning are reached through global ports that a test registers and
 * takes back. Tests that fetch a dialect run on SQLite and on PostgreSQL, and skip the latter when
 * no server runs.
 */
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatabaseMaintenance.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/ui/ReportingPort.h"
#include "reporting/ui/ReportingWindows.h"
#include "scanning/OSCESheet.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/CandidateDeletion.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmCandEdit.h"
#include "shell/ui/frmCustomFilter.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/shell/ui/CandidateWindowFixture.h"
#include "tests/shell/ui/GridPopup.h"
#include "tests/shell/ui/IdleReports.h"
#include "tests/support/LocaleNames.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/ReadCut.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WorkbookReader.h"

using TestSupport::WhenShown;

namespace
{
    // Report windows that can run every list output and record each call.
    class TRecordingListReports final : public TIdleReports
    {
    public:
        // Answering true here and in the two questions below is what lets the list commands come
        // on; with no reports registered they are disabled and say "not available".
        bool CanPrintCandidateList() const override
        {
            return true;
        }

        void PrintCandidateList(TOSCE& osce, bool examiners) override
        {
            // The bool is formatted as a number, so candidates are logged as "list 5 examiners=0".
            Calls << QStringLiteral("list %1 examiners=%2").arg(osce.fExamNo).arg(examiners);
        }

        bool CanPrintCheckList() const override
        {
            return true;
        }

        void PrintCheckList(TOSCE& osce, bool examiners, TCandSortType order) override
        {
            // The sort order is logged as its enum number: after SortByNumber the entry ends in
            // "order=1".
            Calls << QStringLiteral("check list %1 examiners=%2 order=%3").arg(osce.fExamNo).arg(examiners).arg(order);
        }

        bool CanExportDataSet() const override
        {
            return true;
        }

        void ExportDataSetWithDialog(TtwDataset& dataset) override
        {
            // The count is taken from the dataset under its filter, so a list filtered to one
            // centre with one candidate logs "export 1 rows".
            Calls << QStringLiteral("export %1 rows").arg(dataset.RecordCount());
        }

        // Entries stand in the order of the calls, so one comparison proves both which outputs ran
        // and in what sequence.
        QStringList Calls;
    };

    // Scanning windows that record the candidate whose responses were asked for.
    class TRecordingResponses final : public IScanningPort
    {
    public:
        std::unique_ptr<IScanOptionPages>
        CreateOptionPages(QWidget*, QWidget*, QWidget*, const TScanOptionsStore&) override
        {
            return nullptr;
        }

        // Stands in for opening the window: it notes what was asked for and returns at once, so
        // the tests need no dialog handler for it.
        bool ViewResponses(QWidget*, const TResponsesRequest& request) override
        {
            Requests << request;
            // The reference is read during the call because the request only points to the table,
            // whose current row may have moved by the time the test looks.
            CandRefs << request.CandTable->FieldByName(QStringLiteral("candref")).AsInteger();
            if (RefreshesTable) {
                // As the real window does after a correction: the list's table is read again.
                request.CandTable->Refresh();
            }
            return true;
        }

        std::unique_ptr<TOSCESheet> NewSheet(const TScanOptionsStore&) override
        {
            return nullptr;
        }

        std::unique_ptr<IScanWindow> NewScanWindow(QWidget*) override
        {
            return nullptr;
        }

        bool ShowScanSummary(QWidget*, const TScanOptionsStore&, bool&) override
        {
            return false;
        }

        // Copies of the requests, whose pointers the tests compare with the list's own objects to
        // prove that nothing else was handed over.
        QList<TResponsesRequest> Requests;
        QList<int> CandRefs;
        // Off by default, so that a test has to ask for the table to be read again during the
        // call.
        bool RefreshesTable = false;
    };
} // namespace

// The candidate and examiner list over a database of examination 5, with a main window for its commands.
class TTestCandChild : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsColumnsStatusMenuAndToolBar();
    void popupHasOneExport();
    void columnListFiltersAndAllLiftsIt();
    void customFilterBeginsWith();
    void addThenCancelLeavesNoRowAndAddThenOKSelectsIt();
    void aNewPersonStartsWithTheFieldsOfTheSelectedRow();
    void editOfAHeldRowIsReadOnly();
    void anEditorStartsFromTheRowAsStoredOnceItsLockIsHeld_data();
    void anEditorStartsFromTheRowAsStoredOnceItsLockIsHeld();
    void anEditorWhoseLockWasRemovedStoresNothingOverTheOtherUsersChange_data();
    void anEditorWhoseLockWasRemovedStoresNothingOverTheOtherUsersChange();
    void deleteRefusesPrintedRowsAndDeletesTheOthers();
    void aDeletionRefusedForThousandsOfRowsFitsTheScreen();
    void aRefusedDeletionLetsGoOfTheRowsItTookBeforeItSays_data();
    void aRefusedDeletionLetsGoOfTheRowsItTookBeforeItSays();
    void sortCommandsOrderTheRows_data();
    void sortCommandsOrderTheRows();
    void sortByNameFollowsTheUsersLanguage_data();
    void sortByNameFollowsTheUsersLanguage();
    void examinersHaveNoScoresAndServicesSayWhyTheyAreMissing();
    void listOutputsFollowWhatTheReportsCanRun();
    void scoresOpenTheResponsesWindowOfTheCurrentRow();
    void scoresStaysAsItsRuleSaysAfterARefresh_data();
    void scoresStaysAsItsRuleSaysAfterARefresh();
    void afterTheTableIsReadAgainTheGridMarksTheRowTheCommandsActOn();
    void floatingPickerFiltersOnlyAndLeavesTheFilter();
    void pickerThroughTheMainWindowPortHandsBackFilterAndOrder();
    void aListReadAgainCutShortShowsAndExportsNoPartOfIt_data();
    void aListReadAgainCutShortShowsAndExportsNoPartOfIt();

private:
    // The list's database and session on the dialect (SQLite in init); false when no PostgreSQL server runs.
    void Start(TSqlDialectKind kind);
    // A test calls this before it touches the tables, since changing to PostgreSQL throws away the
    // database that init made.
    bool UseDialect(TSqlDialectKind kind);
    // The people of the table use only number and name, so that OK asks for nothing more.
    void UseOnlyNumberAndName(const QString& table);
    void Show(bool examiners = false, bool floating = false);
    TAction* Command(TActionId id) const;
    int ColumnOf(const QString& field) const;
    QStringList Numbers() const;
    QStringList ColumnTexts(const QString& field) const;

    // Looks a child widget up by object name and type; the result is null when the window has no
    // such child, and callers use it without checking.
    template <class T> T* Find(const char* name) const
    {
        return FChild->findChild<T*>(QString::fromLatin1(name));
    }

    // Holds the database and the tables the windows read, so it is built first and let go last.
    std::unique_ptr<TCandidateWindowFixture> FFixture;
    std::unique_ptr<TGlobals> FSession;
    std::unique_ptr<TfrmOSCEMain> FMain;
    std::unique_ptr<TOSCE> FExam;
    std::unique_ptr<TfrmCandChild> FChild;
};

void TTestCandChild::init()
{
    // Answers and counters of the message box are static and outlive a test, so what an earlier
    // test left unused must not answer a box in this one.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    Start(TSqlDialectKind::skSQLite);
}

// SQLite needs no work because init has already started it. The result is returned rather than
// skipped on here, because QSKIP leaves only the function it stands in and the calling test would
// run on.
bool TTestCandChild::UseDialect(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skSQLite) {
        return true;
    }
    if (!TestSupport::PostgresServer()) {
        return false;
    }
    // The windows go before their database. Start alone would replace the fixture while the old
    // main window still existed.
    cleanup();
    Start(kind);
    return true;
}

void TTestCandChild::Start(TSqlDialectKind kind)
{
    FFixture = std::make_unique<TCandidateWindowFixture>(kind);

    // The values are chosen so that the tests can tell results apart. By number and by name the
    // rows run A1, A2, A3, but by reference A3, A1, A2. South and Sox share their first letters
    // for the "begins with" filter, and only A1 is printed, which bars it from deletion.
    const struct
    {
        int Ref;
        const char* No;
        const char* Name;
        const char* Centre;
        int Printed;
    } rows[] = {{1, "A3", "Cid", "North", 0}, {2, "A1", "Ann", "South", 1}, {3, "A2", "Bea", "Sox", 0}};

    for (const auto& row : rows) {
        // "(not used)" and a start station of -1 mark a field as out of use for a person. Here all
        // rows have them in the same fields, and the list then shows no examday or startstn
        // column.
        FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                      "circuit, startstn, printed) VALUES (5, ?, ?, ?, ?, '(not used)', '(not used)', "
                                      "'(not used)', -1, ?)"),
                       {row.Ref,
                        QString::fromLatin1(row.No),
                        QString::fromLatin1(row.Name),
                        QString::fromLatin1(row.Centre),
                        row.Printed});
    }
    FFixture->Exec(
        QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES (5, 1, 'E1', 'Dr Lee')"));
    FSession = std::make_unique<TGlobals>();
    // The other users in these tests are vic and Administrator, so a lock taken by this window can
    // be told from theirs.
    FSession->User().fUserName = QStringLiteral("ann");
    FMain = std::make_unique<TfrmOSCEMain>();
    FExam = std::make_unique<TOSCE>(FSession.get());
    // Has to be the number the rows above were inserted with, which is also the first half of the
    // lock keys, as in "5_1".
    FExam->fExamNo = TCandidateWindowFixture::ExamNo;
    FExam->fStatus = esInactive;
}

void TTestCandChild::cleanup()
{
    // The list goes first because it holds a pointer to the main window. In the docked case it is
    // also the main window's Qt child: deleting it here takes it out of the parent, where the
    // other order would have it deleted by the parent and then again by its own pointer.
    FChild.reset();
    FMain.reset();
    FSession.reset();
    FExam.reset();
    // Comes last, after the windows whose grids stand on its tables.
    FFixture.reset();
}

// Calling this again within a test replaces the window, which is how a test gets one that is built
// under newly registered ports. Rows that the first reading is meant to find must be in the tables
// before the call.
void TTestCandChild::Show(bool examiners, bool floating)
{
    FChild = std::make_unique<TfrmCandChild>();
    FMain->SetChild(TfrmOSCEMain::cvCandidates, FChild.get());
    FChild->SetMainWindow(FMain.get());
    // Mode, exam and kind of person are all set before show, so the window first appears in its
    // final form.
    FChild->SetFloatingMode(floating);
    FChild->SetExam(FExam.get());
    FChild->SetExaminers(examiners);
    FChild->show();
    // A failure here is recorded but returns from Show alone, and the calling test carries on with
    // its next line.
    QVERIFY(QTest::qWaitForWindowExposed(FChild.get()));
}

TAction* TTestCandChild::Command(TActionId id) const
{
    return FMain->Actions().Action(id);
}

// Goes by field name and not by title, ignoring case. The result -1 means the grid has no such
// column, which tests also use to prove that one is left out.
int TTestCandChild::ColumnOf(const QString& field) const
{
    auto* grid = Find<TTwDBGrid>("dbgCands");
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->ColumnFieldName(column).compare(field, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return -1;
}

QStringList TTestCandChild::Numbers() const
{
    return ColumnTexts(QStringLiteral("candno"));
}

// Reads through the grid's model from the top row down, so the result reflects both the sort order
// and the filter as the user sees them. An empty grid gives an empty list.
QStringList TTestCandChild::ColumnTexts(const QString& field) const
{
    auto* grid = Find<TTwDBGrid>("dbgCands");
    const int column = ColumnOf(field);
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        texts << grid->model()->index(row, column).data().toString();
    }
    return texts;
}

void TTestCandChild::showsColumnsStatusMenuAndToolBar()
{
    Show();
    QVERIFY(ColumnOf(QStringLiteral("candno")) >= 0);
    QVERIFY(ColumnOf(QStringLiteral("candname")) >= 0);
    QVERIFY(ColumnOf(QStringLiteral("candref")) >= 0);
    // All three rows have this field and the start station out of use, so neither gets a column.
    QCOMPARE(ColumnOf(QStringLiteral("examday")), -1);
    QCOMPARE(ColumnOf(QStringLiteral("startstn")), -1);
    QCOMPARE(FMain->Status(), QStringLiteral("3 Candidates"));
    auto* grid = Find<TTwDBGrid>("dbgCands");
    // Ten characters of a centre fit its column with the cell's margins.
    const int textMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // The margin counts twice, once for each side of the cell: ten digits plus both margins must
    // fit the column.
    QVERIFY(grid->columnWidth(ColumnOf(QStringLiteral("centre")))
            >= grid->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")) + 2 * textMargin);
    // The printed flag of Ann (A1, first by name) shows as a ticked box.
    QStyleOptionViewItem cell;
    // The cell starts with the flag as text, and the grid's drawing hook has to turn that into a
    // box. The text must be empty afterwards, or a "1" would be drawn beside the tick.
    cell.text = QStringLiteral("1");
    grid->BeforeDrawCell()(cell, ColumnOf(QStringLiteral("printed")), 0);
    QVERIFY(cell.features.testFlag(QStyleOptionViewItem::HasCheckIndicator));
    QCOMPARE(cell.checkState, Qt::Checked);
    QVERIFY(cell.text.isEmpty());
    // The status label and the OK and Cancel buttons serve the floating picker; a docked list
    // reports its count to the main window instead.
    QVERIFY(!Find<QLabel>("pnlStatus")->isVisible());
    QVERIFY(!FChild->findChild<TfraButtons*>()->isVisible());
    QVERIFY(FMain->CandidatesMenu()->menuAction()->isVisible());
    QCOMPARE(FMain->CandidatesMenu()->title(), QStringLiteral("Candidates"));
    // This test does not show the main window, so isVisible would be false whatever the list did.
    // isHidden tells the tool bar's own state.
    QVERIFY(!FMain->CandidatesCoolBar()->isHidden());
    QCOMPARE(Command(actCandsList)->text(), QStringLiteral("Candidate List"));
    QVERIFY(Command(actCandsAdd)->isEnabled());
    QCOMPARE(FChild->GetHashSuffix(nullptr), QStringLiteral("Candidates"));
    // Hiding the list has to take its menu and tool bar away too, as their commands act on the
    // list.
    FChild->hide();
    QVERIFY(!FMain->CandidatesMenu()->menuAction()->isVisible());
    QVERIFY(FMain->CandidatesCoolBar()->isHidden());
}

// Checks the popup menu for a single export entry, both when it is first opened and after the
// window has been hidden and shown.
void TTestCandChild::popupHasOneExport()
{
    const TGridExportHook hook;
    Show();
    auto* grid = Find<TTwDBGrid>("dbgCands");
    // Makes sure that the grid does have an export item of its own. Without this, the count of one
    // below would prove nothing about the duplicate being left out.
    QVERIFY(GridExportItem(*grid) != nullptr);
    // The list's own "Export To Excel" serves: the grid's item of the same name is not added beside it.
    const QStringList first = GridPopupItems(*FChild, *grid, QStringLiteral("mnuPopUp"));
    // Fixes both ends of the menu: Add comes first and the list's own export last, so an item
    // appended by the grid would be noticed.
    QCOMPARE(first.value(0), Command(actCandsAdd)->text());
    QCOMPARE(first.constLast(), Command(actCandsExport)->text());
    QCOMPARE(first.filter(QStringLiteral("export to excel"), Qt::CaseInsensitive).size(), 1);
    // Shown again (and the window shown again), the menu is the same.
    FChild->hide();
    FChild->show();
    QCOMPARE(GridPopupItems(*FChild, *grid, QStringLiteral("mnuPopUp")), first);
}

// Follows the filter through its states: one column, two columns joined, one lifted by "All", then
// none. The filter text is checked along with the rows, because other code reads that text.
void TTestCandChild::columnListFiltersAndAllLiftsIt()
{
    Show();
    const int centre = ColumnOf(QStringLiteral("centre"));
    FChild->OpenFilterList(centre);
    auto* list = Find<QListWidget>("lbxFilter");
    QVERIFY(list->isVisible());
    QCOMPARE(FChild->FilterField(), QStringLiteral("centre"));
    // Under the column's own title, the row indicators to the grid's left notwithstanding.
    QHeaderView* header = Find<TTwDBGrid>("dbgCands")->horizontalHeader();
    const int titleLeft = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(centre), 0)).x();
    const int listLeft = list->mapToGlobal(QPoint(0, 0)).x();
    // Half-open range: with a title from 200 and a width of 80, the list's left edge may lie from
    // 200 to 279.
    QVERIFY2(listLeft >= titleLeft && listLeft < titleLeft + header->sectionSize(centre),
             qPrintable(QStringLiteral("list at %1, title from %2").arg(listLeft).arg(titleLeft)));
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    // "All" and "Custom..." hold indices 0 and 1 in the list, so the column's values start at
    // index 2, in sorted order.
    QCOMPARE(items,
             (QStringList {QStringLiteral("All"),
                           QStringLiteral("Custom..."),
                           QStringLiteral("North"),
                           QStringLiteral("South"),
                           QStringLiteral("Sox")}));
    // Item 3 is South. The click goes to the viewport because visualItemRect is given in its
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    QVERIFY(!list->isVisible());
    QCOMPARE(FChild->DataSet()->Filter(), QStringLiteral("(centre = 'South')"));
    QCOMPARE(Numbers(), QStringList {QStringLiteral("A1")});
    QCOMPARE(FMain->Status(), QStringLiteral("Filtered: 1 Candidate"));

    FChild->OpenFilterList(ColumnOf(QStringLiteral("candname")));
    // The values under the filter in force.
    QCOMPARE(list->count(), 3);
    // Index 2 is the first value after the two fixed entries. With the centre filtered to South
    // only Ann is left, so the list had three entries and this picks her.
    FChild->ChooseFilterItem(2);
    QCOMPARE(FChild->DataSet()->Filter(), QStringLiteral("(candname = 'Ann') and (centre = 'South')"));

    FChild->OpenFilterList(ColumnOf(QStringLiteral("centre")));
    // "All" lifts the condition of the column the list was opened for and leaves the one on the
    // name in force.
    FChild->ChooseFilterItem(0);
    QCOMPARE(FChild->DataSet()->Filter(), QStringLiteral("(candname = 'Ann')"));
    FChild->ClearFilters();
    FChild->SetFilters();
    QVERIFY(!FChild->DataSet()->Filtered());
    QCOMPARE(FMain->Status(), QStringLiteral("3 Candidates"));
}

// Enters the start of a centre in the custom dialog and expects the rows whose centre begins with
// it.
void TTestCandChild::customFilterBeginsWith()
{
    Show();
    FChild->OpenFilterList(ColumnOf(QStringLiteral("centre")));
    // Queued before the item is chosen, since choosing it opens the dialog and does not return
    // until the dialog is closed.
    WhenShown<TfrmCustomFilter>([](TfrmCustomFilter& dialog) {
        auto* ok = dialog.findChild<TfraButtons*>()->btnOK;
        // OK stays off until a kind of comparison is chosen, so a filter without an operator
        // cannot be accepted.
        QVERIFY(!ok->isEnabled());
        dialog.findChild<QComboBox*>(QStringLiteral("cboFilterType1"))->setCurrentIndex(7);
        QVERIFY(ok->isEnabled());
        auto* values = dialog.findChild<QComboBox*>(QStringLiteral("cboFilterValues1"));
        // The three distinct centres, without the "All" and "Custom..." entries of the column's
        // own list.
        QCOMPARE(values->count(), 3);
        values->setEditText(QStringLiteral("so"));
        ok->click();
    });
    FChild->ChooseFilterItem(1);
    // The comparison becomes a trailing asterisk. The lower-case "so" still finds South and Sox,
    // so A1 and A2 stay and North's A3 goes.
    QCOMPARE(FChild->DataSet()->Filter(), QStringLiteral("((centre='so*'))"));
    QCOMPARE(Numbers(), (QStringList {QStringLiteral("A1"), QStringLiteral("A2")}));
}

// Covers both ends of adding a person: Cancel must leave no row, no list entry and no audit line,
// and OK must store the row and make it the current one.
void TTestCandChild::addThenCancelLeavesNoRowAndAddThenOKSelectsIt()
{
    Show();
    // After an edit of the first row, which the grid selects again.
    Find<TTwDBGrid>("dbgCands")->selectRow(0);
    WhenShown<TfrmCandEdit>([](TfrmCandEdit& editor) { editor.findChild<TfraButtons*>()->btnOK->click(); });
    Command(actCandsEdit)->trigger();
    QVERIFY(Find<TTwDBGrid>("dbgCands")->selectionModel()->isRowSelected(0));
    WhenShown<TfrmCandEdit>([](TfrmCandEdit& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("New Candidate"));
        editor.reject();
    });
    Command(actCandsAdd)->trigger();
    // The table and the dataset are counted separately, because a row left half added could stay
    // in the list without ever reaching the database.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 3);
    QCOMPARE(FChild->DataSet()->RecordCount(), 3);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Added%'")).toInt(), 0);

    WhenShown<TfrmCandEdit>([this](TfrmCandEdit& editor) {
        // The grid's current row moving meanwhile (focus coming back to it) neither posts nor leaves the new row.
        auto* grid = Find<TTwDBGrid>("dbgCands");
        // Moving the grid's current row would normally move the dataset too, and with it the
        // unfinished row the editor is filling.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("edNo")), QStringLiteral("A9"));
        QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("edName")), QStringLiteral("Dee"));
        // The centre, which the other rows use, is still to be filled.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        // The first OK is refused with a message and the editor stays open, so the centre can be
        // typed and OK pressed once more in the same handler.
        editor.findChild<TfraButtons*>()->btnOK->click();
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Please check missing data:\r\n\r\nCentre"));
        QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("edCentre")), QStringLiteral("East"));
        editor.findChild<TfraButtons*>()->btnOK->click();
    });
    Command(actCandsAdd)->trigger();
    // The new reference is one above the highest in use: 1, 2 and 3 are taken, so A9 gets 4.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candref FROM cands WHERE candno = 'A9'")).toInt(), 4);
    QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candno")).AsString(), QStringLiteral("A9"));
    QCOMPARE(FMain->Status(), QStringLiteral("4 Candidates"));
    // The entries must have gone to the new row and not over a stored one, so candidate 1 still
    // has its own number.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candno FROM cands WHERE candref = 1")).toString(),
             QStringLiteral("A3"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 4")).toString(),
             QStringLiteral("Dee"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT comment FROM audit WHERE comment LIKE 'Added%'")).toString(),
             QStringLiteral("Added Candidate A9 (reference 4) in Exam 5"));
}

// The steps the guide gives for a new person: the selected row decides which fields start in use, and Tab passes
// a field not used by.
void TTestCandChild::aNewPersonStartsWithTheFieldsOfTheSelectedRow()
{
    // Gives one candidate without a name in use, so that the two rows selected below lead to
    // different editors.
    FFixture->Exec(QStringLiteral("UPDATE cands SET candname = '(not used)' WHERE candno = 'A2'"));
    Show();
    // Fixes the rows the loop relies on: A1 in row 0 has a name, A2 in row 1 has none.
    FChild->SortByNumber();
    auto* grid = Find<TTwDBGrid>("dbgCands");
    for (const bool withName : {false, true}) {
        grid->selectRow(withName ? 0 : 1);
        QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candno")).AsString(),
                 withName ? QStringLiteral("A1") : QStringLiteral("A2"));
        // Each starts at the opposite of what is expected, so the comparisons fail if the editor
        // never opened.
        bool nameTicked = !withName;
        bool nameEnabled = !withName;
        bool centreTicked = false;
        QString afterNumber;
        // The handler only collects, and the checks follow once the editor is closed. A check
        // failing inside would return from the handler before reject and leave the editor open.
        WhenShown<TfrmCandEdit>([&](TfrmCandEdit& editor) {
            nameTicked = editor.findChild<QCheckBox*>(QStringLiteral("cbName"))->isChecked();
            nameEnabled = editor.findChild<QLineEdit*>(QStringLiteral("edName"))->isEnabled();
            centreTicked = editor.findChild<QCheckBox*>(QStringLiteral("cbCentre"))->isChecked();
            auto* number = editor.findChild<QLineEdit*>(QStringLiteral("edNo"));
            // Tab is pressed from the number. With the name in use the focus lands on edName;
            // otherwise that box is disabled and the focus goes on to edCentre.
            number->setFocus();
            QTest::keyClick(number, Qt::Key_Tab);
            afterNumber = editor.focusWidget() != nullptr ? editor.focusWidget()->objectName() : QString();
            editor.reject();
        });
        Command(actCandsAdd)->trigger();
        QCOMPARE(nameTicked, withName);
        QCOMPARE(nameEnabled, withName);
        // Both rows have a centre, so its box is ticked whichever row was selected.
        QVERIFY(centreTicked);
        QCOMPARE(afterNumber, withName ? QStringLiteral("edName") : QStringLiteral("edCentre"));
    }
    // An empty list has no row to start from: every field starts in use and asked for.
    FFixture->Exec(QStringLiteral("DELETE FROM cands"));
    // The rows were deleted straight in the database, which the window does not notice until it
    // reads its table again.
    FChild->RefreshData(nullptr);
    QStringList notTicked;
    QString namePrompt;
    WhenShown<TfrmCandEdit>([&](TfrmCandEdit& editor) {
        for (const char* box : {"cbName", "cbCentre", "cbSession", "cbCircuit", "cbStartStation", "cbExamDay"}) {
            if (!editor.findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked()) {
                notTicked << QString::fromLatin1(box);
            }
        }
        namePrompt = editor.findChild<QLineEdit*>(QStringLiteral("edName"))->placeholderText();
        editor.reject();
    });
    Command(actCandsAdd)->trigger();
    // An empty list of unticked boxes would also result if the editor had not opened. The prompt
    // compared next rules that out, as it would then be empty.
    QCOMPARE(notTicked, QStringList());
    QCOMPARE(namePrompt, QStringLiteral("(required)"));
}

// Another user's lock must not stop this user from looking at a person: the editor still opens,
// but read-only and after a message naming the holder.
void TTestCandChild::editOfAHeldRowIsReadOnly()
{
    Show();
    QSqlDatabase& db = FFixture->Db();
    // The key is the examination's number and the person's reference, so "5_1" is candidate 1 of
    // examination 5. It has to match the key the editor asks for, or the two would not collide.
    TLock held(db,
               QStringLiteral("cands"),
               QStringLiteral("5_1"),
               QStringLiteral("vic"),
               QDateTime(),
               QStringLiteral("Candidate"));
    QVERIFY(held.Obtain());
    // The Edit command works on the dataset's current row, so the held candidate is made current
    // first.
    FChild->DataSet()->Locate(QStringLiteral("candref"), 1);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    bool readOnly = false;
    WhenShown<TfrmCandEdit>([&readOnly](TfrmCandEdit& editor) {
        readOnly = editor.FormReadOnly();
        // Accepting a read-only editor must close it without storing anything or touching the
        // other user's lock.
        editor.accept();
    });
    Command(actCandsEdit)->trigger();
    QVERIFY(readOnly);
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("This Candidate is being edited by vic.")));
    // Only the other user's lock is left.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 1);
}

namespace
{
    // Another session of the program on the same database, as another user: what its editor does when it saves a
    // person, taking the person's lock, writing the row and releasing the lock.
    class TOtherSession final
    {
    public:
        // The connection has a fixed name, so only one object of this class may exist at a time.
        explicit TOtherSession(const TSqlConnectionParams& params)
            : FDb(OpenSqlConnection(params, QStringLiteral("other_session")))
        {}

        ~TOtherSession()
        {
            // Qt expects no handle to a connection to be left when it is removed, so the member is
            // emptied before the connection is closed by name.
            FDb = QSqlDatabase();
            CloseSqlConnection(QStringLiteral("other_session"));
        }

        // A copy would close the same named connection a second time when it went.
        TOtherSession(const TOtherSession&) = delete;
        TOtherSession& operator=(const TOtherSession&) = delete;

        QSqlDatabase& Db()
        {
            return FDb;
        }

        // Takes the lock first, writes while holding it and releases it last. If someone else
        // holds the lock, the check fails and returns before the row is touched.
        void Rename(const QString& table, int candRef, const QString& name)
        {
            TLock lock(FDb,
                       table,
                       QStringLiteral("5_%1").arg(candRef),
                       QStringLiteral("Administrator"),
                       QDateTime(),
                       QStringLiteral("Candidate"));
            QVERIFY(lock.Obtain());
            // The table name is put into the text because SQL placeholders stand for values only.
            // The name is bound, so the apostrophe in "Admin's Name" needs no quoting.
            ExecSql(FDb,
                    QStringLiteral("UPDATE %1 SET candname = ? WHERE examno = 5 AND candref = ?").arg(table),
                    {name, candRef});
            QVERIFY(lock.Release());
        }

    private:
        QSqlDatabase FDb;
    };
} // namespace

void TTestCandChild::UseOnlyNumberAndName(const QString& table)
{
    // Has no WHERE clause and so changes all rows of the table. Left in use, an empty centre or
    // session would make OK stop with the question about missing data.
    FFixture->Exec(
        QStringLiteral("UPDATE %1 SET centre = '(not used)', examday = '(not used)', session = '(not used)', "
                       "circuit = '(not used)', startstn = -1")
            .arg(table));
}

void TTestCandChild::anEditorStartsFromTheRowAsStoredOnceItsLockIsHeld_data()
{
    // Supplies the columns kind and examiners, so the test runs for both tables on both databases.
    AddDialectAndPersonRows();
}

// Two users with the list of one examination open: the other renames a person after this list was read; this user
// then opens the person, sees the name as stored, changes only the number, and the other user's name stays. A person
// deleted meanwhile is said to be gone.
void TTestCandChild::anEditorStartsFromTheRowAsStoredOnceItsLockIsHeld()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, examiners);
    // Comes before the first change to the tables, since switching the dialect builds a new
    // database.
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    const QString table = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    UseOnlyNumberAndName(table);
    Show(examiners);
    TOtherSession administrator(FFixture->Params());
    // Done after Show on purpose: the list now holds the old name while the database holds the new
    // one.
    administrator.Rename(table, 1, QStringLiteral("Cyd Renamed"));

    QVERIFY(FChild->DataSet()->Locate(QStringLiteral("candref"), 1));
    QString shown;
    WhenShown<TfrmCandEdit>([&shown](TfrmCandEdit& editor) {
        shown = editor.findChild<QLineEdit*>(QStringLiteral("edName"))->text();
        auto* number = editor.findChild<QLineEdit*>(QStringLiteral("edNo"));
        // Selects the old number so that typing replaces it; otherwise "Z9" would be added to it.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("Z9"));
        editor.findChild<TfraButtons*>()->btnOK->click();
    });
    Command(actCandsEdit)->trigger();
    // The editor must show the name from the database and not the list's older copy. Had it kept
    // that copy, OK would have written the old name back.
    QCOMPARE(shown, QStringLiteral("Cyd Renamed"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candname FROM %1 WHERE candref = 1").arg(table)).toString(),
             QStringLiteral("Cyd Renamed"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candno FROM %1 WHERE candref = 1").arg(table)).toString(),
             QStringLiteral("Z9"));
    // The list has to catch up as well, although this user did not change the name.
    QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Cyd Renamed"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);

    // Deleted by the other user after this list was read: no editor, a plain word, and the list without it.
    ExecSql(administrator.Db(), QStringLiteral("DELETE FROM %1 WHERE candref = 1").arg(table));
    // The list has not been read since the deletion, so the row is still found there. That is the
    // state in which the command has to discover that the person is gone.
    QVERIFY(FChild->DataSet()->Locate(QStringLiteral("candref"), 1));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // The count is compared before and after, because an editor opened by mistake or a second
    // message would not show in the last text alone.
    const int shownBefore = TMessageBox::ShownCount();
    Command(actCandsEdit)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), shownBefore + 1);
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("This %1 has been deleted by another user.")
                 .arg(examiners ? QStringLiteral("Examiner") : QStringLiteral("Candidate")));
    // Being told of the deletion also refreshes the list, so the row that was found a moment ago
    // is gone.
    QVERIFY(!FChild->DataSet()->Locate(QStringLiteral("candref"), 1));
    // The examiners' table had one row and the candidates' three, so 0 or 2 are left.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), examiners ? 0 : 2);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

void TTestCandChild::anEditorWhoseLockWasRemovedStoresNothingOverTheOtherUsersChange_data()
{
    AddDialectAndPersonRows();
}

// This user has a person open (holding its lock); the administrator runs Remove Locks, then edits and saves the
// person; this user presses OK: told that the lock was removed, and nothing of this copy is stored over the other
// change, nor audited. The list shows what is stored.
void TTestCandChild::anEditorWhoseLockWasRemovedStoresNothingOverTheOtherUsersChange()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, examiners);
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    const QString table = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    const QString label = examiners ? QStringLiteral("Examiner") : QStringLiteral("Candidate");
    UseOnlyNumberAndName(table);
    Show(examiners);
    TOtherSession administrator(FFixture->Params());
    QVERIFY(FChild->DataSet()->Locate(QStringLiteral("candref"), 1));
    int locksWhileOpen = -1;
    WhenShown<TfrmCandEdit>([&](TfrmCandEdit& editor) {
        // Noted while the editor is open and compared afterwards with 1, which proves that there
        // was a lock to remove.
        locksWhileOpen = FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt();
        // Has to come before the rename, which takes the same lock and would fail while the editor
        // held it. The rename gives its lock back, so when OK is pressed the editor has to notice
        // that its own lock is missing and cannot count on finding another user's.
        RemoveLocks(administrator.Db());
        administrator.Rename(table, 1, QStringLiteral("Admin's Name"));
        auto* number = editor.findChild<QLineEdit*>(QStringLiteral("edNo"));
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("Z9"));
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        editor.findChild<TfraButtons*>()->btnOK->click();
    });
    Command(actCandsEdit)->trigger();
    QCOMPARE(locksWhileOpen, 1);
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Your lock on this %1 was removed while you were editing it, so your changes have not been "
                            "saved: someone else may have changed it since. Open it again to see what is stored now.")
                 .arg(label));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT candname FROM %1 WHERE candref = 1").arg(table)).toString(),
             QStringLiteral("Admin's Name"));
    // The number typed here must be lost as a whole: storing just the changed field would mix the
    // two users' versions.
    QVERIFY(FFixture->Scalar(QStringLiteral("SELECT candno FROM %1 WHERE candref = 1").arg(table)).toString()
            != QStringLiteral("Z9"));
    // A refused save must not leave an audit entry for a change that did not happen.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Changed%'")).toInt(), 0);
    QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Admin's Name"));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

// Goes through the three outcomes of Delete: refused for a printed sheet, declined by the user,
// and carried out.
void TTestCandChild::deleteRefusesPrintedRowsAndDeletesTheOthers()
{
    Show();
    FChild->SortByNumber();
    auto* grid = Find<TTwDBGrid>("dbgCands");
    QCOMPARE(Numbers(), (QStringList {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    grid->selectRow(0);
    // The Rows flag selects the whole row and Select adds it to the first, so printed A1 and
    // unprinted A2 are chosen together.
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(Command(actCandsDelete)->isEnabled());
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Command(actCandsDelete)->trigger();
    QCOMPARE(
        TMessageBox::LastText(),
        QStringLiteral("One or more of the selected Candidates cannot be deleted because 1 sheet have been printed."));
    // One printed candidate stops the whole deletion: A2 could have been deleted alone but stays
    // as well.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 3);

    // Rows 1 and 2 are A2 and A3, neither of them printed, so this time the question is asked.
    grid->selectRow(1);
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Command(actCandsDelete)->trigger();
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 3);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actCandsDelete)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Are you sure you want to delete the selected Candidates?\r\n"
                            "This operation is permanent and cannot be undone."));
    QCOMPARE(Numbers(), QStringList {QStringLiteral("A1")});
    // The locks taken for the deletion must be gone, and the declined attempt must not have left
    // one either.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
    QCOMPARE(FMain->Status(), QStringLiteral("1 Candidate"));
}

// Every candidate of a deletion held by another user: however many there are, the refusal fits the screen, its OK
// within reach; it names the first few and how many in all, says the way on once, and lists every one in its
// details.
void TTestCandChild::aDeletionRefusedForThousandsOfRowsFitsTheScreen()
{
    constexpr int Held = 5000;
    QSqlDatabase& db = FFixture->Db();
    FFixture->Exec(QStringLiteral("DELETE FROM cands"));
    QSet<QString> numbers;
    {
        // One transaction for all inserts and locks avoids a commit for each of them, which would
        // take very long. It is committed and its scope closed before the window opens and reads.
        TSqlTransaction transaction(db);
        for (int ref = 1; ref <= Held; ++ref) {
            const QString number = QStringLiteral("H%1").arg(ref);
            FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, examday, session, "
                                          "circuit, startstn, printed) VALUES (5, ?, ?, 'Held', '(not used)', "
                                          "'(not used)', '(not used)', -1, 0)"),
                           {ref, number});
            QString holder = QStringLiteral("vic");
            QDateTime since(QDate(2026, 3, 2), QTime(8, 30));
            QVERIFY(GetLock(db, QStringLiteral("cands"), QStringLiteral("5_%1").arg(ref), holder, since));
            // Keeps the numbers to compare with the message's details, where their order is not
            // prescribed.
            numbers << number;
        }
        transaction.Commit();
    }
    Show();
    Find<TTwDBGrid>("dbgCands")->selectAll();
    int height = 0;
    int screenHeight = 0;
    QString text;
    QString details;
    // Only the confirmation is answered from the queue. The refusal that follows finds no answer
    // left and opens as an actual box, which can be measured on the screen.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        height = box.frameGeometry().height();
        screenHeight = box.screen()->availableGeometry().height();
        text = box.text();
        details = box.detailedText();
        box.button(QMessageBox::Ok)->click();
    });
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actCandsDelete)->trigger();
    // Would still be 0 if no box had appeared, and the check of the height against the screen
    // would then pass for nothing.
    QVERIFY(height > 0);
    QVERIFY2(height <= screenHeight, qPrintable(QStringLiteral("%1 of %2").arg(height).arg(screenHeight)));
    QVERIFY2(text.startsWith(QStringLiteral("Deleting aborted.\r\n\r\nH")), qPrintable(text.left(200)));
    QVERIFY2(text.contains(QStringLiteral("%1 in all").arg(Held)), qPrintable(text));
    // The advice on what to do is the same for all rows, so repeating it for each one would make
    // the text grow with the number of rows.
    QCOMPARE(text.count(SLockWayOn()), 1);
    QSet<QString> listed;
    for (const QString& line : details.split(u'\n')) {
        QVERIFY2(line.contains(QStringLiteral(": This Candidate is being edited by vic.")), qPrintable(line));
        // A line such as "H12: This Candidate is being edited by vic." yields H12, the part before
        // the first colon.
        listed << line.section(u':', 0, 0);
    }
    QCOMPARE(listed, numbers);
    // 5000 lines have 4999 breaks between them. Together with the equal sets this proves that each
    // number is listed exactly once.
    QCOMPARE(details.count(u'\n'), Held - 1);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), Held);
    // The refusal must leave vic's locks in place; only locks of this user's own may be given
    // back.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM locks WHERE lockedby = 'vic'")).toInt(), Held);
}

void TTestCandChild::aRefusedDeletionLetsGoOfTheRowsItTookBeforeItSays_data()
{
    // Only the dialect varies here, so the rows of the other test are used as they are.
    aListReadAgainCutShortShowsAndExportsNoPartOfIt_data();
}

// vic, in a session of their own, edits the middle one of three candidates that ann deletes together: while ann's
// refusal is open, the locks table holds vic's row alone, so that ann's waiting box refuses nobody; afterwards vic
// deletes the other two.
void TTestCandChild::aRefusedDeletionLetsGoOfTheRowsItTookBeforeItSays()
{
    QFETCH(TSqlDialectKind, kind);
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    FFixture->Exec(QStringLiteral("DELETE FROM cands"));
    for (const int ref : {1, 2, 3}) {
        FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                                      "VALUES (5, ?, ?, 'Held', 0)"),
                       {ref, QStringLiteral("A%1").arg(ref)});
    }
    TScopedSqlConnection vicSession(OpenSqlConnection(FFixture->Params()));
    QSqlDatabase vicDb = vicSession.Db();
    // With the rows in number order, a deletion that takes them one by one gets a free row before
    // it meets this one, whichever end it starts from. So it has something to give back.
    TLock vicsEdit(
        vicDb, QStringLiteral("cands"), QStringLiteral("5_2"), QStringLiteral("vic"), QDateTime(), QString());
    QVERIFY(vicsEdit.Obtain());
    Show();
    FChild->SortByNumber();
    Find<TTwDBGrid>("dbgCands")->selectAll();
    QStringList heldWhileShown;
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        // Asked over vic's connection while ann's box is open, so it shows the locks as another
        // user meets them. A release that ann's session had not yet committed would still show as
        // a held row.
        QSqlQuery query = ExecSql(vicDb, QStringLiteral("SELECT object, lockedby FROM locks ORDER BY object"));
        while (query.next()) {
            heldWhileShown << query.value(0).toString() + u' ' + query.value(1).toString();
        }
        box.button(QMessageBox::Ok)->click();
    });
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(actCandsDelete)->trigger();
    QVERIFY2(text.startsWith(QStringLiteral("Deleting aborted.")), qPrintable(text));
    // If ann's locks on 5_1 or 5_3 were released only after the box is closed, they would be
    // listed here too.
    QCOMPARE(heldWhileShown, QStringList {QStringLiteral("5_2 vic")});
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 3);

    // Uses the deletion class directly under vic's name, on vic's connection, because the window
    // belongs to ann's session.
    TCandidateDeletion byVic(vicDb, QStringLiteral("cands"), QStringLiteral("Candidate"), QStringLiteral("vic"));
    for (const int ref : {1, 3}) {
        // The deletion wants the row's id, which is separate from its reference, so it is looked
        // up first.
        byVic.Add({SqlScalar(vicDb, QStringLiteral("SELECT id FROM cands WHERE candref = ?"), {ref}).toLongLong(),
                   TCandidateWindowFixture::ExamNo,
                   ref,
                   QString()});
    }
    // An empty result means that all rows could be locked, which has to be so before Delete is
    // called.
    QCOMPARE(byVic.Lock(), QStringList());
    byVic.Delete();
    // Candidate 2, which vic was editing, is the one left.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
}

void TTestCandChild::sortCommandsOrderTheRows_data()
{
    // Command and order are passed as plain int because the test data needs types that Qt's
    // meta-type system knows; the test casts the command back.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("numbers");
    QTest::addRow("name") << int(actCandsSortByName) << int(cstName) << QStringList {u"A1"_qs, u"A2"_qs, u"A3"_qs};
    QTest::addRow("number") << int(actCandsSortByNumber) << int(cstNumber)
                            << QStringList {u"A1"_qs, u"A2"_qs, u"A3"_qs};
    // Import order follows the references, so A3 with reference 1 comes first.
    QTest::addRow("import order") << int(actCandsSortByOrder) << int(cstNone)
                                  << QStringList {u"A3"_qs, u"A1"_qs, u"A2"_qs};
}

void TTestCandChild::sortCommandsOrderTheRows()
{
    QFETCH(int, command);
    QFETCH(int, order);
    QFETCH(QStringList, numbers);
    Show();
    Command(TActionId(command))->trigger();
    // Name and number put these rows in the same order, so the sort order and the checked command
    // are what tells the two cases apart.
    QCOMPARE(int(FChild->SortOrder()), order);
    QCOMPARE(Numbers(), numbers);
    QVERIFY(Command(TActionId(command))->isChecked());
}

void TTestCandChild::sortByNameFollowsTheUsersLanguage_data()
{
    AddDialectAndPersonRows();
}

// Accented surnames sorted after "Zhou", and "adams" after every capital: the list sorted by name now has them where
// the user's language puts them, and the numbers still sort as numbers.
void TTestCandChild::sortByNameFollowsTheUsersLanguage()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, examiners);
    if (kind == TSqlDialectKind::skPostgreSQL) {
        if (!TestSupport::PostgresServer()) {
            QSKIP("No PostgreSQL test server");
        }
        // No list window exists yet, so only the fixture is replaced. The usual sample rows are
        // not needed because the table is filled anew below.
        FFixture.reset();
        FFixture = std::make_unique<TCandidateWindowFixture>(kind);
    }
    // Set before the list is shown and used for the expected order too, so the result does not
    // depend on the language of the machine.
    const TestSupport::TDefaultLocale locale(TestSupport::EnglishLocale());
    const QString table = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    FFixture->Exec(QStringLiteral("DELETE FROM %1").arg(table));
    const QStringList names = TestSupport::AccentedNames();
    // Numbers as people write them: letters in either case, digits, hyphens, leading zeros.
    const QStringList numbers = {u"A10"_qs, u"a9"_qs, u"B-2"_qs, u"b1"_qs, u"A1"_qs, u"C03"_qs, u"c3X"_qs, u"A-100"_qs};
    // Names and numbers are paired by index below, so the lists must be equally long.
    QCOMPARE(numbers.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        FFixture->Exec(
            QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, 0)")
                .arg(table),
            {TCandidateWindowFixture::ExamNo, i + 1, numbers[i], names[i]});
    }
    Show(examiners);
    // The list starts out sorted by name. Sorting by number first makes the name command a change
    // that has to reorder the rows.
    Command(actCandsSortByNumber)->trigger();
    Command(actCandsSortByName)->trigger();
    const QStringList sorted = TestSupport::CollatorSorted(names, TestSupport::EnglishLocale());
    QCOMPARE(ColumnTexts(QStringLiteral("candname")), sorted);
    // The name column's filter list too, where names differing only in case are one value.
    FChild->OpenFilterList(ColumnOf(QStringLiteral("candname")));
    auto* list = Find<QListWidget>("lbxFilter");
    QStringList listed;
    // Skips "All" and "Custom..." at 0 and 1. The text is lowered because either spelling of a
    // name may stand for the pair.
    for (int row = 2; row < list->count(); ++row) {
        listed << list->item(row)->text().toLower();
    }
    // Builds the expected filter values from the sorted names, keeping the first of those that
    // differ only in case, so the list's order is checked as well.
    QStringList distinct;
    for (const QString& name : sorted) {
        if (!distinct.contains(name.toLower())) {
            distinct << name.toLower();
        }
    }
    QCOMPARE(listed, distinct);
    // Choosing "All" closes the list without leaving a filter, so all eight rows are there for the
    // last comparison.
    FChild->ChooseFilterItem(0);
    // The numbers keep the order they had, letter by letter without regard to case.
    Command(actCandsSortByNumber)->trigger();
    // Characters are compared one by one: A10 comes before a9 because 1 is below 9, C03 before c3X
    // because 0 is below 3, and the hyphen puts A-100 before A1.
    QCOMPARE(Numbers(),
             (QStringList {u"A-100"_qs, u"A1"_qs, u"A10"_qs, u"a9"_qs, u"B-2"_qs, u"b1"_qs, u"C03"_qs, u"c3X"_qs}));
}

void TTestCandChild::examinersHaveNoScoresAndServicesSayWhyTheyAreMissing()
{
    Show(true);
    // Hidden and not merely disabled, since examiners have no responses of their own that could
    // ever be viewed.
    QVERIFY(!Command(actCandsScores)->isVisible());
    QCOMPARE(ColumnOf(QStringLiteral("candref")), -1);
    QCOMPARE(FMain->Status(), QStringLiteral("1 Examiner"));
    QCOMPARE(FMain->CandidatesMenu()->title(), QStringLiteral("Examiners"));
    // No report windows are registered in this test, so each output is off and its hint says why.
    for (const TActionId id : {actCandsList, actCandsCheckList, actCandsExport}) {
        QVERIFY(!Command(id)->isEnabled());
        QVERIFY(Command(id)->toolTip().endsWith(QStringLiteral("not available")));
    }
    // Import does not depend on the reports, so it keeps its normal hint, worded for examiners.
    QCOMPARE(Command(actCandsImport)->toolTip(), QStringLiteral("Import Examiner List"));
}

void TTestCandChild::listOutputsFollowWhatTheReportsCanRun()
{
    // The registered report windows print the list and export it.
    TReportingWindows windows;
    SetReportingPort(&windows);
    // The port is a global pointer to a local object. The guard clears it even when a check fails
    // and returns early, so the next test does not find a dangling port.
    auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    Show();
    QVERIFY(Command(actCandsExport)->isEnabled());
    QVERIFY(Command(actCandsList)->isEnabled());

    TRecordingListReports reports;
    SetReportingPort(&reports);
    // A second window is built so that its commands are set up under the recording reports.
    Show();
    QVERIFY(Command(actCandsList)->isEnabled());
    QVERIFY(Command(actCandsExport)->isEnabled());
    // The check list waits for candidates on record, which the examination's records say.
    QVERIFY(!Command(actCandsCheckList)->isEnabled());
    FChild->OpenFilterList(ColumnOf(QStringLiteral("centre")));
    // Index 2 is North, which leaves one candidate and so gives "export 1 rows" below.
    FChild->ChooseFilterItem(2);
    Command(actCandsList)->trigger();
    Command(actCandsExport)->trigger();
    FChild->SortByNumber();
    // Called directly because its command is disabled here, and triggering a disabled action does
    // nothing.
    FChild->PrintCheckList();
    QCOMPARE(reports.Calls,
             (QStringList {QStringLiteral("list 5 examiners=0"),
                           QStringLiteral("export 1 rows"),
                           QStringLiteral("check list 5 examiners=0 order=1")}));
}

void TTestCandChild::scoresOpenTheResponsesWindowOfTheCurrentRow()
{
    Show();
    // With no scanning windows registered, the command is off and its hint gives the reason.
    QVERIFY(!Command(actCandsScores)->isEnabled());
    QVERIFY(Command(actCandsScores)->toolTip().endsWith(QStringLiteral("not available")));

    TRecordingResponses responses;
    SetScanningPort(&responses);
    const auto unregister = qScopeGuard([] { SetScanningPort(nullptr); });
    Show();
    // Only the hint is checked: the command itself may still be off, because the examination has
    // no responses.
    QVERIFY(!Command(actCandsScores)->toolTip().endsWith(QStringLiteral("not available")));
    QVERIFY(FChild->DataSet()->Locate(QStringLiteral("candref"), 2));
    // Called directly, past the command's own rule, to see which row and table are handed over.
    FChild->ViewResponses();
    QCOMPARE(responses.CandRefs, QList<int> {2});
    QCOMPARE(responses.Requests.first().OSCE, FExam.get());
    // The very table of the list is passed, not a copy, so a correction made there shows in the
    // list. The cast gives both sides of the comparison one type.
    QCOMPARE(responses.Requests.first().CandTable, static_cast<TtwDataset*>(FChild->DataSet()));
    QCOMPARE(responses.Requests.first().ExaminerTable, nullptr);
    // Examiners have no responses of their own.
    Show(true);
    FChild->ViewResponses();
    // Still the single request from before: for examiners the call returns without asking the
    // scanning windows for anything.
    QCOMPARE(responses.Requests.size(), 1);
}

void TTestCandChild::scoresStaysAsItsRuleSaysAfterARefresh_data()
{
    // The number chooses the branch of the switch in the test, so the two must be kept in step.
    QTest::addColumn<int>("refresh");
    QTest::addRow("the list read again (Remove Locks)") << 0;
    QTest::addRow("the columns laid out again after a report") << 1;
    QTest::addRow("the commands taken back from the picker") << 2;
}

// Without responses there are no scores to view: the tool button and the menu item say so alike, also after the
// list is refreshed (the button came on there and then answered "No data for this Station").
void TTestCandChild::scoresStaysAsItsRuleSaysAfterARefresh()
{
    QFETCH(int, refresh);
    TRecordingResponses responses;
    SetScanningPort(&responses);
    const auto unregister = qScopeGuard([] { SetScanningPort(nullptr); });
    Show();
    QToolButton* button = nullptr;
    // A tool button has no name to go by here, so it is recognised by the action it carries.
    for (QToolButton* candidate : FMain->CandidatesCoolBar()->findChildren<QToolButton*>()) {
        if (candidate->defaultAction() != nullptr
            && candidate->defaultAction()->objectName() == QStringLiteral("actCandsScores")) {
            button = candidate;
        }
    }
    QAction* item = nullptr;
    for (QAction* action : FMain->CandidatesMenu()->actions()) {
        if (action->objectName() == QStringLiteral("actCandsScores")) {
            item = action;
        }
    }
    QVERIFY(button != nullptr && item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("View Scores"));
    // Both must be off before the refresh, or the checks after it would not show that the refresh
    // kept them so.
    QVERIFY(!button->isEnabled());
    QVERIFY(!item->isEnabled());

    // Three routes by which the commands are worked out again, each of which has to apply the rule
    // for scores anew.
    switch (refresh) {
    case 0:
        FChild->RefreshData(FMain.get());
        break;
    case 1:
        FMain->ShowCandidateColumns();
        break;
    default:
        FChild->BindActions();
        break;
    }
    QVERIFY(!Command(actCandsScores)->isEnabled());
    QVERIFY(!button->isEnabled());
    QVERIFY(!item->isEnabled());
    // The other commands keep their rules too.
    QVERIFY(Command(actCandsAdd)->isEnabled());
    QVERIFY(!Command(actCandsCheckList)->isEnabled());
}

// A command that reads the list's table again (the responses window, a report) must not leave Delete enabled over a
// grid that has lost its selection: Delete then did nothing at all. The grid marks the row the table is on.
void TTestCandChild::afterTheTableIsReadAgainTheGridMarksTheRowTheCommandsActOn()
{
    TRecordingResponses responses;
    responses.RefreshesTable = true;
    SetScanningPort(&responses);
    const auto unregister = qScopeGuard([] { SetScanningPort(nullptr); });
    Show();
    FChild->SortByNumber();
    auto* grid = Find<TTwDBGrid>("dbgCands");
    // In number order row 1 is A2, whose reference is 3; that is the one the responses window is
    // asked for.
    grid->selectRow(1);
    QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candno")).AsString(), QStringLiteral("A2"));

    FChild->ViewResponses();
    QCOMPARE(responses.CandRefs, QList<int> {3});
    // Record numbers start at 1 and grid rows at 0, so record 2 has to be marked in row 1.
    QCOMPARE(grid->currentIndex().row(), FChild->DataSet()->RecNo() - 1);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().first().row(), grid->currentIndex().row());
    QCOMPARE(FChild->DataSet()->FieldByName(QStringLiteral("candno")).AsString(), QStringLiteral("A2"));

    QVERIFY(Command(actCandsDelete)->isEnabled());
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Command(actCandsDelete)->trigger();
    // The singular "Candidate" shows that the command counted exactly one selected row.
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Are you sure you want to delete the selected Candidate?\r\n"
                            "This operation is permanent and cannot be undone."));
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 3);
}

void TTestCandChild::floatingPickerFiltersOnlyAndLeavesTheFilter()
{
    Show(false, true);
    QVERIFY(Find<QLabel>("pnlStatus")->isVisible());
    QCOMPARE(Find<QLabel>("pnlStatus")->text(), QStringLiteral("3 Candidates"));
    // The picker is for choosing only: commands that change people are off, while sorting stays
    // available.
    QVERIFY(!Command(actCandsAdd)->isEnabled());
    QVERIFY(Command(actCandsSortByName)->isEnabled());
    // Differs from the docked list's "Candidates", so the two forms of the window can be told
    // apart by this suffix.
    QCOMPARE(FChild->GetHashSuffix(nullptr), QStringLiteral("CandidatesDialog"));
    FChild->OpenFilterList(ColumnOf(QStringLiteral("centre")));
    FChild->ChooseFilterItem(2);
    FChild->findChild<TfraButtons*>()->btnOK->click();
    // The window is destroyed before the filter is checked. The table belongs to the fixture's
    // data, so the filter set in the picker has to survive it.
    FChild.reset();
    TtwExamTable& table = FFixture->CandData().dsCand();
    QCOMPARE(table.Filter(), QStringLiteral("(centre = 'North')"));
    QVERIFY(table.Filtered());
}

void TTestCandChild::pickerThroughTheMainWindowPortHandsBackFilterAndOrder()
{
    // The main window loads the examination from this table further down; the object made in init
    // is not used in this test.
    FFixture->Exec(QStringLiteral("INSERT INTO exams (examno, version, examname, status, style) "
                                  "VALUES (5, -1, 'Five', 1, 5)"));
    // Candidates 1 and 2 get both a session and a circuit, and 3 gets an empty session, which sets
    // up the count of two at the end.
    FFixture->Exec(QStringLiteral("UPDATE cands SET session = 'AM', circuit = 'Red' WHERE candref IN (1, 2)"));
    FFixture->Exec(QStringLiteral("UPDATE cands SET session = '' WHERE candref = 3"));
    SetMainWindowPort(FMain.get());
    const auto unregister = qScopeGuard([] { SetMainWindowPort(nullptr); });
    TCandidatePick pick;
    // Without a docked list there is nothing to pick from: the request is turned down and the
    // merging filter answers -1 instead of a count.
    QVERIFY(!MainWindowPort().CanPickCandidates());
    QVERIFY(!MainWindowPort().PickCandidates(pick));
    QCOMPARE(MainWindowPort().ApplyMergingFilters(), -1);

    // The docked list inside the main window, which has the examination.
    FMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    QVERIFY(FMain->CurrentExamObject()->Find(TCandidateWindowFixture::ExamNo, true));
    // Built by hand instead of by Show, because a docked list needs the main window as its parent
    // and takes the examination from there.
    FChild = std::make_unique<TfrmCandChild>();
    FMain->SetChild(TfrmOSCEMain::cvCandidates, FChild.get());
    // Qt::Widget makes it an embedded part of the main window and not a window of its own. The
    // main window now owns it as well, which is why cleanup deletes the list first.
    FChild->setParent(FMain.get(), Qt::Widget);
    FChild->SetMainWindow(FMain.get());
    FChild->SetExam(FMain->CurrentExamObject());
    FChild->show();
    QVERIFY(MainWindowPort().CanPickCandidates());

    // The picker is a second window of the same class, so the handler first makes sure that it has
    // the floating one and not the docked list.
    WhenShown<TfrmCandChild>([this](TfrmCandChild& picker) {
        QVERIFY(picker.FloatingMode());
        QCOMPARE(picker.GetHashSuffix(nullptr), QStringLiteral("CandidatesDialog"));
        QCOMPARE(picker.Purpose(), QStringLiteral("FilteringCandidateSheets"));
        QVERIFY(!Command(actCandsAdd)->isEnabled());
        picker.SortByNumber();
        picker.findChild<TfraButtons*>()->btnOK->click();
    });
    pick.Filter = QStringLiteral("(centre = 'North')");
    pick.Purpose = QStringLiteral("FilteringCandidateSheets");
    pick.SortOrder = cstName;
    // Returns once the handler has pressed OK, with the filter and order of the picker written
    // back into pick.
    QVERIFY(MainWindowPort().PickCandidates(pick));
    QCOMPARE(pick.Filter, QStringLiteral("(centre = 'North')"));
    // Went in as sorting by name and comes back as the order chosen in the picker.
    QCOMPARE(pick.SortOrder, int(cstNumber));
    QCOMPARE(FFixture->CandData().dsCand().RecordCount(), 1);
    QVERIFY2(Command(actCandsAdd)->isEnabled(), "the docked list has its commands back");

    // Merged sheets of a written examination take the rows with a session and a circuit.
    FMain->CurrentExamObject()->fStyle = osWritten;
    // Candidate 3 has an empty session and drops out, leaving two. The expression replaces the
    // filter on North and is not joined to it.
    QCOMPARE(MainWindowPort().ApplyMergingFilters(), 2);
    QCOMPARE(FFixture->CandData().dsCand().Filter(), QStringLiteral("(session <> '') and (circuit <> '')"));
}

void TTestCandChild::aListReadAgainCutShortShowsAndExportsNoPartOfIt_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

// The list read again in its natural order while, on PostgreSQL, its session is ended from another session, or, on
// SQLite, a damaged page of the table is met: the window says what failed, and the list and the workbook
// exported from it then hold every candidate or none, never the part read before the cut.
void TTestCandChild::aListReadAgainCutShortShowsAndExportsNoPartOfIt()
{
    QFETCH(TSqlDialectKind, kind);
    const bool postgres = kind == TSqlDialectKind::skPostgreSQL;
    if (postgres) {
        if (!TestSupport::PostgresServer()) {
            QSKIP("No PostgreSQL test server");
        }
        // The old database is let go before the new one is made. The sample rows are not put back,
        // as the table is filled below.
        FFixture.reset();
        FFixture = std::make_unique<TCandidateWindowFixture>(kind);
    }
    // More rows than the connection's buffers hold, so that the server is still sending when the read is cut.
    constexpr int Rows = 30000;
    FFixture->Exec(QStringLiteral("DELETE FROM cands"));
    // A single recursive statement makes the rows N1 to N30000, which is far quicker than one
    // insert for each. The name of 60 characters makes every row wide, so the whole list is large.
    FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                  "circuit, startstn, printed) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                  "FROM s WHERE n < ?) SELECT 5, n, 'N' || CAST(n AS VARCHAR(10)), ?, 'North', "
                                  "'(not used)', '(not used)', '(not used)', -1, 0 FROM s"),
                   {Rows, QString(60, u'x')});
    TReportingWindows windows;
    SetReportingPort(&windows);
    const auto unregister = qScopeGuard([] { SetReportingPort(nullptr); });
    Show();
    // Puts the list in another order first, so that going back to import order below has to read
    // the table again.
    Command(actCandsSortByName)->trigger();
    auto* grid = Find<TTwDBGrid>("dbgCands");
    QCOMPARE(grid->model()->rowCount(), Rows);

    // Holds a cutter only on PostgreSQL; on SQLite it stays empty and the damaged page does the
    // cutting.
    std::optional<TestSupport::TLongReadCutter> cutter;
    if (postgres) {
        cutter.emplace(FFixture->Params(), TestSupport::scTerminate);
    } else {
        // Done after the list has been read in full, so it is the second reading that meets the
        // damage.
        QVERIFY(TestSupport::DamageMiddleLeafPage(FFixture->Db(), QStringLiteral("cands")));
    }
    // Starts the count at zero, so that exactly one message can be demanded for the failed
    // reading.
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Command(actCandsSortByOrder)->trigger();
    if (cutter) {
        // If the session was not ended during the read, the rest of the test would only look at an
        // ordinary refresh.
        QVERIFY2(cutter->Finish(), "the read was cut");
    }
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(!TMessageBox::LastText().isEmpty());
    // Every candidate, or none with the list closed: an open list without its rows would say there are none.
    const int shown = grid->model()->rowCount();
    // Both outcomes are allowed, but nothing between them: 30000 rows with the table open, or none
    // with it closed.
    QCOMPARE(shown, FChild->DataSet()->Active() ? Rows : 0);
    QCOMPARE(FChild->DataSet()->RecordCount(), shown);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Candidates.xlsx"));
    // Works on the child widgets of Qt's own file dialog, where the name is typed into the box
    // called fileNameEdit after the folder has been set.
    WhenShown<QFileDialog>([file](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters().constFirst());
        dialog.setDirectory(QFileInfo(file).absolutePath());
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(file).fileName());
        // done is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class; being virtual, it still runs the file dialog's version.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    FChild->ExportListToExcel();
    // The sheet's name, the titles, then a line per candidate.
    if (shown == 0) {
        // With no candidates there may be no file at all, or one with at most the sheet's name and
        // the titles.
        QVERIFY(!QFile::exists(file) || TestSupport::ReadWorkbook(file).size() <= 2);
    } else {
        // A full export has 30002 lines: the two at the top and one for each candidate.
        QCOMPARE(TestSupport::ReadWorkbook(file).size(), 2 + Rows);
    }
}

// The test class has Q_OBJECT and is defined in a source file, so the moc output has to be
// included after it, as is done below.
VT_QTEST_MAIN(TTestCandChild)
#include "TestCandChild.moc"
