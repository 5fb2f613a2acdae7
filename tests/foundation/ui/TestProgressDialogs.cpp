/*
 * Drives the two dialogs for long tasks: the wait window with its bar, text, Cancel and wait
 * cursor, and the question that can be answered once for many records. The wait window is stepped
 * from a plain loop, and queued calls counted on arrival reveal when a step lets events through.
 * Time for its pace comes from TPaceClock, either advanced by hand or ticking. The question runs
 * modally, so its answer has to be scheduled before the call that shows it.
 */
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
#include "tests/support/PaceClock.h"
#include "tests/support/QtTestMain.h"

using TestSupport::TPaceClock;

class TestProgressDialogs : public QObject
{
    Q_OBJECT

private:
    // Answers the question that the next Execute shows.
    static void WhenAsked(std::function<void(TfrmYesNoToAll*)> answer)
    {
        // Execute does not return until the dialog is answered, so the answer is put on a zero
        // timer, which fires from the dialog's own event loop. WhenAsked must therefore come
        // before the call that asks.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<TfrmYesNoToAll*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            answer(dialog);
        });
    }

private slots:

    // A loop steps every row; the window shows the bar and the text and takes its events at most once per interval
    // of the pace, a new scale at once, and the last position when the task finishes.
    void stepsShowAtThePace()
    {
        // The pace reads this clock, which the test moves with Advance, so a slow machine cannot
        // make a held-back step show early.
        TPaceClock clock;
        TfrmPleaseWait wait;
        wait.SetShowCancel(true);
        wait.SetMaxValue(1000);
        // A known maximum needs no display timer, since the steps move the bar; the timer belongs
        // to tasks of open length.
        QVERIFY(!wait.tmrDisplay->isActive());
        QCOMPARE(wait.ggeProgress->maximum(), 1000);
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        int delivered = 0;
        // Queues a call on the window that raises the counter only when events are processed. A
        // count that stays put after a Step proves that the step did not pump events.
        const auto post = [&wait, &delivered] {
            QMetaObject::invokeMethod(
                &wait, [&delivered] { ++delivered; }, Qt::QueuedConnection);
        };
        const auto shown = [&wait](int value, const QString& text) {
            return wait.ggeProgress->value() == value && wait.pnlMessage->text() == text;
        };
        // The first step is shown without waiting for an interval, and it takes the queued event
        // with it.
        post();
        QVERIFY(wait.Step(1, QStringLiteral("Row 1")));
        QVERIFY(shown(1, QStringLiteral("Row 1")));
        QCOMPARE(delivered, 1);
        post();
        // Nine steps of 5 bring the clock to 45 since row 1 was shown, which is still within the
        // interval. Bar and text stay at row 1 and the queued event waits, while Value() already
        // gives 10.
        for (int row = 2; row <= 10; ++row) {
            clock.Advance(5);
            QVERIFY(wait.Step(row, QStringLiteral("Row %1").arg(row)));
        }
        QVERIFY(shown(1, QStringLiteral("Row 1")));
        QCOMPARE(wait.Value(), 10);
        QCOMPARE(delivered, 1);
        // The tenth advance makes 50 since the last display, enough for row 11 to show and for the
        // waiting event to arrive.
        clock.Advance(5);
        QVERIFY(wait.Step(11, QStringLiteral("Row 11")));
        QVERIFY(shown(11, QStringLiteral("Row 11")));
        QCOMPARE(delivered, 2);
        // Held back, then shown when the loop ends.
        wait.SetValue(12);
        // The clock has not moved since row 11, so neither 12 nor 13 reaches the bar until Finish.
        QVERIFY(wait.Step(13, QStringLiteral("Row 13")));
        QVERIFY(shown(11, QStringLiteral("Row 11")));
        wait.Finish();
        QVERIFY(shown(13, QStringLiteral("Row 13")));
        // The end of the bar shows at once, a value beyond it as the end; a new scale shows its first position at
        // once.
        wait.Step(1000, QStringLiteral("Row 1000"));
        QVERIFY(shown(1000, QStringLiteral("Row 1000")));
        wait.Step(2000, QStringLiteral("Row 2000"));
        QVERIFY(shown(1000, QStringLiteral("Row 2000")));
        wait.SetMaxValue(50);
        wait.Step(3, QStringLiteral("Saving 3"));
        QVERIFY(shown(3, QStringLiteral("Saving 3")));
        wait.hide();
    }

    void openLengthTaskCycles()
    {
        TfrmPleaseWait wait;
        wait.SetAutoMaxValue(3);
        wait.show();
        // Showing the window has the timer running and hiding it stops it. The 3 bounds the cycle
        // only: the bar keeps its scale of 100, so the positions are 0, 1 and 2.
        QVERIFY(wait.tmrDisplay->isActive());
        QCOMPARE(wait.tmrDisplay->interval(), 100);
        QCOMPARE(wait.ggeProgress->maximum(), 100);
        // 0 -> 1 -> 2, then back to 0 once the top is reached, and on again (a value a busy loop skips comes round
        // again).
        QTRY_COMPARE(wait.ggeProgress->value(), 2);
        // QTRY_COMPARE runs the event loop while it waits, which lets the timer fire. Seeing 2,
        // then 0, then 1 proves that the position wraps instead of stopping at the top.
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
        // Cancelling sets the flag, replaces the message and hides the button, so it cannot be
        // pressed twice for one task.
        QTest::mouseClick(wait.fraButtons->btnCancel, Qt::LeftButton);
        QVERIFY(wait.Cancelled());
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        QVERIFY(!wait.fraButtons->btnCancel->isVisible());
        wait.hide();
        // Showing the window again clears the flag, so one window can serve several tasks without
        // the next one starting as cancelled.
        wait.show();
        QVERIFY(!wait.Cancelled());
        wait.hide();
    }

    void aLoopsStepsKeepTheWindowAliveUntilCancel()
    {
        // With the ticking clock each step below is due for display without a call to Advance.
        const TPaceClock clock(TPaceClock::pcTicking);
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
        // The queued click runs inside this Step, so this very call returns false, not the one
        // after it. Row 10 must not overwrite the message that Cancel has set.
        QVERIFY(!wait.Step(10, QStringLiteral("Row 10")));
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        // Cancelled, the window still takes its events while the task ends.
        QMetaObject::invokeMethod(
            &wait, [&delivered] { ++delivered; }, Qt::QueuedConnection);
        // The count goes from 1 to 2 here: a cancelled window refuses the step but still processes
        // its queue.
        QVERIFY(!wait.Step(20, QStringLiteral("Row 20")));
        QCOMPARE(wait.pnlMessage->text(), QStringLiteral("Cancelling."));
        QCOMPARE(delivered, 2);
        wait.hide();
    }

    void aWindowFreedWhileShownGivesTheCursorBack()
    {
        // The override cursor belongs to the whole application, so the test first makes sure that
        // none is left over from elsewhere.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        {
            // The inner block destroys the window while it is still visible, with no hide() first.
            // The destructor has to restore the cursor, or the program would keep the wait cursor.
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
        // The click goes to the native window rather than to the button, so it takes the route on
        // which Qt holds back input for windows blocked by a modal one.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onCommand);
        wait.SetText(QStringLiteral("Working"));
        QCOMPARE(started, 0);
        wait.hide();
        // The same click at the same point works once the wait window is hidden, which proves that
        // the modal window stopped the first one and not a wrong position.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onCommand);
        QCOMPARE(started, 1);
    }

    void yesToAllAsksOnceForTenRecords()
    {
        TfrmYesNoToAll question;
        // This variable carries the decision from one record to the next: CheckExecute reads it
        // and writes the new answer back.
        TYesNoToAll answer = ynNone;
        int asked = 0;
        QList<TYesNoToAll> answers;
        for (int record = 0; record < 10; ++record) {
            // An answer is scheduled only while a question is expected. After Yes to All no dialog
            // opens, and a leftover timer would find no modal window and fail.
            if (answer != ynYesToAll) {
                WhenAsked([&asked](TfrmYesNoToAll* dialog) {
                    ++asked;
                    QVERIFY(!dialog->chkDontAsk->isChecked()); // each question opens with the box clear
                    dialog->chkDontAsk->setChecked(true);
                    // Ticking the box changes the button's caption at once, so the user sees that
                    // the answer will cover all records.
                    QCOMPARE(dialog->btnYes->text(), QStringLiteral("&Yes to All"));
                    dialog->btnYes->click();
                });
            }
            // Record 0 shows the dialog and leaves ynYesToAll in answer; records 1 to 9 get that
            // value back without a dialog.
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
            // A plain ynNo is left in answer too, but it does not settle the next record, so ten
            // records mean ten questions.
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
            // Escape needs a visible button to stand for; with No hidden it falls to Skip. The
            // result is both returned and stored in answer.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(question.Execute(QStringLiteral("Sheet unreadable"), answer), ynSkip);
        QCOMPARE(answer, ynSkip);
    }

    void choiceFormWithOwnTexts()
    {
        TfrmYesNoToAll question;
        // Giving Yes a text of its own turns the question into a choice form: radio buttons
        // replace the Yes button, and btnNo becomes the OK that confirms the choice.
        question.SetYesText(QStringLiteral("Replace"));
        question.SetNoText(QStringLiteral("Merge"));
        question.SetShowSkip(true);
        question.SetSkipText(QStringLiteral("Leave"));
        TYesNoToAll answer = ynNone;
        WhenAsked([](TfrmYesNoToAll* dialog) {
            QVERIFY(dialog->rgpYesNo->isVisible());
            QVERIFY(!dialog->btnYes->isVisible());
            QCOMPARE(dialog->btnNo->text(), QStringLiteral("&OK"));
            // The radio button picks the answer and the box widens it, so Skip with the box ticked
            // comes back as ynSkipAll.
            dialog->rbSkip->setChecked(true);
            dialog->chkDontAsk->setChecked(true);
            dialog->btnNo->click();
        });
        QCOMPARE(question.Execute(QStringLiteral("Candidate exists"), answer), ynSkipAll);
        // OK with no radio button chosen gives ynNone. Execute asks whatever answer still holds
        // from the question before, unlike CheckExecute.
        TfrmYesNoToAll fresh;
        fresh.SetYesText(QStringLiteral("Replace"));
        WhenAsked([](TfrmYesNoToAll* dialog) { dialog->btnNo->click(); }); // nothing chosen
        QCOMPARE(fresh.Execute(QStringLiteral("Candidate exists"), answer), ynNone);
    }
};

VT_QTEST_MAIN(TestProgressDialogs)
#include "TestProgressDialogs.moc"
