#include "sheets/ui/AlignOverprint.h"

#include "sheets/OverprintPrint.h"
#include "sheets/OvpErr.h"
#include "sheets/ui/frmOvpAlign.h"

bool AlignOverprint(TOverprintPrint& engine, QWidget* parent)
{
    if (!engine.ReportSystem || !engine.OverprintSheet) {
        throw EOvpErr(QStringLiteral("Unsuccesful attempt to align overprinting"));
    }
    TfrmOvpAlign dialog(parent);
    dialog.SetOpAlign(&engine);
    dialog.SetOsAlign(engine.OverprintSheet);
    // The dialog's OK has written the store already (and told the user when it could not).
    return dialog.exec() == QDialog::Accepted;
}
