/*
 * Fills a fresh database with banks and questions, in SQLite and, where a test server answers, in
 * PostgreSQL, then shows the question picker on it and checks its list, captions, OK button and
 * chosen number. Start must run before NewDialog, because it builds the database and leaves in
 * FDataLink the path of the link file that the dialog is given. The helpers reach the grid and the
 * button inside the dialog by object name. init and cleanup run around each data row, so every row
 * starts from a database of its own.
 */
#include <QPushButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/VersionTable.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatasetTableModel.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "model/ModelDefs.h"
#include "model/ui/frmSelQuestion.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The bank question picker over a bank database reached through its data-link file.
class TTestSelQuestion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsTheActiveQuestionsOfTheBank_data();
    void listsTheActiveQuestionsOfTheBank();
    void okGivesTheChosenNumber_data();
    void okGivesTheChosenNumber();

private:
    bool Start(TSqlDialectKind kind);
    std::unique_ptr<TfrmSelQuestion> NewDialog(const QString& bank, TQuestionStyles styles = {});
    QList<int> Listed(TfrmSelQuestion& dialog);
    QPushButton* OK(TfrmSelQuestion& dialog);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    // Held open from Start until cleanup; the tests never read it directly.
    std::unique_ptr<TdmBNADOData> FBank;
    QString FDataLink;
};

void TTestSelQuestion::init()
{
    // The home exists before Start makes the database and the data module, so both live wholly
    // within its lifetime.
    FHome = std::make_unique<TestSupport::TTempHome>();
}

void TTestSelQuestion::cleanup()
{
    // Released in the reverse order of their making: the data module, then the database, then the
    // home. After a skipped row the first two are still null, and resetting a null pointer does
    // nothing.
    FBank.reset();
    FDatabase.reset();
    FHome.reset();
}

// False when the dialect has no test server: the test is then skipped, as a skip here would end only this call.
bool TTestSelQuestion::Start(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return false;
    }
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& db = FDatabase->Db();
    // On failure QVERIFY leaves its function with a plain return, which a function returning bool
    // cannot contain. The void lambda takes that return; the failure is recorded against the
    // running test.
    [&db] { QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent)); }();
    // The third name holds a quote, so it lists its question only if the picker passes the name to
    // SQL without letting the quote end the text.
    for (const char* bank : {"B1", "B2", "o'hara"}) {
        ExecSql(db, QStringLiteral("INSERT INTO banks (filename) VALUES (?)"), {QLatin1String(bank)});
    }

    // Bank, number, title, style, status (2: in use).
    const struct
    {
        const char* Bank;
        int Number;
        const char* Title;
        int Style;
        int Status;
    } questions[] = {{"B1", 7, "Chest pain", qsOSCE, 2},
                     {"B1", 3, "Knee exam", qsOSCE, 2},
                     {"B1", 5, "Retired", qsOSCE, 1},
                     {"B1", 9, "Drug chart", qsEssay, 2},
                     {"B2", 4, "Other bank", qsOSCE, 2},
                     {"o'hara", 1, "Quoted bank", qsOSCE, 2}};

    // The questions of B1 go in as 7, 3, 5, 9. An expected list of 3, 7, 9 therefore shows two
    // things at once: the picker sorts by number, and it leaves out 5, whose status is 1.
    for (const auto& question : questions) {
        ExecSql(db,
                QStringLiteral("INSERT INTO qn (bank, number, version, title, style, status) "
                               "VALUES (?, ?, 1, ?, ?, ?)"),
                {QLatin1String(question.Bank),
                 question.Number,
                 QLatin1String(question.Title),
                 question.Style,
                 question.Status});
    }
    FDataLink = FDatabase->TempPath() + QStringLiteral("/bank.udl");
    // The link is written from this database's own parameters, so the same dialog code reaches
    // either dialect through one kind of file.
    TestSupport::WriteDataLink(FDataLink, FDatabase->Params());
    FBank = std::make_unique<TdmBNADOData>();
    return true;
}

// Sets the dialog up completely before showing it. It uses show rather than exec, so control comes
// back to the test, which can then click and read. An empty style set, the default, means no
// filter by style.
std::unique_ptr<TfrmSelQuestion> TTestSelQuestion::NewDialog(const QString& bank, TQuestionStyles styles)
{
    auto dialog = std::make_unique<TfrmSelQuestion>();
    dialog->SetConnectionString(FDataLink, QString::fromUtf8(VersionTable::ProductName));
    dialog->SetBankName(bank);
    dialog->SetQuestionLabel(QStringLiteral("Station"));
    dialog->SetStyles(styles);
    dialog->show();
    return dialog;
}

