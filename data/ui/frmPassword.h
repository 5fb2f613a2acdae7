#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmPassword;
}

// Sets a new password under the password rules: when the old one has expired at log-on, and from the user
// editor. The old password is checked against the current one (the typed password at log-on, or the user's
// stored hash in the editor); the new one is handed back only to be hashed at once.
class TfrmPassword final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPassword)

public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    ~TfrmPassword() override;

    // In: the current password as typed (log-on); out: the new password after OK, empty after Cancel.
    QString Password() const;
    void SetPassword(const QString& password);
    // The current password as stored (user editor), used when no typed one is given.
    void SetCurrentPasswordHash(const QString& hash);
    bool Expired() const;
    void SetExpired(bool expired);

    QString GetHashSuffix(QWidget* control) const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void UpdateOK();
    void ConfirmReturnPressed();
    void OKClicked();

private:
    bool HasCurrentPassword() const;
    bool IsCurrentPassword(const QString& text) const;
    // Retry: the new entries are cleared and focused; Cancel: the dialog closes without a password.
    void RuleFailed(const QString& message);

    std::unique_ptr<Ui::frmPassword> FUi;
    QString FPassword;
    QString FCurrentHash;
    bool FExpired = false;
    bool FCheckingOld = false;
};
