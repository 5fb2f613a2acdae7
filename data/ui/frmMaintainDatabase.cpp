/*
 * Drives database maintenance from one OK click. OKClicked resets the run's state and calls
 * DoActions, which passes each ticked action to RunStep; RunStepWork does the action and its audit
 * lines, and the bar then moves on. During a step the audit lines are collected in FStepLines, and
 * FStepFailure or FStepCancelled decides what becomes of them. An exception that leaves a step
 * ends the run in OKClicked, whereas Backup and Restore report most failures themselves and let
 * the run go on. Restore does its checks and questions first, because after Disconnect the
 * connection is gone until Reconnect.
 */
#include "data/ui/frmMaintainDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLayout>
#include <QScopeGuard>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/DateText.h"
#include "foundation/FileUtils.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/Audit.h"
#include "data/DatabaseBackups.h"
#include "data/SqlUtilities.h"
#include "data/User.h"
#include "data/ui/frmLoggedInUsers.h"
#include "data/ui/frmSelectBackup.h"
#include "ui_frmMaintainDatabase.h"

namespace
{
    // What a failed step says in the problems list and the audit: for a lost connection the server's words as the
    // loss was met, not the later statement's that found the connection closed.
    QString MessageOf(const std::exception& e)
    {
        return IsConnectionLost(e) ? ConnectionLostWords(e) : ExceptionText(e);
    }

    // Moves the progress window with a backup or restore: the bar in percent of the whole once the copy knows its
    // size (every percent shown), advancing by itself until then.
    ISqlDialect::TProgress Follow(TfrmPleaseWait& wait, const QString& text)
    {
        // The progress window is captured by reference and must outlive the copy; the text is
        // captured by value. What Step returns goes back to the copy as its answer.
        return [&wait, text](qint64 done, qint64 total) {
            constexpr int Whole = 100;
            // A maximum of 0 means that the size was not known so far, so the range is set once,
            // at the first report with a total.
            if (total > 0 && wait.MaxValue() == 0) {
                wait.SetMaxValue(Whole);
            }
            // Multiplied before dividing, in 64 bits: 3 of 8 gives 300 / 8 = 37, where dividing
            // first would give 0 until the very end.
            return wait.Step(total > 0 ? int(done * Whole / total) : 0, text);
        };
    }

    // The wait cursor while the actions run; restored once, at the latest when the run ends.
    class TWaitCursor final
    {
    public:
        TWaitCursor()
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }

        ~TWaitCursor()
        {
            Restore();
        }

        TWaitCursor(const TWaitCursor&) = delete;
        TWaitCursor& operator=(const TWaitCursor&) = delete;

        void Restore()
        {
            // Override cursors form a stack in Qt, so a second restore would take away a cursor
            // set by someone else. OKClicked restores early, before it shows messages, and the
            // destructor then does nothing.
            if (FActive) {
                QApplication::restoreOverrideCursor();
                FActive = false;
            }
        }

    private:
        bool FActive = true;
    };
} // namespace

TfrmMaintainDatabase::TfrmMaintainDatabase(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmMaintainDatabase>())
    , FBackupFolder(TDatabaseBackups::DefaultFolder())
    , FClock([] { return QDateTime::currentDateTime(); })
{
    FUi->setupUi(this);
    FUi->pnlProgress->hide();
    // Drops whatever the button was connected to before, so that OK starts the run and OKClicked
    // alone decides whether the dialog closes.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmMaintainDatabase::OKClicked);
}

TfrmMaintainDatabase::~TfrmMaintainDatabase() = default;

TUser* TfrmMaintainDatabase::CurrentUser() const
{
    return FCurrentUser;
}

void TfrmMaintainDatabase::SetCurrentUser(TUser* user)
{
    FCurrentUser = user;
}

bool TfrmMaintainDatabase::DatabaseRestored() const
{
    return FDatabaseRestored;
}

bool TfrmMaintainDatabase::Reconnected() const
{
    return FReconnected;
}

const QStringList& TfrmMaintainDatabase::Log() const
{
    return FLog;
}

