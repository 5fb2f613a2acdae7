/*
 * Asks questions through the model's prompt functions and checks that they appear as message
 * boxes, with the pressed button coming back as the model's own answer value. A test puts a
 * TMessagePrompt behind the free functions with a TPromptScope, so both objects have to live until
 * the question has returned. Answers are mostly queued in TMessageBox beforehand, which lets a box
 * return without a user; the captions test opens a real box and drives it from a timer.
 * TMessageBox keeps its count and last text in static state that the tests share, so it is reset
 * before every one of them.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "foundation/Exceptions.h"
#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/MessageBox.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "tests/support/QtTestMain.h"

// The model's prompt as message boxes: answers mapped both ways, own captions on the right buttons.
class TTestMessagePrompt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void captionsGoOnTheirButtons();
    void anAnswerNotOfferedIsTheEscapeButton();
    void aLostConnectionInAnErrorBoxOffersReconnect_data();
    void aLostConnectionInAnErrorBoxOffersReconnect();
};

void TTestMessagePrompt::init()
{
    // Qt Test calls init before each test function and again before each data row, so a later
    // ShownCount of 1 speaks for that row alone.
    TMessageBox::ResetCounters();
}

void TTestMessagePrompt::answers_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("expected");
    QTest::addRow("yes") << int(QMessageBox::Yes) << int(pbYes);
    QTest::addRow("no") << int(QMessageBox::No) << int(pbNo);
    // The model's pbAll travels as the SaveAll standard button, which is why the captions test
    // also finds the "All" button under SaveAll.
    QTest::addRow("all") << int(QMessageBox::SaveAll) << int(pbAll);
    QTest::addRow("no to all") << int(QMessageBox::NoToAll) << int(pbNoToAll);
}

void TTestMessagePrompt::answers()
{
    QFETCH(int, preset);
    QFETCH(int, expected);
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    // The answer has to be queued before the question, because PromptQuestion returns only when
    // its box is answered. In the row "all", SaveAll goes in here and pbAll must come out.
    TMessageBox::SetNextAnswers({static_cast<QMessageBox::StandardButton>(preset)});
    QCOMPARE(int(PromptQuestion(QStringLiteral("Overwrite?"), {pbYes, pbNo, pbAll, pbNoToAll})), expected);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Overwrite?"));
}

void TTestMessagePrompt::captionsGoOnTheirButtons()
{
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    QStringList seen;
    // PromptQuestion blocks in the box's own event loop, so the timer is set first and fires once
    // that loop runs. The click on Retry ends the loop and lets the call return.
    QTimer::singleShot(0, this, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        seen << box->button(QMessageBox::Retry)->text() << box->button(QMessageBox::Cancel)->text()
             << box->button(QMessageBox::SaveAll)->text() << box->defaultButton()->text() << box->text();
        box->button(QMessageBox::Retry)->click();
    });
    const TPromptButton answer = PromptQuestion(QStringLiteral("The reader is not ready."),
                                                {pbRetry, pbCancel, pbAll},
                                                pbCancel,
                                                {{pbRetry, QStringLiteral("Try again")}});
    QCOMPARE(answer, pbRetry);
    // Cancel's caption depends on the platform and language, so the expected text is taken from a
    // fresh QMessageBox. It is expected twice: as the button's own text and as that of the default
    // button, pbCancel.
    const QString cancel = QMessageBox().addButton(QMessageBox::Cancel)->text();
    QCOMPARE(seen,
             (QStringList {QStringLiteral("Try again"),
                           cancel,
                           QStringLiteral("All"),
                           cancel,
                           QStringLiteral("The reader is not ready.")}));
}

void TTestMessagePrompt::anAnswerNotOfferedIsTheEscapeButton()
{
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    TMessageBox::SetNextAnswers({QMessageBox::NoButton});
    QCOMPARE(PromptQuestion(QStringLiteral("Save?"), {pbYes, pbNo, pbCancel}), pbCancel);
}

// The reports' and the scan's error box with details (PromptErrorDetails) says a lost connection as the program's
// other error boxes do, with the server's words as the details and Reconnect; any other failure keeps its question.
void TTestMessagePrompt::aLostConnectionInAnErrorBoxOffersReconnect_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reconnects");
    QTest::addRow("lost connection") << true << QStringLiteral("The connection to the database server was lost.") << 1;
    QTest::addRow("other database error")
        << false << QStringLiteral("The file was not written.\r\n\r\nDo you want to see the details of this problem ?")
        << 0;
}

void TTestMessagePrompt::aLostConnectionInAnErrorBoxOffersReconnect()
{
    QFETCH(bool, lost);
    QFETCH(QString, text);
    QFETCH(int, reconnects);
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    int reconnected = 0;
    SetReconnectHandler([&reconnected] { ++reconnected; });
    // The handler refers to the local counter and outlives this function unless it is removed. The
    // guard also runs when a failing QCOMPARE returns early.
    const auto unset = qScopeGuard([] { SetReconnectHandler({}); });
    // Retry is the button that offers Reconnect, so the handler runs once. In the other row No
    // declines the details, so no second box follows and the count stays at 1.
    TMessageBox::SetNextAnswers({lost ? QMessageBox::Retry : QMessageBox::No});
    // Both exceptions carry the same words, so only their type can decide which box appears.
    const QString words = QStringLiteral("server closed the connection unexpectedly");
    if (lost) {
        const EConnectionLost error(words);
        PromptErrorDetails(QStringLiteral("The file was not written."), &error);
    } else {
        const EDatabaseError error(words);
        PromptErrorDetails(QStringLiteral("The file was not written."), &error);
    }
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), text);
    QCOMPARE(reconnected, reconnects);
}

VT_QTEST_MAIN(TTestMessagePrompt)
#include "TestMessagePrompt.moc"
