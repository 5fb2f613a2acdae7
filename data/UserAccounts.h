#pragma once

#include <QString>

class TAudit;
class TtwDataset;
class TUser;

// The commands of the user list on the user table, without windows: who may do what, adding a user, saving an
// edited one and deleting one, each with its audit entry (when an audit writer is given). The table's current
// row is the selected user.
class TUserAccounts final
{
public:
    TUserAccounts(TtwDataset& userTable, TUser& currentUser, TAudit* audit);
    TUserAccounts(const TUserAccounts&) = delete;
    TUserAccounts& operator=(const TUserAccounts&) = delete;

    // Who may add users, and delete the current row (never the master account).
    bool MayAdd() const;
    bool MayDelete() const;
    // Who may edit the current row: a user who may edit users, or anyone on their own row.
    bool MayEdit() const;

    // The current row's log-on name (trimmed) and full name (trimmed); empty on an empty table.
    QString RowUserName() const;
    QString RowFullName() const;

    // Appends the new user; false, and nothing saved, when the log-on name is on file already (ignoring case).
    // Database failures raise EDatabaseError and leave the table as it was.
    bool Add(TUser& user);
    // Saves the user loaded from the row of previousName in place (a new log-on name renames the row); false,
    // and nothing saved, when the new log-on name belongs to another user. original is the user as loaded, for
    // the audit entry. Database failures raise EDatabaseError and keep the stored row.
    bool SaveEdited(TUser& user, const QString& previousName, const TUser& original);
    // Deletes the current row and then writes the audit entry; false when it may not be deleted.
    bool DeleteCurrent();

    static QString AlreadyOnFile(const QString& userName);

private:
    bool NameOnFile(const QString& userName) const;
    void Audit(const QString& text);
    // Posts what save wrote into the table's edit buffer; cancels the edit when it fails.
    template <class TSave> void PostOrCancel(TSave save);

    TtwDataset& FTable;
    TUser& FCurrentUser;
    TAudit* FAudit = nullptr;
};
