/*
 * Drives the conversion dialog around one TDatabaseConversion, which holds the settings and does
 * the work. The folder, server and database setters write both into that object and into the field
 * on screen. Typed text goes the other way when Check or OK is pressed, the folder only just
 * before the run. OK validates, converts on the GUI thread with the dialog disabled, and accepts
 * after a success; accepting and cancelling both end in done, which writes the log.
 * RunDatabaseConversion sets the dialog up from the program's globals and hands the outcome to
 * FinishDatabaseConversion.
 */
#include "conversion/ui/frmConvertDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>

#include "platform/crashreport/FreezeWatchdog.h"
#include "foundation/InOutError.h"
#include "foundation/PathTags.h"
#include "foundation/UdlFile.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmViewFile.h"
#include "data/ui/frmLogin.h"
#include "model/Globals.h"
#include "conversion/ConversionText.h"
#include "conversion/DatabaseCheck.h"
#include "conversion/DatabaseConversion.h"
#include "ui_frmConvertDatabase.h"

void ListSQLServers(QStringList&) {}

TfrmConvertDatabase::TfrmConvertDatabase(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmConvertDatabase>())
    , FConversion(std::make_unique<TDatabaseConversion>(TGlobals::Instance()))
    , FFolderPicker([](QWidget* owner, const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, caption, start);
    })
{
    FUi->setupUi(this);
    FUi->cmbServerName->setEditText(FConversion->ServerName);
    // The validator limits what can be typed, but not what SetDatabaseName puts in, and it lets an
    // empty name through; CheckNameRule and ValidateInput ask the conversion itself.
    FUi->edtDatabaseName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_#@]*")), this));
    // Drops whatever the button was connected to before, so that a click runs OKClicked alone and
    // the dialog cannot close ahead of a successful run.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmConvertDatabase::OKClicked);
    connect(FUi->btnBrowse, &QPushButton::clicked, this, &TfrmConvertDatabase::BrowseClicked);
    connect(FUi->btnRefresh, &QPushButton::clicked, this, &TfrmConvertDatabase::RefreshClicked);
    connect(FUi->btnCheck, &QPushButton::clicked, this, &TfrmConvertDatabase::CheckClicked);
    // Both handlers may hold on to this window, because the conversion belongs to it and is
    // destroyed with it.
    FConversion->SetProgressHandler([this](const QString& message, double percent) { ShowProgress(message, percent); });
    FConversion->SetAdministratorLogOn([](TtwDataset& users, TUser& user) {
        // Read-only: the legacy users are only checked, never written.
        return ShowLoginDialog(&users, &user, true, true);
    });
}

// Defaulted here rather than in the header, where the types held by the unique_ptr members are
// only declared and could not be deleted.
TfrmConvertDatabase::~TfrmConvertDatabase() = default;

TApplicationType TfrmConvertDatabase::ApplicationType() const
{
    return FApplicationType;
}

void TfrmConvertDatabase::SetApplicationType(TApplicationType type)
{
    FApplicationType = type;
    // A name set earlier is kept, and any other application type leaves the name empty.
    if (DatabaseName().isEmpty()) {
        if (type == atVantrel) {
            SetDatabaseName(QStringLiteral("Vantrel"));
        } else if (type == atBrenholt) {
            SetDatabaseName(QStringLiteral("Brenholt"));
        }
    }
}

QString TfrmConvertDatabase::ParadoxFolder() const
{
    return FConversion->ParadoxFolder();
}

void TfrmConvertDatabase::SetParadoxFolder(const QString& folder)
{
    FConversion->SetParadoxFolder(folder);
    // The text is read back from the conversion, so the field shows the folder in the form the
    // conversion keeps.
    FUi->edtParadoxFolder->setText(QDir::toNativeSeparators(FConversion->ParadoxFolder()));
}

QString TfrmConvertDatabase::ServerName() const
{
    return FConversion->ServerName;
}

void TfrmConvertDatabase::SetServerName(const QString& server)
{
    FConversion->ServerName = server;
    FUi->cmbServerName->setEditText(server);
}

QString TfrmConvertDatabase::DatabaseName() const
{
    return FConversion->DatabaseName;
}

void TfrmConvertDatabase::SetDatabaseName(const QString& name)
{
    FConversion->DatabaseName = name;
    FUi->edtDatabaseName->setText(name);
}

bool TfrmConvertDatabase::Merge() const
{
    return FConversion->Merge;
}

void TfrmConvertDatabase::SetMerge(bool merge)
{
    FConversion->Merge = merge;
    // A merge goes into the database in use, so there is no server to choose.
    FUi->pnlSQLServer->setVisible(!merge);
    setWindowTitle(merge ? QStringLiteral("Merge Paradox Database into SQL Server database")
                         : QStringLiteral("Convert Paradox Database to SQL Server"));
    FUi->lblDatabaseName->setText(merge ? QStringLiteral("Database Name")
                                        : QStringLiteral("Database Name (will be created)"));
}

