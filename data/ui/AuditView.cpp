/*
 * Fills a modal text viewer from the audit and blocks until it is closed; an invalid connection
 * returns before any window is made.
 */
#include "data/ui/AuditView.h"

#include "foundation/ui/frmViewFile.h"
#include "data/Audit.h"

void ViewAuditLog(const TAudit& audit, QWidget* parent)
{
    if (!audit.Connection().isValid()) {
        return;
    }
    TfrmViewFile viewer(parent);
    viewer.setWindowTitle(audit.GetCaption());
    viewer.SetHelpCategory(QStringLiteral("AUDIT"));
    viewer.SetShowFileName(false);
    viewer.SetShowPrint(true);
    viewer.SetStrings(audit.ViewLines());
    viewer.exec();
}
