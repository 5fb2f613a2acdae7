#pragma once

#include "foundation/ui/frmBaseDialog.h"

// A remembered dialog with a sizeable frame and the minimise and maximise buttons.
class TfrmBaseSizeableDialog : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBaseSizeableDialog)

public:
    explicit TfrmBaseSizeableDialog(QWidget* parent = nullptr);
};