bool TfrmConvertDatabase::Reconnect() const
{
    return FConversion->Reconnect;
}

void TfrmConvertDatabase::SetReconnect(bool reconnect)
{
    FConversion->Reconnect = reconnect;
}

QString TfrmConvertDatabase::DisallowDatabase() const
{
    return FConversion->DisallowDatabase;
}

void TfrmConvertDatabase::SetDisallowDatabase(const QString& name)
{
    FConversion->DisallowDatabase = name;
}

QString TfrmConvertDatabase::ConnectionString() const
{
    return FConversion->ConnectionString();
}

void TfrmConvertDatabase::TakeLogInFrom(const QString& dataLinkFile)
{
    try {
        TUdlFile current;
        current.LoadFromFile(dataLinkFile);
        // When loading throws, this line is not reached and the conversion's UserId stays as it
        // was.
        FConversion->UserId = current.UserId();
    } catch (const EInOutError&) {
        // No data-link file to read: PostgreSQL takes the system user's name.
    }
}

TDatabaseConversion& TfrmConvertDatabase::Conversion() const
{
    return *FConversion;
}

void TfrmConvertDatabase::SetFolderPicker(TFolderPicker picker)
{
    FFolderPicker = std::move(picker);
}

void TfrmConvertDatabase::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    // A window gets a show event again whenever it is hidden and shown; the set-up below, with its
    // folder picker, must run just once.
    if (FShownOnce) {
        return;
    }
    FShownOnce = true;
    if (FUi->cmbServerName->count() == 0) {
        // Adding items to an empty combo box selects the first and replaces the edit text, so a
        // server name set beforehand is saved here and put back afterwards.
        const QString server = FUi->cmbServerName->currentText();
        LoadServerList();
        if (!server.isEmpty()) {
            FUi->cmbServerName->setEditText(server);
        }
    }
    FUi->edtParadoxFolder->setFocus();
    if (ParadoxFolder().isEmpty()) {
        const QString standard = PathDecode(QStringLiteral("%ProgramFiles%/Tarnwick/OSCE/Data/"));
        // The standard folder serves as the picker's starting point; the picker opens either way.
        if (QFileInfo(standard).isDir()) {
            SetParadoxFolder(standard);
        }
        // Once the dialog is on screen: a modal picker opened within the show runs before the dialog's window is
        // shown, and a desktop may then hand the window back its first, unlaid size.
        QTimer::singleShot(0, this, &TfrmConvertDatabase::BrowseClicked);
    }
}

void TfrmConvertDatabase::BrowseClicked()
{
    const QString folder =
        FFolderPicker(this, QStringLiteral("Paradox database folder"), FUi->edtParadoxFolder->text());
    if (!folder.isEmpty()) {
        // Only the field changes here. The conversion keeps its old folder, and ParadoxFolder()
        // answers that one, until OKClicked hands the text over.
        FUi->edtParadoxFolder->setText(QDir::toNativeSeparators(FolderWithSlash(folder)));
    }
}

void TfrmConvertDatabase::LoadServerList()
{
    if (FUi->cmbServerName->count() > 0) {
        return;
    }
    FUi->lblMessage->setText(QStringLiteral("Getting list of servers. Please Wait..."));
    setEnabled(false);
    QStringList servers;
    ListSQLServers(servers);
    FUi->cmbServerName->addItems(servers);
    setEnabled(true);
    FUi->lblMessage->clear();
    // With no servers listed the box still offers two names for this machine, and "." is selected.
    if (FUi->cmbServerName->count() == 0) {
        FUi->cmbServerName->addItems({QStringLiteral("."), QStringLiteral("localhost")});
        FUi->cmbServerName->setCurrentIndex(0);
    }
}

void TfrmConvertDatabase::RefreshClicked()
{
    LoadServerList();
    FUi->cmbServerName->setFocus();
}

// Has to run before CheckNameRule and ValidateInput, which look at the conversion's names and not
// at the fields. The folder is not taken here: ValidateInput gets it as text.
void TfrmConvertDatabase::TakeInput()
{
    FConversion->ServerName = FUi->cmbServerName->currentText().trimmed();
    FConversion->DatabaseName = FUi->edtDatabaseName->text().trimmed();
}

void TfrmConvertDatabase::ErrorRetry(const QString& text)
{
    TMessageBox::Show(this, QMessageBox::Critical, QString(), text, QMessageBox::Retry);
}

