/*
 * Asks for the label number, style and title of a new station and keeps the answers for the caller
 * to read afterwards. The setters must run before the dialog is shown, because showing it builds
 * FOrder from the station table and fills the controls from the fields. While it is open, a style
 * choice goes through FOrder, which may refuse it. OK copies the controls back into the fields and
 * accepts unless the internal number is already in the table.
 */
#include "shell/ui/frmQuestionNew.h"

#include <algorithm>

#include <QPushButton>
#include <QRegularExpressionValidator>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/twDataset.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "ui_frmQuestionNew.h"

TfrmQuestionNew::TfrmQuestionNew(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmQuestionNew>())
{
    FUi->setupUi(this);
    // Digits and "-" only.
    FUi->edtNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), FUi->edtNumber));
    // The activated signal comes from the user's choice alone, so the setCurrentIndex calls in
    // showEvent and StyleChosen do not run StyleChosen.
    connect(FUi->cbxStyle, &QComboBox::activated, this, &TfrmQuestionNew::StyleChosen);
    // Drops the connections the button frame made, so that a click reaches OKClicked alone and
    // cannot close the dialog before the number is checked.
    FUi->fraButtons->btnOK->disconnect();
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmQuestionNew::OKClicked);
}

TfrmQuestionNew::~TfrmQuestionNew() = default;

QString TfrmQuestionNew::Number() const
{
    return fNumber;
}

// FOrder exists from the first showing on; until then the answer is 1.
int TfrmQuestionNew::Order() const
{
    return FOrder ? FOrder->Order() : 1;
}

TOSCE* TfrmQuestionNew::OSCE() const
{
    return fOSCE;
}

void TfrmQuestionNew::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

TtwDataset* TfrmQuestionNew::QuestionTable() const
{
    return fQuestionTable;
}

void TfrmQuestionNew::SetQuestionTable(TtwDataset* table)
{
    fQuestionTable = table;
}

int TfrmQuestionNew::Responses() const
{
    return fResponses;
}

// One field carries both the limit and the answer, so set it before each showing: with 5 set and 3
// chosen, a second showing would offer 1 to 3.
void TfrmQuestionNew::SetResponses(int responses)
{
    fResponses = responses;
}

int TfrmQuestionNew::StartQn() const
{
    return fStartQn;
}

void TfrmQuestionNew::SetStartQn(int startQn)
{
    fStartQn = startQn;
}

TOSCEStnStyle TfrmQuestionNew::Style() const
{
    return fStyle;
}

void TfrmQuestionNew::SetStyle(TOSCEStnStyle style)
{
    fStyle = style;
}

QString TfrmQuestionNew::Title() const
{
    return fTitle;
}

void TfrmQuestionNew::SetTitle(const QString& title)
{
    fTitle = title;
}

// Gives an empty list for a missing or closed table, which then counts as having no stations. The
// sort makes the result independent of the table's own row order.
std::vector<int> TfrmQuestionNew::TableNumbers() const
{
    std::vector<int> numbers;
    if (fQuestionTable == nullptr || !fQuestionTable->Active()) {
        return numbers;
    }
    const int field = fQuestionTable->FieldByName(QStringLiteral("qnnumber")).Index();
    for (int row = 0; row < fQuestionTable->RecordCount(); ++row) {
        numbers.push_back(fQuestionTable->ValueAt(row, field).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void TfrmQuestionNew::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    // Built afresh at each showing, so it reflects the stations then in the table. It must come
    // before the label number and the window title, which both read it.
    FOrder.emplace(TableNumbers());
    FUi->edtNumber->setText(QString::number(FOrder->LabelNumber(fStartQn)));
    FUi->cbxStyle->clear();
    for (const QString& name : StationStyleNames) {
        FUi->cbxStyle->addItem(name);
    }
    FUi->cbxStyle->setEnabled(true);
    // The names were added in list order and the style value serves as the index, so
    // StationStyleNames must stay in step with TOSCEStnStyle.
    FUi->cbxStyle->setCurrentIndex(fStyle);
    const QString station = CurrentExamTerms().StationLabel;
    FUi->edtTitle->setText(fTitle.isEmpty() ? QStringLiteral("New ") + station : fTitle);
    setWindowTitle(QStringLiteral("New ") + station + u' ' + QString::number(FOrder->Order()));
    FUi->lblNumber->setText(station + QStringLiteral(" Number"));
    FUi->lblStyle->setText(station + QStringLiteral(" Style"));
    FUi->lblTitle->setText(CurrentExamTerms().TitleLabel);
    FUi->pnlResponses->setVisible(fResponses > 0);
    if (fResponses > 0) {
        FUi->speResponses->setRange(1, fResponses);
        FUi->speResponses->setValue(fResponses);
    }
}

void TfrmQuestionNew::StyleChosen(int index)
{
    if (FOrder && !FOrder->ChooseStyle(TOSCEStnStyle(index))) {
        TMessageBox::Warning(this, QStringLiteral("Header Sheet already present."));
        FUi->cbxStyle->setCurrentIndex(fStyle);
    }
}

void TfrmQuestionNew::OKClicked()
{
    fNumber = FUi->edtNumber->text();
    // A box without a selection has index -1, which is raised to 0, the first style.
    fStyle = TOSCEStnStyle(std::max(0, FUi->cbxStyle->currentIndex()));
    fTitle = FUi->edtTitle->text();
    // With the panel hidden no number was asked for, so the caller's value stays.
    fResponses = FUi->pnlResponses->isVisible() ? FUi->speResponses->value() : fResponses;
    // The fields are already stored at this point, so the getters return the typed values even
    // when the dialog ends in reject. The table is read again instead of relying on the numbers
    // FOrder was given.
    const std::vector<int> taken = TableNumbers();
    if (std::find(taken.begin(), taken.end(), Order()) != taken.end()) {
        const auto answer = TMessageBox::Show(this,
                                              QMessageBox::Critical,
                                              QString(),
                                              CurrentExamTerms().StationLabel + QStringLiteral(" number ") + fNumber
                                                  + QStringLiteral(" already on file."),
                                              QMessageBox::Cancel | QMessageBox::Retry);
        if (answer == QMessageBox::Retry) {
            FUi->edtNumber->setFocus();
        } else {
            reject();
        }
        return;
    }
    accept();
}
