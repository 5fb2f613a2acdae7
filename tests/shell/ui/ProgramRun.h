#pragma once

#include <functional>

#include <QString>

#include "shell/ui/Startup.h"

class ISessionInteraction;
class TfrmOSCEMain;

// The program started as a user starts it, in a test's home folder with the recording service library, logged on
// through the given interaction.
TStartupOptions ProgramStartOptions(const QString& home, ISessionInteraction& logOn);

// Calls walk once the main window is shown with no dialog open, then closes the window, which ends the run; ran
// tells afterwards whether the walk was reached.
void WalkWhenShown(TStartupOptions& options, std::function<void(TfrmOSCEMain&)> walk, bool& ran);
