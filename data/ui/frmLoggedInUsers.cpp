/*
 * Lists the database's users in a dialog and asks for confirmation only when a name is not among
 * those already agreed to.
 */
#include "data/ui/frmLoggedInUsers.h"

#include <algorithm>

#include "data/SqlUtilities.h"
#include "ui_frmLoggedInUsers.h"

TfrmLoggedInUsers::TfrmLoggedInUsers(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmLoggedInUsers>())
{
    FUi->setupUi(this);
}

TfrmLoggedInUsers::~TfrmLoggedInUsers() = default;

void TfrmLoggedInUsers::SetConnection(QSqlDatabase& db)
{
    // Cleared before the connection test, so a closed connection leaves an empty list and not the
    // previous names.
    FUi->lstUsers->clear();
    if (!db.isOpen()) {
        return;
    }
    QStringList users;
    GetDatabaseUsers(db, users, {QStringLiteral("sa on .")});
    FUi->lstUsers->addItems(users);
}

QStringList TfrmLoggedInUsers::Users() const
{
    QStringList users;
    for (int i = 0; i < FUi->lstUsers->count(); ++i) {
        users.append(FUi->lstUsers->item(i)->text());
    }
    return users;
}

bool ConfirmLoggedInUsers(QSqlDatabase& db, const QStringList& agreed, QStringList* listed)
{
    TfrmLoggedInUsers dialog;
    dialog.SetConnection(db);
    const QStringList users = dialog.Users();
    // Handed over before the question, so the caller gets the names even when the user declines.
    if (listed != nullptr) {
        *listed = users;
    }
    // Case is ignored, so "ANN" matches an agreed "Ann". An empty list counts as known and returns
    // true without a dialog.
    const bool known = std::all_of(users.cbegin(), users.cend(), [&agreed](const QString& user) {
        return agreed.contains(user, Qt::CaseInsensitive);
    });
    return known || dialog.exec() == QDialog::Accepted;
}
