/*
 * Edits one user account: showEvent copies the user into the controls, the handlers keep level,
 * privileges and expiry in step, and OKClicked writes the entries back. The user, current user,
 * labels and options must be set before the dialog is shown, because showEvent reads them there.
 * The password does not wait for OK: PasswordClicked stores it in the user straight away, since
 * UpdateOK and OKClicked ask the user itself whether it has one. FLoading silences the handlers
 * while showEvent fills the controls.
 */
#include "data/ui/frmUserEdit.h"

#include <algorithm>

#include <QCheckBox>
#include <QLocale>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/LogOn.h"
#include "data/User.h"
#include "data/UserLevelPresets.h"
#include "data/ui/frmPassword.h"
#include "ui_frmUserEdit.h"

namespace
{
    constexpr int MaxExpiryDays = 360;
    // The cycle offered when expiry is switched on for a user who has none stored.
    constexpr int DefaultExpiryDays = 30;
} // namespace

TfrmUserEdit::TfrmUserEdit(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmUserEdit>())
    , FToday([] { return QDate::currentDate(); })
{
    FUi->setupUi(this);
    FUi->speDays->SetMinValue(0);
    FUi->speDays->SetMaxValue(MaxExpiryDays);
    // Drops whatever is already connected to the button, so that OKClicked alone decides whether a
    // click closes the dialog.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmUserEdit::OKClicked);
    connect(FUi->cbLevel, &QComboBox::currentIndexChanged, this, &TfrmUserEdit::LevelChanged);
    connect(FUi->cbExpires, &QCheckBox::toggled, this, &TfrmUserEdit::ExpiresToggled);
    connect(FUi->speDays, &QLineEdit::textChanged, this, &TfrmUserEdit::DaysChanged);
    connect(FUi->btnPassword, &QPushButton::clicked, this, &TfrmUserEdit::PasswordClicked);
    connect(FUi->edtUserName, &QLineEdit::textChanged, this, &TfrmUserEdit::UpdateOK);
    connect(FUi->edtLoginName, &QLineEdit::textChanged, this, &TfrmUserEdit::UpdateOK);
}

// Defined here because the unique_ptr can only delete Ui::frmUserEdit where that type is complete;
// the header merely declares it.
TfrmUserEdit::~TfrmUserEdit() = default;

TUser* TfrmUserEdit::User() const
{
    return fUser;
}

void TfrmUserEdit::SetUser(TUser* user)
{
    fUser = user;
}

TUser* TfrmUserEdit::CurrentUser() const
{
    return fCurrentUser;
}

void TfrmUserEdit::SetCurrentUser(TUser* user)
{
    fCurrentUser = user;
}

bool TfrmUserEdit::NewUser() const
{
    return fNewUser;
}

void TfrmUserEdit::SetNewUser(bool value)
{
    fNewUser = value;
}

QString TfrmUserEdit::BankLabel() const
{
    return fBankLabel;
}

void TfrmUserEdit::SetBankLabel(const QString& label)
{
    fBankLabel = label;
}

QString TfrmUserEdit::ExamLabel() const
{
    return fExamLabel;
}

void TfrmUserEdit::SetExamLabel(const QString& label)
{
    fExamLabel = label;
}

QString TfrmUserEdit::QuestionLabel() const
{
    return fQuestionLabel;
}

void TfrmUserEdit::SetQuestionLabel(const QString& label)
{
    fQuestionLabel = label;
}

TUserEditOptions TfrmUserEdit::UserEditOptions() const
{
    return fUserEditOptions;
}

void TfrmUserEdit::SetUserEditOptions(TUserEditOptions options)
{
    fUserEditOptions = options;
}

// The function must be callable, as Today calls it without checking.
void TfrmUserEdit::SetToday(std::function<QDate()> today)
{
    FToday = std::move(today);
}

QDate TfrmUserEdit::Today() const
{
    return FToday();
}

