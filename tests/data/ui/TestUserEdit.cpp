/*
 * Drives the user editing dialog the way a person would: widgets are looked up by object name,
 * changed and clicked, and then both the widgets and the TUser behind them are compared with what
 * is expected. Show gives the dialog its date, the edited user, the acting user and the new-user
 * flag before it appears. Message boxes take their answers from a list set beforehand, and the
 * password dialog is filled in by a callback registered before the click that opens it. The acting
 * administrator is one static object shared by the tests.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/PasswordHash.h"
#include "data/User.h"
#include "data/ui/frmPassword.h"
#include "data/ui/frmUserEdit.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using TestSupport::WhenShown;

// QtTest runs the private slots as tests, except for two special names: init runs before each test
// and each data row, and presetFollowsTheLevel_data supplies the rows of the test it is named
// after.
class TTestUserEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void presetFollowsTheLevel_data();
    void presetFollowsTheLevel();
    void anExistingUserShowsOwnPrivileges();
    void expiryTickUntickAndLabel();
    void okNeedsNamesAndAPassword();
    void okCopiesTheEntries();
    void securityNeedsTheRightToEditUsers();
    void groupsAndBoxesCarryTheLabels();
    void passwordAsksTheOldOneUnlessAnAdministratorSets();

private:
    void Show(TfrmUserEdit& dialog, TUser& user, TUser& current, bool newUser);
    template <class T> T* Find(QWidget& parent, const char* name);

    // A fixed date keeps the expected expiry dates constant: 10 days on is 15 March 2024, 30 days
    // on is 4 April.
    const QDate FToday = QDate(2024, 3, 5);
};

// The message box answers and counters are static, so what one test leaves over would otherwise
// reach the next.
void TTestUserEdit::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    SetPasswordHashIterations(1000);
}

// The search covers all levels below the parent and needs both the type and the name to match. A
// miss ends the whole run through qFatal, which is why callers use the result without a null
// check.
template <class T> T* TTestUserEdit::Find(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return child;
}

// The dialog gets pointers to both users, so they must live as long as it does; the tests declare
// the users before the dialog for this.
void TTestUserEdit::Show(TfrmUserEdit& dialog, TUser& user, TUser& current, bool newUser)
{
    dialog.SetToday([this] { return FToday; });
    dialog.SetUser(&user);
    dialog.SetCurrentUser(&current);
    dialog.SetNewUser(newUser);
    dialog.show();
}

namespace
{
    // Create, view, modify, delete of one group, then edit users and back up.
    QString Boxes(QWidget& dialog)
    {
        QString flags;
        for (const char* name :
             {"cbCreateExam", "cbViewExam", "cbModifyExam", "cbDeleteExam", "cbEditUser", "cbBackup"}) {
            // One character per box in the order of the list, so "011001" means view, modify and
            // back up.
            flags += dialog.findChild<QCheckBox*>(QLatin1String(name))->isChecked() ? u'1' : u'0';
        }
        return flags;
    }

    // Static, because the dialog keeps working with the address after this call has returned. The
    // level and the edit right are set again on each call.
    TUser& Administrator()
    {
        static TUser admin;
        admin.fLevel = ulAdministrator;
        // The privileges are copied out, changed and assigned back whole, which leaves the other
        // flags as they were.
        TUserPrivs privs = admin.fPrivileges;
        privs.fCanEditUser = true;
        admin.fPrivileges = privs;
        return admin;
    }
} // namespace

void TTestUserEdit::presetFollowsTheLevel_data()
{
    // The test uses the level directly as the combo box index, so the entries must stand in the
    // order of the enum values.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("boxes");
    QTest::addRow("none") << int(ulNone) << QStringLiteral("000000");
    // The presets build on each other: a viewer may view, an author also modifies and backs up, a
    // supervisor also creates, and an administrator also deletes and edits users.
    QTest::addRow("viewer") << int(ulViewer) << QStringLiteral("010000");
    QTest::addRow("author") << int(ulAuthor) << QStringLiteral("011001");
    QTest::addRow("supervisor") << int(ulSupervisor) << QStringLiteral("111001");
    QTest::addRow("administrator") << int(ulAdministrator) << QStringLiteral("111111");
}

void TTestUserEdit::presetFollowsTheLevel()
{
    QFETCH(int, level);
    QFETCH(QString, boxes);
    TUser user;
    TfrmUserEdit dialog;
    Show(dialog, user, Administrator(), true);
    // A new user starts with the preset of the default level (author).
    QCOMPARE(Boxes(dialog), QStringLiteral("011001"));
    Find<QComboBox>(dialog, "cbLevel")->setCurrentIndex(level);
    QCOMPARE(Boxes(dialog), boxes);
}

// The user holds a right that the viewer preset lacks and lacks the one it gives. Applying the
// preset on opening would show "010000" instead of "000100".
void TTestUserEdit::anExistingUserShowsOwnPrivileges()
{
    TUser user;
    user.fLevel = ulViewer;
    TUserPrivs privs;
    privs.fCanDeleteExam = true;
    user.fPrivileges = privs;
    TfrmUserEdit dialog;
    Show(dialog, user, Administrator(), false);
    QCOMPARE(Find<QComboBox>(dialog, "cbLevel")->currentText(), QStringLiteral("Viewer"));
    QCOMPARE(Boxes(dialog), QStringLiteral("000100"));
    QCOMPARE(dialog.GetHashSuffix(nullptr), QStringLiteral("EDIT"));
}

void TTestUserEdit::expiryTickUntickAndLabel()
{
    TUser user;
    user.fExpiryCycle = 10;
    user.fExpiryDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    user.SetPassword(QStringLiteral("secret1"));
    TfrmUserEdit dialog;
    Show(dialog, user, Administrator(), false);
    auto* expires = Find<QCheckBox>(dialog, "cbExpires");
    auto* days = Find<QLineEdit>(dialog, "speDays");
    auto* label = Find<QLabel>(dialog, "lbExpires");
    QVERIFY(expires->isChecked());
    QVERIFY(days->isEnabled());
    QCOMPARE(label->text(), TfrmUserEdit::PasswordExpiresText(QDate(2024, 3, 1)));

    // The cycle counts from the day the current one began (1 March - 10 days).
    days->setText(QStringLiteral("20"));
    QCOMPARE(label->text(), TfrmUserEdit::PasswordExpiresText(QDate(2024, 3, 11)));
    // Text that is no number counts as 0 days, so the label falls back to the start of the cycle:
    // 1 March minus 10 days is 20 February, as 2024 is a leap year.
    days->setText(QStringLiteral("x"));
    QCOMPARE(label->text(), TfrmUserEdit::PasswordExpiresText(QDate(2024, 2, 20)));

    expires->setChecked(false);
    QVERIFY(!days->isEnabled());
    QCOMPARE(days->text(), QStringLiteral("0"));
    // Looks at the label's own hidden flag, which does not depend on whether the window around it
    // is on screen.
    QVERIFY(label->isHidden());
    // Ticking again brings back the 10 days the user came with, not the last text typed.
    expires->setChecked(true);
    QCOMPARE(days->text(), QStringLiteral("10"));
    QVERIFY(!label->isHidden());

    // Accepting with the box unticked must clear both the cycle and the date, though the user came
    // with both set.
    expires->setChecked(false);
    QTest::mouseClick(Find<TfraButtons>(dialog, "fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(user.fExpiryCycle, 0);
    QVERIFY(!user.fExpiryDate.isValid());
    // The checks above compare against PasswordExpiresText itself, so the wording is pinned here
    // once. The month name follows the system locale, hence the formatted date in the expected
    // text.
    QCOMPARE(TfrmUserEdit::PasswordExpiresText(QDate(2024, 3, 11)),
             QStringLiteral("Your password expires on %1.")
                 .arg(QLocale::system().toString(QDate(2024, 3, 11), u"d MMMM yyyy")));
}

void TTestUserEdit::okNeedsNamesAndAPassword()
{
    TUser user;
    TfrmUserEdit dialog;
    Show(dialog, user, Administrator(), true);
    QCOMPARE(dialog.GetHashSuffix(nullptr), QStringLiteral("NEW"));
    QPushButton* ok = Find<TfraButtons>(dialog, "fraButtons")->btnOK;
    QVERIFY(!ok->isEnabled()); // a new user has no password yet
    // The password is set on the user and not through the dialog; the edit in the next line gives
    // the dialog its occasion to judge the OK button anew.
    user.SetPassword(QStringLiteral("secret1"));
    Find<QLineEdit>(dialog, "edtUserName")->setText(QStringLiteral("Zoe Zed"));
    QVERIFY(ok->isEnabled());
    // Blanks alone do not count as a login name.
    Find<QLineEdit>(dialog, "edtLoginName")->setText(QStringLiteral("  "));
    QVERIFY(!ok->isEnabled());
    Find<QLineEdit>(dialog, "edtLoginName")->setText(QStringLiteral("zoe"));
    QVERIFY(ok->isEnabled());
    Find<QLineEdit>(dialog, "edtUserName")->clear();
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Find<QLineEdit>(dialog, "edtUserName")->maxLength(), 50);
    QCOMPARE(Find<QLineEdit>(dialog, "edtLoginName")->maxLength(), 20);
}

void TTestUserEdit::okCopiesTheEntries()
{
    TUser user;
    user.SetPassword(QStringLiteral("secret1"));
    TfrmUserEdit dialog;
    Show(dialog, user, Administrator(), true);
    Find<QLineEdit>(dialog, "edtUserName")->setText(QStringLiteral(" Zoe Zed "));
    Find<QLineEdit>(dialog, "edtLoginName")->setText(QStringLiteral("zoe"));
    // The level is chosen before the single box is ticked, because choosing a level fills in its
    // preset and could undo an earlier tick.
    Find<QComboBox>(dialog, "cbLevel")->setCurrentIndex(ulSupervisor);
    Find<QCheckBox>(dialog, "cbDeleteQn")->setChecked(true);
    Find<QCheckBox>(dialog, "cbExpires")->setChecked(true);
    QTest::mouseClick(Find<TfraButtons>(dialog, "fraButtons")->btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The blanks around the typed name are trimmed.
    QCOMPARE(user.fDescription, QStringLiteral("Zoe Zed"));
    QCOMPARE(user.fUserName, QStringLiteral("zoe"));
    QCOMPARE(user.fLevel, ulSupervisor);
    QVERIFY(user.fPrivileges.fCanCreateExam);
    QVERIFY(user.fPrivileges.fCanDeleteQn);
    QVERIFY(!user.fPrivileges.fCanDeleteExam);
    // No cycle was set for this user, so ticking the expiry box gives 30 days from today, ending
    // on 4 April 2024 at midnight.
    QCOMPARE(user.fExpiryCycle, 30);
    QCOMPARE(user.fExpiryDate, QDateTime(FToday.addDays(30), QTime(0, 0)));
}

void TTestUserEdit::securityNeedsTheRightToEditUsers()
{
    TUser self;
    TUser viewer;
    viewer.fLevel = ulViewer;
    viewer.fPrivileges = TUserPrivs();
    TfrmUserEdit dialog;
    Show(dialog, self, viewer, false);
    // A widget inside a disabled parent reports itself disabled too, so the name field and the
    // password button must lie outside this panel.
    QVERIFY(!Find<QWidget>(dialog, "pnlSecurity")->isEnabled());
    QVERIFY(Find<QLineEdit>(dialog, "edtUserName")->isEnabled());
    QVERIFY(Find<QPushButton>(dialog, "btnPassword")->isEnabled());
}

void TTestUserEdit::groupsAndBoxesCarryTheLabels()
{
    TUser user;
    TfrmUserEdit dialog;
    dialog.SetExamLabel(QStringLiteral("Assessment"));
    dialog.SetQuestionLabel(QStringLiteral("Station"));
    dialog.SetUserEditOptions(TUserEditOptions(ueExam) | ueQuestion);
    Show(dialog, user, Administrator(), true);
    // The options name examinations and questions but not banks, so that group is hidden. Group
    // titles add an "s" to the label, while the boxes use it in the singular.
    QVERIFY(Find<QGroupBox>(dialog, "gbBanks")->isHidden());
    QCOMPARE(Find<QGroupBox>(dialog, "gbExams")->title(), QStringLiteral("Assessments"));
    QCOMPARE(Find<QGroupBox>(dialog, "gbQuestions")->title(), QStringLiteral("Stations"));
    QCOMPARE(Find<QCheckBox>(dialog, "cbModifyExam")->text(), QStringLiteral("Modify Assessment"));
    QCOMPARE(Find<QCheckBox>(dialog, "cbDeleteQn")->text(), QStringLiteral("Delete Station"));
}

void TTestUserEdit::passwordAsksTheOldOneUnlessAnAdministratorSets()
{
    TUser user;
    user.SetPassword(QStringLiteral("oldpass1"));
    user.fExpiryCycle = 10;
    user.fExpiryDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    TUser self;
    self.fLevel = ulAuthor;
    TfrmUserEdit dialog;
    Show(dialog, user, self, false);

    bool askedOld = false;
    // Registered before the click, because the password dialog opens and closes while the click is
    // being handled.
    WhenShown<TfrmPassword>([&askedOld](TfrmPassword& password) {
        askedOld = password.findChild<QLineEdit*>(QStringLiteral("edtOldPassword"))->isVisible();
        password.findChild<QLineEdit*>(QStringLiteral("edtOldPassword"))->setText(QStringLiteral("oldpass1"));
        password.findChild<QLineEdit*>(QStringLiteral("edtNewPassword"))->setText(QStringLiteral("newpass1"));
        password.findChild<QLineEdit*>(QStringLiteral("edtConfirmPassword"))->setText(QStringLiteral("newpass1"));
        QTest::mouseClick(password.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    // Answers the message that follows the change. It names 15 March, today plus the cycle of 10
    // days; the old expiry of 1 March no longer counts.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QTest::mouseClick(Find<QPushButton>(dialog, "btnPassword"), Qt::LeftButton);
    QVERIFY(askedOld);
    QVERIFY(user.CheckPassword(QStringLiteral("newpass1")));
    // The new password's cycle starts today.
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Your new password expires on %1.")
                 .arg(QLocale::system().toString(FToday.addDays(10), u"d MMMM yyyy")));

    TfrmUserEdit byAdmin;
    Show(byAdmin, user, Administrator(), false);
    // For an administrator the old password field stays hidden. Rejecting the dialog must leave
    // the password from the first half in force.
    WhenShown<TfrmPassword>([&askedOld](TfrmPassword& password) {
        askedOld = password.findChild<QLineEdit*>(QStringLiteral("edtOldPassword"))->isVisible();
        password.reject();
    });
    QTest::mouseClick(Find<QPushButton>(byAdmin, "btnPassword"), Qt::LeftButton);
    QVERIFY(!askedOld);
    QVERIFY(user.CheckPassword(QStringLiteral("newpass1")));
}

// The Q_OBJECT class is defined in a source file, so the moc output has to be included here, after
// the class.
VT_QTEST_MAIN(TTestUserEdit)
#include "TestUserEdit.moc"
