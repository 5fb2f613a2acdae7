/*
 * Checks the upgrade dialog on its own and as part of a real database upgrade. The first tests
 * build a TfrmUpgrade from Setup(), give it a callback as its work and click its buttons. The last
 * two call UpgradeDatabaseIfNeeded() on an SQLite test database, where the dialog is created out
 * of the test's reach and runs modally. Clicks for a modal dialog are therefore queued on a zero
 * timer before the blocking call, and message box answers are queued in advance too.
 */
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/UpgradeDatabase.h"
#include "data/ui/UpgradeDialogs.h"
#include "data/ui/frmUpgrade.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"

class TTestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void texts_data();
    void texts();
    void installRunsTheWorkAndCloses();
    void upgradeAsksFirst_data();
    void upgradeAsksFirst();
    void quitCancels();
    void dialogInstallsANewDatabase();
    void failingStepKeepsTheDialogOpen();

private:
    static TfrmUpgrade* OpenDialog();
    static void ClickWhenShown(const char* button);
};

namespace
{
    // The names given here reappear in the expected texts of the tests. MajorUpgradeText is filled
    // in even when majorUpgrade is false, so texts() can show that the flag, not the presence of a
    // text, decides whether the label appears.
    TUpgradeDialogSetup Setup(bool upgradeMode, bool majorUpgrade)
    {
        TUpgradeDialogSetup setup;
        setup.ApplicationName = QStringLiteral("Vantrel");
        setup.DatabaseName = QStringLiteral("Exams");
        setup.UpgradeMode = upgradeMode;
        setup.MajorUpgrade = majorUpgrade;
        setup.MajorUpgradeText = QStringLiteral("Everything changes.");
        return setup;
    }
} // namespace

void TTestUpgrade::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

// Finds the dialog among the application's top-level windows, because the code that runs it hands
// out no pointer. Hidden dialogs are skipped, and nullptr means that none is on screen.
TfrmUpgrade* TTestUpgrade::OpenDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<TfrmUpgrade*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Presses a button of the upgrade dialog once its modal loop runs.
void TTestUpgrade::ClickWhenShown(const char* button)
{
    // The timer fires on the first pass of an event loop, which is the dialog's own, so this has
    // to be called before exec() or the upgrade. Only the pointer to the name is captured, so the
    // name must still exist then; the callers pass string literals.
    QTimer::singleShot(0, [button] {
        TfrmUpgrade* dialog = OpenDialog();
        // A failing QVERIFY leaves only this lambda, not the test function that queued it.
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    });
}

void TTestUpgrade::texts_data()
{
    QTest::addColumn<bool>("upgradeMode");
    QTest::addColumn<bool>("majorUpgrade");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("important");

    QTest::addRow("installation") << false << false << QStringLiteral("Database Installation")
                                  << QStringLiteral(
                                         "The 'Exams' database needs to be updated.\r\nIf you wish to update "
                                         "the database now, press the 'Start' button.\r\nIf you wish to "
                                         "update the database later, press the 'Quit' button.")
                                  << false;
    // Both upgrade rows share this text, since a major upgrade only adds the two extra labels.
    const QString upgradeInfo = QStringLiteral(
        "The Exams database needs to be converted before it can be used.\r\n\r\nMake sure a backup of the database is "
        "made before upgrading. Please consult your network administrator for further details.\r\n\r\nIf you wish to "
        "convert the database now, press the Start button.\r\nIf you wish to upgrade later, press the Quit button.");
    QTest::addRow("upgrade") << true << false << QStringLiteral("Database Upgrade") << upgradeInfo << false;
    QTest::addRow("major upgrade") << true << true << QStringLiteral("Database Upgrade") << upgradeInfo << true;
}

void TTestUpgrade::texts()
{
    QFETCH(bool, upgradeMode);
    QFETCH(bool, majorUpgrade);
    QFETCH(QString, caption);
    QFETCH(QString, info);
    QFETCH(bool, important);

    TfrmUpgrade dialog(Setup(upgradeMode, majorUpgrade));
    // Child widgets report isVisible() as false until their window is shown, so the label checks
    // below need this.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbInfo"))->text(), info);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbImportant"))->isVisible(), important);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbImportant"))->text(), QStringLiteral("IMPORTANT"));
    auto* major = dialog.findChild<QLabel*>(QStringLiteral("lbMajorUpgrade"));
    QCOMPARE(major->isVisible(), important);
    if (important) {
        QCOMPARE(major->text(), QStringLiteral("Everything changes."));
    }
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbProgress"))->text(), QStringLiteral("Progress"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnStart"))->text(), QStringLiteral("Start"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnQuit"))->text(), QStringLiteral("Quit"));
}