QString TfrmUserEdit::PasswordExpiresText(const QDate& date)
{
    // The system locale supplies the month name, while the sentence stays English: "5 March 2024"
    // on an English system.
    return QStringLiteral("Your password expires on %1.").arg(QLocale::system().toString(date, u"d MMMM yyyy"));
}

QString TfrmUserEdit::GetHashSuffix(QWidget*) const
{
    return fNewUser ? QStringLiteral("NEW") : QStringLiteral("EDIT");
}

// BoxPrivileges and ShowPrivileges pair these boxes with their own flag lists purely by position.
// A privilege added, removed or moved here must change in the same place in both lists; otherwise
// a tick lands on another privilege or the loops run past the flags.
QList<QCheckBox*> TfrmUserEdit::PrivilegeBoxes() const
{
    // In the order of TUserPrivs.
    return {FUi->cbCreateBank,
            FUi->cbViewBank,
            FUi->cbModifyBank,
            FUi->cbDeleteBank,
            FUi->cbCreateExam,
            FUi->cbViewExam,
            FUi->cbModifyExam,
            FUi->cbDeleteExam,
            FUi->cbCreateQn,
            FUi->cbViewQn,
            FUi->cbModifyQn,
            FUi->cbDeleteQn,
            FUi->cbEditUser,
            FUi->cbBackup};
}

// Reads hidden boxes too, so the privileges of a group that UserEditOptions leaves out come back
// as ShowPrivileges set them.
TUserPrivs TfrmUserEdit::BoxPrivileges() const
{
    const QList<QCheckBox*> boxes = PrivilegeBoxes();
    TUserPrivs privs;
    bool* flags[] = {&privs.fCanCreateBank,
                     &privs.fCanViewBank,
                     &privs.fCanModifyBank,
                     &privs.fCanDeleteBank,
                     &privs.fCanCreateExam,
                     &privs.fCanViewExam,
                     &privs.fCanModifyExam,
                     &privs.fCanDeleteExam,
                     &privs.fCanCreateQn,
                     &privs.fCanViewQn,
                     &privs.fCanModifyQn,
                     &privs.fCanDeleteQn,
                     &privs.fCanEditUser,
                     &privs.fCanBackup};
    for (int i = 0; i < boxes.size(); ++i) {
        *flags[i] = boxes.at(i)->isChecked();
    }
    return privs;
}

void TfrmUserEdit::ShowPrivileges(const TUserPrivs& privs)
{
    const bool flags[] = {privs.fCanCreateBank,
                          privs.fCanViewBank,
                          privs.fCanModifyBank,
                          privs.fCanDeleteBank,
                          privs.fCanCreateExam,
                          privs.fCanViewExam,
                          privs.fCanModifyExam,
                          privs.fCanDeleteExam,
                          privs.fCanCreateQn,
                          privs.fCanViewQn,
                          privs.fCanModifyQn,
                          privs.fCanDeleteQn,
                          privs.fCanEditUser,
                          privs.fCanBackup};
    const QList<QCheckBox*> boxes = PrivilegeBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        boxes.at(i)->setChecked(flags[i]);
    }
}

void TfrmUserEdit::ShowLabels()
{
    const struct
    {
        QGroupBox* Group;
        TUserEditOption Option;
        QString Label;
        QList<QCheckBox*> Boxes;
    } groups[] = {
        {FUi->gbBanks, ueBank, fBankLabel, {FUi->cbCreateBank, FUi->cbViewBank, FUi->cbModifyBank, FUi->cbDeleteBank}},
        {FUi->gbExams, ueExam, fExamLabel, {FUi->cbCreateExam, FUi->cbViewExam, FUi->cbModifyExam, FUi->cbDeleteExam}},
        {FUi->gbQuestions,
         ueQuestion,
         fQuestionLabel,
         {FUi->cbCreateQn, FUi->cbViewQn, FUi->cbModifyQn, FUi->cbDeleteQn}},
    };

    // The verbs run in the same order as each group's Boxes above. With the label "Exam" the group
    // is titled "Exams" and its first box reads "Create Exam".
    const QStringList verbs {
        QStringLiteral("Create "), QStringLiteral("View "), QStringLiteral("Modify "), QStringLiteral("Delete ")};
    for (const auto& group : groups) {
        group.Group->setVisible(fUserEditOptions.testFlag(group.Option));
        group.Group->setTitle(group.Label + u's');
        for (int i = 0; i < verbs.size(); ++i) {
            group.Boxes.at(i)->setText(verbs.at(i) + group.Label);
        }
    }
}

