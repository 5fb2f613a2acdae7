#pragma once

#include <memory>

#include "model/FormPlacements.h"
#include "model/SessionInteraction.h"

class TFormSettingsList;

// The windows of the session object: the log-on window and the audit log. The legacy conversion is not offered
// here; its dialog installs itself once it exists. The start-up installs one with TGlobals::SetInteraction.
class TSessionDialogs final : public ISessionInteraction
{
public:
    bool LogOn(TUser& user, TtwDataset& userTable, bool canAutologin) override;
    void ShowAuditLog(TExamAudit& audit) override;
    bool RunDatabaseConversion(bool fromConnect) override;
};

// The program's window placements: section "Forms", position and size forced, registered with the dialogs for
// as long as it lives. The start-up hands one to TGlobals::SetFormPlacements.
class TSessionFormPlacements final : public IFormPlacements
{
public:
    TSessionFormPlacements();
    ~TSessionFormPlacements() override;
    TSessionFormPlacements(const TSessionFormPlacements&) = delete;
    TSessionFormPlacements& operator=(const TSessionFormPlacements&) = delete;

    int Count() const override;
    void ReadIni(const TMemIniFile& ini) override;
    void WriteIni(TMemIniFile& ini) const override;
    TFormSettingsList& List() const;

private:
    std::unique_ptr<TFormSettingsList> FList;
};