void TTestUpgrade::installRunsTheWorkAndCloses()
{
    TfrmUpgrade dialog(Setup(false, false));
    bool buttonsOffDuringWork = false;
    // The work runs inside the click on Start, so capturing the local flag by reference is enough.
    dialog.SetOnStart([&](TfrmUpgrade& form) {
        // The buttons are sampled from within the callback, because the test itself gets control
        // back only when the work is over.
        buttonsOffDuringWork = !form.findChild<QPushButton*>(QStringLiteral("btnStart"))->isEnabled()
                               && !form.findChild<QPushButton*>(QStringLiteral("btnQuit"))->isEnabled();
        form.SetProgressMax(100);
        form.SetText(QStringLiteral("Creating tables..."));
        form.SetProgress(42);
        form.Done();
    });
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnStart")), Qt::LeftButton);
    QVERIFY(buttonsOffDuringWork);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Done() leaves the bar at 42 of 100 instead of filling it, and the last progress and text can
    // still be read after the dialog has closed.
    QCOMPARE(dialog.Progress(), 42);
    QCOMPARE(dialog.Text(), QStringLiteral("Creating tables..."));
    QCOMPARE(dialog.findChild<QProgressBar*>(QStringLiteral("pbProgress"))->value(), 42);
    // An installation starts without a confirmation, unlike the upgrade in the next test.
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestUpgrade::upgradeAsksFirst_data()
{
    // The answer is stored as int, which needs no metatype registration, and is cast back to a
    // button in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("runs");
    QTest::addRow("yes") << int(QMessageBox::Yes) << true;
    QTest::addRow("no") << int(QMessageBox::No) << false;
}

void TTestUpgrade::upgradeAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, runs);
    TfrmUpgrade dialog(Setup(true, false));
    bool ran = false;
    dialog.SetOnStart([&](TfrmUpgrade& form) {
        ran = true;
        form.Done();
    });
    TMessageBox::SetNextAnswers({QMessageBox::StandardButton(answer)});
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnStart")), Qt::LeftButton);
    // One confirmation is asked whichever way it is answered. Only after Yes does the callback run
    // and the dialog end as accepted.
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Are you sure you want to upgrade the Exams database? \r\nThis process is permanent and "
                            "the database will no longer be accessible by previous versions of Vantrel."));
    QCOMPARE(ran, runs);
    QCOMPARE(dialog.result(), int(runs ? QDialog::Accepted : QDialog::Rejected));
}

void TTestUpgrade::quitCancels()
{
    TfrmUpgrade dialog(Setup(false, false));
    bool ran = false;
    dialog.SetOnStart([&](TfrmUpgrade&) { ran = true; });
    // Has to be queued first, because exec() does not return until the dialog is closed.
    ClickWhenShown("btnQuit");
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!ran);
}

void TTestUpgrade::dialogInstallsANewDatabase()
{
    TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
    TUpgradeDialogs dialogs;
    ClickWhenShown("btnStart");
    bool isNew = false;
    // The flags are 0 and not ufSilent, so the upgrade goes through the dialog, and the queued
    // click on Start lets it proceed.
    QVERIFY(UpgradeDatabaseIfNeeded(database.Db(), 0, &isNew, {}, {}, &dialogs));
    QVERIFY(isNew);
    // 45 is the highest version a complete installation records, so this number has to move along
    // when a later version is added.
    QCOMPARE(SqlScalar(database.Db(), QStringLiteral("SELECT MAX(version) FROM version WHERE module = 'DB'")).toInt(),
             45);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestUpgrade::failingStepKeepsTheDialogOpen()
{
    TestSupport::TTestDatabase database(TSqlDialectKind::skSQLite);
    QSqlDatabase& db = database.Db();
    // Builds a complete database without any dialog, as the starting point for the damage done
    // next.
    QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
    // With these rows gone the highest recorded version is 24, so the next call sees a database
    // that still needs upgrading.
    ExecSql(db, QStringLiteral("DELETE FROM version WHERE module = 'DB' AND version >= 25"));
    // A view under this name gets in the way of the upgrade and makes its step fail.
    ExecSql(db, QStringLiteral("CREATE VIEW examsubtest AS SELECT 1 AS examno"));

    TUpgradeDialogs dialogs;
    // Answers the administrator login with success, so the run gets as far as the failing step.
    dialogs.SetAdministratorLogin([](QSqlDatabase&) { return true; });
    // Yes to the confirmation, OK to the error box of the failing step.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    bool startOff = false;
    bool quitOn = false;
    // ClickWhenShown() presses a single button, while this test has to look at the button states
    // between two clicks. The captured locals stay valid because the upgrade call below blocks
    // until the dialog closes.
    QTimer::singleShot(0, [&] {
        TfrmUpgrade* dialog = OpenDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnStart")), Qt::LeftButton);
        // By the time the click returns, the step has failed and its error box has been answered.
        // Start stays off, so the failed run cannot be started again from here, and Quit is back
        // on as the way out.
        startOff = !dialog->findChild<QPushButton*>(QStringLiteral("btnStart"))->isEnabled();
        quitOn = dialog->findChild<QPushButton*>(QStringLiteral("btnQuit"))->isEnabled();
        // Without this click the modal loop would go on and the upgrade call would not return.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnQuit")), Qt::LeftButton);
    });
    QVERIFY(!UpgradeDatabaseIfNeeded(db, 0, nullptr, {}, {}, &dialogs));
    QVERIFY(startOff);
    QVERIFY(quitOn);
    // The confirmation and the error box; Quit adds no question of its own.
    QCOMPARE(TMessageBox::ShownCount(), 2);
    // Still 24, so the failed step has not recorded its version.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT MAX(version) FROM version WHERE module = 'DB'")).toInt(), 24);
}

VT_QTEST_MAIN(TTestUpgrade)
#include "TestUpgrade.moc"
