/*
 * Runs three kinds of prompt against the windows that really serve them: an error box with Help,
 * the dialog with a "don't ask again" box, and the input box. The first takes its answers from the
 * queue in TMessageBox. The other two are modal dialogs, so a zero timer set before the call finds
 * the active modal window, fills it in and closes it; without that the call would never return.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmYesNoToAll.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "tests/support/QtTestMain.h"

// The prompt's questions as the windows show them: Help on a box with a help context, the "to all" dialog and the
// input box.
class TTestMessagePromptQuestions : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        TMessageBox::ResetCounters();
    }

    void helpOpensTheTopicWithTheBoxStillOpen()
    {
        TMessagePrompt prompt;
        TPromptScope scope(prompt);
        QList<int> opened;
        // A recording function takes the place of the help viewer, so the test sees which context
        // was asked for and no help window opens.
        THelpSystem::SetViewer([&opened](const QString&, int context) { opened.append(context); });
        // The order matters: Help is answered first and leaves the box open, then Ok closes it.
        // Two answers are used up, yet ShownCount is 1 because it is the same box.
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        TPromptMessage message;
        message.Kind = pkError;
        message.Text = QStringLiteral("Sheet error, Skew error (front)");
        message.HelpContext = 8004;
        QCOMPARE(ModelPrompt().Show(message), pbOK);
        QCOMPARE(opened, QList<int>({8004}));
        QCOMPARE(TMessageBox::ShownCount(), 1);
        THelpSystem::SetViewer(nullptr);
    }

    void theToAllQuestionIsTheToAllDialog()
    {
        TMessagePrompt prompt;
        TPromptScope scope(prompt);
        // The running answer is handed to each call and updated by it. The first pass turns ynNone
        // into ynNoToAll; the second and third passes return that value without a dialog, so asked
        // ends at 1.
        TYesNoToAll run = ynNone;
        int asked = 0;
        for (int sheet = 0; sheet < 3; ++sheet) {
            // A timer is set only when a dialog is due. On a later pass it would find no modal
            // dialog and fail its check.
            if (run != ynNoToAll) {
                QTimer::singleShot(0, this, [&asked] {
                    auto* dialog = qobject_cast<TfrmYesNoToAll*>(QApplication::activeModalWidget());
                    QVERIFY(dialog != nullptr);
                    ++asked;
                    dialog->chkDontAsk->setChecked(true);
                    dialog->btnNo->click();
                });
            }
            QCOMPARE(PromptCheckYesNoToAll(QStringLiteral("Overwrite?"), run), ynNoToAll);
        }
        QCOMPARE(asked, 1);
    }

    void cancelInTheInputBoxKeepsTheValue()
    {
        TMessagePrompt prompt;
        TPromptScope scope(prompt);
        QTimer::singleShot(0, this, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QStringLiteral("Examiner"));
            box->findChild<QLineEdit*>(QStringLiteral("edtValue"))->setText(QStringLiteral("77"));
            // The value is typed before the box is rejected, so the unchanged "5" shows that
            // Cancel discards the text rather than that nothing was entered.
            qobject_cast<QDialog*>(box)->reject();
        });
        QString value = QStringLiteral("5");
        QVERIFY(!PromptInput(QStringLiteral("Examiner"), QStringLiteral("Examiner number:"), value));
        QCOMPARE(value, QStringLiteral("5"));
        // The same steps with accept instead of reject: now the call returns true and "77"
        // replaces "5".
        QTimer::singleShot(0, this, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            box->findChild<QLineEdit*>(QStringLiteral("edtValue"))->setText(QStringLiteral("77"));
            qobject_cast<QDialog*>(box)->accept();
        });
        QVERIFY(PromptInput(QStringLiteral("Examiner"), QStringLiteral("Examiner number:"), value));
        QCOMPARE(value, QStringLiteral("77"));
    }
};

VT_QTEST_MAIN(TTestMessagePromptQuestions)
#include "TestMessagePromptQuestions.moc"
