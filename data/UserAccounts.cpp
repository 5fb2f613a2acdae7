/*
 * Applies the user list's commands to the shared user table: a permission or duplicate-name check
 * comes first, then the change to the row, then the audit entry. Add and SaveEdited let TUser fill
 * and post the row inside PostOrCancel, so that a failed write does not leave the table in an edit
 * state. Permissions come from the privileges of the current user and, for editing and deleting,
 * also from the row the table stands on.
 */
#include "data/UserAccounts.h"

#include <QScopeGuard>

#include "foundation/Exceptions.h"
#include "data/Audit.h"
#include "data/SqlUtilities.h"
#include "data/User.h"
#include "data/twDataset.h"

namespace
{
    const QString AdminTable = QStringLiteral("admin");
}

TUserAccounts::TUserAccounts(TtwDataset& userTable, TUser& currentUser, TAudit* audit)
    : FTable(userTable)
    , FCurrentUser(currentUser)
    , FAudit(audit)
{}

bool TUserAccounts::MayAdd() const
{
    return FCurrentUser.fPrivileges.fCanEditUser;
}

bool TUserAccounts::MayDelete() const
{
    // The master field is read last, because the tests before it make sure that there is an open
    // table with a row to read.
    return FCurrentUser.fPrivileges.fCanEditUser && FTable.Active() && !FTable.IsEmpty()
           && !FTable.FieldByName(QStringLiteral("master")).AsBoolean();
}

bool TUserAccounts::MayEdit() const
{
    if (!FTable.Active() || FTable.IsEmpty()) {
        return false;
    }
    return FCurrentUser.fPrivileges.fCanEditUser || RowUserName() == FCurrentUser.fUserName;
}

QString TUserAccounts::RowUserName() const
{
    return FTable.Active() && !FTable.IsEmpty() ? FTable.FieldByName(QStringLiteral("username")).AsString().trimmed()
                                                : QString();
}

QString TUserAccounts::RowFullName() const
{
    return FTable.Active() && !FTable.IsEmpty() ? FTable.FieldByName(QStringLiteral("description")).AsString().trimmed()
                                                : QString();
}

bool TUserAccounts::NameOnFile(const QString& userName) const
{
    // The log-on names compare without regard to case on both dialects.
    QSqlDatabase db = FTable.Database();
    return RecordExists(db, AdminTable, QStringLiteral("username = ?"), {userName.trimmed()});
}

void TUserAccounts::Audit(const QString& text)
{
    if (FAudit != nullptr) {
        FAudit->Write(text);
    }
}

template <class TSave> void TUserAccounts::PostOrCancel(TSave save)
{
    // If save throws, the guard cancels an append or edit still pending while the exception
    // travels on to the caller; after a normal return it is dismissed.
    auto cancel = qScopeGuard([this] {
        if (FTable.State() != dsBrowse) {
            FTable.Cancel();
        }
    });
    save();
    cancel.dismiss();
}

bool TUserAccounts::Add(TUser& user)
{
    if (!MayAdd() || NameOnFile(user.fUserName)) {
        return false;
    }
    PostOrCancel([&] {
        FTable.Append();
        user.SaveToFile(FTable, &FCurrentUser);
    });
    Audit(QStringLiteral("New user ") + user.fUserName + QStringLiteral(" added."));
    return true;
}

bool TUserAccounts::SaveEdited(TUser& user, const QString& previousName, const TUser& original)
{
    // A change of case or outer spaces alone, such as "smith" to "Smith ", is no rename; otherwise
    // NameOnFile would find the user's own row and refuse the save.
    const bool renamed = user.fUserName.trimmed().compare(previousName.trimmed(), Qt::CaseInsensitive) != 0;
    if (renamed && NameOnFile(user.fUserName)) {
        return false;
    }
    // The search goes by the old name, which the row carries until the save, and puts the table on
    // that row before Edit.
    TUser locator;
    if (!locator.FindUser(&FTable, previousName.trimmed())) {
        throw EDatabaseError(QStringLiteral("User %1 is no longer on file.").arg(previousName.trimmed()));
    }
    // One row written in place: a rename never passes through a moment without the user.
    PostOrCancel([&] {
        FTable.Edit();
        user.SaveToFile(FTable, &FCurrentUser);
    });
    // When Compare finds no difference, the row has still been posted but no audit entry is
    // written.
    if (!user.Compare(&original)) {
        Audit(QStringLiteral("User ") + user.fUserName + QStringLiteral(" details changed."));
    }
    return true;
}

bool TUserAccounts::DeleteCurrent()
{
    if (!MayDelete()) {
        return false;
    }
    // Taken before the delete, after which the current row is no longer this user's.
    const QString name = RowUserName();
    FTable.Delete();
    Audit(QStringLiteral("User ") + name + QStringLiteral(" deleted."));
    return true;
}

QString TUserAccounts::AlreadyOnFile(const QString& userName)
{
    return QStringLiteral("User %1 already on file.").arg(userName);
}