QList<int> TTestSelQuestion::Listed(TfrmSelQuestion& dialog)
{
    // The object name must match the one given in the dialog, since findChild returns null for an
    // unknown name.
    auto* grid = dialog.findChild<TTwDBGrid*>(QStringLiteral("dbgQuestions"));
    auto* model = qobject_cast<TDatasetTableModel*>(grid->model());
    // The column is found by its field name, so the result does not depend on the order in which
    // the grid shows its columns.
    const int column = model->ColumnOf(QStringLiteral("number"));
    QList<int> numbers;
    for (int row = 0; row < model->rowCount(); ++row) {
        numbers << model->index(row, column).data().toInt();
    }
    return numbers;
}

QPushButton* TTestSelQuestion::OK(TfrmSelQuestion& dialog)
{
    return dialog.findChild<TfraButtons*>(QStringLiteral("fraButtons"))->btnOK;
}

void TTestSelQuestion::listsTheActiveQuestionsOfTheBank_data()
{
    // The enums travel as int and the test casts them back. The values streamed into a row must
    // follow the order of these columns.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("numbers");
    for (const TSqlDialectKind kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        const QByteArray dialect = kind == TSqlDialectKind::skSQLite ? "SQLite" : "PostgreSQL";
        // style -1: every style.
        QTest::newRow((dialect + " all styles").constData())
            << int(kind) << QStringLiteral("B1") << -1 << QList<int> {3, 7, 9};
        // Question 9 is an essay, so it drops out of the three active questions of B1 and leaves 3
        // and 7.
        QTest::newRow((dialect + " OSCE only").constData())
            << int(kind) << QStringLiteral("B1") << int(qsOSCE) << QList<int> {3, 7};
        QTest::newRow((dialect + " other bank").constData())
            << int(kind) << QStringLiteral("B2") << -1 << QList<int> {4};
        QTest::newRow((dialect + " quoted name").constData())
            << int(kind) << QStringLiteral("o'hara") << -1 << QList<int> {1};
        // No bank has this name. Pasted into the SQL text, it would close the quote and add a
        // condition that is true for every row, so questions would appear; handled as a value it
        // matches nothing and the list is empty.
        QTest::newRow((dialect + " quote injected").constData())
            << int(kind) << QStringLiteral("x' OR '1'='1") << -1 << QList<int> {};
    }
}

void TTestSelQuestion::listsTheActiveQuestionsOfTheBank()
{
    QFETCH(int, kind);
    QFETCH(QString, bank);
    QFETCH(int, style);
    QFETCH(QList<int>, numbers);
    if (!Start(TSqlDialectKind(kind))) {
        QSKIP("No PostgreSQL test server");
    }
    // With a style of -1 the set stays empty, which the picker must treat as every style rather
    // than none.
    TQuestionStyles styles;
    if (style >= 0) {
        styles.Include(TQuestionStyle(style));
    }
    const auto dialog = NewDialog(bank, styles);
    // The title, and the header checked at the end, carry the label "Station" that NewDialog sets.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Station"));
    QCOMPARE(Listed(*dialog), numbers);
    // OK is enabled exactly when there is a row to choose, so the rows with an empty expected list
    // check the disabled state.
    QCOMPARE(OK(*dialog)->isEnabled(), !numbers.isEmpty());
    auto* grid = dialog->findChild<TTwDBGrid*>(QStringLiteral("dbgQuestions"));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Station No."));
}

void TTestSelQuestion::okGivesTheChosenNumber_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("SQLite") << int(TSqlDialectKind::skSQLite);
    QTest::newRow("PostgreSQL") << int(TSqlDialectKind::skPostgreSQL);
}

void TTestSelQuestion::okGivesTheChosenNumber()
{
    QFETCH(int, kind);
    if (!Start(TSqlDialectKind(kind))) {
        QSKIP("No PostgreSQL test server");
    }
    {
        // The first row is chosen when the user picks none.
        const auto dialog = NewDialog(QStringLiteral("B1"));
        // The click goes through the button's own mouse handling, so it would have no effect if OK
        // were disabled.
        QTest::mouseClick(OK(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->StationNo(), 3);
    }
    {
        const auto dialog = NewDialog(QStringLiteral("B1"));
        auto* grid = dialog->findChild<TTwDBGrid*>(QStringLiteral("dbgQuestions"));
        // Rows count from zero: in the list 3, 7, 9, row 2 is question 9.
        grid->selectRow(2);
        QTest::mouseClick(OK(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->StationNo(), 9);
    }
    {
        // Nothing to choose: OK stays disabled and the number stays unset.
        const auto dialog = NewDialog(QStringLiteral("B9"));
        QVERIFY(!OK(*dialog)->isEnabled());
        QCOMPARE(dialog->StationNo(), -1);
    }
}

VT_QTEST_MAIN(TTestSelQuestion)
#include "TestSelQuestion.moc"
