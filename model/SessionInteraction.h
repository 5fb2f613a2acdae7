#pragma once

class TExamAudit;
class TtwDataset;
class TUser;

// What the session object shows to the user: the log-on window, the audit log and the conversion of a legacy
// database. The windows provide the real one and install it at start-up (SetSessionInteraction); without one
// nobody can log on, the audit log is not shown and no conversion runs.
class ISessionInteraction
{
public:
    virtual ~ISessionInteraction() = default;

    // The log-on window working on the user object and the user table; true when it closed with OK, the user
    // object then holding the user who logged on.
    virtual bool LogOn(TUser& user, TtwDataset& userTable, bool canAutologin) = 0;
    // Shows the audit log as the writer is bound (one examination, or all for examination 0).
    virtual void ShowAuditLog(TExamAudit& audit) = 0;
    // The conversion of a legacy database, started from the failed connection; true when it converted.
    virtual bool RunDatabaseConversion(bool fromConnect) = 0;

protected:
    ISessionInteraction() = default;
};

// The installed session windows, or, when none is installed, a stand-in with which nobody logs on, no audit log is
// shown and nothing is converted. Never null.
ISessionInteraction& SessionInteraction();
// Installs the session windows (nullptr uninstalls them); the caller keeps ownership.
void SetSessionInteraction(ISessionInteraction* interaction);
