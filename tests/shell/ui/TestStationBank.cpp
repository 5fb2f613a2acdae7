/*
 * Copies stations between an examination and a question bank through the Stations window's save
 * and load commands, then reads both databases with SQL to see what was stored. The tests run
 * against a SQLite and a PostgreSQL bank, with a fresh bank and view built by init and dropped by
 * cleanup. The pickers and messages open while trigger() is still running, so their answers are
 * set up beforehand: WhenShown callbacks press the pickers' buttons, and SetNextAnswers or a
 * scripted prompt answers the questions.
 */
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/ScriptedPrompt.h"
#include "model/ui/frmSelQuestion.h"
#include "shell/ui/Action.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmSelBank.h"
#include "shell/ui/frmStationChild.h"
#include "tests/shell/ui/StationViewFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WhenShown.h"

// The Stations view of examination 7 (stations 1 and 2) beside a bank database (a second SQLite file, or a
// PostgreSQL database when the test server runs), named by
// the bank's data-link file: bank "BK1" holds OSCE question 5, "Chest pain", in its working version (-1).
class TTestStationBank : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void saveStoresTheQuestionAndTheStationsBankLink();
    void anExtendedExaminationIsNotSaved();
    void withoutTheBankDatabaseBothCommandsSaySo();
    void aBankThatCannotBeOpenedIsReported();
    void loadingAppendsUnderTheNextNumberThenAsksBeforeOverwriting_data();
    void loadingAppendsUnderTheNextNumberThenAsksBeforeOverwriting();

private:
    TAction* Command(TActionId id) const;
    // Reads the examination's database; the bank's rows are read with SqlScalar on FBankDatabase
    // instead.
    QVariant Scalar(const QString& sql) const;
    // Chooses the first bank, and the first question when the question picker opens.
    static void PickBankAndQuestion();

    // The view is set up on this database, so it is declared first and outlives FView when the
    // members are destroyed in reverse order.
    std::unique_ptr<TestSupport::TTestDatabase> FBankDatabase;
    std::unique_ptr<TStationViewFixture> FView;
};

// Qt Test repeats the test functions for each row added here, and init picks the row up with
// QFETCH_GLOBAL. A test with rows of its own runs for every combination, so the loading test runs
// 2 x 3 = 6 times.
void TTestStationBank::initTestCase_data()
{
    QTest::addColumn<TSqlDialectKind>("bankKind");
    QTest::addRow("SQLite bank") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL bank") << TSqlDialectKind::skPostgreSQL;
}

void TTestStationBank::init()
{
    QFETCH_GLOBAL(TSqlDialectKind, bankKind);
    if (bankKind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server");
    }
    FBankDatabase = std::make_unique<TestSupport::TTestDatabase>(bankKind);
    // Made as the program makes a bank database: a bare schema without the bank product's version rows would ask
    // for the upgrade dialog when the picker connects.
    QVERIFY(UpgradeDatabaseIfNeeded(FBankDatabase->Db(), ufSilent, nullptr, QString(), QStringLiteral("Brenholt")));
    ExecSql(FBankDatabase->Db(),
            QStringLiteral("INSERT INTO banks (filename, name, correct) VALUES ('BK1', 'Bank 1', 1)"));
    // Question 5 is spread over qn and osce, which share the key of bank, number and version. As
    // it is the highest number in BK1, the save test expects 6 for the next question.
    ExecSql(FBankDatabase->Db(),
            QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status) "
                           "VALUES ('BK1', 5, -1, 8, 'Chest pain', 2)"));
    ExecSql(FBankDatabase->Db(),
            QStringLiteral("INSERT INTO osce (bank, qnnumber, version, language, title, stnstyle) "
                           "VALUES ('BK1', 5, -1, 0, 'Chest pain', 3)"));
    // The fixture is told of the bank before the view opens, and a view that fails to open ends
    // the test here.
    FView = std::make_unique<TStationViewFixture>();
    FView->UseBankDatabase(*FBankDatabase);
    QVERIFY(FView->Open());
}

