/*
 * Tests the exam save dialog over a real SQLite bank, with TBankStatsChoice holding the state that
 * the dialog shows and edits. init fills the bank, adds three stations to the choice, installs a
 * scripted prompt and shows the dialog. The tests act on the widgets or on the choice itself, then
 * read the grid, the last prompt text and the locks table. Rows count from 0, so row 1 is station
 * 2. The dialog refers to the choice and the choice to the bank, which sets the order of release.
 */
#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/TwComboBox.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "model/ui/frmSelQuestion.h"
#include "reporting/BankStatsChoice.h"
#include "reporting/ui/frmExamSave.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

// "Save Exam Statistics" over a bank database: the labels and rows it shows, the bank list laid over a bank cell
// filling the bank down, a typed number continuing the numbers, the picker's button only for a row with a bank, and
// OK that stays open on a warning with the focus where the warning points, or closes with the questions locked.
class TTestExamSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheTestAndOneRowPerStation();
    void aBankChosenOverTheCellFillsDown();
    void aTypedNumberContinuesTheRun();
    void thePickedQuestionContinuesTheRun();
    void okStaysOpenWithTheFocusOnWhatIsWrong_data();
    void okStaysOpenWithTheFocusOnWhatIsWrong();
    void okClosesWithTheQuestionsLocked();

private:
    QTableWidget* Grid() const;
    QString Cell(int row, int col) const;
    // Makes the cell current, as a click on it does.
    void Enter(int row, int col) const;
    int Locks();

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FBank;
    std::unique_ptr<TBankStatsChoice> FChoice;
    std::unique_ptr<TfrmExamSave> FDialog;
    std::unique_ptr<TScriptedPrompt> FPrompt;
    std::unique_ptr<TPromptScope> FScope;
};

void TTestExamSaveDialog::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FBank = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    // Has to succeed before the inserts below, which need the qn table. If it fails, QVERIFY
    // leaves init and Qt Test does not run the test function.
    QVERIFY(UpgradeDatabaseIfNeeded(FBank->Db(), ufSilent, nullptr, QString(), QStringLiteral("Brenholt")));
    // Bank GEN gets questions 41 to 44 and CAR gets none. So 41, 42 and 43 can be found in a run,
    // while 99 cannot.
    for (int number = 41; number <= 44; ++number) {
        ExecSql(FBank->Db(),
                QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status) "
                               "VALUES ('GEN', ?, -1, 8, 'Question', 2)"),
                {number});
    }
    FChoice = std::make_unique<TBankStatsChoice>(
        FBank->Db(), QStringLiteral("Test"), QStringLiteral("Case"), QStringLiteral("me"));
    FChoice->QuestionLabel = QStringLiteral("Item");
    FChoice->SetBanks({QStringLiteral("GEN"), QStringLiteral("CAR")},
                      {QStringLiteral("General"), QStringLiteral("Cardiology")});
    FChoice->TestNo = 7;
    FChoice->TestDate = QDate(2024, 3, 5);
    FChoice->Description = QStringLiteral("Finals");
    // Only the first station has a bank and a number. The other two have an empty bank and 0, so
    // they start as Not found and leave room for filling down.
    FChoice->AddStation(1, QStringLiteral("Chest pain"), QStringLiteral("GEN"), 41);
    FChoice->AddStation(2, QStringLiteral("Knee"), QString(), 0);
    FChoice->AddStation(3, QStringLiteral("Consent"), QString(), 0);
    FChoice->CheckRows();
    FPrompt = std::make_unique<TScriptedPrompt>();
    // In place before the dialog is made, so its warnings go to FPrompt, where a test can read
    // them, and no message box waits for an answer.
    FScope = std::make_unique<TPromptScope>(*FPrompt);
    FDialog = std::make_unique<TfrmExamSave>();
    FDialog->SetChoice(FChoice.get());
    FDialog->show();
    // The checks of geometry, visibility and focus need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
}