bool TfrmConvertDatabase::CheckNameRule()
{
    if (TDatabaseConversion::ValidDatabaseName(FConversion->DatabaseName)) {
        return true;
    }
    ErrorRetry(TDatabaseConversion::InvalidNameText(FConversion->DatabaseName));
    FUi->edtDatabaseName->setFocus();
    return false;
}

void TfrmConvertDatabase::CheckClicked()
{
    TakeInput();
    if (!CheckNameRule()) {
        return;
    }
    // An empty optional leaves the message line as it is.
    if (const std::optional<QString> answer = FConversion->CheckDatabaseName()) {
        FUi->lblMessage->setText(*answer);
    }
}

// Shows the first problem the conversion reports and puts the focus on the field it concerns, so
// that the user can correct it and press OK again.
bool TfrmConvertDatabase::ValidateInput()
{
    const std::optional<TDatabaseConversion::TInputProblem> problem =
        FConversion->ValidateInput(FUi->edtParadoxFolder->text());
    if (!problem) {
        return true;
    }
    ErrorRetry(problem->Message);
    (problem->Field == TDatabaseConversion::ifFolder ? static_cast<QWidget*>(FUi->edtParadoxFolder)
                                                     : FUi->edtDatabaseName)
        ->setFocus();
    return false;
}

void TfrmConvertDatabase::ShowProgress(const QString& message, double percent)
{
    // A step reported with 0 percent changes the message and leaves the bar where it stands; 41.6
    // moves it to 42.
    if (percent > 0) {
        FUi->pbProgress->setValue(qRound(percent));
    }
    FUi->lblMessage->setText(message);
    // The run keeps the window painted between its steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmConvertDatabase::OKClicked()
{
    FUi->pbProgress->setRange(0, 100);
    FUi->pbProgress->setValue(0);
    setResult(0);
    FUi->fraButtons->setEnabled(false);
    // Runs on every way out: after refused input, after a failed run, and after accept(), so only
    // once done() and its question about the log have finished. A failed run thus leaves the
    // dialog usable for another try.
    const auto enable = qScopeGuard([this] {
        FUi->lblMessage->clear();
        FUi->fraButtons->setEnabled(true);
        setEnabled(true);
    });
    TakeInput();
    if (!ValidateInput()) {
        return;
    }
    // Declared outside the block so that accept() is called after the pause has ended; the freeze
    // check is then back on while done() shows its windows.
    bool succeeded = false;
    {
        // The run keeps the GUI thread busy on purpose.
        const TFreezeWatchdogPause pause;
        setEnabled(false);
        try {
            // The folder and the password table must be in place before Convert, which works from
            // them. Both are taken afresh for each run, so a second try uses the folder now in the
            // field.
            FConversion->SetParadoxFolder(FUi->edtParadoxFolder->text());
            FConversion->Passwords = TLegacyPasswordTable::FromConfigFile(Globals().GlobalConfigFileName());
            FConversion->Convert();
            // Convert returning without an exception is not taken as success; the conversion is
            // asked. If it says no, the dialog stays open.
            succeeded = FConversion->Succeeded();
        } catch (const std::exception& error) {
            ShowErrorDetails(ErrorText(error), &error);
        }
    }
    if (succeeded) {
        accept();
    }
}

// QDialog sends both accept() and reject() through here, so the log is written after a cancel too.
// A log that cannot be written is reported but does not keep the dialog open.
void TfrmConvertDatabase::done(int result)
{
    try {
        FConversion->WriteLog();
    } catch (const std::exception& error) {
        ShowErrorDetails(QStringLiteral("The conversion log could not be written."), &error);
    }
    // The base class closes the dialog first, so the question about the log appears once the
    // window is gone. exec() returns to its caller only after this method has ended.
    TfrmBaseDialog::done(result);
    if (result == QDialog::Accepted
        && TMessageBox::Show(this,
                             QMessageBox::Question,
                             QString(),
                             QStringLiteral("Database Conversion Complete.\n\rView Log File?"),
                             QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        ViewStringsWithoutTabs(FConversion->Log(), QStringLiteral("Database Conversion"), QString());
    }
}

bool RunDatabaseConversion(bool fromConnect)
{
    TfrmConvertDatabase dialog;
    dialog.SetApplicationType(atVantrel);
    // Set before the dialog is shown: showEvent opens the folder picker by itself when this folder
    // is empty.
    dialog.SetParadoxFolder(Globals().DatabaseDir());
    dialog.SetReconnect(false);
    dialog.TakeLogInFrom(Globals().UDLFileName());
    const bool converted = dialog.exec() == QDialog::Accepted;
    // Called after a cancel as well, with converted false, since the answer whether the start-up
    // may go on comes from there. The connection string is read while the dialog, which owns the
    // conversion, still exists.
    return FinishDatabaseConversion(Globals(), converted, fromConnect, dialog.ConnectionString());
}