void TfrmUserEdit::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    if (fUser == nullptr) {
        return;
    }
    // Without the flag, setting the level would replace the stored privileges with the preset, and
    // setting the days would recalculate the stored expiry date.
    FLoading = true;
    FUi->edtUserName->setText(fUser->fDescription);
    FUi->edtLoginName->setText(fUser->fUserName);
    // The level's number doubles as the combo box index, here and in LevelChanged and OKClicked,
    // so the items must stay in the order of TUserLevel.
    FUi->cbLevel->setCurrentIndex(static_cast<int>(fUser->fLevel));
    const int cycle = fUser->fExpiryCycle;
    FExpiryDate = fUser->fExpiryDate;
    // The day the current cycle began, from which new expiry dates are counted. An expiry on 31
    // March with a cycle of 30 gives 1 March; changing the days to 60 then moves the expiry to 30
    // April. Without a cycle or a valid date, counting starts today.
    fOldExpDate = cycle > 0 && FExpiryDate.isValid() ? FExpiryDate.date().addDays(-cycle) : Today();
    FUi->cbExpires->setChecked(cycle > 0);
    FUi->speDays->setText(QString::number(cycle));
    FUi->speDays->setEnabled(cycle > 0);
    FUi->lbExpires->setVisible(cycle > 0);
    if (cycle > 0) {
        FUi->lbExpires->setText(PasswordExpiresText(FExpiryDate.date()));
    }
    // A new user starts with the preset of their level; an existing one keeps the stored
    // privileges, which may differ from it.
    ShowPrivileges(fNewUser ? UserLevelPreset(fUser->fLevel) : fUser->fPrivileges);
    ShowLabels();
    FLoading = false;

    // With no current user set, nobody counts as allowed to edit users.
    const bool mayEditUsers = fCurrentUser != nullptr && fCurrentUser->fPrivileges.fCanEditUser;
    if (fUser->MasterRec()) {
        // The master account keeps its level and privileges, whoever edits it.
        FUi->pnlSecurity->setEnabled(true);
        for (QWidget* locked : std::initializer_list<QWidget*> {
                 FUi->gbBanks, FUi->gbExams, FUi->gbQuestions, FUi->cbLevel, FUi->cbEditUser, FUi->cbBackup}) {
            locked->setEnabled(false);
        }
    } else {
        FUi->pnlSecurity->setEnabled(mayEditUsers);
    }
    // Filling in texts that equal the old ones sends no textChanged, so the button's state is
    // worked out here as well.
    UpdateOK();
}

// Picking a level overwrites all the boxes with its preset, including ticks made by hand. Boxes
// changed afterwards stay as they are, and the level does not follow them. An index of -1 means no
// selection and is ignored.
void TfrmUserEdit::LevelChanged(int index)
{
    if (!FLoading && index >= 0) {
        ShowPrivileges(UserLevelPreset(static_cast<TUserLevel>(index)));
    }
}

