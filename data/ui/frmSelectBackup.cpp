#include "data/ui/frmSelectBackup.h"

#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>

#include "foundation/DateText.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatabaseBackups.h"
#include "ui_frmSelectBackup.h"

namespace
{
    // The column that holds the backup file with its folder.
    constexpr int FileColumn = 9;

    QString DateText(const QDateTime& value)
    {
        return DateTimeText(value);
    }
} // namespace

TfrmSelectBackup::TfrmSelectBackup(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , FUi(std::make_unique<Ui::frmSelectBackup>())
    , FModel(new QStandardItemModel(this))
{
    FUi->setupUi(this);
    FModel->setHorizontalHeaderLabels({QStringLiteral("Server"),
                                       QStringLiteral("Database"),
                                       QStringLiteral("Backup Started"),
                                       QStringLiteral("Backup Ended"),
                                       QStringLiteral("Backup Expiration"),
                                       QStringLiteral("Backup Type"),
                                       QStringLiteral("Backup Size"),
                                       QStringLiteral("Logical Name"),
                                       QStringLiteral("Backupset Name"),
                                       QStringLiteral("File Name"),
                                       QStringLiteral("Description")});
    FUi->dbgBackups->setModel(FModel);
    connect(FUi->cbCurrentOnly, &QCheckBox::toggled, this, &TfrmSelectBackup::FillList);
    connect(FUi->dbgBackups->selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            &TfrmSelectBackup::RowChanged);
    connect(FUi->edtBackupName, &QLineEdit::textChanged, this, &TfrmSelectBackup::UpdateOK);
    UpdateOK();
}

TfrmSelectBackup::~TfrmSelectBackup() = default;

QString TfrmSelectBackup::CurrentDatabase() const
{
    return FCurrentDatabase;
}

void TfrmSelectBackup::SetCurrentDatabase(const QString& database)
{
    FCurrentDatabase = database;
}

TDatabaseBackups* TfrmSelectBackup::Backups() const
{
    return FBackups;
}

void TfrmSelectBackup::SetBackups(TDatabaseBackups* backups)
{
    FBackups = backups;
}

QString TfrmSelectBackup::BackupName() const
{
    return FUi->edtBackupName->text();
}

QString TfrmSelectBackup::BackupFile() const
{
    const QModelIndex current = FUi->dbgBackups->currentIndex();
    if (current.isValid()) {
        const QString file = FModel->item(current.row(), FileColumn)->text();
        if (QFileInfo(file).fileName() == BackupName()) {
            return file;
        }
    }
    return BackupName();
}

void TfrmSelectBackup::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    const bool hasDatabase = !FCurrentDatabase.isEmpty();
    FUi->cbCurrentOnly->setEnabled(hasDatabase);
    const QSignalBlocker blocker(FUi->cbCurrentOnly);
    FUi->cbCurrentOnly->setChecked(hasDatabase);
    FillList();
}

void TfrmSelectBackup::FillList()
{
    FModel->removeRows(0, FModel->rowCount());
    if (FBackups == nullptr) {
        return;
    }
    const QString database = FUi->cbCurrentOnly->isChecked() ? FCurrentDatabase : QString();
    for (const TBackupInfo& backup : FBackups->List(database)) {
        QList<QStandardItem*> row;
        for (const QString& text : {backup.Server,
                                    backup.Database,
                                    DateText(backup.Started),
                                    DateText(backup.Finished),
                                    DateText(backup.Expiration),
                                    backup.Type,
                                    QString::number(backup.Size),
                                    backup.LogicalName,
                                    backup.Name,
                                    backup.FileName,
                                    backup.Description}) {
            row.append(new QStandardItem(text));
        }
        FModel->appendRow(row);
    }
    FUi->dbgBackups->resizeColumnsToContents();
}

void TfrmSelectBackup::RowChanged()
{
    const QModelIndex current = FUi->dbgBackups->currentIndex();
    if (current.isValid()) {
        FUi->edtBackupName->setText(QFileInfo(FModel->item(current.row(), FileColumn)->text()).fileName());
    }
}

void TfrmSelectBackup::UpdateOK()
{
    FUi->fraButtons->btnOK->setEnabled(!FUi->edtBackupName->text().trimmed().isEmpty());
}
