#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmYesNoToAll.h"
#include "tests/support/QtTestMain.h"

class TestProgressDialogs : public QObject
{
    Q_OBJECT

private:
    // Answers the question that the next Execute shows.
    static void WhenAsked(std::function<void(TfrmYesNoToAll*)> answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<TfrmYesNoToAll*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            answer(dialog);
        });
    }

private slots:

    void stepRules_data()
    {
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("shown");
        QTest::addRow("1000 moves every 10")
            << 1000 << QList<int>({1, 9, 10, 15, 20, 5}) << QList<int>({0, 0, 10, 10, 20, 20});
        QTest::addRow("50 moves every step") << 50 << QList<int>({1, 2, 3, 2}) << QList<int>({1, 2, 3, 3});
    }

    void stepRules()
    {
        QFETCH(int, maxValue);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, shown);
        TfrmPleaseWait wait;
        wait.SetMaxValue(maxValue);
        QVERIFY(!wait.tmrDisplay->isActive());
        QCOMPARE(wait.ggeProgress->maximum(), maxValue);
        for (int i = 0; i < values.size(); ++i) {
            wait.SetValue(values.at(i));
            QCOMPARE(wait.ggeProgress->value(), shown.at(i));
        }
    }

    void openLengthTaskCycles()
    {
        TfrmPleaseWait wait;
        wait.SetAutoMaxValue(3);
        wait.show();
        QVERIFY(wait.tmrDisplay->isActive());
        QCOMPARE(wait.tmrDisplay->interval(), 100);
        QCOMPARE(wait.ggeProgress->maximum(), 100);
        // 0 -> 1 -> 2, then back to 0 once the top is reached, and on again (a value a busy loop skips comes round
        // again).
        QTRY_COMPARE(wait.ggeProgress->value(), 2);
        QTRY_COMPARE(wait.ggeProgress->value(), 0);
        QTRY_COMPARE(wait.ggeProgress->value(), 1);
        wait.hide();
        QVERIFY(!wait.tmrDisplay->isActive());
    }

    void cancelAndShowAgain()
    {
        TfrmPleaseWait wait;
        wait.SetShowCancel(true);
        wait.SetMaxValue(10);
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        QVERIFY(wait.fraButtons->btnCancel->isVisible());
        QTest::mouseClick(wait.fraButtons->btnCancel, Qt::LeftButton);
        QVERIFY(wait.Cancelled());
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        QVERIFY(!wait.fraButtons->btnCancel->isVisible());
        wait.hide();
        wait.show();
        QVERIFY(!wait.Cancelled());
        wait.hide();
    }

    void aLoopsStepsKeepTheWindowAliveUntilCancel()
    {
        TfrmPleaseWait wait;
        wait.SetShowCancel(true);
        wait.SetMaxValue(1000);
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        // A posted event stands for the pumped input: it is delivered when the bar moves.
        int delivered = 0;
        QMetaObject::invokeMethod(
            &wait, [&delivered] { ++delivered; }, Qt::QueuedConnection);
        QVERIFY(wait.Step(1, QStringLiteral("Row 1")));
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Row 1"));
        QCOMPARE(delivered, 1);
        // Cancel pressed meanwhile is seen at the next move, which then answers stop and keeps the message.
        QMetaObject::invokeMethod(
            &wait, [&wait] { wait.fraButtons->btnCancel->click(); }, Qt::QueuedConnection);
        QVERIFY(!wait.Step(10, QStringLiteral("Row 10")));
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        QVERIFY(!wait.Step(20, QStringLiteral("Row 20")));
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        wait.hide();
    }

    void aWindowFreedWhileShownGivesTheCursorBack()
    {
        QVERIFY(QApplication::overrideCursor() == nullptr);
        {
            TfrmPleaseWait wait;
            wait.show();
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void progressWindowBlocksTheRestOfTheProgram()
    {
        QWidget mainWindow;
        auto* command = new QPushButton(QStringLiteral("Command"), &mainWindow);
        int started = 0;
        connect(command, &QPushButton::clicked, [&] { ++started; });
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        TfrmPleaseWait wait;
        wait.show();
        QVERIFY(QApplication::activeModalWidget() == &wait);
        // A click on the main window, delivered by the pumped events, does not get through.
        const QPoint onCommand = command->mapTo(&mainWindow, command->rect().center());
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onCommand);
        wait.SetText(QStringLiteral("Working"));
        QCOMPARE(started, 0);
        wait.hide();
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onCommand);
        QCOMPARE(started, 1);
    }

    void yesToAllAsksOnceForTenRecords()
    {
        TfrmYesNoToAll question;
        TYesNoToAll answer = ynNone;
        int asked = 0;
        QList<TYesNoToAll> answers;
        for (int record = 0; record < 10; ++record) {
            if (answer != ynYesToAll) {
                WhenAsked([&asked](TfrmYesNoToAll* dialog) {
                    ++asked;
                    QVERIFY(!dialog->chkDontAsk->isChecked()); // each question opens with the box clear
                    dialog->chkDontAsk->setChecked(true);
                    QCOMPARE(dialog->btnYes->text(), QStringLiteral("&Yes to All"));
                    dialog->btnYes->click();
                });
            }
            answers << question.CheckExecute(QStringLiteral("Overwrite record %1?").arg(record), answer);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(answers, QList<TYesNoToAll>(10, ynYesToAll));
    }

    void plainAnswersAskEveryTime()
    {
        TfrmYesNoToAll question;
        TYesNoToAll answer = ynNone;
        int asked = 0;
        for (int record = 0; record < 10; ++record) {
            WhenAsked([&asked](TfrmYesNoToAll* dialog) {
                ++asked;
                dialog->btnNo->click();
            });
            QCOMPARE(question.CheckExecute(QStringLiteral("Keep?"), answer), ynNo);
        }
        QCOMPARE(asked, 10);
    }

    void escapeAnswersSkipWhenNoIsHidden()
    {
        TfrmYesNoToAll question;
        question.SetShowNo(false);
        question.SetShowSkip(true);
        TYesNoToAll answer = ynNone;
        WhenAsked([](TfrmYesNoToAll* dialog) {
            QVERIFY(dialog->btnYes->isVisible());
            QVERIFY(!dialog->btnNo->isVisible());
            QVERIFY(dialog->btnSkip->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(question.Execute(QStringLiteral("Sheet unreadable"), answer), ynSkip);
        QCOMPARE(answer, ynSkip);
    }

    void choiceFormWithOwnTexts()
    {
        TfrmYesNoToAll question;
        question.SetYesText(QStringLiteral("Replace"));
        question.SetNoText(QStringLiteral("Merge"));
        question.SetShowSkip(true);
        question.SetSkipText(QStringLiteral("Leave"));
        TYesNoToAll answer = ynNone;
        WhenAsked([](TfrmYesNoToAll* dialog) {
            QVERIFY(dialog->rgpYesNo->isVisible());
            QVERIFY(!dialog->btnYes->isVisible());
            QCOMPARE(dialog->btnNo->text(), QStringLiteral("&OK"));
            dialog->rbSkip->setChecked(true);
            dialog->chkDontAsk->setChecked(true);
            dialog->btnNo->click();
        });
        QCOMPARE(question.Execute(QStringLiteral("Candidate exists"), answer), ynSkipAll);
        TfrmYesNoToAll fresh;
        fresh.SetYesText(QStringLiteral("Replace"));
        WhenAsked([](TfrmYesNoToAll* dialog) { dialog->btnNo->click(); }); // nothing chosen
        QCOMPARE(fresh.Execute(QStringLiteral("Candidate exists"), answer), ynNone);
    }
};

VT_QTEST_MAIN(TestProgressDialogs)
#include "TestProgressDialogs.moc"
