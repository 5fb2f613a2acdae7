#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmMaintainDatabase;
}

class QCheckBox;
class TAudit;
class TUser;

// The "Database Maintenance" dialog: runs the ticked actions in a fixed order with a progress bar, writes each
// step to the audit log and lists the problems met. This base offers reindexing, backing up into the backup
// folder and restoring from it; a descendant supplies the connection, how the program lets go of the database
// and takes it again around a restore, and further actions (which run before these).
class TfrmMaintainDatabase : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMaintainDatabase)

public:
    explicit TfrmMaintainDatabase(QWidget* parent = nullptr);
    ~TfrmMaintainDatabase() override;

    // The user logged on (not owned): what they may run, and the log-on name in the audit log.
    TUser* CurrentUser() const;
    void SetCurrentUser(TUser* user);
    // Whether the last run restored the database.
    bool DatabaseRestored() const;
    // Whether the last run let go of the database and connected again (a restore was tried): the caller
    // re-reads what it shows, whether or not the restore succeeded.
    bool Reconnected() const;
    // The problems of the last run.
    const QStringList& Log() const;
    QSqlDatabase Connection() const;
    // Where backups are written and restored from (the standard backup folder unless set).
    QString BackupFolder() const;
    void SetBackupFolder(const QString& folder);
    // Where backups go when the backup folder cannot be made or written, listed for restores too (the user's own
    // backup folder unless set).
    QString PrivateBackupFolder() const;
    void SetPrivateBackupFolder(const QString& folder);
    // The people connected whom the user agreed to when the window opened (ConfirmLoggedInUsers): a step that
    // reaches into other users' work asks again only when someone else has come since.
    void SetAgreedUsers(const QStringList& users);
    // Today's date and time; replaceable for tests.
    void SetClock(std::function<QDateTime()> clock);

    // The connection the actions work on; none in the base.
    virtual QSqlDatabase GetConnection() const;
    // The number of ticked actions.
    virtual int CountSelectedActions() const;
    // Around a restore: let go of the database everywhere, and take it again (with a new log-on).
    virtual void Reconnect();
    virtual void Disconnect();
    // Enables the actions the connection and the user allow (when the dialog is shown).
    virtual void UpdateOptions();
    // Runs the ticked actions in their order; an action that raises stops the run.
    virtual void DoActions();

    // "Database backed up to file", a line break and the file.
    static QString BackedUpText(const QString& file);
    // What a backup into the private folder adds to BackedUpText: why the backup folder was not used.
    static QString PrivateBackupText(const QString& backupFolder, const QString& reason);
    // The restore's question for a backup made without a checksum.
    static QString NoChecksumQuestion(const QString& name);
    // The question before a restore begins: the backup, the time it was made, and that it replaces the database.
    static QString RestoreQuestion(const QString& name, const QDateTime& made);
    // The refusal of a restore while sessions this log-in may not end are connected (named as the list of other
    // users names them); empty when there are none.
    static QString SessionsInTheWayText(const QStringList& sessions);

protected:
    void showEvent(QShowEvent* event) override;
    // The progress panel goes as the window closes, and with it the height the window grew by to take it: the
    // placement remembered is the window's own, and it opens again as tall as it was.
    void hideEvent(QHideEvent* event) override;

    // Where a step's audit lines are stored: in the step's own transaction, with its work (a step that only writes
    // to the database), or after the step succeeded (one that cannot run in a transaction).
    enum TStepAudit
    {
        saInTransaction,
        saAfterSuccess
    };

    // Adds an action's check box to the panel before the actions of this base.
    void AddActionBox(QCheckBox* box);
    // Shows the text as the current action and writes it to the audit log; during a step, with the step's lines.
    void ShowAction(const QString& text);
    // Runs one action, the progress bar advanced by one after it. Its text, what it shows on the way and "Finished "
    // + text reach the audit log only when it succeeds: the log never says that a step was done when nothing of it
    // was stored, and a failure is audited by its error line alone.
    void RunStep(const QString& text, TStepAudit audit, const std::function<void()>& action);
    // Shows the running step's work done, the bar at the step's end, before the step tells its result: a restore
    // still logs on again after it.
    void ShowStepDone();
    // Before a step that reaches into other users' work: asks about the people connected now (ConfirmLoggedInUsers),
    // unless the user agreed to every one of them already. No keeps the dialog open, and the result is false.
    bool ConfirmOtherUsers();

    QDateTime Now() const;

private slots:
    void OKClicked();

private:
    void RunStepWork(const QString& text, TStepAudit audit, const std::function<void()>& action);
    void WriteStepLines();
    // The running step failed though it ended (its error shown, the dialog kept open): its audit lines give way to
    // the line that says so, as OKClicked writes for a step that raises.
    void StepFailed(const QString& reason);
    // The running step was cancelled (at its first question, or part way with nothing left behind): its audit says
    // that alone, with no line that it ran.
    void StepCancelled(const QString& text);
    void Reindex();
    void Backup();
    void Restore();
    // Disables the actions and buttons while a backup or restore runs.
    void SetWorking(bool working);
    TAudit& Audit();
    bool Connected() const;

    std::unique_ptr<Ui::frmMaintainDatabase> FUi;
    std::unique_ptr<TAudit> FAudit;
    TUser* FCurrentUser = nullptr;
    bool FDatabaseRestored = false;
    bool FReconnected = false;
    // A backup or restore failed: the dialog stays open for another try.
    bool FKeepOpen = false;
    QStringList FLog;
    QString FCurrentAction;
    // The audit lines of the running step, written when it succeeds.
    QStringList FStepLines;
    QString FStepFailure;
    bool FStepCancelled = false;
    bool FInStep = false;
    int FPos = 0;
    // The window's height before the progress panel first showed; 0 while it has not.
    int FHeightWithoutProgress = 0;
    int FBoxesAdded = 0;
    QString FBackupFolder;
    QString FPrivateBackupFolder;
    QStringList FAgreedUsers;
    std::function<QDateTime()> FClock;
};
