/*
 * Checks the dialog that moves old audit entries out of the database into a text file. Each test
 * starts on its own SQLite database with the full schema, fills the audit table with entries of
 * chosen ages, and gives the dialog a TAudit on that database. The tests then drive the dialog
 * through its setters and its OK button, and judge it by the entries found, the file, the rows
 * left and the message boxes counted.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/Audit.h"
#include "data/UpgradeDatabase.h"
#include "data/ui/frmAuditMaintain.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

class TTestAuditMaintain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countText_data();
    void countText();
    void nothingOldKeepsOKDisabled();
    void okArchivesTheOldEntries();
    void aFailedArchiveKeepsTheDialogOpen();

private:
    void AddEntry(int monthsAgo);
    int Rows();

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
};

void TTestAuditMaintain::init()
{
    // The answers and counters of TMessageBox are static, so what an earlier test left there would
    // otherwise reach this one.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
}

void TTestAuditMaintain::cleanup()
{
    // Torn down in the reverse order of init, the database before the home folder.
    FDatabase.reset();
    FHome.reset();
}

void TTestAuditMaintain::AddEntry(int monthsAgo)
{
    // The age is counted back from the current time, so the tests keep their meaning on whatever
    // day they run.
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO audit (datetime, username, comment) VALUES (?, 'zoe', 'entry')"),
            {FDatabase->Dialect().DateTimeValue(QDateTime::currentDateTime().addMonths(-monthsAgo))});
}

int TTestAuditMaintain::Rows()
{
    return SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM audit")).toInt();
}

void TTestAuditMaintain::countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("text");
    // The two nouns take their plural independently: 0 and 12 give "entries", 1 gives "entry", and
    // the month count follows the same rule.
    QTest::addRow("none") << 0 << 3 << QStringLiteral("Found 0 Audit Log entries older than 3 months.");
    QTest::addRow("one") << 1 << 1 << QStringLiteral("Found 1 Audit Log entry older than 1 month.");
    QTest::addRow("many") << 12 << 6 << QStringLiteral("Found 12 Audit Log entries older than 6 months.");
}

void TTestAuditMaintain::countText()
{
    QFETCH(int, count);
    QFETCH(int, months);
    QFETCH(QString, text);
    QCOMPARE(TfrmAuditMaintain::FoundText(count, months), text);
}

void TTestAuditMaintain::nothingOldKeepsOKDisabled()
{
    // One month is well inside the preset limit of three, so the table is not empty and yet
    // nothing counts as old.
    AddEntry(1);
    TAudit audit(FDatabase->Db());
    TfrmAuditMaintain dialog;
    dialog.SetAudit(&audit);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Audit Maintenance"));
    QCOMPARE(dialog.Months(), 3);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbCount"))->text(),
             QStringLiteral("Found 0 Audit Log entries older than 3 months."));
    QVERIFY(!dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK->isEnabled());
    QVERIFY(dialog.FileName().endsWith(QStringLiteral(".txt")));
    QVERIFY(dialog.FileName().contains(QStringLiteral(" Audit Log ")));
}

void TTestAuditMaintain::okArchivesTheOldEntries()
{
    AddEntry(5);
    AddEntry(4);
    AddEntry(1);
    TAudit audit(FDatabase->Db());
    TfrmAuditMaintain dialog;
    dialog.SetAudit(&audit);
    dialog.show();
    // Of the ages 5, 4 and 1, two exceed the preset 3 months; with a limit of 6 none does. The
    // count has to follow SetMonths at once.
    QCOMPARE(dialog.Found(), 2);
    dialog.SetMonths(6);
    QCOMPARE(dialog.Found(), 0);
    dialog.SetMonths(3);
    QPushButton* ok = dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK;
    QVERIFY(ok->isEnabled());
    // Two entries are still found here, so it is the empty file name alone that disables OK.
    dialog.SetFileName(QString());
    QVERIFY(!ok->isEnabled());
    // The test does not create "new folder", so archiving has to.
    const QString name = FDatabase->TempPath() + QStringLiteral("/new folder/audit.txt");
    dialog.SetFileName(name);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(name));
    // Three entries less the two archived leaves the one that is a month old.
    QCOMPARE(Rows(), 1);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestAuditMaintain::aFailedArchiveKeepsTheDialogOpen()
{
    AddEntry(5);
    TAudit audit(FDatabase->Db());
    TfrmAuditMaintain dialog;
    dialog.SetAudit(&audit);
    dialog.show();
    // A folder where the file should go: the archive cannot be written.
    const QString name = FDatabase->TempPath() + QStringLiteral("/taken.txt");
    QVERIFY(QDir().mkpath(name));
    dialog.SetFileName(name);
    // Answers the message that the failed archive brings up, so the click can return without a
    // person.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    QTest::mouseClick(dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK, Qt::LeftButton);
    QVERIFY(TMessageBox::ShownCount() >= 1);
    QVERIFY2(dialog.isVisible(), "the user can choose another file");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The entry must survive: rows may leave the table only once they are in the file.
    QCOMPARE(Rows(), 1);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below
// for the test to link.
VT_QTEST_MAIN(TTestAuditMaintain)
#include "TestAuditMaintain.moc"
