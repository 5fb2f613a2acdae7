/*
 * Lets the user choose the form and order of the missing-papers report: fChoice sets the radio
 * buttons on showing and takes their state back on OK.
 */
#include "reporting/ui/frmMissingPapers.h"

#include "model/Globals.h"
#include "ui_frmMissingPapers.h"

TfrmMissingPapers::TfrmMissingPapers(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmMissingPapers>())
{
    FUi->setupUi(this);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmMissingPapers::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmMissingPapers::reject);
}

TfrmMissingPapers::~TfrmMissingPapers() = default;

void TfrmMissingPapers::showEvent(QShowEvent* event)
{
    const TExamSettings& labels = Globals().ExamSettings();
    // Several examiners preselect the count even when fChoice asks for missing papers; the user
    // can still switch back.
    const bool count = fChoice.PaperCount || labels.MultipleExaminers;
    (count ? FUi->rbCount : FUi->rbMissing)->setChecked(true);
    FUi->rbOrder0->setText(labels.CandLabel + QStringLiteral(" Reference"));
    FUi->rbOrder1->setText(labels.CandLabel + QStringLiteral(" Number"));
    FUi->rbOrder2->setText(labels.CandLabel + QStringLiteral(" Name"));
    (fChoice.Order == cstNumber ? FUi->rbOrder1
     : fChoice.Order == cstName ? FUi->rbOrder2
                                : FUi->rbOrder0)
        ->setChecked(true);
    TfrmBaseDialog::showEvent(event);
}

void TfrmMissingPapers::AcceptDialog()
{
    fChoice.PaperCount = FUi->rbCount->isChecked();
    // The reference order is stored as cstNone, and any order other than number or name is shown
    // as reference.
    fChoice.Order = FUi->rbOrder1->isChecked() ? cstNumber : FUi->rbOrder2->isChecked() ? cstName : cstNone;
    TfrmBaseDialog::AcceptDialog();
}
