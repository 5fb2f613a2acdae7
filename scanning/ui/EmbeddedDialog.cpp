/*
 * Turns a standalone dialog into a page of a host's group box, and runs OK actions so that a
 * raised ETwError ends as a message and a false result.
 */
#include "scanning/ui/EmbeddedDialog.h"

#include "foundation/Exceptions.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/frmBase.h"

void EmbedDialog(TfrmBase* dialog, QWidget* buttons, QWidget* group)
{
    buttons->setVisible(false);
    dialog->setAutoFillBackground(true);
    dialog->setBackgroundRole(QPalette::Window);
    dialog->setFont(group->font());
    dialog->Embed(group);
}

bool RunOKAction(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const ETwError& e) {
        // ETwError and the types derived from it stop here; other exceptions go on to the caller.
        ShowException(e);
        return false;
    }
}
