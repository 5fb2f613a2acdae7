/*
 * Lets the user pick an examination, either from a dataset the caller supplies or from the bank
 * data module after SetConnectionString. ShowRows filters and opens the dataset, attaches it to
 * the grid's model and sets up the columns, and ExamNo turns the selected row into a number.
 * FDataSet is borrowed, never owned. The bank module's dataset is shared, so its filter is taken
 * off again by PointBack or the destructor.
 */
#include "shell/ui/frmSelExam.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/ConnectionString.h"
#include "data/DatasetTableModel.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/twDataset.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/ModelNames.h"

namespace
{
    // The columns shown, with their widths in characters; the others are hidden.
    struct TSelColumn
    {
        const char* Field;
        int Width;
    };

    constexpr TSelColumn SelColumns[] = {{"examno", 10}, {"examname", 50}, {"style", 30}};
} // namespace

TfrmSelExam::TfrmSelExam(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , dbgExams(new TTwDBGrid(this))
    , fraButtons(new TfraButtons(this))
    , FModel(new TDatasetTableModel(nullptr, this))
{
    setObjectName(QStringLiteral("frmSelExam"));
    setWindowTitle(QStringLiteral("Select Examination"));
    dbgExams->setObjectName(QStringLiteral("dbgExams"));
    dbgExams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgExams->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgExams->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgExams->setModel(FModel);
    // Runs before a cell is painted and replaces the stored style number by its name. Only the
    // painted text changes; the dataset keeps the number.
    dbgExams->SetBeforeDrawCell([this](QStyleOptionViewItem& cell, int col, int) {
        const int field = FModel->FieldIndex(col);
        if (FDataSet == nullptr || field < 0
            || FDataSet->Fields(field).FieldName().compare(QStringLiteral("style"), Qt::CaseInsensitive) != 0) {
            return;
        }
        const int style = cell.text.toInt();
        // The range test must come before the array access. Empty text is tested separately
        // because toInt would turn it into 0; an empty or out-of-range style is painted blank.
        cell.text =
            cell.text.isEmpty() || style < osNone || style > osWritten ? QString() : OSCEStyleNames[std::size_t(style)];
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgExams);
    layout->addWidget(fraButtons);
    resize(640, 360);
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmSelExam::OKClicked);
    connect(dbgExams, &TTwDBGrid::DoubleClick, this, &TfrmSelExam::OKClicked);
}

// Does nothing further to the filter after PointBack, since FDataSet is null by then.
TfrmSelExam::~TfrmSelExam()
{
    LetGoOfBankExams();
}

// Detaches the model first, so the grid does not follow the dataset while its filter changes. A
// dataset supplied by the caller is not the module's own and keeps the filter ShowRows gave it.
void TfrmSelExam::LetGoOfBankExams()
{
    FModel->SetDataset(nullptr);
    // The bank module's examinations serve others after the picker: without its filter. Taking it off reads them
    // again, which a lost connection refuses: they are closed then, and the next open reads them without it.
    if (TdmBNADOData* bank = TdmBNADOData::Instance(); bank != nullptr && FDataSet == &bank->dsADOExam()) {
        const auto liftFilter = [this] {
            FDataSet->SetFiltered(false);
            FDataSet->SetFilter(QString());
        };
        try {
            liftFilter();
        } catch (const std::exception&) {
            FDataSet->Close();
            liftFilter();
        }
    }
    FDataSet = nullptr;
}

// The model is emptied before the pointer changes, so the paint hook never matches columns of the
// old dataset with fields of the new one. ShowRows attaches the new dataset.
void TfrmSelExam::SetDataSet(TtwDataset* dataset)
{
    FModel->SetDataset(nullptr);
    FDataSet = dataset;
}

void TfrmSelExam::SetConnectionString(const QString& dataLinkFile, const QString& productCode)
{
    FConnectionString = dataLinkFile;
    TdmBNADOData* bank = TdmBNADOData::Instance();
    if (bank == nullptr) {
        return;
    }
    // Dropped before the module reconnects: if SetDatabase throws, the dialog is left with no
    // dataset and ShowRows returns at once.
    SetDataSet(nullptr);
    bank->SetDatabase(DataLinkConnection(dataLinkFile), productCode, QString());
    if (TdmBNData* data = TdmBNData::Instance()) {
        data->SetDatasets(dtMSDE);
    }
    SetDataSet(&bank->dsADOExam());
    // A dialog not yet shown loads its rows in showEvent; one already on screen has to be refilled
    // here.
    if (isVisible()) {
        ShowRows();
    }
}

QString TfrmSelExam::ConnectionString() const
{
    return FConnectionString;
}

// The filter comes off before the bank side is switched back, so whoever uses the examinations
// next does not inherit it.
void TfrmSelExam::PointBack()
{
    LetGoOfBankExams();
    FConnectionString.clear();
    ServeBankSideFromMainConnection();
}

// Returns 0 when there is nothing to pick from. The grid's current row decides; without one the
// dataset's position does, and as RecNo counts from 1, record 3 is row 2. The final range test
// turns a row outside the dataset into 0 as well.
int TfrmSelExam::ExamNo() const
{
    if (FDataSet == nullptr || !FDataSet->Active() || FDataSet->IsEmpty()) {
        return 0;
    }
    const int row = dbgExams->currentIndex().isValid() ? dbgExams->currentIndex().row() : FDataSet->RecNo() - 1;
    const int field = FDataSet->FieldByName(QStringLiteral("examno")).Index();
    return row >= 0 && row < FDataSet->RecordCount() ? FDataSet->ValueAt(row, field).toInt() : 0;
}

// The examination OKClicked refuses, compared with what ExamNo returns.
void TfrmSelExam::SetSameExam(int examNo)
{
    FSameExam = examNo;
}

void TfrmSelExam::SetShowDeleted(bool show)
{
    FShowDeleted = show;
}

QString TfrmSelExam::ExamLabel() const
{
    return TGlobals::Instance() != nullptr ? Globals().ExamSettings().ExamLabel : QStringLiteral("Exam");
}

void TfrmSelExam::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    setWindowTitle(QStringLiteral("Select ") + ExamLabel());
    ShowRows();
}

