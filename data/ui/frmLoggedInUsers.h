#pragma once

#include <memory>

#include <QSqlDatabase>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmLoggedInUsers;
}

// Lists the other people connected to the database before maintenance that may end their sessions, and asks
// whether to go on.
class TfrmLoggedInUsers final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLoggedInUsers)

public:
    explicit TfrmLoggedInUsers(QWidget* parent = nullptr);
    ~TfrmLoggedInUsers() override;

    // Fills the list with who is connected to the database through other sessions (GetDatabaseUsers: a session of
    // this program as "user on computer", any other as "login on host"), leaving out the server administrator's
    // "sa on .".
    void SetConnection(QSqlDatabase& db);
    QStringList Users() const;

private:
    std::unique_ptr<Ui::frmLoggedInUsers> FUi;
};

// True when nobody else is connected, or when the user chose to go on after seeing who is. Asks as soon as one
// other session is connected: that person's locks are what Remove Locks takes, their work what a restore ends.
// People the user agreed to already are not asked about again: the question comes only when someone not among
// agreed is connected, and then lists everyone connected. listed, when given, receives who is connected now.
bool ConfirmLoggedInUsers(QSqlDatabase& db, const QStringList& agreed = {}, QStringList* listed = nullptr);
