/*
 * Asks whether to print for the current examiner or for all, loading the public fields into the
 * controls on showing and storing the choice on OK.
 */
#include "reporting/ui/frmSelectExaminer.h"

#include "ui_frmSelectExaminer.h"

TfrmSelectExaminer::TfrmSelectExaminer(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmSelectExaminer>())
{
    FUi->setupUi(this);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmSelectExaminer::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmSelectExaminer::reject);
}

TfrmSelectExaminer::~TfrmSelectExaminer() = default;

void TfrmSelectExaminer::showEvent(QShowEvent* event)
{
    // The texts are set here because the caller assigns fTitle after construction.
    setWindowTitle(QStringLiteral("Examiners ") + fTitle);
    FUi->rgpExaminers->setTitle(QStringLiteral("Print ") + fTitle + QStringLiteral(" for "));
    (fCurrent ? FUi->rbCurrent : FUi->rbAll)->setChecked(true);
    TfrmBaseDialog::showEvent(event);
}

void TfrmSelectExaminer::AcceptDialog()
{
    // Cancel does not come through here, so fCurrent then keeps the caller's value.
    fCurrent = FUi->rbCurrent->isChecked();
    TfrmBaseDialog::AcceptDialog();
}
