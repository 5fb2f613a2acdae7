#pragma once

#include <functional>
#include <memory>

#include "model/FormPlacements.h"
#include "model/SessionInteraction.h"

class TFormSettingsList;

// The conversion of a legacy database, started from the failed connection; true when it converted. Its window lives
// in a library above this one, which the start-up registers.
using TDatabaseConversionRun = std::function<bool(bool fromConnect)>;
// The registered conversion, or, when none is registered, one that converts nothing. Never empty.
const TDatabaseConversionRun& DatabaseConversion();
// Registers the conversion (an empty one unregisters it).
void SetDatabaseConversion(TDatabaseConversionRun conversion);

// The windows of the session object: the log-on window, the audit log and the registered conversion of a legacy
// database. The start-up installs the dialogs with SetSessionInteraction.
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
