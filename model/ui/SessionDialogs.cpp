#include "model/ui/SessionDialogs.h"

#include "foundation/ui/FormSettingsList.h"
#include "foundation/ui/frmBaseDialog.h"
#include "data/ExamAudit.h"
#include "data/ui/AuditView.h"
#include "data/ui/frmLogin.h"

namespace
{
    TSessionDialogs::TDatabaseConversion& RegisteredConversion()
    {
        static TSessionDialogs::TDatabaseConversion conversion;
        return conversion;
    }
} // namespace

void TSessionDialogs::SetDatabaseConversion(TDatabaseConversion conversion)
{
    RegisteredConversion() = std::move(conversion);
}

bool TSessionDialogs::LogOn(TUser& user, TtwDataset& userTable, bool canAutologin)
{
    TfrmLogin dialog;
    dialog.SetUser(&user);
    dialog.SetUserTable(&userTable);
    dialog.SetCanAutoLogin(canAutologin);
    return dialog.exec() == QDialog::Accepted;
}

void TSessionDialogs::ShowAuditLog(TExamAudit& audit)
{
    ViewAuditLog(audit);
}

// Without a registered conversion the connection's question comes again.
bool TSessionDialogs::RunDatabaseConversion(bool fromConnect)
{
    const TDatabaseConversion& conversion = RegisteredConversion();
    return conversion ? conversion(fromConnect) : false;
}

TSessionFormPlacements::TSessionFormPlacements()
    : FList(std::make_unique<TFormSettingsList>(QStringLiteral("Forms")))
{
    FList->SetOptions(TFormSettingsOptions(fsoForcePosition | fsoForceSize));
    TfrmBaseDialog::RegisterFormSettings(FList.get());
}

TSessionFormPlacements::~TSessionFormPlacements()
{
    if (TfrmBaseDialog::FormSettings() == FList.get()) {
        TfrmBaseDialog::RegisterFormSettings(nullptr);
    }
}

int TSessionFormPlacements::Count() const
{
    return FList->Count();
}

void TSessionFormPlacements::ReadIni(const TMemIniFile& ini)
{
    FList->ReadIni(ini);
}

void TSessionFormPlacements::WriteIni(TMemIniFile& ini) const
{
    FList->WriteIni(ini);
}

TFormSettingsList& TSessionFormPlacements::List() const
{
    return *FList;
}
