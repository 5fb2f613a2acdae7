/*
 * Gives the session its dialogs for logging on and viewing the audit log, holds the one registered
 * database conversion, and manages the list of form placements that dialogs share. Conversion runs
 * go through DatabaseConversion, so they work whether or not one was registered.
 */
#include "model/ui/SessionDialogs.h"

#include "foundation/ui/FormSettingsList.h"
#include "foundation/ui/frmBaseDialog.h"
#include "data/ExamAudit.h"
#include "data/ui/AuditView.h"
#include "data/ui/frmLogin.h"

namespace
{
    // The static is made on first use, so registering works even during program start-up.
    TDatabaseConversionRun& RegisteredConversion()
    {
        static TDatabaseConversionRun conversion;
        return conversion;
    }
} // namespace

const TDatabaseConversionRun& DatabaseConversion()
{
    // Without a registered conversion the connection's question comes again.
    static const TDatabaseConversionRun none = [](bool) { return false; };
    const TDatabaseConversionRun& registered = RegisteredConversion();
    return registered ? registered : none;
}

// Replaces the earlier conversion; an empty one brings back the fallback that answers false.
void SetDatabaseConversion(TDatabaseConversionRun conversion)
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

bool TSessionDialogs::RunDatabaseConversion(bool fromConnect)
{
    return DatabaseConversion()(fromConnect);
}

TSessionFormPlacements::TSessionFormPlacements()
    : FList(std::make_unique<TFormSettingsList>(QStringLiteral("Forms")))
{
    FList->SetOptions(TFormSettingsOptions(fsoForcePosition | fsoForceSize));
    // Only the plain pointer is registered; FList keeps ownership.
    TfrmBaseDialog::RegisterFormSettings(FList.get());
}

TSessionFormPlacements::~TSessionFormPlacements()
{
    // Unregisters only its own list, so one registered later stays in place. This runs before
    // FList is destroyed, so the dialogs are not left with a pointer to a deleted list.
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
