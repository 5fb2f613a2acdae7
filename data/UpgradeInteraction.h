#pragma once

#include <QSqlDatabase>
#include <QString>

class TUpgradeDatabase;
struct TRowListMessage;

// The upgrade dialog as the upgrade work sees it: where progress goes, and how the work ends it.
class IUpgradeProgress
{
public:
    virtual ~IUpgradeProgress() = default;

    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
    virtual void SetProgress(int position) = 0;
    virtual void SetProgressMax(int maximum) = 0;
    // The work is finished: the dialog closes with OK.
    virtual void Done() = 0;

protected:
    IUpgradeProgress() = default;
};

// What the upgrade dialog is told when it opens.
struct TUpgradeDialogSetup
{
    QString ApplicationName;
    QString DatabaseName;
    bool UpgradeMode = true;   // an existing database is converted; false: a new one is installed
    bool MajorUpgrade = false; // the database has no version table yet
    QString MajorUpgradeText;
};

// Everything the upgrade shows to the user or asks of them. The windows library provides the real one and
// installs it at start-up (SetUpgradeInteraction); without one the upgrade can run only silently.
class IUpgradeInteraction
{
public:
    virtual ~IUpgradeInteraction() = default;

    // A warning box with an OK button.
    virtual void Warning(const QString& text) = 0;
    // The same naming rows one line each, the first few in its text and every one in its details.
    virtual void WarningList(const TRowListMessage& message) = 0;
    // An error box that offers the details of the problem.
    virtual void ErrorDetails(const QString& text, const QString& details) = 0;
    // The log-on of a user who must be an administrator of the database; true when one logged on.
    virtual bool LoginAdministrator(QSqlDatabase& db) = 0;
    // Shows the upgrade dialog modally; its Start runs upgrade.DoUpgrade(dialog). True when it closed with OK.
    virtual bool RunDialog(TUpgradeDatabase& upgrade, const TUpgradeDialogSetup& setup) = 0;

protected:
    IUpgradeInteraction() = default;
};

// The interaction the upgrade uses when it is given none, or, when none is installed, a stand-in that shows nothing,
// lets no administrator log on and opens no dialog. Never null.
IUpgradeInteraction& UpgradeInteraction();
// Installs the interaction (nullptr uninstalls it); the caller keeps ownership.
void SetUpgradeInteraction(IUpgradeInteraction* interaction);
