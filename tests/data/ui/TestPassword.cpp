/*
 * Drives a TfrmPassword dialog through its child widgets and judges the outcome by the dialog's
 * result code, the password it hands back and the text of the last message box. Each dialog is
 * shown with show() rather than exec(), so the test keeps control and can inspect it between
 * clicks. Message boxes take their answers from a queue that a test fills beforehand, and init()
 * empties that queue and the counters before each test or data row.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "data/PasswordHash.h"
#include "data/ui/frmPassword.h"
#include "tests/support/QtTestMain.h"

class TTestPassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rules_data();
    void rules();
    void retryKeepsTheDialogOpen();
    void okWaitsForPasswordsTheCodePageCanHold();
    void expiredHidesTheOldPassword();
    void wrongOldPasswordIsCaughtOnLeavingIt();
    void enterInTheConfirmationPressesOK();

private:
    static QLineEdit* Edit(QWidget& dialog, const char* name);
    static void Fill(TfrmPassword& dialog, const QString& old, const QString& password, const QString& confirmation);
};

QLineEdit* TTestPassword::Edit(QWidget& dialog, const char* name)
{
    // findChild() gives nullptr when no QLineEdit has this object name, and callers use the result
    // directly, so the names passed in must match those on the form.
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

void TTestPassword::Fill(TfrmPassword& dialog, const QString& old, const QString& password, const QString& confirmation)
{
    Edit(dialog, "edtOldPassword")->setText(old);
    Edit(dialog, "edtNewPassword")->setText(password);
    Edit(dialog, "edtConfirmPassword")->setText(confirmation);
}

void TTestPassword::init()
{
    // Fewer iterations make hashing cheaper. The count is set here so that it is in place before a
    // test calls HashPassword().
    SetPasswordHashIterations(1000);
    // Answers a test did not use up must not reach the next one. The "exactly six" row of rules(),
    // for instance, queues a Cancel although it expects no message.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestPassword::rules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    // An empty message marks a row whose password is accepted.
    QTest::addColumn<QString>("message");

    QTest::addRow("exactly six") << QStringLiteral("abcdef") << QStringLiteral("abcdef") << QString();
    // Both fields hold the same five characters, so only the length rule can object.
    QTest::addRow("five") << QStringLiteral("abcde") << QStringLiteral("abcde")
                          << QStringLiteral("Your password must be at least 6 characters.");
    // Both entries have six characters and differ only in case, which shows that the comparison is
    // case sensitive.
    QTest::addRow("mismatch") << QStringLiteral("abcdef") << QStringLiteral("ABCDEF")
                              << QStringLiteral("Your new passwords do not match.");
    // Long enough and confirmed correctly, so only the comparison with the old password is left to
    // refuse it.
    QTest::addRow("same as old") << QStringLiteral("Secret1") << QStringLiteral("Secret1")
                                 << QStringLiteral("Your new password is the same as the old one.");
}

void TTestPassword::rules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);

    TfrmPassword dialog;
    // A stored hash is what makes the dialog ask for the old password. retryKeepsTheDialogOpen()
    // sets none and finds the field hidden.
    dialog.SetCurrentPasswordHash(HashPassword(QStringLiteral("Secret1")));
    dialog.show();
    QVERIFY(Edit(dialog, "edtOldPassword")->isVisible());
    QCOMPARE(dialog.GetHashSuffix(nullptr), QStringLiteral("NEW"));
    // Cancel on the message gives up the whole dialog, which is why a refused row ends as Rejected
    // below.
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    Fill(dialog, QStringLiteral("Secret1"), password, confirmation);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Password(), password);
        // The field is emptied on acceptance while Password() still returns the text, so the
        // result has to be read from the dialog and not from the edit.
        QVERIFY(Edit(dialog, "edtNewPassword")->text().isEmpty());
    } else {
        QCOMPARE(TMessageBox::LastText(), message);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.Password().isEmpty());
    }
}

void TTestPassword::retryKeepsTheDialogOpen()
{
    TfrmPassword dialog;
    dialog.show();
    QVERIFY2(!Edit(dialog, "edtOldPassword")->isVisible(), "no current password: nothing to ask");
    // With Retry the dialog stays open and both new password fields are emptied for another
    // attempt.
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Fill(dialog, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Your password must be at least 6 characters."));
    QVERIFY(dialog.isVisible());
    QVERIFY(Edit(dialog, "edtNewPassword")->text().isEmpty());
    QVERIFY(Edit(dialog, "edtConfirmPassword")->text().isEmpty());
}

void TTestPassword::okWaitsForPasswordsTheCodePageCanHold()
{
    TfrmPassword dialog;
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"));
    // Seven characters, including an accented letter and the euro sign, which are accepted.
    Fill(dialog, QString(), QStringLiteral("caf\u00e9\u20ac12"), QStringLiteral("caf\u00e9\u20ac12"));
    QVERIFY(ok->isEnabled());
    // Only the omega can turn OK off here: the text also has seven characters, and a mere mismatch
    // leaves the button working, as the "mismatch" row of rules() shows by getting its message
    // from a click.
    Edit(dialog, "edtConfirmPassword")->setText(QStringLiteral("\u03a9mega12"));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Edit(dialog, "edtNewPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(Edit(dialog, "edtNewPassword")->maxLength(), 20);
}

void TTestPassword::expiredHidesTheOldPassword()
{
    TfrmPassword dialog;
    dialog.SetExpired(true);
    // The caller supplies the old password as plain text here, with no hash set. The dialog can
    // then refuse to reuse it without showing the old password field.
    dialog.SetPassword(QStringLiteral("Secret1"));
    dialog.show();
    QCOMPARE(dialog.GetHashSuffix(nullptr), QStringLiteral("CHANGE"));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lbExpired"))->isVisible());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbExpired"))->text(),
             QStringLiteral("Your old password has now expired. Please enter a new one."));
    QVERIFY(!Edit(dialog, "edtOldPassword")->isVisible());
    // Retry is needed so that the second attempt below runs in the same dialog.
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Edit(dialog, "edtNewPassword")->setText(QStringLiteral("Secret1"));
    Edit(dialog, "edtConfirmPassword")->setText(QStringLiteral("Secret1"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Your new password is the same as the old one."));
    Edit(dialog, "edtNewPassword")->setText(QStringLiteral("Better22"));
    Edit(dialog, "edtConfirmPassword")->setText(QStringLiteral("Better22"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Password(), QStringLiteral("Better22"));
}

void TTestPassword::wrongOldPasswordIsCaughtOnLeavingIt()
{
    TfrmPassword dialog;
    dialog.SetCurrentPasswordHash(HashPassword(QStringLiteral("Secret1")));
    dialog.show();
    // Focus changes are delivered only in an active window, and the check under test hangs on the
    // field losing focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* old = Edit(dialog, "edtOldPassword");
    QTRY_VERIFY(old->hasFocus());
    // Differs from the hashed password only in the case of its first letter.
    old->setText(QStringLiteral("secret1"));
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    // The message appears while the focus is moving, so its text can be compared at once. The
    // return of the focus is polled for.
    Edit(dialog, "edtNewPassword")->setFocus();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid Password."));
    QTRY_VERIFY(old->hasFocus());
    QVERIFY(dialog.isVisible());

    old->setText(QStringLiteral("Secret1"));
    // The earlier wrong entry has already been counted, so the test compares the count before and
    // after instead of expecting zero.
    const int shown = TMessageBox::ShownCount();
    Edit(dialog, "edtNewPassword")->setFocus();
    QCOMPARE(TMessageBox::ShownCount(), shown);

    old->setFocus();
    old->setText(QStringLiteral("wrong"));
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    // This time the focus goes to the confirmation, so the check depends on leaving the old
    // password and not on which field is entered. Cancel then closes the dialog.
    Edit(dialog, "edtConfirmPassword")->setFocus();
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TTestPassword::enterInTheConfirmationPressesOK()
{
    TfrmPassword dialog;
    dialog.show();
    Fill(dialog, QString(), QStringLiteral("Better22"), QString());
    QTest::keyClick(Edit(dialog, "edtConfirmPassword"), Qt::Key_Return);
    QVERIFY2(dialog.isVisible(), "an empty confirmation does not press OK");
    Edit(dialog, "edtConfirmPassword")->setText(QStringLiteral("Better22"));
    QTest::keyClick(Edit(dialog, "edtConfirmPassword"), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

VT_QTEST_MAIN(TTestPassword)
#include "TestPassword.moc"
