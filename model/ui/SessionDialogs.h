#pragma once

#include <functional>
#include <memory>

#include "model/FormPlacements.h"
#include "model/SessionInteraction.h"

class TFormSettingsList;

// The windows of the session object: the log-on window, the audit log and the conversion of a legacy database. The
// conversion's window lives in a library above this one; the start-up registers it (SetDatabaseConversion), and
// without it no conversion runs. The start-up installs the dialogs with TGlobals::SetInteraction.
class TSessionDialogs final : public ISessionInteraction
{
public:
    using TDatabaseConversion = std::function<bool(bool fromConnect)>;

    // The conversion that RunDatabaseConversion runs (an empty one for none).
    static void SetDatabaseConversion(TDatabaseConversion conversion);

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
