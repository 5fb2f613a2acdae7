#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "data/UpgradeInteraction.h"

// The upgrade's messages, log-on and dialog on the screen. The program installs one at start-up
// (SetUpgradeInteraction) and gives it the administrator log-on of the users module.
class TUpgradeDialogs final : public IUpgradeInteraction
{
public:
    explicit TUpgradeDialogs(QWidget* parent = nullptr);

    // The log-on that must prove an administrator; without one, an existing database is not upgraded.
    void SetAdministratorLogin(std::function<bool(QSqlDatabase&)> login);

    void Warning(const QString& text) override;
    void WarningList(const TRowListMessage& message) override;
    void ErrorDetails(const QString& text, const QString& details) override;
    bool LoginAdministrator(QSqlDatabase& db) override;
    bool RunDialog(TUpgradeDatabase& upgrade, const TUpgradeDialogSetup& setup) override;

private:
    QPointer<QWidget> FParent;
    std::function<bool(QSqlDatabase&)> FLogin;
};
