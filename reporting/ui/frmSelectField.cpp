/*
 * Offers the extra fields marked for analysis in a combo box and keeps the chosen description and
 * layout on OK. The list is rebuilt from the examination at each showing, so SetOSCE has to come
 * first; without an examination or client definition it stays empty.
 */
#include "reporting/ui/frmSelectField.h"

#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "ui_frmSelectField.h"

TfrmSelectField::TfrmSelectField(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmSelectField>())
{
    FUi->setupUi(this);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmSelectField::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmSelectField::reject);
}

TfrmSelectField::~TfrmSelectField() = default;

void TfrmSelectField::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

QString TfrmSelectField::Field() const
{
    return fField;
}

int TfrmSelectField::Layout() const
{
    return fLayout;
}

void TfrmSelectField::showEvent(QShowEvent* event)
{
    FUi->cbxField->clear();
    if (fOSCE != nullptr && fOSCE->fClientDef) {
        const TExtraFields& fields = fOSCE->fClientDef->ExtraFields();
        for (int index = 0; index < fields.Count(); ++index) {
            if (fields.Items(index)->fAnalysis) {
                FUi->cbxField->addItem(fields.Items(index)->fDescription);
            }
        }
    }
    // An index of -1 leaves the current text empty, so Field returns an empty string after OK when
    // there was nothing to offer.
    FUi->cbxField->setCurrentIndex(FUi->cbxField->count() > 0 ? 0 : -1);
    FUi->rbTables->setChecked(true);
    TfrmBaseDialog::showEvent(event);
}

void TfrmSelectField::AcceptDialog()
{
    // The description itself is the result, not an index, as the combo box leaves out unmarked
    // fields and its rows do not match ExtraFields.
    fField = FUi->cbxField->currentText();
    fLayout = FUi->rbGraphs->isChecked() ? 1 : 0;
    TfrmBaseDialog::AcceptDialog();
}