QSqlDatabase TfrmMaintainDatabase::Connection() const
{
    return GetConnection();
}

QString TfrmMaintainDatabase::BackupFolder() const
{
    return FBackupFolder;
}

void TfrmMaintainDatabase::SetBackupFolder(const QString& folder)
{
    FBackupFolder = folder;
}

QString TfrmMaintainDatabase::PrivateBackupFolder() const
{
    // Found when needed: finding it makes the user's data folder.
    return FPrivateBackupFolder.isEmpty() ? TDatabaseBackups::DefaultPrivateFolder() : FPrivateBackupFolder;
}

void TfrmMaintainDatabase::SetPrivateBackupFolder(const QString& folder)
{
    FPrivateBackupFolder = folder;
}

void TfrmMaintainDatabase::SetAgreedUsers(const QStringList& users)
{
    FAgreedUsers = users;
}

void TfrmMaintainDatabase::SetClock(std::function<QDateTime()> clock)
{
    // Must hold a callable: Now() calls it without a test, and an empty std::function throws.
    FClock = std::move(clock);
}

QDateTime TfrmMaintainDatabase::Now() const
{
    return FClock();
}

QSqlDatabase TfrmMaintainDatabase::GetConnection() const
{
    // A default QSqlDatabase is not open, so Connected() is false in the base and no audit line is
    // written.
    return QSqlDatabase();
}

int TfrmMaintainDatabase::CountSelectedActions() const
{
    int count = 0;
    // The search covers children at any depth, so boxes a descendant puts into this panel are
    // counted without overriding the method.
    for (const QCheckBox* box : FUi->pnlFunctions->findChildren<QCheckBox*>()) {
        count += box->isChecked() ? 1 : 0;
    }
    return count;
}

void TfrmMaintainDatabase::Reconnect() {}

void TfrmMaintainDatabase::Disconnect() {}

bool TfrmMaintainDatabase::Connected() const
{
    return GetConnection().isOpen();
}

void TfrmMaintainDatabase::UpdateOptions()
{
    QSqlDatabase db = GetConnection();
    const bool admin = FCurrentUser != nullptr && FCurrentUser->IsAdmin();
    // An administrator may back up without holding the privilege, but the server's permission is
    // needed as well. Without a user the server is not asked at all.
    const bool mayBackUp = FCurrentUser != nullptr && (FCurrentUser->fPrivileges.fCanBackup || admin);
    FUi->cbBackup->setEnabled(mayBackUp
                              && CheckPermissions(db, QStringLiteral("BACKUP DATABASE\nBACKUP LOG"), /*silent=*/true));
    // Restoring and reindexing need both rights: administrator in the program and db_owner in the
    // database.
    const bool owner = admin && IsRoleMember(db, QStringLiteral("db_owner"), /*silent=*/true);
    FUi->cbRestore->setEnabled(owner);
    FUi->cbReindex->setEnabled(owner);
}

void TfrmMaintainDatabase::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    UpdateOptions();
}

void TfrmMaintainDatabase::hideEvent(QHideEvent* event)
{
    // A spontaneous event comes from the window system, such as minimising, and is no closing.
    // With the panel hidden or no height noted there is nothing to take back.
    if (event->spontaneous() || FUi->pnlProgress->isHidden() || FHeightWithoutProgress <= 0) {
        TfrmBaseDialog::hideEvent(event);
        return;
    }
    // Remembered without the panel, which the closed window still shows for whoever reads its last step.
    FUi->pnlProgress->hide();
    // The layout must first forget the panel: until then the window's minimum size may still
    // include it and keep resize() from reaching the smaller height.
    layout()->activate();
    resize(width(), FHeightWithoutProgress);
    TfrmBaseDialog::hideEvent(event);
    FUi->pnlProgress->show();
}

void TfrmMaintainDatabase::AddActionBox(QCheckBox* box)
{
    // The counter is the insert position: the first box goes to 0, the second to 1, so added boxes
    // keep their order and stay ahead of the base's own.
    FUi->layFunctions->insertWidget(FBoxesAdded++, box);
}

