/*
 * Drives TfrmExport against a SQLite database that init() builds afresh for each test function and
 * data row. A mode is chosen by setters called before show(), and the tests then reach the widgets
 * by object name. What the window shows is compared with the data row. What it saved is read back
 * through a separate TDatabaseIniFile moved to the session's root, so the checks do not lean on
 * objects the dialog used. The database, the session, and FOSCE build on one another in that
 * order, and cleanup() undoes them in reverse.
 */
#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ui/frmExport.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// "Export Scores" in each of its modes over a SQLite examination with candidates, examiners and responses: the
// captions, the columns and switches shown, and OK writing the mode's section of the examination's settings.
class TTestExportDialog : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachModeShowsItsCaptionColumnsAndSwitches_data();
    void eachModeShowsItsCaptionColumnsAndSwitches();
    void okWritesTheModesSectionAndCancelNothing();
    void aListWithNoColumnTickedSaysSoAndStaysOpen_data();
    void aListWithNoColumnTickedSaysSoAndStaysOpen();

private:
    // Searches the whole widget tree by objectName and type together and yields null when either
    // differs. Callers use the result at once, so the names passed here have to follow the form's.
    template <typename T> T* Child(const QWidget& dialog, const char* name) const
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // Made in this order by init() and released in reverse by cleanup(). FOSCE is built over the
    // raw pointer held by the fixture's FGlobals, so it must not outlive the session.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TOSCE> FOSCE;
};

void TTestExportDialog::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    // A failing QVERIFY returns from init() and QtTest then skips the test function, so no test
    // runs over a half-prepared database.
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    MakeSession(*FDatabase);
    // An empty optional is the outcome the tests need here; any value stops the set-up.
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    // The trailing slash matters: the proposed file compared later is this text, then "Finals",
    // then " Scores.csv".
    FGlobals->SetExportDir(QStringLiteral("/exports/"));
    FOSCE = std::make_unique<TOSCE>(FGlobals.get());
    FOSCE->fExamNo = 5;
    FOSCE->fFileName = QStringLiteral("Finals");
    // The three rows hang together by number: response candref 1 is this candidate, and examinerno
    // 11 is the candref of the examiner below. All carry examno 5, the number given to FOSCE and
    // to SetCurrentExam().
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, startstn) VALUES (5, 1, 'N1', "
                           "'Zed', 1)"));
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, startstn) VALUES (5, 11, "
                           "'E11', 'Eve', -1)"));
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                           "responseno, score, responses, scanned) VALUES (5, 1, 1, 1, 11, 1, 1, 1, 'A', 1)"));
    FGlobals->SetCurrentExam(5);
    FGlobals->GetExamGlobals(5, {}, true);
    // Assigned again after GetExamGlobals(), so that "Student" is in force for the captions
    // whatever that call left in the settings.
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    FGlobals->UpdateExamRecords();
}

void TTestExportDialog::cleanup()
{
    // FOSCE holds the pointer to FGlobals and goes before the session closes; the database goes
    // only after the session made over it.
    FOSCE.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

// The first four columns choose the mode and the rest hold what the window must then show.
void TTestExportDialog::eachModeShowsItsCaptionColumnsAndSwitches_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<bool>("results");
    QTest::addColumn<bool>("examiners");
    QTest::addColumn<bool>("scores");
    QTest::addColumn<QString>("caption");
    // Empty means the mode has no column list: the test expects the list hidden and skips the
    // checks on its items.
    QTest::addColumn<QString>("lastColumn");
    // Shown: field names, rest stations, separate files, absentees, exam statistics, total score order.
    QTest::addColumn<QList<bool>>("shown");
    // The one row that expects the separate files switch. Exam statistics is its only hidden
    // switch, the reverse of the results list, which shows statistics but no field names, rest
    // stations or separate files.
    QTest::addRow("score export") << true << true << false << false << QStringLiteral("Export Student Scores")
                                  << QStringLiteral("Capped Exam Percentage Score")
                                  << QList<bool> {true, true, true, true, false, true};
    // With scores set, the group of score choices takes the place of the column list, and field
    // names is the only one of the six switches left.
    QTest::addRow("examiners' scores") << true << false << false << true << QStringLiteral("Export Examiners' Scores")
                                       << QString() << QList<bool> {true, false, false, false, false, false};
    QTest::addRow("results list") << false << true << false << false << QStringLiteral("List Student Scores")
                                  << QStringLiteral("Capped Exam Percentage Score")
                                  << QList<bool> {false, false, false, true, true, true};
    QTest::addRow("candidate list") << false << false << false << false << QStringLiteral("List Students")
                                    << QStringLiteral("Start Station")
                                    << QList<bool> {false, false, false, false, false, false};
    // Asking for results together with examiners must change nothing: the row expects an examiner
    // list without absentees, statistics or the total score order.
    QTest::addRow("examiner list, results asked")
        << false << true << true << false << QStringLiteral("List Examiner") << QStringLiteral("Circuit")
        << QList<bool> {false, false, false, false, false, false};
}

