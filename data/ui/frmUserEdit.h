#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QFlags>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmUserEdit;
}

class QCheckBox;
class QGroupBox;
class TUser;
struct TUserPrivs;

// Which privilege groups the user editor shows.
enum TUserEditOption
{
    ueBank = 1,
    ueExam = 2,
    ueQuestion = 4
};
Q_DECLARE_FLAGS(TUserEditOptions, TUserEditOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUserEditOptions)

// The "User Properties" dialog: full and log-on name, password, level with its privilege presets, the password
// expiry cycle and the fourteen privileges. OK copies the entries into the user; the caller saves it.
class TfrmUserEdit final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmUserEdit)

public:
    explicit TfrmUserEdit(QWidget* parent = nullptr);
    ~TfrmUserEdit() override;

    // The user being edited and the user logged on (neither owned).
    TUser* User() const;
    void SetUser(TUser* user);
    TUser* CurrentUser() const;
    void SetCurrentUser(TUser* user);
    bool NewUser() const;
    void SetNewUser(bool value);
    // The program's terms for banks, examinations and questions, in the group titles and check boxes.
    QString BankLabel() const;
    void SetBankLabel(const QString& label);
    QString ExamLabel() const;
    void SetExamLabel(const QString& label);
    QString QuestionLabel() const;
    void SetQuestionLabel(const QString& label);
    TUserEditOptions UserEditOptions() const;
    void SetUserEditOptions(TUserEditOptions options);
    // Today's date; replaceable for tests.
    void SetToday(std::function<QDate()> today);

    // "Your password expires on %s." with the date written out.
    static QString PasswordExpiresText(const QDate& date);

    QString GetHashSuffix(QWidget* control) const override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void LevelChanged(int index);
    void ExpiresToggled(bool checked);
    void DaysChanged();
    void PasswordClicked();
    void OKClicked();
    void UpdateOK();

private:
    QList<QCheckBox*> PrivilegeBoxes() const;
    TUserPrivs BoxPrivileges() const;
    void ShowPrivileges(const TUserPrivs& privs);
    void ShowLabels();
    void SetExpiryFromDays();
    int Days() const;
    QDate Today() const;

    std::unique_ptr<Ui::frmUserEdit> FUi;
    TUser* fUser = nullptr;
    TUser* fCurrentUser = nullptr;
    bool fNewUser = false;
    QDate fOldExpDate;
    QDateTime FExpiryDate;
    QString fBankLabel = QStringLiteral("Bank");
    QString fExamLabel = QStringLiteral("Exam");
    QString fQuestionLabel = QStringLiteral("Question");
    TUserEditOptions fUserEditOptions = TUserEditOptions(ueExam) | ueQuestion;
    std::function<QDate()> FToday;
    bool FLoading = false;
};
