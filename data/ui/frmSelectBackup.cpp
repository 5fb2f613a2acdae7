#include "data/ui/frmSelectBackup.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>

#include "foundation/DateText.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatabaseBackups.h"
#include "ui_frmSelectBackup.h"

namespace
{
    // What tells one backup from another comes first, where the list shows it whole: the backup's name (its file's
    // name; the file with its folder is the row's tooltip) and when it was made.
    constexpr int FileColumn = 0;
    constexpr int StartedColumn = 1;
    // The file with its folder, in the name's cell.
    constexpr int PathRole = Qt::UserRole;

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
    FModel->setHorizontalHeaderLabels({QStringLiteral("File Name"),
                                       QStringLiteral("Backup Started"),
                                       QStringLiteral("Server"),
                                       QStringLiteral("Database"),
                                       QStringLiteral("Backup Ended"),
                                       QStringLiteral("Backup Expiration"),
                                       QStringLiteral("Backup Type"),
                                       QStringLiteral("Backup Size"),
                                       QStringLiteral("Logical Name"),
                                       QStringLiteral("Backupset Name"),
                                       QStringLiteral("Description")});
    FUi->dbgBackups->setModel(FModel);
    FUi->dbgBackups->setTextElideMode(Qt::ElideMiddle);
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
        const QStandardItem* item = FModel->item(current.row(), FileColumn);
        if (item->text() == BackupName()) {
            return item->data(PathRole).toString();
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
        for (const QString& text : {QFileInfo(backup.FileName).fileName(),
                                    DateText(backup.Started),
                                    backup.Server,
                                    backup.Database,
                                    DateText(backup.Finished),
                                    DateText(backup.Expiration),
                                    backup.Type,
                                    QString::number(backup.Size),
                                    backup.LogicalName,
                                    backup.Name,
                                    backup.Description}) {
            auto* item = new QStandardItem(text);
            item->setToolTip(QDir::toNativeSeparators(backup.FileName));
            row.append(item);
        }
        row[FileColumn]->setData(backup.FileName, PathRole);
        FModel->appendRow(row);
    }
    FUi->dbgBackups->resizeColumnsToContents();
    ShowNameAndDate();
}

void TfrmSelectBackup::ShowNameAndDate()
{
    // Widens the window, as far as its screen allows, until the name and date columns are in view; what the screen
    // cannot give is taken from the name, which is then elided in its middle (the row's tooltip holds it whole), so
    // that the date is always whole and nothing needs a sideways scroll.
    QTableView& grid = *FUi->dbgBackups;
    grid.horizontalScrollBar()->setValue(0);
    const int needed =
        grid.columnViewportPosition(StartedColumn) + grid.columnWidth(StartedColumn) - grid.viewport()->width();
    if (needed <= 0) {
        return;
    }
    const QScreen* shown = screen();
    const int room = shown != nullptr ? shown->availableGeometry().width() - frameGeometry().width() : needed;
    resize(width() + std::min(needed, std::max(room, 0)), height());
    // The grid takes its share of the new width now, so that what is still missing is measured, not guessed.
    layout()->activate();
    const int missing =
        grid.columnViewportPosition(StartedColumn) + grid.columnWidth(StartedColumn) - grid.viewport()->width();
    if (missing > 0) {
        const int least = grid.horizontalHeader()->sectionSizeHint(FileColumn);
        grid.setColumnWidth(FileColumn, std::max(grid.columnWidth(FileColumn) - missing, least));
    }
}

void TfrmSelectBackup::RowChanged()
{
    const QModelIndex current = FUi->dbgBackups->currentIndex();
    if (current.isValid()) {
        FUi->edtBackupName->setText(FModel->item(current.row(), FileColumn)->text());
    }
}

void TfrmSelectBackup::UpdateOK()
{
    FUi->fraButtons->btnOK->setEnabled(!FUi->edtBackupName->text().trimmed().isEmpty());
}
