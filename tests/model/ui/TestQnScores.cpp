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
#include "tests/support/QtTestMain.h"

namespace
{
    template <class T> T* Find(QWidget* dialog, const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

    QString QnCellText(const QTableWidget* grid, int row, int col)
    {
        const QTableWidgetItem* item = grid->item(row, col);
        return item != nullptr ? item->text() : QString();
    }

    void QnSetCell(QTableWidget* grid, int row, int col, const QString& text)
    {
        grid->setItem(row, col, new QTableWidgetItem(text));
    }

    void QnClickOK(QWidget* dialog)
    {
        QTest::mouseClick(dialog->findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    }

    QStringList List(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromUtf8(entry));
        }
        return list;
    }
} // namespace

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
    dialog.SetPassMark(6.125f);
    dialog.SetLowestScore(-1);
    dialog.SetHighestScore(12);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scores"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edtMaxScore")->text(), QStringLiteral("10.00"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edtBonus")->text(), QStringLiteral("0.50"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edtPassMark")->text(), QStringLiteral("6.12"));
    QCOMPARE(Find<QLineEdit>(&dialog, "edtLowest")->text(), QStringLiteral("-1.00"));
    QVERIFY(!Find<QLineEdit>(&dialog, "edtLowest")->isEnabled());
    QVERIFY(!Find<QLineEdit>(&dialog, "edtHighest")->isEnabled());

    Find<QLineEdit>(&dialog, "edtMaxScore")->setText(QStringLiteral("12.5"));
    Find<QLineEdit>(&dialog, "edtBonus")->clear();
    Find<QLineEdit>(&dialog, "edtWeightedScore")->clear();
    QnClickOK(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.MaxScore(), 12.5f);
    QCOMPARE(dialog.BonusMarks(), 0.0f);
    QCOMPARE(dialog.Weighted(), 0.0f);
    QCOMPARE(dialog.PassMark(), 6.12f);
}

void TTestQnScores::topics_data()
{
    QTest::addColumn<bool>("withTopics");
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("chosenIndex");
    QTest::addColumn<int>("topicRead");
    QTest::addRow("without_topics_keeps_the_topic") << false << 7 << -1 << -1 << 7;
    QTest::addRow("topic_selected") << true << 4 << 2 << 2 << 4;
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
    auto* list = Find<QComboBox>(&dialog, "cbxTopic");
    QCOMPARE(list->isVisible(), withTopics);
    QCOMPARE(Find<QLabel>(&dialog, "lblTopic")->isVisible(), withTopics);
    QCOMPARE(Find<QLabel>(&dialog, "lblTopic")->text(), QStringLiteral("Domain"));
    if (withTopics) {
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString());
        QCOMPARE(list->currentIndex(), shownIndex);
        list->setCurrentIndex(chosenIndex);
    }
    QnClickOK(&dialog);
    QCOMPARE(dialog.Topic(), topicRead);
}

void TTestQnScores::gradeRowsNeedTextAndScore()
{
    TfrmQnScores dialog;
    // A score list shorter than the texts shows the missing scores empty.
    dialog.SetTextList(List({"Fail", "Pass", "Merit"}));
    dialog.SetScoreList(List({"0", "1.5"}));
    dialog.show();
    auto* grid = Find<QTableWidget>(&dialog, "sgdScores");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Text"));
    QCOMPARE(QnCellText(grid, 1, 1), QStringLiteral("1.5"));
    QCOMPARE(QnCellText(grid, 2, 1), QString());
    grid->setRowCount(4);
    QnSetCell(grid, 3, 1, QStringLiteral("3"));
    QnClickOK(&dialog);
    QCOMPARE(dialog.TextList(), List({"Fail", "Pass"}));
    QCOMPARE(dialog.ScoreList(), List({"0", "1.5"}));
}

void TTestQnScores::tickBox_data()
{
    QTest::addColumn<bool>("stnTickBox");
    QTest::addColumn<bool>("qnTickBox");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("read");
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
    auto* box = Find<QCheckBox>(&dialog, "chkTickBox");
    QCOMPARE(box->isVisible(), stnTickBox);
    QCOMPARE(box->text(), QStringLiteral("Do not show Tick Boxes for this Task"));
    if (click) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    QnClickOK(&dialog);
    QCOMPARE(dialog.QnTickBox(), read);
}

void TTestQnScores::pastedScoreKeepsTheDialogOpen()
{
    TfrmQnScores dialog;
    dialog.SetTextList(List({"Pass"}));
    dialog.SetScoreList(List({"1"}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QnSetCell(Find<QTableWidget>(&dialog, "sgdScores"), 0, 1, QStringLiteral("one"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score grid"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ScoreList(), List({"1"}));

    QnSetCell(Find<QTableWidget>(&dialog, "sgdScores"), 0, 1, QStringLiteral("2"));
    Find<QLineEdit>(&dialog, "edtPassMark")->setText(QStringLiteral("half"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
    QVERIFY(dialog.isVisible());
}

VT_QTEST_MAIN(TTestQnScores)
#include "TestQnScores.moc"
