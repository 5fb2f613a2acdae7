#pragma once

#include <QString>
#include <QStringList>

// The configuration folders of the desktop's base-directory rules, read from the environment on every call.

// The user's folder: XDG_CONFIG_HOME, else ~/.config.
QString UserConfigFolder();
// The machine's folders in order of preference: XDG_CONFIG_DIRS, else /etc/xdg.
QStringList MachineConfigFolders();
