/*
 * Opens TfrmFeedback over the fixture's candidate table and a bare TOSCE whose sheet definition
 * says how many special areas there are. That number decides which report styles and panels the
 * dialog offers, so Dialog() sets it before handing the examination over. The tests then work the
 * widgets and read the choices back through the dialog's getters after accept(). The table, the
 * main window port and the message box counters are shared between dialogs, and init() and
 * cleanup() renew the table around each test.
 */
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "reporting/ui/frmFeedback.h"
#include "tests/reporting/ui/CandidateTableFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The candidate feedback dialog: its captions and styles, the count of candidates and their filter, the keys the
// threshold takes and what OK hands back.
class TTestFeedbackDialog : public QObject, protected TCandidateTableFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stylesFollowTheSpecialAreas();
    void theCountTakesDigitsAndBackspaceOnly();
    void recordCountAndFilter();
    void okHandsBackTheChoices_data();
    void okHandsBackTheChoices();
    void anEmptyCountKeepsTheDialogOpen();

private:
    std::unique_ptr<TfrmFeedback> Dialog(int specials);
    template <typename T> static T* Child(const QWidget& dialog, const char* name);

    // Needs no session behind it: the tests give it only a sheet definition, renewed in init().
    TOSCE FOSCE {nullptr};
};

void TTestFeedbackDialog::init()
{
    MakeCandidateTable();
    FOSCE.fSheetDef = std::make_unique<TSheetDef>();
    // The queued answers and the counter are static, so anything left by the previous test is
    // dropped here.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestFeedbackDialog::cleanup()
{
    CloseCandidateTable();
}

// All dialogs share FOSCE, so a second call also changes the number of special areas seen through
// a dialog made earlier. The dialog gets plain pointers to FOSCE and the table, and both must
// outlive it.
std::unique_ptr<TfrmFeedback> TTestFeedbackDialog::Dialog(int specials)
{
    FOSCE.fSheetDef->fNoOfSpecials = specials;
    auto dialog = std::make_unique<TfrmFeedback>();
    dialog->SetOSCE(&FOSCE);
    dialog->SetCandidateTable(FCands.get());
    return dialog;
}

template <typename T> T* TTestFeedbackDialog::Child(const QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

void TTestFeedbackDialog::stylesFollowTheSpecialAreas()
{
    const auto plain = Dialog(0);
    // Report 1 is asked for although no special areas leave a single style; the dialog must settle
    // on the question report.
    plain->SetReportNo(1);
    plain->show();
    QCOMPARE(plain->windowTitle(), QStringLiteral("Student Feedback"));
    QCOMPARE(Child<QLabel>(*plain, "lblCandidates")->text(), QStringLiteral("Students"));
    QCOMPARE(Child<QRadioButton>(*plain, "rbSort1")->text(), QStringLiteral("Student Number"));
    QVERIFY2(Child<QRadioButton>(*plain, "rbSort0")->isChecked(), "the dialog opens on the imported order");
    auto* styles = Child<QComboBox>(*plain, "cbxReportStyle");
    QCOMPARE(styles->count(), 1);
    QCOMPARE(styles->itemText(0), QStringLiteral("Question Feedback Report"));
    QVERIFY(!styles->isEnabled());
    QVERIFY(Child<QWidget>(*plain, "pnlFirstSheet")->isVisible());
    QVERIFY(!Child<QWidget>(*plain, "pnlSpecialCount")->isVisible());

    const auto special = Dialog(2);
    // With special areas present the report number is the index in the box, so 1 selects the
    // special report and swaps the first sheet panel for the count panel.
    special->SetReportNo(1);
    special->SetSpecialCount(4);
    special->show();
    styles = Child<QComboBox>(*special, "cbxReportStyle");
    QCOMPARE(styles->count(), 2);
    QCOMPARE(styles->currentText(), QStringLiteral("Special Feedback Report"));
    QVERIFY(styles->isEnabled());
    QVERIFY(!Child<QWidget>(*special, "pnlFirstSheet")->isVisible());
    QVERIFY(Child<QWidget>(*special, "pnlSpecialCount")->isVisible());
    QCOMPARE(Child<QLineEdit>(*special, "edtSpecials")->text(), QStringLiteral("4"));
}

void TTestFeedbackDialog::theCountTakesDigitsAndBackspaceOnly()
{
    const auto dialog = Dialog(2);
    dialog->SetReportNo(1);
    dialog->show();
    auto* edit = Child<QLineEdit>(*dialog, "edtSpecials");
    edit->setFocus();
    // Selecting the text lets the first digit typed replace whatever count the dialog opened with.
    edit->selectAll();
    // The letter, minus, point and space are dropped, leaving "12". Backspace then gives "1", and
    // of "+x7" only the 7 is taken, giving "17".
    QTest::keyClicks(edit, QStringLiteral("1a-. 2"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("+x7"));
    QCOMPARE(edit->text(), QStringLiteral("17"));
}

void TTestFeedbackDialog::recordCountAndFilter()
{
    // Opened before any port is set in this test, which is why the filter button is expected to be
    // disabled.
    const auto unfiltered = Dialog(0);
    unfiltered->show();
    QCOMPARE(Child<QLabel>(*unfiltered, "lblStatus")->text(), QStringLiteral("3 records"));
    QVERIFY2(!Child<QPushButton>(*unfiltered, "btnFilter")->isEnabled(), "no candidate picker");
    unfiltered->close();

    // The candidate list as a picker leaving its filter on the table.
    QStringList picks;
    // Stands in for the candidate window: it filters the shared table itself, reports the filter
    // in the pick and returns true for a choice made. "N2" fits one of the three candidates.
    FWindow.Pick = [this, &picks](TCandidatePick& pick) {
        picks << pick.Purpose;
        FCands->SetFilter(QStringLiteral("candno='N2'"));
        FCands->SetFiltered(true);
        pick.Filter = FCands->Filter();
        return true;
    };
    // Must come before the next dialog is made, whose filter button is then enabled.
    SetMainWindowPort(&FWindow);
    const auto dialog = Dialog(0);
    dialog->show();
    auto* filter = Child<QPushButton>(*dialog, "btnFilter");
    QVERIFY(filter->isEnabled());
    filter->click();
    QCOMPARE(picks.size(), 1);
    QCOMPARE(Child<QLabel>(*dialog, "lblStatus")->text(), QStringLiteral("1 filtered records"));
    dialog->close();

    // The filter belongs to the table and not to the window, so a new dialog counts one record
    // without a new pick.
    const auto reopened = Dialog(0);
    reopened->show();
    QCOMPARE(Child<QLabel>(*reopened, "lblStatus")->text(), QStringLiteral("1 filtered records"));
}

// Both styles have a box of their own for leaving out the detail, and only the box of the chosen
// style counts. Style 0 with the first sheet box clear and the summary box ticked must therefore
// give false.
void TTestFeedbackDialog::okHandsBackTheChoices_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("firstSheet");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<int>("sort");
    QTest::addColumn<bool>("firstSheetOnly");
    QTest::addRow("feedback, summary only") << 0 << true << false << 3 << true;
    QTest::addRow("feedback, the special box does not count") << 0 << false << true << 2 << false;
    QTest::addRow("special, summary only") << 1 << false << true << 0 << true;
    QTest::addRow("special, the feedback box does not count") << 1 << true << false << 1 << false;
}

void TTestFeedbackDialog::okHandsBackTheChoices()
{
    QFETCH(int, style);
    QFETCH(bool, firstSheet);
    QFETCH(bool, summary);
    QFETCH(int, sort);
    QFETCH(bool, firstSheetOnly);
    // Special areas are needed here, since without them the style box has no index 1 to choose.
    const auto dialog = Dialog(2);
    dialog->show();
    Child<QComboBox>(*dialog, "cbxReportStyle")->setCurrentIndex(style);
    Child<QCheckBox>(*dialog, "chkFirstSheet")->setChecked(firstSheet);
    Child<QCheckBox>(*dialog, "chkSummary")->setChecked(summary);
    // The number in the button's name is also the value of the sort order: 3 ticks "rbSort3" and
    // must come back as 3.
    dialog->findChild<QRadioButton*>(QStringLiteral("rbSort%1").arg(sort))->setChecked(true);
    Child<QCheckBox>(*dialog, "chkShowName")->setChecked(true);
    Child<QLineEdit>(*dialog, "edtSpecials")->setText(QStringLiteral("7"));
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->ReportNo(), style);
    QCOMPARE(dialog->FirstSheetOnly(), firstSheetOnly);
    QCOMPARE(int(dialog->SortOrder()), sort);
    QCOMPARE(dialog->SpecialCount(), 7);
    QVERIFY(dialog->ShowName());
}

// OK with no count shows one message and leaves the window open. The count set beforehand stays at
// 3, so the empty text is not taken over as zero.
void TTestFeedbackDialog::anEmptyCountKeepsTheDialogOpen()
{
    const auto dialog = Dialog(2);
    dialog->SetSpecialCount(3);
    dialog->show();
    Child<QLineEdit>(*dialog, "edtSpecials")->clear();
    // Has to be queued before accept(), which raises the box before it returns.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog->accept();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->SpecialCount(), 3);
}

VT_QTEST_MAIN(TTestFeedbackDialog)
#include "TestFeedbackDialog.moc"