void TfrmUserEdit::ExpiresToggled(bool checked)
{
    if (FLoading) {
        return;
    }
    // Ticking the box again brings back the user's stored cycle, say 90 days; a user without one
    // gets 30.
    const int cycle = fUser != nullptr && fUser->fExpiryCycle > 0 ? fUser->fExpiryCycle : DefaultExpiryDays;
    FUi->speDays->setEnabled(checked);
    FUi->speDays->setText(QString::number(checked ? cycle : 0));
    FUi->lbExpires->setVisible(checked);
    // Called directly because setText reports nothing when the number stays the same, and the date
    // and label must be right even then.
    SetExpiryFromDays();
}

// Text that is not a whole number, including an empty field, counts as 0, and a number out of
// range is pulled to the nearest limit: 500 becomes 360.
int TfrmUserEdit::Days() const
{
    bool ok = false;
    const int days = FUi->speDays->text().trimmed().toInt(&ok);
    return ok ? std::clamp(days, 0, MaxExpiryDays) : 0;
}

void TfrmUserEdit::SetExpiryFromDays()
{
    const QDate expires = fOldExpDate.addDays(Days());
    // The expiry is held as midnight at the start of the expiry day.
    FExpiryDate = QDateTime(expires, QTime(0, 0));
    FUi->lbExpires->setText(PasswordExpiresText(expires));
}

void TfrmUserEdit::DaysChanged()
{
    if (!FLoading) {
        SetExpiryFromDays();
    }
}

void TfrmUserEdit::PasswordClicked()
{
    if (fUser == nullptr) {
        return;
    }
    TfrmPassword dialog(this);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog.SetExpired(false);
    // An administrator sets a password without knowing the old one.
    if (fCurrentUser == nullptr || !fCurrentUser->IsAdmin()) {
        dialog.SetCurrentPasswordHash(fUser->PasswordHash());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Reached only after the password dialog was accepted; cancelling it leaves both password and
    // expiry date alone.
    fUser->SetPassword(dialog.Password());
    if (FUi->cbExpires->isChecked()) {
        // A new password starts a fresh cycle, so the start day must move before the date is
        // recalculated: with 30 days, a change on 1 May expires on 31 May.
        fOldExpDate = Today();
        SetExpiryFromDays();
        TMessageBox::Information(this, TLogOn::NewPasswordExpires(FExpiryDate.date()));
    }
    // The user may just have received a first password, which can enable OK.
    UpdateOK();
}

// Names made only of blanks count as empty, matching the trimming in OKClicked.
void TfrmUserEdit::UpdateOK()
{
    FUi->fraButtons->btnOK->setEnabled(!FUi->edtUserName->text().trimmed().isEmpty()
                                       && !FUi->edtLoginName->text().trimmed().isEmpty() && fUser != nullptr
                                       && fUser->HasPassword());
}

void TfrmUserEdit::OKClicked()
{
    if (fUser == nullptr) {
        return;
    }
    if (!fUser->HasPassword()) {
        // Retry keeps the dialog open so that a password can be entered; Cancel closes it as
        // rejected. Either way nothing is copied to the user.
        if (TMessageBox::Show(this,
                              QMessageBox::Critical,
                              windowTitle(),
                              QStringLiteral("No password has been entered."),
                              QMessageBox::Retry | QMessageBox::Cancel)
            == QMessageBox::Cancel) {
            reject();
        }
        return;
    }
    // From here the entries go into the user object, so every check that can refuse them has to
    // come before this point.
    fUser->fDescription = FUi->edtUserName->text().trimmed();
    fUser->fUserName = FUi->edtLoginName->text().trimmed();
    fUser->fLevel = static_cast<TUserLevel>(FUi->cbLevel->currentIndex());
    if (FUi->cbExpires->isChecked()) {
        fUser->fExpiryCycle = Days();
        fUser->fExpiryDate = FExpiryDate;
    } else {
        // No cycle: the password never expires.
        fUser->fExpiryCycle = 0;
        fUser->fExpiryDate = QDateTime();
    }
    // Takes the boxes as ticked, not the preset of the chosen level.
    fUser->fPrivileges = BoxPrivileges();
    accept();
}