// Called at each showing and again when the connection changes while visible. Everything that can
// fail on the database sits in the try block, and a failure leaves the grid without a dataset and
// skips the column setup.
void TfrmSelExam::ShowRows()
{
    if (FDataSet == nullptr) {
        return;
    }
    try {
        // Never the template; deleted examinations only when asked for.
        FDataSet->SetFilter(FShowDeleted ? QStringLiteral("examno <> 0")
                                         : QStringLiteral("examno <> 0 AND status <> ") + QString::number(esDeleted));
        FDataSet->SetFiltered(true);
        if (!FDataSet->Active()) {
            FDataSet->Open();
        }
        // An order the dataset already has is respected; sorting by number is only the fallback.
        if (FDataSet->IndexFieldNames().isEmpty()) {
            FDataSet->SetIndexFieldNames(QStringLiteral("examno"));
        }
        // FindField allows for a missing column, so a dataset without one of these fields still
        // opens.
        const auto title = [this](const char* field, const QString& text) {
            if (TtwField* found = FDataSet->FindField(QString::fromLatin1(field))) {
                found->SetDisplayLabel(text);
            }
        };
        title("examno", ExamLabel() + QStringLiteral(" No."));
        title("examname", QStringLiteral("Name"));
        title("style", QStringLiteral("Style"));
        // Attached after the filter, order and captions are in place; the column loop below needs
        // it, as it asks the model for its columns.
        FModel->SetDataset(FDataSet);
    } catch (const std::exception& e) {
        FModel->SetDataset(nullptr);
        ShowErrorDetails(QStringLiteral("Cannot open %1 table 'exams.db'.").arg(ExamLabel()), &e);
        return;
    }
    const QFontMetrics metrics(dbgExams->font());
    for (int column = 0; column < FModel->columnCount(); ++column) {
        // A model column need not have the same position as its dataset field, hence the lookup
        // through FieldIndex.
        const QString field = FDataSet->Fields(FModel->FieldIndex(column)).FieldName();
        const TSelColumn* shown = nullptr;
        for (const TSelColumn& candidate : SelColumns) {
            if (field.compare(QLatin1StringView(candidate.Field), Qt::CaseInsensitive) == 0) {
                shown = &candidate;
            }
        }
        dbgExams->setColumnHidden(column, shown == nullptr);
        if (shown != nullptr) {
            // The width in characters is scaled by the grid's font: at an average of 7 pixels, the
            // 50 characters of examname give 350 pixels.
            dbgExams->setColumnWidth(column, metrics.averageCharWidth() * shown->Width);
        }
    }
    if (!FDataSet->IsEmpty()) {
        // Selects the dataset's current record, so a position set by the caller shows up in the
        // grid; RecNo 1 is row 0, and a RecNo of 0 or less also falls back to the first row.
        dbgExams->selectRow(FDataSet->RecNo() > 0 ? FDataSet->RecNo() - 1 : 0);
    }
}

// Serves both the button and the double click, so neither way gets past the comparison. A refusal
// leaves the dialog open with the focus on the grid for another choice.
void TfrmSelExam::OKClicked()
{
    if (ExamNo() == FSameExam) {
        TMessageBox::Information(this, QStringLiteral("Cannot select the same ") + ExamLabel());
        dbgExams->setFocus();
        return;
    }
    accept();
}