void TTestExportDialog::eachModeShowsItsCaptionColumnsAndSwitches()
{
    QFETCH(bool, exporting);
    QFETCH(bool, results);
    QFETCH(bool, examiners);
    QFETCH(bool, scores);
    QFETCH(QString, caption);
    QFETCH(QString, lastColumn);
    QFETCH(QList<bool>, shown);

    TfrmExport dialog;
    dialog.SetOSCE(FOSCE.get());
    dialog.SetExporting(exporting);
    dialog.SetResults(results);
    dialog.SetExaminers(examiners);
    dialog.SetScores(scores);
    // isVisible() is true only once the window and every parent of the widget are shown, so the
    // visibility checks have to come after this call.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    auto* list = Child<QListWidget>(dialog, "lvFields");
    QCOMPARE(list->isVisible(), !lastColumn.isEmpty());
    QCOMPARE(Child<QGroupBox>(dialog, "rgpScores")->isVisible(), scores);
    if (!lastColumn.isEmpty()) {
        // The first column is named with the examination's label for candidates, but with a fixed
        // word for examiners.
        QCOMPARE(list->item(0)->text(),
                 examiners ? QStringLiteral("Examiner Number") : QStringLiteral("Student Number"));
        QCOMPARE(list->item(list->count() - 1)->text(), lastColumn);
    }
    // The order must match the list in the "shown" column, since the two are compared position by
    // position.
    const QList<bool> visible = {Child<QCheckBox>(dialog, "chkFieldNames")->isVisible(),
                                 Child<QCheckBox>(dialog, "chkRestStations")->isVisible(),
                                 Child<QCheckBox>(dialog, "chkSeparate")->isVisible(),
                                 Child<QCheckBox>(dialog, "chkAbsentees")->isVisible(),
                                 Child<QCheckBox>(dialog, "chkExamStats")->isVisible(),
                                 Child<QRadioButton>(dialog, "rbSort3")->isVisible()};
    QCOMPARE(visible, shown);
    QCOMPARE(Child<QLineEdit>(dialog, "edtFileName")->isVisible(), exporting);
    // The proposed name is the same in each mode, even where the edit for it is hidden.
    QCOMPARE(dialog.ExportFileName(), QStringLiteral("/exports/Finals Scores.csv"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbSort1")->text(),
             examiners ? QStringLiteral("Examiner Number") : QStringLiteral("Student Number"));
    if (scores) {
        QCOMPARE(Child<QRadioButton>(dialog, "rbScores1")->text(), QStringLiteral("Station Scores by Examiner"));
    }
    dialog.reject();
}

// Cancel runs first, on the same database as OK. In the other order the values OK stored would
// still be there when the cancelled pass expects false.
void TTestExportDialog::okWritesTheModesSectionAndCancelNothing()
{
    const QString section = QStringLiteral("Export Options");
    for (const bool confirm : {false, true}) {
        TfrmExport dialog;
        dialog.SetOSCE(FOSCE.get());
        dialog.SetExporting(true);
        dialog.SetResults(true);
        dialog.show();
        auto* list = Child<QListWidget>(dialog, "lvFields");
        // The caption of a column doubles as its key in the section, which is why the item's text
        // is used to read it back below.
        list->item(1)->setCheckState(Qt::Checked);
        // Short names can be ticked from code while disabled. Ticking field names only enables the
        // box; the earlier tick stays and is what OK stores.
        Child<QCheckBox>(dialog, "chkShortNames")->setChecked(true);
        QVERIFY(!Child<QCheckBox>(dialog, "chkShortNames")->isEnabled());
        Child<QCheckBox>(dialog, "chkFieldNames")->setChecked(true);
        QVERIFY(Child<QCheckBox>(dialog, "chkShortNames")->isEnabled());
        Child<QRadioButton>(dialog, "rbSort2")->setChecked(true);
        Child<QLineEdit>(dialog, "edtFileName")->setText(QStringLiteral("/elsewhere/x.csv"));
        if (confirm) {
            dialog.accept();
        } else {
            dialog.reject();
        }
        // Opened after the dialog has finished and moved to the same root as the session's
        // settings, so it reads what reached the database.
        TDatabaseIniFile stored(FDatabase->Db());
        stored.ChangeRoot(FGlobals->ExamIni()->Root(), true);
        // The default of false makes a missing key and a stored false look alike, so after Cancel
        // this holds either way; after OK only a stored true passes.
        QCOMPARE(stored.ReadBool(section, list->item(1)->text(), false), confirm);
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Short Names"), false), confirm);
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Field Names"), false), confirm);
        if (confirm) {
            QCOMPARE(dialog.SortOrder(), cstName);
            QCOMPARE(dialog.ExportFileName(), QStringLiteral("/elsewhere/x.csv"));
        }
    }
}

// "asked" marks the modes where OK with nothing ticked must be refused; "section" is where that
// mode keeps its columns, a different one in each row.
void TTestExportDialog::aListWithNoColumnTickedSaysSoAndStaysOpen_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<bool>("results");
    QTest::addColumn<bool>("examiners");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("asked");
    QTest::addRow("candidate list") << false << false << false << QStringLiteral("Candidate Report Options") << true;
    QTest::addRow("examiner list") << false << false << true << QStringLiteral("Examiner Report Options") << true;
    // The results list prints the totals and the score export its scores whatever columns are ticked.
    QTest::addRow("results list") << false << true << false << QStringLiteral("Candidate Results Options") << false;
    QTest::addRow("score export") << true << true << false << QStringLiteral("Export Options") << false;
}