TAudit& TfrmMaintainDatabase::Audit()
{
    if (!FAudit) {
        FAudit = std::make_unique<TAudit>(GetConnection());
    }
    // Set anew at each call, because the connection may be another one after a restore and the
    // current user may have changed.
    FAudit->SetConnection(GetConnection());
    FAudit->SetUser(FCurrentUser != nullptr ? FCurrentUser->fUserName : QString());
    return *FAudit;
}

void TfrmMaintainDatabase::ShowAction(const QString& text)
{
    FUi->lbAction->setText(text);
    if (text.isEmpty()) {
        return;
    }
    // Within a step the line waits for the step's outcome; outside one it is written at once, if
    // there is a connection. An empty text only clears the label.
    if (FInStep) {
        FStepLines.append(text);
    } else if (Connected()) {
        Audit().Write(QStringLiteral("Database Maintenance: ") + text);
    }
}

void TfrmMaintainDatabase::WriteStepLines()
{
    FInStep = false;
    if (!Connected()) {
        return;
    }
    // The failure line replaces the collected lines, so the audit does not say that a failed step
    // ran or finished.
    if (!FStepFailure.isEmpty()) {
        Audit().Write(FStepFailure);
        return;
    }
    for (const QString& line : std::as_const(FStepLines)) {
        Audit().Write(QStringLiteral("Database Maintenance: ") + line);
    }
}

void TfrmMaintainDatabase::StepFailed(const QString& reason)
{
    // During the step "Restoring" a reason "disk full" gives "Restoring error: disk full", the
    // same form OKClicked uses for an exception.
    FStepFailure = QStringLiteral("%1 error: %2").arg(FCurrentAction, reason);
}

void TfrmMaintainDatabase::StepCancelled(const QString& text)
{
    FStepCancelled = true;
    // Cleared before ShowAction, which then adds the cancel text as the sole line. The other way
    // round that text would be lost too.
    FStepLines.clear();
    ShowAction(text);
}

void TfrmMaintainDatabase::RunStep(const QString& text, TStepAudit audit, const std::function<void()>& action)
{
    // Kept after the step ends, since OKClicked names the failed action from it when an exception
    // arrives there.
    FCurrentAction = text;
    FStepLines.clear();
    FStepFailure.clear();
    FStepCancelled = false;
    FInStep = true;
    // Runs after success and failure alike, so no line or flag of this step leaks into the next
    // one and the bar still moves.
    const auto advance = [this] {
        FInStep = false;
        FStepLines.clear();
        FStepFailure.clear();
        FUi->pbProgress->setValue(++FPos);
        QApplication::processEvents();
    };
    try {
        RunStepWork(text, audit, action);
    } catch (...) {
        advance();
        throw;
    }
    advance();
}

void TfrmMaintainDatabase::RunStepWork(const QString& text, TStepAudit audit, const std::function<void()>& action)
{
    ShowAction(text);
    FUi->pbProgress->repaint();
    // The action may block the window for long, so its name is painted before it starts.
    QApplication::processEvents();
    if (audit == saAfterSuccess) {
        action();
        // Backup and Restore can return normally after failing or being cancelled; "Finished" must
        // not follow then.
        if (FStepFailure.isEmpty() && !FStepCancelled) {
            ShowAction(QStringLiteral("Finished ") + text);
        }
        WriteStepLines();
        return;
    }
    // A step cut half way (its connection lost, say) takes its audit lines back with its work.
    QSqlDatabase db = GetConnection();
    // The audit lines are written before the commit, so a failing commit loses them together with
    // the work. This branch adds "Finished" without looking at FStepCancelled or FStepFailure: a
    // step run here has to report failure by raising.
    WithDatabaseErrors([&] {
        TSqlTransaction transaction(db);
        action();
        ShowAction(QStringLiteral("Finished ") + text);
        WriteStepLines();
        transaction.Commit();
    });
}

void TfrmMaintainDatabase::ShowStepDone()
{
    // FPos itself stays as it is: RunStep raises it later and sets the same value, so the bar does
    // not move twice for one step.
    FUi->pbProgress->setValue(FPos + 1);
    QApplication::processEvents();
}

