/*
 * Tests how a lost database connection is told to the user and what happens to dialogs that were
 * open across a reconnect. Message boxes are answered from a queue set beforehand, and the tests
 * read back how many were shown and the last text. A handler installed before each test counts
 * reconnects and notes whether the running command had ended by then. The later tests drive real
 * dialogs, with nested event loops and several ways of pressing OK, to check that the loss is said
 * once per click and that nothing is stored after a reconnect.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/Exceptions.h"
#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmBaseDialog.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // A dialog that stores at OK in both ways windows do: its button box's OK reaches accept(), whose AcceptDialog
    // stores; its own OK button stores in its click's slot, then accepts.
    class TStoringDialog final : public TfrmBaseDialog
    {
    public:
        // The flag decides where Return goes. With true the dialog's own button is the default;
        // with false the button box's OK takes that role, as its first button that accepts.
        explicit TStoringDialog(bool ownIsDefault)
            : FBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
            , FOwn(new QPushButton(QStringLiteral("&Store"), this))
        {
            FOwn->setObjectName(QStringLiteral("btnOK"));
            FOwn->setDefault(ownIsDefault);
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(FOwn);
            layout->addWidget(FBox);
            connect(FBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
            connect(FBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
            // This path counts twice when it succeeds, once here and once in AcceptDialog, which
            // accept() reaches. The tests therefore ask for more than 0 and not for an exact
            // number.
            connect(FOwn, &QPushButton::clicked, this, [this] {
                ++Stored;
                accept();
            });
        }

        QAbstractButton* OK(bool own) const
        {
            return own ? static_cast<QAbstractButton*>(FOwn) : FBox->button(QDialogButtonBox::Ok);
        }

        // Raised by both storing paths, so 0 proves that neither of them ran.
        int Stored = 0;

    protected:
        void AcceptDialog() override
        {
            ++Stored;
            TfrmBaseDialog::AcceptDialog();
        }

    private:
        QDialogButtonBox* FBox;
        QPushButton* FOwn;
    };

    enum TOKPress
    {
        opMouse,
        opReturn,
        opMnemonic,
        opClick,
        opAccessible,
        opAccept
    };

    // Reaches OK by one of six routes. The mouse, click() and accessibility routes act on the
    // chosen button itself, the two key routes go to the dialog and let it find the button, and
    // the last one skips the buttons and calls accept() directly.
    void PressDialogOK(TStoringDialog& dialog, bool own, TOKPress press)
    {
        QAbstractButton* button = dialog.OK(own);
        switch (press) {
        case opMouse:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case opReturn:
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        case opMnemonic:
            // Alt+S comes from the "&Store" caption, so this route can only reach the dialog's own
            // button, whatever the value of own.
            QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
            break;
        case opClick:
            button->click();
            break;
        case opAccessible: {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            // A failed check here returns from this helper only; the failure is recorded, but the
            // calling test goes on to its next line.
            QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        case opAccept:
            dialog.accept();
            break;
        }
        // An accessibility press or a mnemonic clicks once the button's animation has run.
        QTest::qWait(300);
    }
} // namespace

Q_DECLARE_METATYPE(TOKPress)

// The error boxes say a lost connection as such and offer Reconnect, which runs once the command that met it has
// ended (at once outside a command); said once per command, whatever else of it fails for the same reason.
class TestConnectionLost : public QObject
{
    Q_OBJECT

private slots:

    // Runs before each test and each data row, so queued answers, box counts and the three fields
    // never carry over from the one before.
    void init()
    {
        TMessageBox::SetNextAnswers({});
        TMessageBox::ResetCounters();
        FReconnects = 0;
        FCommandEnded = false;
        FEndedBeforeReconnect = false;
        SetReconnectHandler([this] {
            ++FReconnects;
            // Copies the flag at the moment of the reconnect, which lets a test tell afterwards
            // whether the command was still running.
            FEndedBeforeReconnect = FCommandEnded;
        });
    }

    // The handler captures this test object, so it is taken out again before it could be called
    // outside a test.
    void cleanup()
    {
        SetReconnectHandler({});
    }

    void reconnectWaitsForTheCommandsEnd_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("reconnects");
        QTest::addRow("Reconnect") << int(QMessageBox::Retry) << 1;
        QTest::addRow("Close") << int(QMessageBox::Close) << 0;
    }

    // Two losses in one command: the first is caught and shown inside it, the second leaves it as
    // an exception. One box must cover both, and the answer given to it decides whether a
    // reconnect follows.
    void reconnectWaitsForTheCommandsEnd()
    {
        QFETCH(int, answer);
        QFETCH(int, reconnects);
        TMessageBox::SetNextAnswers({static_cast<QMessageBox::StandardButton>(answer)});
        RunCommand([this] {
            // Shown inside the command by its own catch, then its end reads again and fails alike.
            const EConnectionLost lost(QStringLiteral("server closed the connection unexpectedly"));
            ShowErrorDetails(QStringLiteral("Could not save."), &lost);
            // Retry may already have been answered at this point, yet the reconnect has to wait,
            // because the command could still be using the connection.
            QCOMPARE(FReconnects, 0);
            // Set just before the throw, the last thing the command does, so a reconnect that sees
            // true came after the body had finished.
            FCommandEnded = true;
            throw EConnectionLost(QStringLiteral("no connection to the server"));
        });
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("The connection to the database server was lost."));
        QCOMPARE(FReconnects, reconnects);
        // With Retry the handler ran and saw the ended command; with Close it never ran, so the
        // flag keeps the false that init() gave it.
        QCOMPARE(FEndedBeforeReconnect, reconnects > 0);
    }

    // No command encloses these two errors, so nothing holds back the second box. Retry reconnects
    // before ShowException returns, and Close leaves the count at 1.
    void outsideACommandReconnectsAtOnceAndSaysItEachTime()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Retry, QMessageBox::Close});
        ShowException(EConnectionLost(QStringLiteral("terminating connection due to administrator command")));
        QCOMPARE(FReconnects, 1);
        ShowException(EConnectionLost(QStringLiteral("no connection to the server")));
        QCOMPARE(TMessageBox::ShownCount(), 2);
        QCOMPARE(FReconnects, 1);
    }

    void withoutAWayToReconnectOnlyCloses()
    {
        // An empty handler means there is no way to reconnect. The loss is still said with the
        // same text, even though the queued answer is Retry.
        SetReconnectHandler({});
        TMessageBox::SetNextAnswers({QMessageBox::Retry});
        RunCommand([] { throw EConnectionLost(QStringLiteral("no connection to the server")); });
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("The connection to the database server was lost."));
        QCOMPARE(FReconnects, 0);
    }

    // The error's own message has to come through unchanged, without the text used for a lost
    // connection.
    void anOrdinaryDatabaseErrorOffersNoReconnect()
    {
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        RunCommand([] { throw EDatabaseError(QStringLiteral("duplicate key value")); });
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("duplicate key value"));
        QCOMPARE(FReconnects, 0);
    }

    // The windows' own boxes over their error's message (a save in a dialog, a print from a preview) say it alike.
    void aWindowsErrorBoxSaysItAlike_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reconnects");
        QTest::addRow("lost connection") << true << QStringLiteral("The connection to the database server was lost.")
                                         << 1;
        QTest::addRow("other error") << false << QStringLiteral("duplicate key value") << 0;
    }

    void aWindowsErrorBoxSaysItAlike()
    {
        QFETCH(bool, lost);
        QFETCH(QString, text);
        QFETCH(int, reconnects);
        QWidget window;
        TMessageBox::SetNextAnswers({lost ? QMessageBox::Retry : QMessageBox::Ok});
        if (lost) {
            // This overload takes the window that the box belongs to. It runs outside a command,
            // so Retry reconnects at once.
            ShowException(&window, EConnectionLost(QStringLiteral("no connection to the server")));
        } else {
            ShowException(&window, EDatabaseError(QStringLiteral("duplicate key value")));
        }
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), text);
        QCOMPARE(FReconnects, reconnects);
    }

    // A dialog the command opened, whose button meets the loss (said, Close) and then, still in the same click, runs
    // on in a loop of its own (a wait, a window of its own) before it meets the loss again: said once for the click,
    // and anew at the next click.
    void aDialogsClickSaysItOnceAndTheNextClickAgain_data()
    {
        QTest::addColumn<bool>("modalInBetween");
        QTest::addRow("a wait in between") << false;
        QTest::addRow("a window of its own in between") << true;
    }

    void aDialogsClickSaysItOnceAndTheNextClickAgain()
    {
        QFETCH(bool, modalInBetween);
        QList<int> perClick;
        // The whole dialog, with both clicks, lives inside a single command. Remembering the loss
        // per command alone would give {1, 0}; the expected {1, 1} needs each click to count as a
        // fresh start.
        RunCommand([&] {
            QDialog dialog;
            auto* button = new QPushButton(QStringLiteral("Save"), &dialog);
            QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, modalInBetween] {
                TMessageBox::SetNextAnswers({QMessageBox::Close});
                ShowException(EConnectionLost(QStringLiteral("terminating connection due to administrator command")));
                if (modalInBetween) {
                    QDialog own(&dialog);
                    // Ends the nested dialog by itself after 50 ms, so the click handler returns
                    // without anyone pressing a button.
                    QTimer::singleShot(50, &own, &QDialog::accept);
                    own.exec();
                } else {
                    QEventLoop wait;
                    QTimer::singleShot(50, &wait, &QEventLoop::quit);
                    wait.exec();
                }
                // No second box is expected in this click, but if one appeared it would have an
                // answer, and the count for the click would be 2.
                TMessageBox::SetNextAnswers({QMessageBox::Close});
                ShowException(EConnectionLost(QStringLiteral("no connection to the server")));
            });
            // dialog.exec() blocks, so the clicks are queued first and run once its event loop has
            // started.
            QTimer::singleShot(0, &dialog, [&] {
                for (int click = 0; click < 2; ++click) {
                    const int before = TMessageBox::ShownCount();
                    // click() returns only when the slot has finished, including its nested loop,
                    // so both losses of this click fall between the two readings of the count.
                    button->click();
                    QTest::qWait(150);
                    perClick << TMessageBox::ShownCount() - before;
                }
                dialog.reject();
            });
            dialog.exec();
        });
        // The answer queued for the second loss may still be waiting; it must not reach a later
        // box.
        TMessageBox::SetNextAnswers({});
        QCOMPARE(perClick, (QList<int> {1, 1}));
        QCOMPARE(FReconnects, 0);
    }

    // Builds 20 rows, ten with a reconnect and ten without: four presses on each of the two OK
    // buttons, the mnemonic, and a direct accept().
    void okAcrossAReconnectStoresNothing_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("reconnected");
        const QList<std::pair<const char*, TOKPress>> presses {
            {"mouse", opMouse}, {"Return", opReturn}, {"click()", opClick}, {"accessibility press", opAccessible}};
        for (const bool reconnected : {true, false}) {
            const char* when = reconnected ? "after a reconnect" : "connected throughout";
            for (const bool own : {false, true}) {
                for (const auto& [name, press] : presses) {
                    QTest::addRow("%s, %s, %s", own ? "own OK" : "button box", name, when)
                        << own << int(press) << reconnected;
                }
            }
            // The mnemonic belongs to the own button's caption, so there is no button box row for
            // it. The accept() row presses no button, and its false only leaves the button box's
            // OK as the default.
            QTest::addRow("own OK, mnemonic, %s", when) << true << int(opMnemonic) << reconnected;
            QTest::addRow("accept(), %s", when) << false << int(opAccept) << reconnected;
        }
    }

    // However OK is reached, a dialog open while the program connected again says once that nothing was stored and
    // closes as cancelled, before its own writes; the click that follows a refused press goes nowhere. Shown again,
    // its OK is answered alike. Connected throughout, each way stores and accepts.
    void okAcrossAReconnectStoresNothing()
    {
        QFETCH(bool, own);
        QFETCH(int, press);
        QFETCH(bool, reconnected);
        // The button under test is also made the default, so the Return rows reach the same button
        // as the other presses.
        TStoringDialog dialog(own);
        dialog.show();
        dialog.activateWindow();
        // Key presses and mnemonics need an active window, so the test waits for that before it
        // presses anything.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The dialog is already on screen when the connection is lost and made again. That order
        // is the case under test: what it shows was entered before the reconnect.
        if (reconnected) {
            TMessageBox::SetNextAnswers({QMessageBox::Retry});
            ShowException(EConnectionLost(QStringLiteral("terminating connection due to administrator command")));
            QCOMPARE(FReconnects, 1);
        }
        // Read after the box about the loss, so that the later differences count only what
        // pressing OK brings up.
        const int shown = TMessageBox::ShownCount();
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        PressDialogOK(dialog, own, static_cast<TOKPress>(press));
        QVERIFY(!dialog.isVisible());
        if (!reconnected) {
            // The button box's OK and accept() store once, the own OK twice, so any number above 0
            // will do.
            QVERIFY(dialog.Stored > 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(TMessageBox::ShownCount(), shown);
            return;
        }
        QCOMPARE(dialog.Stored, 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Exactly one box, even for routes where a press is refused and a click still follows it.
        QCOMPARE(TMessageBox::ShownCount(), shown + 1);
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("The connection to the database server was made again while this window was open: "
                                "what was entered here was not stored."));

        // Closing as cancelled does not make the dialog valid again. It is shown a second time
        // with no further reconnect, and OK must still be refused, with one more box and nothing
        // stored.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        PressDialogOK(dialog, own, static_cast<TOKPress>(press));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Stored, 0);
        QCOMPARE(TMessageBox::ShownCount(), shown + 2);
    }

private:
    // Counts the handler's calls; init() sets it back to 0.
    int FReconnects = 0;
    // Set by a test's command as its last step, and read by the reconnect handler.
    bool FCommandEnded = false;
    bool FEndedBeforeReconnect = false;
};

VT_QTEST_MAIN(TestConnectionLost)
#include "TestConnectionLost.moc"