void TTestExamSaveDialog::cleanup()
{
    // The dialog holds a plain pointer to the choice and the scope a reference to the prompt, so
    // each user goes before what it uses. Resetting a pointer that a test has already emptied does
    // nothing.
    FDialog.reset();
    FScope.reset();
    FPrompt.reset();
    FChoice.reset();
    FBank.reset();
    FHome.reset();
}

QTableWidget* TTestExamSaveDialog::Grid() const
{
    return FDialog->findChild<QTableWidget*>(QStringLiteral("sgQuestions"));
}

QString TTestExamSaveDialog::Cell(int row, int col) const
{
    // The cell must have an item; one that was never filled gives a null pointer here.
    return Grid()->item(row, col)->text();
}

void TTestExamSaveDialog::Enter(int row, int col) const
{
    Grid()->setFocus();
    // Qt sends the change of the current cell only if the cell was not current already, so
    // entering the same cell twice has no second effect.
    Grid()->setCurrentCell(row, col);
}

int TTestExamSaveDialog::Locks()
{
    // Counts the question locks of all holders, so 0 means that nobody holds one.
    return SqlScalar(FBank->Db(), QStringLiteral("SELECT COUNT(*) FROM locks WHERE type = 'qn'")).toInt();
}

void TTestExamSaveDialog::showsTheTestAndOneRowPerStation()
{
    // Test and Case are the labels passed to the choice in init, and Item is its QuestionLabel, so
    // these texts show that the captions are put together from them.
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("Save Test Statistics"));
    QCOMPARE(FDialog->findChild<QLabel*>(QStringLiteral("lbDescription"))->text(), QStringLiteral("Test Description"));
    QCOMPARE(FDialog->findChild<QLabel*>(QStringLiteral("lbNumber"))->text(), QStringLiteral("Test Number"));
    QCOMPARE(FDialog->findChild<QLabel*>(QStringLiteral("lbQuestions"))->text(), QStringLiteral("Cases"));
    QCOMPARE(FDialog->findChild<QLineEdit*>(QStringLiteral("edDescription"))->text(), QStringLiteral("Finals"));
    QCOMPARE(FDialog->findChild<QLineEdit*>(QStringLiteral("edNumber"))->text(), QStringLiteral("7"));
    QCOMPARE(FDialog->findChild<QDateEdit*>(QStringLiteral("dpDate"))->date(), QDate(2024, 3, 5));
    QCOMPARE(Grid()->horizontalHeaderItem(TfrmExamSave::colQuestion)->text(), QStringLiteral("Bank Item Number"));
    QCOMPARE(Grid()->rowCount(), 3);
    const QStringList first {Cell(0, 0), Cell(0, 1), Cell(0, 2), Cell(0, 3), Cell(0, 4)};
    // The station was added with the code GEN, but the grid shows the name, General.
    QCOMPARE(first.join(u'|'), QStringLiteral("1|Chest pain|OK|General|41"));
    QCOMPARE(Cell(1, TfrmExamSave::colRemarks), QStringLiteral("Not found"));
    QCOMPARE(Cell(1, TfrmExamSave::colBank), QString());
    // The station's own columns cannot be edited.
    QVERIFY(!(Grid()->item(0, TfrmExamSave::colTitle)->flags() & Qt::ItemIsEditable));
    QVERIFY(Grid()->item(0, TfrmExamSave::colQuestion)->flags() & Qt::ItemIsEditable);
    // Every column at least as wide as its title.
    for (int col = 0; col < TfrmExamSave::colCount; ++col) {
        const QString title = Grid()->horizontalHeaderItem(col)->text();
        QVERIFY2(Grid()->columnWidth(col) >= Grid()->horizontalHeader()->fontMetrics().horizontalAdvance(title),
                 qPrintable(title));
    }
}