void TTestStationBank::cleanup()
{
    // The view goes first, so the bank database still exists while the windows on it are torn
    // down.
    FView.reset();
    FBankDatabase.reset();
}

TAction* TTestStationBank::Command(TActionId id) const
{
    return FView->Command(id);
}

QVariant TTestStationBank::Scalar(const QString& sql) const
{
    return FView->Scalar(sql);
}

// Presses OK on whatever each picker has selected when it opens. Call it before the trigger, and
// again before each further load.
void TTestStationBank::PickBankAndQuestion()
{
    TestSupport::WhenShown<TfrmSelBank>(
        [](TfrmSelBank& picker) { picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    TestSupport::WhenShown<TfrmSelQuestion>(
        [](TfrmSelQuestion& picker) { picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
}

void TTestStationBank::saveStoresTheQuestionAndTheStationsBankLink()
{
    QVERIFY(Command(actStationSave)->isEnabled());
    // Saving asks for a bank but not for a question, so no handler is needed for the question
    // picker.
    TestSupport::WhenShown<TfrmSelBank>([](TfrmSelBank& picker) {
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select Brenholt"));
        picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Command(actStationSave)->trigger();
    QCOMPARE(FView->Window().Status(), QStringLiteral("Station saved as Question 6"));
    // In SQL, joining NULL with || gives NULL, so this also fails when just one half of the link
    // was written.
    QCOMPARE(Scalar(QStringLiteral("SELECT bankname || ' ' || banknumber FROM osce WHERE qnnumber = 1")).toString(),
             QStringLiteral("BK1 6"));
    // The new bank question takes the title of station 1 of the examination.
    QCOMPARE(SqlScalar(FBankDatabase->Db(), QStringLiteral("SELECT title FROM qn WHERE bank = 'BK1' AND number = 6"))
                 .toString(),
             QStringLiteral("S1"));
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment = "
                                   "'Saved Station 1 in Exam 7 to Bank BK1 number 6'"))
                 .toInt(),
             1);
    // The bank module serves the examination database through the main connection again, with none of its own.
    QCOMPARE(FView->Bank().Database().databaseName(), FView->Db().databaseName());
    QCOMPARE(FView->Bank().ConnectionName(), MainConnectionName());
    QVERIFY(!QSqlDatabase::contains(TdmBNADOData::dbADOMain()));

    // Saved again: the bank asks before its question 6 is overwritten, and Cancel keeps everything as it was.
    TScriptedPrompt prompt;
    const TPromptScope scope(prompt);
    prompt.AddAnswers({pbCancel});
    TestSupport::WhenShown<TfrmSelBank>(
        [](TfrmSelBank& picker) { picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    Command(actStationSave)->trigger();
    QVERIFY2(prompt.LastText().contains(QStringLiteral("is already in the Bank")), qPrintable(prompt.LastText()));
    // The two are the seeded question 5 and the saved question 6; a third would mean that the
    // second save made a new question.
    QCOMPARE(SqlScalar(FBankDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM qn WHERE bank = 'BK1'")).toInt(), 2);
    QCOMPARE(Scalar(QStringLiteral("SELECT bankname || ' ' || banknumber FROM osce WHERE qnnumber = 1")).toString(),
             QStringLiteral("BK1 6"));
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Saved Station%'")).toInt(), 1);
}

void TTestStationBank::anExtendedExaminationIsNotSaved()
{
    // The style is changed on the object in memory, not in the database. No picker is armed, as
    // the refusal is expected before a bank is asked for.
    FView->Window().CurrentExamObject()->fStyle = osExtended;
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    Command(actStationSave)->trigger();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Can only save OSCE style Stations at present."));
    QVERIFY(Scalar(QStringLiteral("SELECT bankname FROM osce WHERE qnnumber = 1")).isNull());
}

void TTestStationBank::withoutTheBankDatabaseBothCommandsSaySo()
{
    // The file is removed after the view has opened, so the commands have to look for it when they
    // run. The two messages end differently: saving points to 'Brenholt Database', loading to
    // 'Folders'.
    QVERIFY(QFile::remove(FView->Session().BNDataLinkFile()));
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    Command(actStationSave)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Brenholt database not found.\r\nSelect 'Options', then 'Configure', then 'Brenholt "
                            "Database'"));
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    Command(actStationLoad)->trigger();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Brenholt database not found.\r\nSelect 'Options', then 'Configure', then 'Folders'"));
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 7")).toInt(), 2);
}

void TTestStationBank::aBankThatCannotBeOpenedIsReported()
{
    // The data-link file names a database file in a folder that does not exist.
    QFile link(FView->Session().BNDataLinkFile());
    QVERIFY(link.open(QIODevice::WriteOnly | QIODevice::Truncate));
    link.write("[oledb]\r\nProvider=SQLite;Data Source=/nonexistent/folder/bank.db\r\n");
    link.close();
    // No declines the details, so no second message may follow.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Command(actStationLoad)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY2(TMessageBox::LastText().contains(QStringLiteral("Do you want to see the details")),
             qPrintable(TMessageBox::LastText()));
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 7")).toInt(), 2);
}

void TTestStationBank::loadingAppendsUnderTheNextNumberThenAsksBeforeOverwriting_data()
{
    // The answer is the button pressed at the overwrite question, and stations is the list
    // expected afterwards as "number title" joined with semicolons. Yes replaces the edited
    // station 3, No keeps it and appends the bank's question as station 4, and Cancel leaves the
    // list alone.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stations");
    QTest::addRow("overwrite") << int(QMessageBox::Yes) << "1 S1;2 S2;3 Chest pain";
    QTest::addRow("create new") << int(QMessageBox::No) << "1 S1;2 S2;3 Edited;4 Chest pain";
    QTest::addRow("cancel") << int(QMessageBox::Cancel) << "1 S1;2 S2;3 Edited";
}

void TTestStationBank::loadingAppendsUnderTheNextNumberThenAsksBeforeOverwriting()
{
    QFETCH(int, answer);
    QFETCH(QString, stations);
    // Never loaded before: appended under the next number without a question.
    PickBankAndQuestion();
    Command(actStationLoad)->trigger();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    // Stations 1 and 2 exist, so bank question 5 arrives as station 3 and keeps its bank number in
    // the link.
    QCOMPARE(Scalar(QStringLiteral("SELECT bankname || ' ' || banknumber FROM osce WHERE qnnumber = 3")).toString(),
             QStringLiteral("BK1 5"));
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment = "
                                   "'Loaded Station 3 in Exam 7 from Bank BK1 number 5'"))
                 .toInt(),
             1);
    // Without a changed title, overwriting and cancelling would both leave "3 Chest pain" and
    // could not be told apart. The row is changed by SQL behind the view, hence the refresh.
    FView->Exec(QStringLiteral("UPDATE osce SET title = 'Edited' WHERE qnnumber = 3"));
    FView->Stations().RefreshData(&FView->Stations());

    PickBankAndQuestion();
    TMessageBox::SetNextAnswers({QMessageBox::StandardButton(answer)});
    Command(actStationLoad)->trigger();
    // The message names the question by its bank number, 5, although the examination holds it as
    // station 3.
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Station 5 has already been loaded.\r\nOverwrite it?"));
    QSqlQuery rows =
        ExecSql(FView->Db(), QStringLiteral("SELECT qnnumber, title FROM osce WHERE examno = 7 ORDER BY qnnumber"));
    QStringList stored;
    while (rows.next()) {
        stored << rows.value(0).toString() + u' ' + rows.value(1).toString();
    }
    QCOMPARE(stored.join(u';'), stations);
}

VT_QTEST_MAIN(TTestStationBank)
#include "TestStationBank.moc"
