/*
 * Shows a bank's questions in a grid and keeps the number of the one picked. The caller sets the
 * connection, bank name, label and styles first, since the query is built from them only when the
 * dialog is shown; a later change counts at the next showing. The grid reads through a model laid
 * over the query, so the model is taken off the query before that is closed or destroyed. OK and a
 * double click both end in Choose, which stores the number and accepts; until then StationNo gives
 * -1.
 */
#include "model/ui/frmSelQuestion.h"

#include <QPushButton>

#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/fraButtons.h"
#include "data/ConnectionString.h"
#include "data/DatasetTableModel.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/twQuery.h"
#include "model/BankQuestionQuery.h"
#include "model/ModelDefs.h"
#include "model/ModelNames.h"
#include "ui_frmSelQuestion.h"

namespace
{
    // The display widths of the title and style columns, in characters.
    constexpr int TitleWidth = 50;
    constexpr int StyleWidth = 20;
} // namespace

TfrmSelQuestion::TfrmSelQuestion(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , FUi(std::make_unique<Ui::frmSelQuestion>())
    , qryQuestions(std::make_unique<TtwQuery>())
    , FModel(new TDatasetTableModel(nullptr, this))
{
    FUi->setupUi(this);
    FUi->dbgQuestions->setModel(FModel);
    // The style column shows the style's name, not its number.
    FUi->dbgQuestions->SetBeforeDrawCell([this](QStyleOptionViewItem& cell, int col, int row) {
        // The grid's column is not the query's field position, because hidden fields take no
        // column; a negative index means no field.
        const int field = FModel->FieldIndex(col);
        if (field >= 0 && qryQuestions->Fields(field).FieldName().compare(u"style", Qt::CaseInsensitive) == 0) {
            const int style = qryQuestions->ValueAt(row, field).toInt();
            // A number outside the known styles draws as blank, which also keeps the array index
            // in range.
            cell.text = style >= qsNone && style <= qsPMP ? QuestionStyleNames[std::size_t(style)] : QString();
        }
    });
    connect(FUi->dbgQuestions, &TTwDBGrid::DoubleClick, this, [this] {
        if (FUi->fraButtons->btnOK->isEnabled()) {
            Choose();
        }
    });
    // Drops whatever the button was connected to before, so that a click cannot close the dialog
    // without Choose storing the number. It must come before the connect below.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmSelQuestion::Choose);
}

TfrmSelQuestion::~TfrmSelQuestion()
{
    // The model is a child of the dialog and is deleted by the QObject base, after the member
    // query is gone, so it must let go of the query here.
    FModel->SetDataset(nullptr);
}

void TfrmSelQuestion::SetConnectionString(const QString& connectionString, const QString& productCode)
{
    FConnectionString = connectionString;
    TdmBNADOData* bank = TdmBNADOData::Instance();
    if (bank == nullptr) {
        // Without a bank data module only the connection string is kept, and the query gets no
        // database name.
        return;
    }
    bank->SetDatabase(DataLinkConnection(connectionString), productCode, QString());
    if (TdmBNData* data = TdmBNData::Instance()) {
        data->SetDatasets(dtMSDE);
    }
    qryQuestions->SetDatabaseName(TdmBNADOData::dbADOMain());
}

QString TfrmSelQuestion::ConnectionString() const
{
    return FConnectionString;
}

QString TfrmSelQuestion::BankName() const
{
    return FBankName;
}

void TfrmSelQuestion::SetBankName(const QString& name)
{
    FBankName = name;
}

QString TfrmSelQuestion::QuestionLabel() const
{
    return FQuestionLabel;
}

void TfrmSelQuestion::SetQuestionLabel(const QString& label)
{
    FQuestionLabel = label;
}

TQuestionStyles TfrmSelQuestion::Styles() const
{
    return FStyles;
}

void TfrmSelQuestion::SetStyles(TQuestionStyles styles)
{
    FStyles = styles;
}

int TfrmSelQuestion::StationNo() const
{
    return FStationNo;
}

void TfrmSelQuestion::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    setWindowTitle(QStringLiteral("Select ") + FQuestionLabel);
    OpenQuestions();
}

void TfrmSelQuestion::OpenQuestions()
{
    FModel->SetDataset(nullptr);
    qryQuestions->Close();
    SetBankQuestionQuery(*qryQuestions, FBankName, FStyles);
    qryQuestions->Open();

    const struct
    {
        const char* Name;
        QString Label;
        int Width;
    } columns[] = {{"number", FQuestionLabel + QStringLiteral(" No."), 0},
                   {"title", QStringLiteral("Title"), TitleWidth},
                   {"style", QStringLiteral("Style"), StyleWidth}};

    // All fields are hidden first, so the three named in the table are the only ones left visible.
    for (int i = 0; i < qryQuestions->FieldCount(); ++i) {
        qryQuestions->Fields(i).SetVisible(false);
    }
    for (const auto& column : columns) {
        TtwField& field = qryQuestions->FieldByName(QLatin1String(column.Name));
        field.SetDisplayLabel(column.Label);
        field.SetVisible(true);
    }
    FModel->SetDataset(qryQuestions.get());
    const int charWidth = FUi->dbgQuestions->fontMetrics().averageCharWidth();
    for (const auto& column : columns) {
        // A width of 0 leaves the number column as the grid sized it; with 7-pixel characters the
        // title gets 50 * 7 = 350 pixels.
        if (column.Width > 0) {
            FUi->dbgQuestions->setColumnWidth(FModel->ColumnOf(QLatin1String(column.Name)), column.Width * charWidth);
        }
    }
    qryQuestions->First();
    const bool any = !qryQuestions->IsEmpty();
    if (any) {
        FUi->dbgQuestions->selectRow(0);
    }
    FUi->fraButtons->btnOK->setEnabled(any);
}

void TfrmSelQuestion::Choose()
{
    const QModelIndex current = FUi->dbgQuestions->currentIndex();
    if (current.isValid()) {
        // Grid rows count from 0 and records from 1, so row 4 is record 5. With no current row the
        // query's own position stands.
        qryQuestions->SetRecNo(current.row() + 1);
    }
    FStationNo = qryQuestions->FieldByName(QStringLiteral("number")).AsInteger();
    accept();
}
