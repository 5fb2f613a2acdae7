/*
 * Lists the banks of a bank database and keeps the file name of the one picked. SetDatabase points
 * the shared bank data module at that database, showing the dialog opens the table and feeds it to
 * the grid through FModel, and Choose reads the selected row. Because the module is shared,
 * PointBack has to follow once the caller is finished. Wherever the table is closed or its
 * connection changes, the model lets go of it first.
 */
#include "shell/ui/frmSelBank.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DatabaseErrors.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/ConnectionString.h"
#include "data/DatasetTableModel.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/twTable.h"
#include "model/ModelDefs.h"

// The grid, button frame and model are children of the dialog and are deleted by Qt, while FBanks
// belongs to the unique_ptr. The model starts without a dataset and gets one in OpenBanks.
TfrmSelBank::TfrmSelBank(QWidget* parent)
    : TfrmBaseDialog(parent)
    , dbgBanks(new TTwDBGrid(this))
    , fraButtons(new TfraButtons(this))
    , FModel(new TDatasetTableModel(nullptr, this))
    , FBanks(std::make_unique<TtwTable>())
{
    setObjectName(QStringLiteral("frmSelBank"));
    setWindowTitle(QStringLiteral("Select Brenholt"));
    dbgBanks->setObjectName(QStringLiteral("dbgBanks"));
    dbgBanks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBanks->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBanks->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBanks->setModel(FModel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgBanks);
    layout->addWidget(fraButtons);
    resize(420, 300);
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmSelBank::Choose);
    // A double click skips the button, so it has to honour the same condition: no choice while OK
    // is disabled.
    connect(dbgBanks, &TTwDBGrid::DoubleClick, this, [this] {
        if (fraButtons->btnOK->isEnabled()) {
            Choose();
        }
    });
}

// FBanks is destroyed before the base class deletes the child model, so the model must drop its
// pointer to the table here.
TfrmSelBank::~TfrmSelBank()
{
    FModel->SetDataset(nullptr);
}

void TfrmSelBank::SetDatabase(const QString& dataLinkFile, const QString& productCode)
{
    TdmBNADOData* bank = TdmBNADOData::Instance();
    if (bank == nullptr) {
        return;
    }
    // The table is let go and closed before the module changes its connection, and gets its
    // database name only after that. An exception from SetDatabase therefore leaves the grid empty
    // and the table closed.
    FModel->SetDataset(nullptr);
    FBanks->Close();
    bank->SetDatabase(DataLinkConnection(dataLinkFile), productCode, QString());
    if (TdmBNData* data = TdmBNData::Instance()) {
        data->SetDatasets(dtMSDE);
    }
    FBanks->SetDatabaseName(TdmBNADOData::dbADOMain());
}

void TfrmSelBank::PointBack()
{
    FModel->SetDataset(nullptr);
    FBanks->Close();
    ServeBankSideFromMainConnection();
}

void TfrmSelBank::SetBankLabel(const QString& label)
{
    FBankLabel = label;
}

QString TfrmSelBank::BankFileName() const
{
    return FBankFileName;
}

void TfrmSelBank::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    OpenBanks();
}

// OK stays disabled through every early exit and is enabled only once the table is open and has a
// row. Closing first lets a repeated showing read the banks again.
void TfrmSelBank::OpenBanks()
{
    fraButtons->btnOK->setEnabled(false);
    try {
        FBanks->Close();
        FBanks->SetTableName(QStringLiteral("banks"));
        FBanks->SetIndexFieldNames(QStringLiteral("name"));
        FBanks->Open();
        // Hides all columns but the two the user chooses by; the name is lowered first so that the
        // case used by the database does not matter.
        for (int i = 0; i < FBanks->FieldCount(); ++i) {
            TtwField& field = FBanks->Fields(i);
            const QString name = field.FieldName().toLower();
            field.SetVisible(name == QStringLiteral("name") || name == QStringLiteral("filename"));
        }
        FBanks->FieldByName(QStringLiteral("name")).SetDisplayLabel(FBankLabel + QStringLiteral(" Name"));
        FBanks->FieldByName(QStringLiteral("filename")).SetDisplayLabel(QStringLiteral("File Name"));
        // Attached last, so the model meets the table with its visibility and captions already
        // set.
        FModel->SetDataset(FBanks.get());
    } catch (const std::exception& error) {
        FModel->SetDataset(nullptr);
        // A lost connection is said as everywhere, with the server's words and Reconnect.
        if (IsConnectionLost(error)) {
            ShowException(error);
        } else {
            TMessageBox::Error(this, QStringLiteral("Cannot open %1 table 'banks.db'.").arg(FBankLabel));
        }
        return;
    }
    if (!FBanks->IsEmpty()) {
        dbgBanks->selectRow(0);
        fraButtons->btnOK->setEnabled(true);
    }
}

// A grid row number is used directly as the record index. Without a current cell row 0 is taken,
// and the range test then rejects it for an empty table (0 < 0 is false), leaving the dialog open.
void TfrmSelBank::Choose()
{
    const int row = dbgBanks->currentIndex().isValid() ? dbgBanks->currentIndex().row() : 0;
    if (FBanks->Active() && row < FBanks->RecordCount()) {
        FBankFileName = FBanks->ValueAt(row, FBanks->FieldByName(QStringLiteral("filename")).Index()).toString();
        accept();
    }
}