void TTestExamSaveDialog::aBankChosenOverTheCellFillsDown()
{
    auto* banks = FDialog->findChild<TTwComboBox*>(QStringLiteral("cmbBanks"));
    auto* select = FDialog->findChild<QPushButton*>(QStringLiteral("btnSelect"));
    QVERIFY(!banks->isVisible());
    // The number cell of a row without a bank: the picker's button, disabled.
    Enter(1, TfrmExamSave::colQuestion);
    QVERIFY(select->isVisible());
    QVERIFY(!select->isEnabled());
    Enter(1, TfrmExamSave::colBank);
    QVERIFY(!select->isVisible());
    QVERIFY(banks->isVisible());
    // visualRect counts from the grid's viewport and geometry from the parent of the list, so they
    // are equal only while both share that origin.
    QCOMPARE(banks->geometry(), Grid()->visualRect(Grid()->model()->index(1, TfrmExamSave::colBank)));
    // The row has no bank yet, so the list must not suggest one.
    QCOMPARE(banks->currentIndex(), -1);
    banks->setCurrentIndex(1);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the test sends
    // it itself.
    emit banks->activated(1);
    QCOMPARE(Cell(1, TfrmExamSave::colBank), QStringLiteral("Cardiology"));
    // Filling goes downwards only: row 2 follows row 1, while row 0 above keeps General.
    QCOMPARE(Cell(2, TfrmExamSave::colBank), QStringLiteral("Cardiology"));
    QCOMPARE(Cell(0, TfrmExamSave::colBank), QStringLiteral("General"));
    Enter(1, TfrmExamSave::colQuestion);
    QVERIFY(!banks->isVisible());
    QVERIFY(select->isEnabled());
}

void TTestExamSaveDialog::aTypedNumberContinuesTheRun()
{
    // Gives row 1 the bank at index 0, General. Row 2 gets it too, otherwise its number 43 could
    // not be found below.
    FChoice->ChooseBank(1, 0);
    // Changing the item's text stands for typing in the cell. Row 1 becomes 42 and row 2 goes on
    // with 43, both within 41 to 44.
    Grid()->item(1, TfrmExamSave::colQuestion)->setText(QStringLiteral("42"));
    QCOMPARE(Cell(1, TfrmExamSave::colRemarks), QStringLiteral("OK"));
    QCOMPARE(Cell(2, TfrmExamSave::colQuestion), QStringLiteral("43"));
    QCOMPARE(Cell(2, TfrmExamSave::colRemarks), QStringLiteral("OK"));
    // A number no question has.
    Grid()->item(2, TfrmExamSave::colQuestion)->setText(QStringLiteral("99"));
    QCOMPARE(Cell(2, TfrmExamSave::colRemarks), QStringLiteral("Not found"));
    // Another test number checks every row again.
    auto* number = FDialog->findChild<QLineEdit*>(QStringLiteral("edNumber"));
    number->setText(QString());
    // setText does not send editingFinished, so it is sent by hand, as leaving the field would do.
    emit number->editingFinished();
    // Row 0 still has General and 41, so the remark changes only because the test number is now
    // empty.
    QCOMPARE(Cell(0, TfrmExamSave::colRemarks), QStringLiteral("Not found"));
}

