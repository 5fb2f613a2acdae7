#pragma once

#include <QObject>

#include "data/twTable.h"

// The data module of the users: the user table (every row of admin, ordered by user name) and the log-on
// table (login). It has no connection of its own; the connection module hands it one whenever it connects.
class TdmUser final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmUser)

public:
    explicit TdmUser(QObject* parent = nullptr);
    ~TdmUser() override;

    // The module the program created (the last one alive), or none.
    static TdmUser* Instance();

    TtwTable& dsADOUser();
    TtwTable& dsADOLogin();

    // Whether the user table is open; true opens both tables, false closes both.
    bool Active() const;
    void SetActive(bool active);

    // The Qt SQL connection of both tables; a table on another connection is closed and moved to this one.
    QString Connection() const;
    void SetConnection(const QString& connectionName);

private:
    TtwTable* FUser = nullptr;
    TtwTable* FLogin = nullptr;
    QString FConnection;
};
