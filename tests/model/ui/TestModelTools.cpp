/*
 * Exercises the checks run on a score box and on a score grid, and the form that hosts a rich edit
 * without being shown. A bad score is expected to give one message box and to bring the focus back
 * to the control, which is why these tests show real windows and wait for them to be exposed. The
 * box is answered from the queue in TMessageBox, whose counters init clears.
 */
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwRichEdit.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/frmDummyChild.h"
#include "tests/support/QtTestMain.h"

// The score checks the editors run when a score box or grid is left, and the hidden rich-text host.
class TTestModelTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void scoreEdit_data();
    void scoreEdit();
    void scoreGridSelectsTheFirstBadCell();
    void scoreGridWithOneColumnChecksNothing();
    void dummyChildOwnsAHiddenRichEdit();
};

void TTestModelTools::init()
{
    TMessageBox::ResetCounters();
}

void TTestModelTools::scoreEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reported");
    // Empty text passes as no score, while a single blank is reported: the text is not trimmed
    // before it is judged.
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("number") << QStringLiteral("2.5") << false;
    QTest::addRow("negative") << QStringLiteral("-1") << false;
    QTest::addRow("letters") << QStringLiteral("2x") << true;
    QTest::addRow("blank") << QStringLiteral(" ") << true;
}

void TTestModelTools::scoreEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, reported);
    // Whether "2.5" is a number depends on the default locale's decimal separator, so the test
    // fixes one that uses a point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(&window);
    edit->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The focus starts on the other box, so finding it on the edit afterwards shows that the check
    // moved it there.
    other->setFocus();
    edit->setText(text);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ValidateScoreEdit(edit);
    QCOMPARE(TMessageBox::ShownCount(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
        // Focus changes can arrive through the event loop, so the check is retried instead of made
        // once.
        QTRY_VERIFY(edit->hasFocus());
    }
}

void TTestModelTools::scoreGridSelectsTheFirstBadCell()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QTableWidget grid(4, 2);
    // Row 1 is empty and passes, row 2 is the first bad score and row 3 a second one. One box and
    // current row 2 show that the check stops at the first.
    const QStringList scores = {QStringLiteral("1"), QString(), QStringLiteral("x"), QStringLiteral("y")};
    for (int row = 0; row < scores.size(); ++row) {
        // The first column holds text that is no number, and it must not be reported: scores are
        // looked for in the second column.
        grid.setItem(row, 0, new QTableWidgetItem(QStringLiteral("text")));
        grid.setItem(row, 1, new QTableWidgetItem(scores.at(row)));
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Starting at cell 0,0 makes sure that the later 2,1 was selected by the check.
    grid.setCurrentCell(0, 0);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ValidateScoreGrid(&grid);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score grid"));
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 1);
    QTRY_VERIFY(grid.hasFocus());
}

void TTestModelTools::scoreGridWithOneColumnChecksNothing()
{
    // With one column there is no score column, so even "x" and "y" raise nothing. No answer is
    // queued because no box may appear.
    QTableWidget grid(2, 1);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    grid.setItem(1, 0, new QTableWidgetItem(QStringLiteral("y")));
    ValidateScoreGrid(&grid);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestModelTools::dummyChildOwnsAHiddenRichEdit()
{
    TfrmDummyChild form;
    QVERIFY(form.RichEdit() != nullptr);
    // The form is the rich edit's parent and so deletes it together with itself; callers must not
    // delete it.
    QCOMPARE(form.RichEdit()->parent(), &form);
    QCOMPARE(form.RichEdit()->objectName(), QStringLiteral("RichEdit"));
    QVERIFY(!form.RichEdit()->isVisible());
    QVERIFY(!form.isVisible());
}

VT_QTEST_MAIN(TTestModelTools)
#include "TestModelTools.moc"