void TTestExamSaveDialog::thePickedQuestionContinuesTheRun()
{
    TdmBNADOData bankModule;
    FChoice->BankDataLinkFile = FHome->Path() + QStringLiteral("/bank.udl");
    // Written from the parameters of FBank, so that the link leads to the very database the test
    // has filled.
    TestSupport::WriteDataLink(FChoice->BankDataLinkFile, FBank->Params());
    FChoice->ChooseBank(1, 0);
    QString title;
    // Must be set up before the button is clicked, because the click returns only after the picker
    // has closed, and this callback is what closes it. The title is copied out because the picker
    // cannot be asked later.
    TestSupport::WhenShown<TfrmSelQuestion>([&title](TfrmSelQuestion& picker) {
        title = picker.windowTitle();
        // The bank's questions in number order: 41, 42, ...
        picker.findChild<QTableView*>(QStringLiteral("dbgQuestions"))->selectRow(1);
        picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Enter(1, TfrmExamSave::colQuestion);
    auto* select = FDialog->findChild<QPushButton*>(QStringLiteral("btnSelect"));
    QVERIFY(select->isEnabled());
    select->click();
    QCOMPARE(title, QStringLiteral("Select Case"));
    // Row 1 of the picker, counted from 0, is question 42; the station below continues with 43.
    QCOMPARE(Cell(1, TfrmExamSave::colQuestion), QStringLiteral("42"));
    QCOMPARE(Cell(2, TfrmExamSave::colQuestion), QStringLiteral("43"));
    QCOMPARE(Cell(2, TfrmExamSave::colRemarks), QStringLiteral("OK"));
    QCOMPARE(bankModule.Database().databaseName(), FBank->Db().databaseName());
}

void TTestExamSaveDialog::okStaysOpenWithTheFocusOnWhatIsWrong_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focus");
    // A value of -1 means that the warning points to a field outside the grid, so the current cell
    // is not checked.
    QTest::addColumn<int>("col");
    QTest::addRow("no description") << QString() << "7"
                                    << "Test description must be specified."
                                    << "edDescription" << -1;
    QTest::addRow("no number") << "Finals" << QString() << "Test number must be specified."
                               << "edNumber" << -1;
    // Description and number are valid here, so the check gets as far as the stations and stops at
    // row 1, the first one without a bank. The focus goes to the bank list laid over that cell.
    QTest::addRow("a row without a question") << "Finals"
                                              << "7"
                                              << "Bank name and number must be specified and point to an existing Case."
                                              << "cmbBanks" << int(TfrmExamSave::colBank);
}

void TTestExamSaveDialog::okStaysOpenWithTheFocusOnWhatIsWrong()
{
    QFETCH(QString, description);
    QFETCH(QString, number);
    QFETCH(QString, warning);
    QFETCH(QString, focus);
    QFETCH(int, col);
    FDialog->findChild<QLineEdit*>(QStringLiteral("edDescription"))->setText(description);
    FDialog->findChild<QLineEdit*>(QStringLiteral("edNumber"))->setText(number);
    FDialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QVERIFY(FDialog->isVisible());
    // Rejected is also the result of a dialog that has not been closed yet, so it is the
    // visibility check above that shows it stayed open.
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    QCOMPARE(FPrompt->LastText(), warning);
    // The focus may arrive only after further events, so the comparison is repeated for a while;
    // no focused widget counts as an empty name.
    QTRY_COMPARE(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString(), focus);
    if (col >= 0) {
        QCOMPARE(Grid()->currentRow(), 1);
        QCOMPARE(Grid()->currentColumn(), col);
    }
    // A refused OK must leave no question locked.
    QCOMPARE(Locks(), 0);
}

void TTestExamSaveDialog::okClosesWithTheQuestionsLocked()
{
    FChoice->ChooseBank(0, 0);
    // Row 0 keeps 41, row 1 gets 42 and row 2 follows with 43, so all stations point to existing
    // questions and OK takes three locks.
    FChoice->SetQuestionNo(1, 42, true);
    FDialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(FPrompt->Count(), 0);
    QCOMPARE(Locks(), 3);
    FDialog.reset();
    // Held by the choice, which the save keeps until its rows are written.
    QCOMPARE(Locks(), 3);
    // Releasing the choice gives the locks back. The bank is still open, so they can be counted,
    // and cleanup later finds both pointers empty.
    FChoice.reset();
    QCOMPARE(Locks(), 0);
}

// The moc output is included below, as the class with Q_OBJECT is declared in this source file.
VT_QTEST_MAIN(TTestExamSaveDialog)
#include "TestExamSaveDialog.moc"
