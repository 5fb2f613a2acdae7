/*
 * Keeps the user and log-on tables on one connection and opens or closes them as a pair. The
 * module constructed last becomes the current one that Instance hands out.
 */
#include "data/dmUser.h"

namespace
{
    TdmUser* CurrentModule = nullptr;
}

TdmUser::TdmUser(QObject* parent)
    : QObject(parent)
    , FUser(new TtwTable(dtADO, this))
    , FLogin(new TtwTable(dtADO, this))
{
    FUser->SetTableName(QStringLiteral("admin"));
    FUser->SetIndexFieldNames(QStringLiteral("username"));
    FLogin->SetTableName(QStringLiteral("login"));
    FConnection = FUser->DatabaseName();
    CurrentModule = this;
}

TdmUser::~TdmUser()
{
    // A later module may have taken the place, and destroying the earlier one must not unregister
    // it.
    if (CurrentModule == this) {
        CurrentModule = nullptr;
    }
}

TdmUser* TdmUser::Instance()
{
    return CurrentModule;
}

TtwTable& TdmUser::dsADOUser()
{
    return *FUser;
}

TtwTable& TdmUser::dsADOLogin()
{
    return *FLogin;
}

bool TdmUser::Active() const
{
    return FUser->Active();
}

void TdmUser::SetActive(bool active)
{
    if (active) {
        FUser->Open();
        FLogin->Open();
    } else {
        FUser->Close();
        FLogin->Close();
    }
}

QString TdmUser::Connection() const
{
    return FConnection;
}

void TdmUser::SetConnection(const QString& connectionName)
{
    FConnection = connectionName;
    for (TtwTable* table : {FUser, FLogin}) {
        // A table already on this connection is left alone.
        if (table->DatabaseName() != connectionName) {
            table->SetDatabaseName(connectionName);
        }
    }
}
