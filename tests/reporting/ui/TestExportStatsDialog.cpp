/*
 * Runs TfrmExportStats twice over one SQLite examination, first cancelled and then confirmed, and
 * reads the stored section back after each pass. init() builds the database, session and FOSCE and
 * sets the labels that the list captions are made of. Those captions are also the keys of the
 * section, so a label ties what is seen to what is stored. The test seeds the section itself,
 * including a key the dialog does not list, to show that OK merges its values into the section.
 */
#include <memory>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "foundation/DatabaseIniFile.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ui/frmExportStats.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// "Export Statistics" over a SQLite examination: the lists named with the examination's labels and checked from
// "Export Stats", the proposed file, and OK writing its keys beside the section's others.
class TTestExportStatsDialog : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsReadTheSectionAndOkWritesItWithoutErasingIt();

private:
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TOSCE> FOSCE;
};

void TTestExportStatsDialog::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    MakeSession(*FDatabase);
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->SetExportDir(QStringLiteral("/exports/"));
    FOSCE = std::make_unique<TOSCE>(FGlobals.get());
    FOSCE->fExamNo = 5;
    FOSCE->fFileName = QStringLiteral("Finals");
    FGlobals->SetCurrentExam(5);
    FGlobals->GetExamGlobals(5, {}, true);
    // Set after GetExamGlobals(), so that these labels are the ones in force when the dialog
    // opens. "Post" gives "Post Statistics" and "Student" gives "Number of Students who Passed".
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    FGlobals->ExamSettings().StationLabel = QStringLiteral("Post");
}

void TTestExportStatsDialog::cleanup()
{
    // Goes first because it was built over the pointer held by FGlobals, which belongs to the
    // session closed next.
    FOSCE.reset();
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

void TTestExportStatsDialog::listsReadTheSectionAndOkWritesItWithoutErasingIt()
{
    const QString section = QStringLiteral("Export Stats");
    TDatabaseIniFile* ini = FGlobals->ExamIni();
    QVERIFY(ini != nullptr);
    // The first two keys match captions in the object and statistics lists and must come up
    // checked. "Kept" matches none and only has to survive.
    ini->WriteBool(section, QStringLiteral("Post Statistics"), true);
    ini->WriteBool(section, QStringLiteral("Facility"), true);
    ini->WriteString(section, QStringLiteral("Kept"), QStringLiteral("yes"));
    // Brings the seeded values into the database before any dialog opens. After Cancel the
    // separate reader below must find them there.
    ini->UpdateFile();
    // Cancel comes first because the second pass expects the same starting ticks again; a
    // cancelled dialog that stored anything would fail there too.
    for (const bool confirm : {false, true}) {
        TfrmExportStats dialog;
        dialog.SetOSCE(FOSCE.get());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Statistics"));
        auto* objects = dialog.findChild<QTreeWidget*>(QStringLiteral("lvObjects"));
        auto* stats = dialog.findChild<QTreeWidget*>(QStringLiteral("lvStats"));
        QCOMPARE(objects->headerItem()->text(0), QStringLiteral("Objects"));
        QCOMPARE(objects->topLevelItemCount(), 4);
        QCOMPARE(objects->topLevelItem(1)->text(0), QStringLiteral("Post Statistics"));
        QCOMPARE(objects->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(objects->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(stats->topLevelItemCount(), 6);
        QCOMPARE(stats->topLevelItem(1)->text(0), QStringLiteral("Number of Students who Passed"));
        QCOMPARE(stats->topLevelItem(3)->checkState(0), Qt::Checked);
        QCOMPARE(dialog.ExportFileName(), QStringLiteral("/exports/Finals Statistics.csv"));

        // One tick is taken away and one is added, so OK is checked for writing false over a
        // stored true as well as for adding a new true.
        objects->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        stats->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkFieldNames"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFileName"))->setText(QStringLiteral("/elsewhere/s.csv"));
        if (confirm) {
            dialog.accept();
            QCOMPARE(dialog.ExportFileName(), QStringLiteral("/elsewhere/s.csv"));
        } else {
            dialog.reject();
        }
        TDatabaseIniFile stored(FDatabase->Db());
        stored.ChangeRoot(ini->Root(), true);
        // Seeded as true and unticked in the dialog: Cancel leaves it true and OK makes it false,
        // hence the negation.
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Post Statistics"), false), !confirm);
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Number of Students"), false), confirm);
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Field Names"), false), confirm);
        // Neither value was touched in the window, so both must read the same after either ending;
        // clearing the section on OK would lose "Kept".
        QCOMPARE(stored.ReadBool(section, QStringLiteral("Facility"), false), true);
        QCOMPARE(stored.ReadString(section, QStringLiteral("Kept"), QString()), QStringLiteral("yes"));
    }
}

VT_QTEST_MAIN(TTestExportStatsDialog)
#include "TestExportStatsDialog.moc"
