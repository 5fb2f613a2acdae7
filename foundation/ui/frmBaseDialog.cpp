#include "foundation/ui/frmBaseDialog.h"

#include <functional>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/FormSettingsList.h"
#include "foundation/ui/MessageBox.h"

namespace
{
    TFormSettingsList*& RegisteredList()
    {
        static TFormSettingsList* list = nullptr;
        return list;
    }

    // Watches a dialog's Return key: Return that reaches the dialog goes to the refusal before the dialog's default
    // button sees it, and goes no further when refused.
    class TOKGate final : public QObject
    {
    public:
        TOKGate(QObject* parent, std::function<bool()> refuse)
            : QObject(parent)
            , FRefuse(std::move(refuse))
        {}

        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress) {
                return false;
            }
            const int key = static_cast<QKeyEvent*>(event)->key();
            return (key == Qt::Key_Return || key == Qt::Key_Enter) && FRefuse();
        }

    private:
        std::function<bool()> FRefuse;
    };

    // Whether the button accepts its dialog: one named OK, or an accepting button of a button box.
    bool IsOKButton(QAbstractButton* button)
    {
        if (button->objectName().compare(QLatin1String("btnOK"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
        if (box == nullptr) {
            return false;
        }
        const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
        return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole;
    }

    // The dialog a button belongs to: the nearest base dialog above it (an embedded page's own buttons are the
    // page's).
    const TfrmBaseDialog* OwningDialog(const QWidget* widget)
    {
        for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (const auto* dialog = qobject_cast<const TfrmBaseDialog*>(w)) {
                return dialog;
            }
        }
        return nullptr;
    }
} // namespace

TfrmBaseDialog::TfrmBaseDialog(QWidget* parent)
    : TfrmBase(parent)
    , FConnectionsMade(ConnectionsMadeAgain())
    , FOKGate(new TOKGate(this, [this] { return RefuseAcrossReconnect(); }))
{
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
}

TfrmBaseDialog::~TfrmBaseDialog() = default;

bool TfrmBaseDialog::AskBeforeClose() const
{
    return FAskBeforeClose;
}

void TfrmBaseDialog::SetAskBeforeClose(bool value)
{
    FAskBeforeClose = value;
}

void TfrmBaseDialog::RegisterFormSettings(TFormSettingsList* list)
{
    RegisteredList() = list;
}

TFormSettingsList* TfrmBaseDialog::FormSettings()
{
    return RegisteredList();
}

bool TfrmBaseDialog::HasFormSettings() const
{
    return FormSettings() != nullptr && FormSettings()->Find(GetHashClassName()) != nullptr;
}

void TfrmBaseDialog::LoadFormSettings()
{
    if (FormSettings() != nullptr) {
        FormSettings()->LoadForm(GetHashClassName(), this);
    }
}

void TfrmBaseDialog::SaveFormSettings()
{
    if (FormSettings() != nullptr) {
        FormSettings()->SaveForm(GetHashClassName(), this);
    }
}

bool TfrmBaseDialog::CloseQuery(int result)
{
    if (!AskBeforeClose() || FormReadOnly() || result == QDialog::Accepted) {
        return true;
    }
    return MessageDlg(tr("Do you want to close without saving changes ?"),
                      QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No,
                      0)
           == QMessageBox::Yes;
}

bool TfrmBaseDialog::OpenAcrossReconnect()
{
    if (ConnectionsMadeAgain() == FConnectionsMade) {
        return false;
    }
    TMessageBox::Warning(this,
                         QStringLiteral("The connection to the database server was made again while this window was "
                                        "open: what was entered here was not stored."));
    return true;
}

bool TfrmBaseDialog::RefuseAcrossReconnect()
{
    if (IsEmbedded() || !isVisible() || !OpenAcrossReconnect()) {
        return false;
    }
    TfrmBase::done(QDialog::Rejected);
    return true;
}

void TfrmBaseDialog::GuardOKButtons()
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (OwningDialog(button) != this || FOKButtons.contains(button) || !IsOKButton(button)) {
            continue;
        }
        FOKButtons << button;
        // Every press, by mouse, key, mnemonic, click() or an accessibility action, signals its press before its
        // click. A refused press leaves the button's signals blocked, so that the click that follows it (at once, at
        // the release, or after the button's animation) reaches neither the dialog nor a button box.
        connect(button, &QAbstractButton::pressed, this, [this, button] {
            if (RefuseAcrossReconnect()) {
                button->blockSignals(true);
                button->setDown(false);
                FRefusedButtons << button;
            }
        });
    }
}

void TfrmBaseDialog::accept()
{
    if (!RefuseAcrossReconnect()) {
        AcceptDialog();
    }
}

void TfrmBaseDialog::AcceptDialog()
{
    TfrmBase::accept();
}

void TfrmBaseDialog::done(int result)
{
    if (result == QDialog::Accepted && OpenAcrossReconnect()) {
        TfrmBase::done(QDialog::Rejected);
        return;
    }
    if (CloseQuery(result)) {
        TfrmBase::done(result);
    }
}

void TfrmBaseDialog::showEvent(QShowEvent* event)
{
    if (!IsEmbedded() && !event->spontaneous()) {
        LoadFormSettings();
        installEventFilter(FOKGate);
        for (const QPointer<QAbstractButton>& button : std::as_const(FRefusedButtons)) {
            if (button != nullptr) {
                button->blockSignals(false);
            }
        }
        FRefusedButtons.clear();
        GuardOKButtons();
    }
    TfrmBase::showEvent(event);
}

void TfrmBaseDialog::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        SaveFormSettings();
    }
    TfrmBase::hideEvent(event);
}
