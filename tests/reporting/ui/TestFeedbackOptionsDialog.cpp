/*
 * Exercises TfrmFeedbackOptions over a TDatabaseIniFile in a database of the wanted dialect. Each
 * test calls Open() to create the tables and the store, seeds keys if it needs any, and then calls
 * Dialog(), which shows the window over that store. Columns are ticked in a list and moved or
 * sized in the header of a grid, and accept() turns the result into position and width keys.
 * Stored() checks those keys with plain SQL, going round the class that wrote them. PostgreSQL
 * rows are skipped when no test server is there.
 */
#include <memory>

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/ui/MessageBox.h"
#include "data/SqlUtilities.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "reporting/ui/frmFeedbackOptions.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// QTest::addColumn and QFETCH carry values through Qt's meta type system, so the enum has to be
// known to it.
Q_DECLARE_METATYPE(TSqlDialectKind)

namespace
{
    // Used both to place the store in Open() and to query it in Stored(); the two must agree or
    // every lookup comes back without a value.
    const QString Root = QStringLiteral("Vantrel");
    const QString Section = QStringLiteral("Feedback");

    using TKeys = QList<QPair<QString, int>>;
} // namespace

// The feedback options dialog over the application settings of each dialect: what a fresh store shows, how ticking,
// unticking, dragging and sizing columns land in the keys written on OK, the lone column, the Special tab and the
// letters of learning objectives.
class TTestFeedbackOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aFreshStoreShowsFourEqualColumns_data();
    void aFreshStoreShowsFourEqualColumns();
    void columnChangesLandInTheKeys_data();
    void columnChangesLandInTheKeys();
    void theLastColumnCannotBeUnticked();
    void theSpecialTabHidesWithoutSpecialAreasAndKeepsItsTexts_data();
    void theSpecialTabHidesWithoutSpecialAreasAndKeepsItsTexts();
    void showOnlyFirstGovernsTheLetters();

private:
    bool Open(TSqlDialectKind kind);
    std::unique_ptr<TfrmFeedbackOptions> Dialog();
    QString Stored(const QString& section, const QString& key);
    template <typename T> static T* Child(const QWidget& dialog, const char* name);
    static QStringList VisualNames(const QTableWidget& grid);
    static void Tick(QWidget& dialog, const QString& name, bool ticked);

    // The store works on the connection of FDatabase, so it is declared after it and released
    // before it.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TDatabaseIniFile> FStore;
    TOSCE FOSCE {nullptr};
};

// Makes no database: the dialect is known only once a test has fetched its row, so that part is
// left to Open().
void TTestFeedbackOptionsDialog::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    FOSCE.fSheetDef = std::make_unique<TSheetDef>();
    TMessageBox::ResetCounters();
}

void TTestFeedbackOptionsDialog::cleanup()
{
    // A skipped PostgreSQL row leaves this and the database null, and resetting a null pointer
    // does nothing.
    FStore.reset();
    FDatabase.reset();
    FGlobals.reset();
    FHome.reset();
}

// Returns false only for PostgreSQL without a server, and then makes nothing. The tests that ask
// for SQLite can therefore ignore the result. The tables are created before the store is opened on
// them.
bool TTestFeedbackOptionsDialog::Open(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return false;
    }
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    ExecuteSQLResource(FDatabase->Db(), QStringLiteral("CREATETABLES"));
    FStore = std::make_unique<TDatabaseIniFile>(FDatabase->Db());
    FStore->ChangeRoot(Root, true);
    return true;
}

// Open() must have run, because the dialog takes the raw pointer to the store. Labels, special
// areas and seeded keys also have to be set before this call, since the window is already shown
// when it returns.
std::unique_ptr<TfrmFeedbackOptions> TTestFeedbackOptionsDialog::Dialog()
{
    auto dialog = std::make_unique<TfrmFeedbackOptions>(FStore.get());
    dialog->SetOSCE(&FOSCE);
    dialog->show();
    return dialog;
}

