/*
 * Asks for a new password and, where one applies, for the old one first. The caller supplies the
 * current password, typed or as a hash, and the expired flag before the dialog is shown, because
 * showEvent picks the fields from them. Focus moving into either new field makes eventFilter test
 * the old password; OK then runs the rules over the three texts. On success FPassword, which held
 * the current password on the way in, holds the new one on the way out.
 */
#include "data/ui/frmPassword.h"

#include <QEvent>
#include <QTimer>

#include "foundation/ui/MessageBox.h"
#include "data/PasswordHash.h"
#include "data/PasswordRules.h"
#include "ui_frmPassword.h"

TfrmPassword::TfrmPassword(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmPassword>())
{
    FUi->setupUi(this);
    for (QLineEdit* edit : {FUi->edtOldPassword, FUi->edtNewPassword, FUi->edtConfirmPassword}) {
        edit->setMaxLength(TPasswordRules::MaxLength);
    }
    // Only the two new fields are watched: entering one of them is taken as the sign that the old
    // password is complete.
    FUi->edtNewPassword->installEventFilter(this);
    FUi->edtConfirmPassword->installEventFilter(this);
    connect(FUi->edtNewPassword, &QLineEdit::textChanged, this, &TfrmPassword::UpdateOK);
    connect(FUi->edtConfirmPassword, &QLineEdit::textChanged, this, &TfrmPassword::UpdateOK);
    connect(FUi->edtConfirmPassword, &QLineEdit::returnPressed, this, &TfrmPassword::ConfirmReturnPressed);
    connect(FUi->btnOK, &QPushButton::clicked, this, &TfrmPassword::OKClicked);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged has not fired yet, so the button's first state is set by hand.
    UpdateOK();
}

TfrmPassword::~TfrmPassword() = default;

QString TfrmPassword::Password() const
{
    return FPassword;
}

void TfrmPassword::SetPassword(const QString& password)
{
    FPassword = password;
}

void TfrmPassword::SetCurrentPasswordHash(const QString& hash)
{
    FCurrentHash = hash;
}

bool TfrmPassword::Expired() const
{
    return FExpired;
}

void TfrmPassword::SetExpired(bool expired)
{
    FExpired = expired;
}

QString TfrmPassword::GetHashSuffix(QWidget* /*control*/) const
{
    return FExpired ? QStringLiteral("CHANGE") : QStringLiteral("NEW");
}

bool TfrmPassword::HasCurrentPassword() const
{
    return !FPassword.isEmpty() || !FCurrentHash.isEmpty();
}

// A typed password wins over the stored hash; the hash is consulted only when FPassword is empty.
bool TfrmPassword::IsCurrentPassword(const QString& text) const
{
    if (!FPassword.isEmpty()) {
        return ConstantTimeEquals(text, FPassword);
    }
    return VerifyPassword(text, FCurrentHash);
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    FUi->lbExpired->setVisible(FExpired);
    const bool askOld = !FExpired && HasCurrentPassword();
    FUi->lbOldPassword->setVisible(askOld);
    FUi->edtOldPassword->setVisible(askOld);
    // The hidden field still carries the old password, so that OKClicked can hand it to the rules
    // as it does a typed one.
    if (FExpired) {
        FUi->edtOldPassword->setText(FPassword);
    }
    QLineEdit* first = askOld ? FUi->edtOldPassword : FUi->edtNewPassword;
    first->setFocus();
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    // The message box takes the focus and gives it back on closing, which can send another FocusIn
    // here; FCheckingOld keeps that from opening a second box.
    if (event->type() == QEvent::FocusIn && !FCheckingOld && FUi->edtOldPassword->isVisible()
        && !IsCurrentPassword(FUi->edtOldPassword->text())) {
        FCheckingOld = true;
        const auto answer = TMessageBox::Show(this,
                                              QMessageBox::Critical,
                                              QString(),
                                              TPasswordRules::InvalidPassword(),
                                              QMessageBox::Retry | QMessageBox::Cancel);
        if (answer == QMessageBox::Retry) {
            FUi->edtOldPassword->setFocus();
            FUi->edtOldPassword->selectAll();
        } else {
            FPassword.clear();
            // The rejection waits for the event loop, so that the dialog does not close while this
            // focus event is still being delivered.
            QTimer::singleShot(0, this, &QDialog::reject);
        }
        FCheckingOld = false;
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}

void TfrmPassword::UpdateOK()
{
    FUi->btnOK->setEnabled(TPasswordRules::CanRepresent(FUi->edtNewPassword->text(), FUi->edtConfirmPassword->text()));
}

void TfrmPassword::ConfirmReturnPressed()
{
    if (!FUi->edtConfirmPassword->text().isEmpty() && FUi->btnOK->isEnabled()) {
        FUi->btnOK->click();
    }
}

void TfrmPassword::OKClicked()
{
    const std::optional<QString> failure = TPasswordRules::Check(
        FUi->edtNewPassword->text(), FUi->edtConfirmPassword->text(), FUi->edtOldPassword->text());
    if (failure) {
        RuleFailed(*failure);
        return;
    }
    FPassword = FUi->edtNewPassword->text();
    for (QLineEdit* edit : {FUi->edtOldPassword, FUi->edtNewPassword, FUi->edtConfirmPassword}) {
        edit->clear();
    }
    accept();
}

void TfrmPassword::RuleFailed(const QString& message)
{
    const auto answer =
        TMessageBox::Show(this, QMessageBox::Critical, QString(), message, QMessageBox::Retry | QMessageBox::Cancel);
    if (answer == QMessageBox::Retry) {
        FUi->edtNewPassword->clear();
        FUi->edtConfirmPassword->clear();
        FUi->edtNewPassword->setFocus();
        return;
    }
    FPassword.clear();
    reject();
}
