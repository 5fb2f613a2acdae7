#pragma once

#include <functional>

class QWidget;
class TfrmBase;

// The reader, port and scan-error dialogs are dialogs of their own and pages of the options dialog and the
// scanning summary. Embedded, a dialog fills the host's group box without its own buttons, in the window colour
// and the host's font.
void EmbedDialog(TfrmBase* dialog, QWidget* buttons, QWidget* group);

// Runs a dialog's OK action; an error it raises is shown and gives false, so that the dialog stays open.
bool RunOKAction(const std::function<void()>& action);
