/*
 * Logs on without a window: LogOn opens the user table if it is closed, looks up "Administrator"
 * there and loads that row into the user when it is found.
 */
#pragma once

#include <QString>

#include "data/User.h"
#include "data/twDataset.h"
#include "model/SessionInteraction.h"

// The log-on window answered as the administrator.
class TAdministratorLogOn final : public ISessionInteraction
{
public:
    bool LogOn(TUser& user, TtwDataset& userTable, bool) override
    {
        if (!userTable.Active()) {
            userTable.Open();
        }
        if (user.FindUser(&userTable, QStringLiteral("Administrator"))) {
            user.LoadFromFile(userTable);
        }
        return true;
    }

    void ShowAuditLog(TExamAudit&) override {}

    bool RunDatabaseConversion(bool) override
    {
        return false;
    }
};