bool TfrmMaintainDatabase::ConfirmOtherUsers()
{
    QSqlDatabase db = GetConnection();
    QStringList listed;
    if (ConfirmLoggedInUsers(db, FAgreedUsers, &listed)) {
        // The answer covers everyone just listed, so a later step in the same run asks again only
        // about newcomers. After a No the earlier list stays.
        FAgreedUsers = listed;
        return true;
    }
    FKeepOpen = true;
    return false;
}

QString TfrmMaintainDatabase::SessionsInTheWayText(const QStringList& sessions)
{
    if (sessions.isEmpty()) {
        return QString();
    }
    // The last name is joined with "and", the others with commas: A, B and C become "A, B and C",
    // while a single name stands alone.
    QString names = sessions.constLast();
    if (sessions.size() > 1) {
        names = sessions.first(sessions.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names;
    }
    return sessions.size() == 1
               ? QStringLiteral("The database cannot be restored while %1 is connected: this log-in may not end that "
                                "session. Ask the user to close the program, or restore as the database's owner or a "
                                "superuser.")
                     .arg(names)
               : QStringLiteral("The database cannot be restored while %1 are connected: this log-in may not end "
                                "those sessions. Ask the users to close the program, or restore as the database's "
                                "owner or a superuser.")
                     .arg(names);
}

void TfrmMaintainDatabase::DoActions()
{
    // The backup runs before the restore, so with both ticked it holds the data as it was before
    // being replaced. A failure that Backup() handles itself does not stop the restore from being
    // offered.
    if (FUi->cbReindex->isChecked()) {
        RunStep(QStringLiteral("Reindexing"), saAfterSuccess, [this] { Reindex(); });
    }
    if (FUi->cbBackup->isChecked()) {
        RunStep(QStringLiteral("Backing up"), saAfterSuccess, [this] { Backup(); });
    }
    if (FUi->cbRestore->isChecked()) {
        RunStep(QStringLiteral("Restoring"), saAfterSuccess, [this] { Restore(); });
    }
}

void TfrmMaintainDatabase::OKClicked()
{
    TWaitCursor cursor;
    const int count = CountSelectedActions();
    FPos = 1;
    // The bar starts at 1 and gains one per step, so three actions need a maximum of 4. With none
    // or one it is 2, so the bar never looks full at the start.
    FUi->pbProgress->setMaximum(count < 2 ? 2 : count + 1);
    FUi->pbProgress->setValue(FPos);
    // Taken only while the panel is hidden: a second run in a dialog kept open would otherwise
    // note the height that already includes it.
    if (FUi->pnlProgress->isHidden()) {
        FHeightWithoutProgress = height();
    }
    FUi->pnlProgress->show();
    FUi->lbAction->clear();
    FLog.clear();
    FCurrentAction.clear();
    FDatabaseRestored = false;
    FReconnected = false;
    FKeepOpen = false;
    try {
        DoActions();
    } catch (const std::exception& e) {
        // The normal cursor must be back before the error window waits for the user.
        cursor.Restore();
        const QString problem = QStringLiteral("%1 error: %2").arg(FCurrentAction, MessageOf(e));
        FLog.append(problem);
        ShowErrorDetails(problem, &e);
        try {
            if (Connected()) {
                Audit().Write(problem);
            }
        } catch (const std::exception&) {
            // The problem is shown and listed; an audit log that cannot take it changes nothing.
        }
    }
    cursor.Restore();
    FUi->lbAction->clear();
    // Holds errors that were raised out of a step; those reported through StepFailed have been
    // shown already and are not added here.
    if (!FLog.isEmpty()) {
        ViewStringsWithoutTabs(FLog, windowTitle() + QStringLiteral(" Problems"), QString());
    }
    // An exception alone does not set the flag, so after its problem was shown the dialog closes.
    if (!FKeepOpen) {
        accept();
    }
}

void TfrmMaintainDatabase::SetWorking(bool working)
{
    FUi->pnlFunctions->setEnabled(!working);
    FUi->fraButtons->setEnabled(!working);
    QApplication::processEvents();
}

void TfrmMaintainDatabase::Reindex()
{
    QSqlDatabase db = GetConnection();
    // The whole step is this one call. An error it raises is not caught here: it ends the run, and
    // the later steps do not start.
    ShrinkDatabase(db);
}

QString TfrmMaintainDatabase::BackedUpText(const QString& file)
{
    return QStringLiteral("Database backed up to file\n") + file;
}

QString TfrmMaintainDatabase::PrivateBackupText(const QString& backupFolder, const QString& reason)
{
    return QStringLiteral("The common backup folder %1 cannot be used (%2), so the backup went to your own backup "
                          "folder, which only you can read.")
        .arg(QDir::toNativeSeparators(backupFolder), reason);
}

QString TfrmMaintainDatabase::RestoreQuestion(const QString& name, const QDateTime& made)
{
    return QStringLiteral("Restore the database from the backup %1, made on %2?\n\nThe whole database will be "
                          "replaced by this backup: everything entered or changed since it was made is lost, for "
                          "every user.")
        .arg(name, DateTimeText(made));
}

QString TfrmMaintainDatabase::NoChecksumQuestion(const QString& name)
{
    return QStringLiteral("The backup %1 was made without a checksum, so it could be checked only as far as the file "
                          "itself tells: that it is whole and a backup of this program's database. Whether it was "
                          "changed since it was made cannot be told.\n\nDo you want to restore the database from "
                          "it?")
        .arg(name);
}

void TfrmMaintainDatabase::Backup()
{
    QSqlDatabase db = GetConnection();
    QString name = TDatabaseBackups::ProposedName(GetCurrentDatabase(db), Now());
    if (!InputQueryStretch(QStringLiteral("Please choose a backup name"), QStringLiteral("Name"), name)) {
        // Cancelled at the name question, the run simply goes on and the dialog closes at its end,
        // unlike a copy cancelled part way.
        StepCancelled(QStringLiteral("Backup cancelled"));
        return;
    }
    // The typed name becomes part of a file name, so characters a file name cannot hold are taken
    // out; spaces stay.
    name = RemoveInvalidChars(name, icsFileName, /*alsoSpaces=*/false);
    SetWorking(true);
    // Enables the controls again on every way out. The progress window is declared later, so it is
    // destroyed before that happens.
    const auto enable = qScopeGuard([this] { SetWorking(false); });
    // A large database takes a while: the window follows the copy, and Cancel stops it leaving no file behind.
    TfrmPleaseWait wait(this);
    wait.SetShowCancel(true);
    wait.show();
    const QString text = QStringLiteral("Backing up the database to ") + name + u'.';
    wait.SetText(text);
    try {
        TDatabaseBackups backups(FBackupFolder, PrivateBackupFolder());
        backups.SetClock(FClock);
        const QString file = backups.Backup(db, name, Follow(wait, text));
        wait.hide();
        ShowStepDone();
        // An empty file name is how a cancelled copy comes back; errors arrive as exceptions.
        if (file.isEmpty()) {
            FKeepOpen = true;
            StepCancelled(QStringLiteral("Backup cancelled"));
            return;
        }
        // The user must know where to find it: a new machine's common folder may not be theirs to write.
        const bool inOwnFolder = QDir::cleanPath(QFileInfo(file).absolutePath())
                                 != QDir::cleanPath(QFileInfo(FBackupFolder).absoluteFilePath());
        // Both folders were made absolute and cleaned before comparing, so "/data/x/../b" and
        // "/data/b" count as the same folder and bring no needless explanation.
        TMessageBox::Information(this,
                                 inOwnFolder ? BackedUpText(file) + QStringLiteral("\n\n")
                                                   + PrivateBackupText(FBackupFolder, backups.BackupFolderRefusal())
                                             : BackedUpText(file));
    } catch (const std::exception& e) {
        wait.hide();
        ShowStepDone();
        FKeepOpen = true;
        // Handled here rather than raised: the error is shown once, the audit gets the failure
        // line, and the dialog stays open for another try.
        StepFailed(MessageOf(e));
        TMessageBox::Error(this,
                           QStringLiteral("The database could not be backed up to a file located on the server: ")
                               + MessageOf(e));
    }
}

void TfrmMaintainDatabase::Restore()
{
    QSqlDatabase db = GetConnection();
    TDatabaseBackups backups(FBackupFolder, PrivateBackupFolder());
    // The name as the user picked it, and the backup it stands for in one of the folders.
    QString name;
    QString source;
    {
        TfrmSelectBackup picker(this);
        picker.SetCurrentDatabase(GetCurrentDatabase(db));
        picker.SetBackups(&backups);
        if (picker.exec() != QDialog::Accepted) {
            StepCancelled(QStringLiteral("Restore cancelled"));
            return;
        }
        name = picker.BackupName();
        source = picker.BackupFile();
    }
    const QString failed = QStringLiteral("The database could not be restored from a file located on the server: ");
    TSqlConnectionParams params;
    TBackupCheck checked = bcChecksum;
    TBackupInfo info;
    try {
        // Taken while the connection is still open: the restore runs after Disconnect and has only
        // these parameters to connect with.
        params = SqlConnectionParamsOf(db);
        // A backup that cannot be restored is refused before anyone loses their connection.
        checked = backups.Verify(params, source);
        // Gives the question below its date: the start of the backup, or its end when no valid
        // start is known.
        info = backups.InfoOf(source);
        // So is a restore that a session this log-in may not end would stop once the program let go of the
        // database: everyone, this user too, goes on where they were.
        if (const QString refusal = SessionsInTheWayText(SessionsThisLogInMayNotEnd(db)); !refusal.isEmpty()) {
            throw ESqlError(refusal);
        }
    } catch (const std::exception& e) {
        // Nothing has been let go of yet, so there is no Reconnect on this way out and
        // Reconnected() stays false.
        FKeepOpen = true;
        StepFailed(MessageOf(e));
        TMessageBox::Error(this, failed + MessageOf(e));
        return;
    }
    // Only a backup checked by its structure alone needs this extra question; one with a verified
    // checksum goes straight to the last one.
    if (checked == bcStructure && !TMessageBox::Confirm(this, NoChecksumQuestion(name))) {
        StepCancelled(QStringLiteral("Restore cancelled"));
        return;
    }
    // Everything since the backup is lost for everyone: asked last, with No at hand.
    if (TMessageBox::Show(this,
                          QMessageBox::Question,
                          QString(),
                          RestoreQuestion(name, info.Started.isValid() ? info.Started : info.Finished),
                          QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No)
        != QMessageBox::Yes) {
        StepCancelled(QStringLiteral("Restore cancelled"));
        return;
    }
    // Every other session ends: asked about those connected now.
    if (!ConfirmOtherUsers()) {
        StepCancelled(QStringLiteral("Restore cancelled"));
        return;
    }
    SetWorking(true);
    const auto enable = qScopeGuard([this] { SetWorking(false); });
    // A QSqlDatabase is a shared handle, so this copy would keep the connection in use after
    // Disconnect.
    db = QSqlDatabase();
    Disconnect();
    // Set before the restore is tried, since the caller must re-read its data even if it fails.
    FReconnected = true;
    // Once begun the restore runs to its end: the window follows it without a Cancel.
    TfrmPleaseWait wait(this);
    wait.SetShowCancel(false);
    wait.show();
    const QString text = QStringLiteral("Restoring the database from ") + name + u'.';
    wait.SetText(text);
    try {
        backups.Restore(params, source, Follow(wait, text));
        wait.hide();
        ShowStepDone();
        FDatabaseRestored = true;
        TMessageBox::Information(this, QStringLiteral("Database restored from file\n") + name);
    } catch (const std::exception& e) {
        wait.hide();
        ShowStepDone();
        FKeepOpen = true;
        StepFailed(MessageOf(e));
        TMessageBox::Error(this, failed + MessageOf(e));
    }
    // Stands after the catch so that it runs on success and failure alike. It must come before the
    // step ends: WriteStepLines writes nothing without a connection.
    Reconnect();
}