// The candidate and examiner lists print only the columns ticked: OK with none ticked says so, keeps the window open
// and stores nothing; one column ticked prints.
void TTestExportDialog::aListWithNoColumnTickedSaysSoAndStaysOpen()
{
    QFETCH(bool, exporting);
    QFETCH(bool, results);
    QFETCH(bool, examiners);
    QFETCH(QString, section);
    QFETCH(bool, asked);
    // The counters are static and outlast a row, so without the reset a box from an earlier row
    // would be counted here.
    TMessageBox::ResetCounters();
    TfrmExport dialog;
    dialog.SetOSCE(FOSCE.get());
    dialog.SetExporting(exporting);
    dialog.SetResults(results);
    dialog.SetExaminers(examiners);
    dialog.show();
    auto* list = Child<QListWidget>(dialog, "lvFields");
    // Checks the starting point: were a column ticked by default, the click below would not test
    // an empty choice.
    for (int row = 0; row < list->count(); ++row) {
        QCOMPARE(list->item(row)->checkState(), Qt::Unchecked);
    }
    // Queued before the click because the box comes up while the click is still being handled.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // Clicks the real button rather than calling accept(), so the link from the button to the
    // dialog's check is covered as well.
    QTest::mouseClick(Child<QDialogButtonBox>(dialog, "fraButtons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Opens a new reader on each call, since it runs both before and after the second OK. It asks
    // whether the key exists, not whether it is true: the results list and score export store
    // their columns even when unticked.
    const auto stored = [this, &section, list] {
        TDatabaseIniFile ini(FDatabase->Db());
        ini.ChangeRoot(FGlobals->ExamIni()->Root(), true);
        return ini.ValueExists(section, list->item(0)->text());
    };
    // A refusal means one box, an open window and no key. Otherwise there is no box, the window
    // closes and the key exists.
    QCOMPARE(TMessageBox::ShownCount(), asked ? 1 : 0);
    QCOMPARE(dialog.isVisible(), asked);
    QCOMPARE(stored(), !asked);
    if (asked) {
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Please tick at least one column for the list to print."));
        list->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(Child<QDialogButtonBox>(dialog, "fraButtons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Still one: the second OK, with a column ticked, must not ask again.
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(stored());
    }
}

VT_QTEST_MAIN(TTestExportDialog)
#include "TestExportDialog.moc"
