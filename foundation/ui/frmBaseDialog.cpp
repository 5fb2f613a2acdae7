#include "foundation/ui/frmBaseDialog.h"

#include <QHideEvent>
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
} // namespace

TfrmBaseDialog::TfrmBaseDialog(QWidget* parent)
    : TfrmBase(parent)
    , FConnectionsMade(ConnectionsMadeAgain())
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
