#pragma once

#include <memory>

#include "foundation/ui/frmBaseSizeableDialog.h"

namespace Ui
{
    class frmSelectBackup;
}

class QStandardItemModel;
class TDatabaseBackups;

// Picks the backup to restore from the backup folders: every full backup, or only those of the current database,
// newest first, each by its name and the time it was made, with its file's folder as the row's tooltip. The name
// picked is a file of one of the folders.
class TfrmSelectBackup final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelectBackup)

public:
    explicit TfrmSelectBackup(QWidget* parent = nullptr);
    ~TfrmSelectBackup() override;

    QString CurrentDatabase() const;
    void SetCurrentDatabase(const QString& database);
    // The backup folder to list (not owned).
    TDatabaseBackups* Backups() const;
    void SetBackups(TDatabaseBackups* backups);
    QString BackupName() const;
    // The backup to restore: the file of the row picked while the name shows it, else the name typed (which the
    // backups resolve in their folders).
    QString BackupFile() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void FillList();
    void RowChanged();
    void UpdateOK();

private:
    void ShowNameAndDate();

    std::unique_ptr<Ui::frmSelectBackup> FUi;
    QStandardItemModel* FModel = nullptr;
    QString FCurrentDatabase;
    TDatabaseBackups* FBackups = nullptr;
};
