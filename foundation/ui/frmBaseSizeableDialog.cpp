/*
 * Turns the frame features that TfrmBaseDialog's constructor switched off back on.
 */
#include "foundation/ui/frmBaseSizeableDialog.h"

TfrmBaseSizeableDialog::TfrmBaseSizeableDialog(QWidget* parent)
    : TfrmBaseDialog(parent)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);
}
