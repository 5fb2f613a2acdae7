#include "foundation/ui/frmBaseDialog.h"

#include <functional>

#include <QAbstractButton>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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

    // Watches a dialog's OK button and the dialog's Return key: a press, the button's key or its mnemonic, or Return,
    // goes to the refusal before the button sees it (and so before the dialog's own handlers of its click), and goes
    // no further when refused.
    class TOKGate final : public QObject
    {
    public:
        TOKGate(QObject* parent, std::function<bool()> refuse)
            : QObject(parent)
            , FRefuse(std::move(refuse))
        {}

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const bool onButton = qobject_cast<QAbstractButton*>(watched) != nullptr;
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (!onButton || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                    return false;
                }
                break;
            case QEvent::Shortcut:
                if (!onButton) {
                    return false;
                }
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                const bool confirms = key == Qt::Key_Return || key == Qt::Key_Enter
                                      || (onButton && (key == Qt::Key_Space || key == Qt::Key_Select));
                if (!confirms) {
                    return false;
                }
                break;
            }
            default:
                return false;
            }
            return FRefuse();
        }

    private:
        std::function<bool()> FRefuse;
    };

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
        for (QAbstractButton* ok : findChildren<QAbstractButton*>(QStringLiteral("btnOK"))) {
            if (OwningDialog(ok) == this) {
                ok->installEventFilter(FOKGate);
            }
        }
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