// Sees only what has reached the userconfig table, so the tests call accept() first.
QString TTestFeedbackOptionsDialog::Stored(const QString& section, const QString& key)
{
    return SqlScalar(FDatabase->Db(),
                     QStringLiteral("SELECT configvalue FROM userconfig WHERE configroot = ? AND configsection = ? "
                                    "AND configkey = ?"),
                     {Root, section, key})
        .toString();
}

template <typename T> T* TTestFeedbackOptionsDialog::Child(const QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// Dragging a header section changes only its visual place, while the items keep their logical
// column. The names are therefore read through logicalIndex(): right after section 3 is moved to
// 0, logicalIndex(0) is 3.
QStringList TTestFeedbackOptionsDialog::VisualNames(const QTableWidget& grid)
{
    QStringList names;
    for (int visual = 0; visual < grid.columnCount(); ++visual) {
        names << grid.item(0, grid.horizontalHeader()->logicalIndex(visual))->text();
    }
    return names;
}

void TTestFeedbackOptionsDialog::Tick(QWidget& dialog, const QString& name, bool ticked)
{
    // The match is exact, so a name that is merely part of another caption does not count.
    const QList<QListWidgetItem*> items = Child<QListWidget>(dialog, "clbColumns")->findItems(name, Qt::MatchExactly);
    // A failure here marks the test as failed but returns only from this helper; the caller
    // carries on.
    QVERIFY(items.size() == 1);
    items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TTestFeedbackOptionsDialog::aFreshStoreShowsFourEqualColumns_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

void TTestFeedbackOptionsDialog::aFreshStoreShowsFourEqualColumns()
{
    QFETCH(TSqlDialectKind, kind);
    if (!Open(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    const auto dialog = Dialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Student Feedback Report Options"));
    const auto* grid = Child<QTableWidget>(*dialog, "sgdColumns");
    // The grid opens in its own order, which differs from the order of the tick list checked
    // below.
    QCOMPARE(VisualNames(*grid),
             (QStringList {QStringLiteral("Your Score"),
                           QStringLiteral("Max Score"),
                           QStringLiteral("Performance"),
                           QStringLiteral("Station")}));
    for (int column = 0; column < grid->columnCount(); ++column) {
        // Each of the four columns gets a quarter of the grid less a line width on either side.
        QCOMPARE(grid->columnWidth(column), TFeedbackOptions::GridWidth / 4 - 2 * TFeedbackOptions::GridLineWidth);
    }
    const auto* list = Child<QListWidget>(*dialog, "clbColumns");
    QCOMPARE(list->item(6)->text(), QStringLiteral("Learning Objectives"));
    QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(4)->checkState(), Qt::Checked);
    // One line break, so the default rubric is two lines long.
    QCOMPARE(Child<QPlainTextEdit>(*dialog, "memRubric")->toPlainText().count(QLatin1Char('\n')), 1);
    QCOMPARE(Child<QTabWidget>(*dialog, "pgcFeedback")->currentWidget()->objectName(), QStringLiteral("tbsPercentile"));
}

void TTestFeedbackOptionsDialog::columnChangesLandInTheKeys_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    // "untick:<name>", "tick:<name>", "drag:<from>:<to>" (visual columns), "size:<visual>:<pixels>".
    QTest::addColumn<QStringList>("steps");
    // Only the keys named in a row are compared; a row lists those its steps should move, plus
    // some that should stay.
    QTest::addColumn<TKeys>("keys");
    const int equal = TFeedbackOptions::GridWidth / 4 - 2 * TFeedbackOptions::GridLineWidth;
    // Each case is added once per dialect, so the four below make eight rows.
    for (const auto& [kind, dialect] :
         {std::pair {TSqlDialectKind::skSQLite, "SQLite"}, std::pair {TSqlDialectKind::skPostgreSQL, "PostgreSQL"}}) {
        // The start is Your Score 0, Max Score 1, Performance 2, Station 3. Moving 3 to 0 pushes
        // the other three along by one.
        QTest::addRow("%s: Station dragged first", dialect) << kind << QStringList {QStringLiteral("drag:3:0")}
                                                            << TKeys {{QStringLiteral("StationCol"), 0},
                                                                      {QStringLiteral("YourScoreCol"), 1},
                                                                      {QStringLiteral("MaxScoreCol"), 2},
                                                                      {QStringLiteral("PerformanceCol"), 3}};
        // An unticked column is stored as -1 and those after it close up: Performance goes from 2
        // to 1 and Station from 3 to 2. The widths are not shared out again, so Station keeps its
        // quarter.
        QTest::addRow("%s: the second of four unticked", dialect)
            << kind << QStringList {QStringLiteral("untick:Max Score")}
            << TKeys {{QStringLiteral("YourScoreCol"), 0},
                      {QStringLiteral("MaxScoreCol"), -1},
                      {QStringLiteral("PerformanceCol"), 1},
                      {QStringLiteral("StationCol"), 2},
                      {QStringLiteral("StationWidth"), equal}};
        // Positions 0 to 3 are taken, so the new column gets 4, with the same width as the first
        // four.
        QTest::addRow("%s: a ticked column comes last", dialect)
            << kind << QStringList {QStringLiteral("tick:Result")}
            << TKeys {{QStringLiteral("ResultCol"), 4}, {QStringLiteral("ResultWidth"), equal}};
        // After the drag, visual column 1 is Your Score, so it is the one set to 200. The tick
        // then adds Pass Mark at 4 without undoing the order or the width.
        QTest::addRow("%s: a drag and a resize survive a tick", dialect)
            << kind
            << QStringList {QStringLiteral("drag:3:0"), QStringLiteral("size:1:200"), QStringLiteral("tick:Pass Mark")}
            << TKeys {{QStringLiteral("StationCol"), 0},
                      {QStringLiteral("YourScoreCol"), 1},
                      {QStringLiteral("YourScoreWidth"), 200},
                      {QStringLiteral("PassMarkCol"), 4}};
    }
}

void TTestFeedbackOptionsDialog::columnChangesLandInTheKeys()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(QStringList, steps);
    QFETCH(TKeys, keys);
    if (!Open(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    const auto dialog = Dialog();
    auto* grid = Child<QTableWidget>(*dialog, "sgdColumns");
    for (const QString& step : steps) {
        // The colon separates the parts, so a column name used in a step must not contain one.
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts[0] == QStringLiteral("tick") || parts[0] == QStringLiteral("untick")) {
            Tick(*dialog, parts[1], parts[0] == QStringLiteral("tick"));
        } else if (parts[0] == QStringLiteral("drag")) {
            // moveSection() takes visual positions as the steps give them, but resizeSection()
            // below wants a logical index, hence the translation there.
            grid->horizontalHeader()->moveSection(parts[1].toInt(), parts[2].toInt());
        } else {
            grid->horizontalHeader()->resizeSection(grid->horizontalHeader()->logicalIndex(parts[1].toInt()),
                                                    parts[2].toInt());
        }
    }
    // The keys are written on OK, so every step has to be done before this and every lookup comes
    // after it.
    dialog->accept();
    for (const auto& [key, value] : keys) {
        QCOMPARE(Stored(Section, key), QString::number(value));
    }
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

// Unticks three of the four opening columns, which is allowed, and then the last one, which must
// be refused with a message, its tick put back and the column still in the grid.
void TTestFeedbackOptionsDialog::theLastColumnCannotBeUnticked()
{
    Open(TSqlDialectKind::skSQLite);
    const auto dialog = Dialog();
    for (const QString& name : {QStringLiteral("Your Score"), QStringLiteral("Max Score"), QStringLiteral("Station")}) {
        Tick(*dialog, name, false);
    }
    // Queued only now, as the three earlier changes should raise no box; the count of one below
    // confirms it.
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    Tick(*dialog, QStringLiteral("Performance"), false);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Must have at least one column"));
    // The column's enumerator serves as its row in the tick list.
    QCOMPARE(Child<QListWidget>(*dialog, "clbColumns")->item(fcPerformance)->checkState(), Qt::Checked);
    QCOMPARE(VisualNames(*Child<QTableWidget>(*dialog, "sgdColumns")), QStringList {QStringLiteral("Performance")});
    dialog->accept();
    // As the only column left, Performance moves up from its opening position 2 to 0, while the
    // others are stored as -1.
    QCOMPARE(Stored(Section, QStringLiteral("PerformanceCol")), QStringLiteral("0"));
    QCOMPARE(Stored(Section, QStringLiteral("StationCol")), QStringLiteral("-1"));
}

void TTestFeedbackOptionsDialog::theSpecialTabHidesWithoutSpecialAreasAndKeepsItsTexts_data()
{
    QTest::addColumn<int>("specials");
    QTest::addRow("no special areas") << 0;
    QTest::addRow("two special areas") << 2;
}

// Checks that OK gives back the special texts unchanged whether or not their tab was visible, so
// an examination without special areas does not wipe them.
void TTestFeedbackOptionsDialog::theSpecialTabHidesWithoutSpecialAreasAndKeepsItsTexts()
{
    QFETCH(int, specials);
    Open(TSqlDialectKind::skSQLite);
    FStore->WriteString(QStringLiteral("Special"), QStringLiteral("Header1"), QStringLiteral("Why"));
    // Header2 is left out on purpose: the text after the gap must keep its number and not move up
    // or get lost.
    FStore->WriteString(QStringLiteral("Special"), QStringLiteral("Header3"), QStringLiteral("After a gap"));
    FStore->WriteString(QStringLiteral("Special"), QStringLiteral("Footer1"), QStringLiteral("End"));
    FStore->UpdateFile();
    FOSCE.fSheetDef->fNoOfSpecials = specials;
    const auto dialog = Dialog();
    const auto* pages = Child<QTabWidget>(*dialog, "pgcFeedback");
    // A hidden tab keeps its page and index, so indexOf() finds it in both rows and only its
    // visibility differs.
    QCOMPARE(pages->isTabVisible(pages->indexOf(Child<QWidget>(*dialog, "tbsSpecial"))), specials > 0);
    dialog->accept();
    QCOMPARE(Stored(QStringLiteral("Special"), QStringLiteral("Header1")), QStringLiteral("Why"));
    QCOMPARE(Stored(QStringLiteral("Special"), QStringLiteral("Header2")), QString());
    QCOMPARE(Stored(QStringLiteral("Special"), QStringLiteral("Header3")), QStringLiteral("After a gap"));
    QCOMPARE(Stored(QStringLiteral("Special"), QStringLiteral("Footer1")), QStringLiteral("End"));
}

// The tick decides whether a number of letters applies: 0 stands for no limit and goes with a
// disabled spin box, while a ticked box needs at least 1.
void TTestFeedbackOptionsDialog::showOnlyFirstGovernsTheLetters()
{
    Open(TSqlDialectKind::skSQLite);
    // The dialog reads through this same store object, so the value is found without a call to
    // UpdateFile().
    FStore->WriteInteger(Section, QStringLiteral("ObjectiveLetters"), 4);
    const auto dialog = Dialog();
    auto* tick = Child<QCheckBox>(*dialog, "cbObjectiveLetters");
    auto* letters = Child<QSpinBox>(*dialog, "seObjectiveLetters");
    QVERIFY(tick->isChecked());
    QCOMPARE(letters->value(), 4);
    QVERIFY(letters->isEnabled());

    tick->click();
    QVERIFY(!letters->isEnabled());
    QCOMPARE(letters->value(), 0);
    tick->click();
    QVERIFY(letters->isEnabled());
    // Ticking again starts from 1; the earlier 4 was given up when the box was cleared.
    QCOMPARE(letters->value(), 1);
    QCOMPARE(letters->minimum(), 1);
    // Leaves the box clear, so that OK has to store 0 over the 4 written at the start.
    tick->click();
    dialog->accept();
    QCOMPARE(Stored(Section, QStringLiteral("ObjectiveLetters")), QStringLiteral("0"));
}

VT_QTEST_MAIN(TTestFeedbackOptionsDialog)
#include "TestFeedbackOptionsDialog.moc"
