/*
 * Puts the upgrade's messages on the screen over one shared parent and leaves the log-on check to
 * a callable supplied from outside. RunDialog ties the form to the upgrade: the start callback
 * hands the form to DoUpgrade.
 */
#include "data/ui/UpgradeDialogs.h"

#include "foundation/Exceptions.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RowListBox.h"
#include "data/UpgradeDatabase.h"
#include "data/ui/frmUpgrade.h"

TUpgradeDialogs::TUpgradeDialogs(QWidget* parent)
    : FParent(parent)
{}

void TUpgradeDialogs::SetAdministratorLogin(std::function<bool(QSqlDatabase&)> login)
{
    FLogin = std::move(login);
}

void TUpgradeDialogs::Warning(const QString& text)
{
    TMessageBox::Warning(FParent, text);
}

void TUpgradeDialogs::WarningList(const TRowListMessage& message)
{
    ShowRowList(FParent, QMessageBox::Warning, message);
}

void TUpgradeDialogs::ErrorDetails(const QString& text, const QString& details)
{
    TMessageBox::Error(FParent, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
}

bool TUpgradeDialogs::LoginAdministrator(QSqlDatabase& db)
{
    // The callable is tested first because calling an empty std::function throws; an unset one
    // counts as a refused log-on.
    return FLogin && FLogin(db);
}

bool TUpgradeDialogs::RunDialog(TUpgradeDatabase& upgrade, const TUpgradeDialogSetup& setup)
{
    TfrmUpgrade dialog(setup, FParent);
    // Capturing upgrade by reference holds because the dialog is local and ends before this call
    // returns.
    dialog.SetOnStart([&upgrade](TfrmUpgrade& form) {
        // A failing step ends here: its transaction is rolled back, the dialog stays open with Quit.
        try {
            upgrade.DoUpgrade(&form);
        } catch (const ETwError& error) {
            TMessageBox::Error(&form, error.Message());
        } catch (const std::exception& error) {
            TMessageBox::Error(&form, QString::fromLocal8Bit(error.what()));
        }
    });
    return dialog.exec() == QDialog::Accepted;
}
