#pragma once

#include <functional>
#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ModelDefs.h"

namespace Ui
{
    class frmConvertDatabase;
}

class TDatabaseConversion;

// The conversion dialog: a legacy Paradox folder converted into a new database (a SQLite file, or a database on a
// PostgreSQL server) or merged into the database in use. The window only moves the input into its
// TDatabaseConversion and shows its progress; the crash reporter's freeze check is paused while it runs. The
// dialog closes with OK once a run succeeded; the log is written when it closes.
class TfrmConvertDatabase final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmConvertDatabase)

public:
    // The folder picker: the caption and the folder it starts at; the folder chosen, empty when cancelled.
    using TFolderPicker = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;

    explicit TfrmConvertDatabase(QWidget* parent = nullptr);
    ~TfrmConvertDatabase() override;

    // Setting it, while DatabaseName is empty, names the database after the product.
    TApplicationType ApplicationType() const;
    void SetApplicationType(TApplicationType type);
    QString ParadoxFolder() const;
    void SetParadoxFolder(const QString& folder);
    QString ServerName() const;
    void SetServerName(const QString& server);
    QString DatabaseName() const;
    void SetDatabaseName(const QString& name);
    bool Merge() const;
    void SetMerge(bool merge);
    bool Reconnect() const;
    void SetReconnect(bool reconnect);
    QString DisallowDatabase() const;
    void SetDisallowDatabase(const QString& name);
    QString ConnectionString() const;

    // A new database on a PostgreSQL server is made with the log-in of the data-link file (when it names one).
    void TakeLogInFrom(const QString& dataLinkFile);

    TDatabaseConversion& Conversion() const;
    void SetFolderPicker(TFolderPicker picker);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void BrowseClicked();
    void RefreshClicked();
    void CheckClicked();
    void OKClicked();

private:
    void LoadServerList();
    void TakeInput();
    bool CheckNameRule();
    bool ValidateInput();
    void ErrorRetry(const QString& text);
    void ShowProgress(const QString& message, double percent);

    std::unique_ptr<Ui::frmConvertDatabase> FUi;
    std::unique_ptr<TDatabaseConversion> FConversion;
    TApplicationType FApplicationType = atNone;
    TFolderPicker FFolderPicker;
    bool FShownOnce = false;
};

// Leaves the list as it is: no PostgreSQL server announces itself on the network, so there are none to ask for.
void ListSQLServers(QStringList& list);

// The conversion dialog for the program's own database, its legacy folder from the machine configuration; after OK
// the new database is the program's (see FinishDatabaseConversion). True when the start-up may go on; false after
// Cancel from a failed connection.
bool RunDatabaseConversion(bool fromConnect);
