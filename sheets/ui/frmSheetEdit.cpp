/*
 * Lets the user edit one sheets row and its areas rows in two grids, with all edits undone unless
 * they are saved. The constructor only prepares the queries and widgets; the first show event
 * begins the transaction FEdits, opens the queries and attaches them to the grid models. Save
 * posts open rows inside a second, inner transaction and then commits FEdits. Every way of closing
 * passes through done, which drops FEdits and with it whatever was not committed.
 */
#include "sheets/ui/frmSheetEdit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

#include "platform/base/TwError.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetTableModel.h"
#include "data/twQuery.h"

namespace
{
    // The query is returned closed; it must not open before the transaction that covers its edits
    // has begun.
    std::unique_ptr<TtwQuery> RowsOf(const QString& connectionName, const QString& sql, const QString& table, int id)
    {
        auto query = std::make_unique<TtwQuery>();
        query->SetDatabaseName(connectionName);
        query->SQL() = {sql};
        query->Params() = {id};
        query->SetUpdateTable(table);
        return query;
    }

    QGroupBox* GroupOf(const QString& title, TTwDBGrid* grid, QWidget* parent)
    {
        auto* group = new QGroupBox(title, parent);
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(grid);
        return group;
    }
} // namespace

TfrmSheetEdit::TfrmSheetEdit(const QString& connectionName, int id, QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , dgSheet(new TTwDBGrid(this))
    , dgAreas(new TTwDBGrid(this))
    , FId(id)
    , FConnectionName(connectionName)
    , FSheet(RowsOf(connectionName, QStringLiteral("SELECT * FROM sheets WHERE id = ?"), QStringLiteral("sheets"), id))
    , FAreas(
          RowsOf(connectionName, QStringLiteral("SELECT * FROM areas WHERE sheetid = ?"), QStringLiteral("areas"), id))
    , FSheetModel(new TDatasetTableModel(nullptr, this))
    , FAreasModel(new TDatasetTableModel(nullptr, this))
{
    setObjectName(QStringLiteral("frmSheetEdit"));
    setWindowTitle(QStringLiteral("Edit Vantrel Definition"));
    dgSheet->setObjectName(QStringLiteral("dgSheet"));
    dgAreas->setObjectName(QStringLiteral("dgAreas"));
    dgSheet->setModel(FSheetModel);
    dgAreas->setModel(FAreasModel);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupOf(QStringLiteral("Sheet Details"), dgSheet, this), 1);
    layout->addWidget(GroupOf(QStringLiteral("Sheet Areas"), dgAreas, this), 3);
    layout->addLayout(buttons);
    resize(900, 600);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSheetEdit::~TfrmSheetEdit()
{
    // The models are children of the window and outlive the queries, which are members and go
    // first, so they must let go of the datasets here.
    FSheetModel->SetDataset(nullptr);
    FAreasModel->SetDataset(nullptr);
}

void TfrmSheetEdit::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    // Later show events, such as after minimising, find the query active and keep the running
    // transaction and its edits.
    if (!FSheet->Active()) {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName);
        FEdits = std::make_unique<TSqlTransaction>(db);
        FSheet->Open();
        FAreas->Open();
        // The grids edit existing rows only: the sheets row is the definition itself.
        FSheetModel->SetDataset(FSheet.get());
        FAreasModel->SetDataset(FAreas.get());
    }
}

void TfrmSheetEdit::Save()
{
    // Without a transaction nothing has been opened for editing, so there is nothing to store.
    if (FEdits == nullptr) {
        accept();
        return;
    }
    try {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName);
        // Groups the posts of both grids: if the second fails, the first is undone with it, while
        // FEdits and the earlier edits stay.
        TSqlTransaction pending(db);
        for (TtwQuery* rows : {FSheet.get(), FAreas.get()}) {
            if (rows->State() == dsEdit || rows->State() == dsInsert) {
                rows->Post();
            }
        }
        pending.Commit();
    } catch (const ETwError& error) {
        // The edits are still held: the user may mend the row and save again, or cancel.
        ShowException(this, error);
        return;
    }
    try {
        FEdits->Commit();
    } catch (const ETwError& error) {
        TMessageBox::Error(this,
                           QStringLiteral("The definition could not be saved; it is as it was.\r\n") + error.Message());
        // Unlike a failed post, a failed final commit closes the window, and done discards the
        // transaction.
        reject();
        return;
    }
    accept();
}

void TfrmSheetEdit::done(int result)
{
    // Whatever was not committed goes back.
    FEdits.reset();
    TfrmBaseSizeableDialog::done(result);
}
