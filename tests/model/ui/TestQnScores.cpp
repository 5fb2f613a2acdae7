/*
 * Fills the Scores dialog of an item through its setters, edits the controls as a user would,
 * closes it with OK and reads the getters. The cases cover number boxes, the topic list, the grid
 * of grade texts and scores, and the tick box option. The last test calls accept directly with bad
 * scores and expects a message and an open dialog. Number texts depend on the default locale, so
 * init fixes it along with clearing the message box counters.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "model/TopicList.h"
#include "model/ui/frmQnScores.h"
#include "tests/model/ui/DialogControls.h"
#include "tests/support/QtTestMain.h"

// The Scores dialog of an item.
class TTestQnScores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boxesShowTwoDecimalsAndReadBack();
    void topics_data();
    void topics();
    void gradeRowsNeedTextAndScore();
    void tickBox_data();
    void tickBox();
    void pastedScoreKeepsTheDialogOpen();
};

void TTestQnScores::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TMessageBox::ResetCounters();
}

void TTestQnScores::boxesShowTwoDecimalsAndReadBack()
{
    TfrmQnScores dialog;
    dialog.SetMaxScore(10);
    dialog.SetBonusMarks(0.5f);
    dialog.SetWeighted(100);
    // The value 6.125 lies exactly between two hundredths and is expected as "6.12", so the tie
    // goes to the even digit.
    dialog.SetPassMark(6.125f);
    dialog.SetLowestScore(-1);
    dialog.SetHighestScore(12);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scores"));
    QCOMPARE(FindChild<QLineEdit>(&dialog, "edtMaxScore")->text(), QStringLiteral("10.00"));
    QCOMPARE(FindChild<QLineEdit>(&dialog, "edtBonus")->text(), QStringLiteral("0.50"));
    QCOMPARE(FindChild<QLineEdit>(&dialog, "edtPassMark")->text(), QStringLiteral("6.12"));
    QCOMPARE(FindChild<QLineEdit>(&dialog, "edtLowest")->text(), QStringLiteral("-1.00"));
    // Lowest and highest score are shown for information; their boxes cannot be edited.
    QVERIFY(!FindChild<QLineEdit>(&dialog, "edtLowest")->isEnabled());
    QVERIFY(!FindChild<QLineEdit>(&dialog, "edtHighest")->isEnabled());

    FindChild<QLineEdit>(&dialog, "edtMaxScore")->setText(QStringLiteral("12.5"));
    // A cleared box is accepted on OK and reads back as 0, as the bonus and the weighted score
    // show below.
    FindChild<QLineEdit>(&dialog, "edtBonus")->clear();
    FindChild<QLineEdit>(&dialog, "edtWeightedScore")->clear();
    ClickOK(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.MaxScore(), 12.5f);
    QCOMPARE(dialog.BonusMarks(), 0.0f);
    QCOMPARE(dialog.Weighted(), 0.0f);
    // The pass mark was not edited, yet it comes back as the box shows it: 6.125 went in and 6.12
    // comes out. Opening the dialog and pressing OK can therefore round a stored score.
    QCOMPARE(dialog.PassMark(), 6.12f);
}

void TTestQnScores::topics_data()
{
    QTest::addColumn<bool>("withTopics");
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("chosenIndex");
    QTest::addColumn<int>("topicRead");
    // Without topics the list is hidden and the topic 7 is handed back untouched. The two indexes
    // are not used in this row.
    QTest::addRow("without_topics_keeps_the_topic") << false << 7 << -1 << -1 << 7;
    QTest::addRow("topic_selected") << true << 4 << 2 << 2 << 4;
    // Topic 9 is not in the list, so the blank entry at index 0 is shown. The test then picks
    // index 1, which is topic 1.
    QTest::addRow("unknown_topic_shows_blank") << true << 9 << 0 << 1 << 1;
    QTest::addRow("blank_entry_gives_0") << true << 4 << 2 << 0 << 0;
}

void TTestQnScores::topics()
{
    QFETCH(bool, withTopics);
    QFETCH(int, topic);
    QFETCH(int, shownIndex);
    QFETCH(int, chosenIndex);
    QFETCH(int, topicRead);
    // Declared before the dialog and so destroyed after it, since the dialog is given a pointer to
    // it.
    TTopicList topics;
    if (withTopics) {
        topics.AddTopic(1, QStringLiteral("Anatomy"));
        topics.AddTopic(4, QStringLiteral("Physiology"));
    }
    TfrmQnScores dialog;
    dialog.SetTopics(&topics);
    dialog.SetTopic(topic);
    dialog.SetTopicLabel(QStringLiteral("Domain"));
    dialog.show();
    auto* list = FindChild<QComboBox>(&dialog, "cbxTopic");
    QCOMPARE(list->isVisible(), withTopics);
    QCOMPARE(FindChild<QLabel>(&dialog, "lblTopic")->isVisible(), withTopics);
    QCOMPARE(FindChild<QLabel>(&dialog, "lblTopic")->text(), QStringLiteral("Domain"));
    if (withTopics) {
        // A blank entry comes before the two topics, so Anatomy (1) is at index 1 and Physiology
        // (4) at index 2. The number read back is the topic's own, not its index.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString());
        QCOMPARE(list->currentIndex(), shownIndex);
        list->setCurrentIndex(chosenIndex);
    }
    ClickOK(&dialog);
    QCOMPARE(dialog.Topic(), topicRead);
}

void TTestQnScores::gradeRowsNeedTextAndScore()
{
    TfrmQnScores dialog;
    // A score list shorter than the texts shows the missing scores empty.
    dialog.SetTextList(Texts({"Fail", "Pass", "Merit"}));
    dialog.SetScoreList(Texts({"0", "1.5"}));
    dialog.show();
    auto* grid = FindChild<QTableWidget>(&dialog, "sgdScores");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Text"));
    QCOMPARE(CellText(grid, 1, 1), QStringLiteral("1.5"));
    QCOMPARE(CellText(grid, 2, 1), QString());
    // A fourth row gets a score without a text, while the third, "Merit", has a text without a
    // score. OK drops both, leaving the two complete rows in their order.
    grid->setRowCount(4);
    SetCell(grid, 3, 1, QStringLiteral("3"));
    ClickOK(&dialog);
    QCOMPARE(dialog.TextList(), Texts({"Fail", "Pass"}));
    QCOMPARE(dialog.ScoreList(), Texts({"0", "1.5"}));
}

void TTestQnScores::tickBox_data()
{
    QTest::addColumn<bool>("stnTickBox");
    QTest::addColumn<bool>("qnTickBox");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("read");
    // When the station has no tick boxes the option is hidden and reads back false, even though it
    // was set to true for the item.
    QTest::addRow("station_without_tick_boxes") << false << true << false << false;
    QTest::addRow("shown_and_kept") << true << true << false << true;
    QTest::addRow("shown_and_changed") << true << false << true << true;
}

void TTestQnScores::tickBox()
{
    QFETCH(bool, stnTickBox);
    QFETCH(bool, qnTickBox);
    QFETCH(bool, click);
    QFETCH(bool, read);
    TfrmQnScores dialog;
    dialog.SetStnTickBox(stnTickBox);
    dialog.SetQnTickBox(qnTickBox);
    dialog.SetQuestionLabel(QStringLiteral("Task"));
    dialog.show();
    auto* box = FindChild<QCheckBox>(&dialog, "chkTickBox");
    QCOMPARE(box->isVisible(), stnTickBox);
    QCOMPARE(box->text(), QStringLiteral("Do not show Tick Boxes for this Task"));
    if (click) {
        // The click lands near the left edge, on the tick itself, because a check box can be wider
        // than the part that reacts to the mouse.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    ClickOK(&dialog);
    QCOMPARE(dialog.QnTickBox(), read);
}

void TTestQnScores::pastedScoreKeepsTheDialogOpen()
{
    TfrmQnScores dialog;
    dialog.SetTextList(Texts({"Pass"}));
    dialog.SetScoreList(Texts({"1"}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The text is put straight into the cell, as pasting would, so nothing that limits typing can
    // keep it out; the check in accept has to catch it.
    SetCell(FindChild<QTableWidget>(&dialog, "sgdScores"), 0, 1, QStringLiteral("one"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score grid"));
    QVERIFY(dialog.isVisible());
    // A refused OK must leave the stored list as it was, so "one" has not replaced "1".
    QCOMPARE(dialog.ScoreList(), Texts({"1"}));

    // The grid is repaired first, so that the next refusal can come only from the pass mark box.
    SetCell(FindChild<QTableWidget>(&dialog, "sgdScores"), 0, 1, QStringLiteral("2"));
    FindChild<QLineEdit>(&dialog, "edtPassMark")->setText(QStringLiteral("half"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
    QVERIFY(dialog.isVisible());
}

VT_QTEST_MAIN(TTestQnScores)
#include "TestQnScores.moc"
