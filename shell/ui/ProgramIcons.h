#pragma once

#include <QIcon>
#include <QString>

#include "shell/ActionCatalogue.h"

// The icons of the program's views and commands, by their freedesktop names: from the desktop's icon theme, and
// from the Tango theme the program installs (Debian tango-icon-theme) where the desktop has no theme or lacks a name,
// so that a bare machine shows a meaningful icon for every view and tool bar command.
inline const QString ProgramIconTheme = QStringLiteral("Tango");

// Makes the program's theme the fallback of the desktop's, and the theme itself where the desktop names none (or
// only the base theme, which holds no icons of its own). Called once at start-up, before any window is made.
void UseProgramIconTheme();
// The icon of a main-window command; a null icon for a command shown without one.
QIcon CommandIcon(TActionId id);
// The side bar's large image by its index (users, stations, examinations, candidates, examiners); null for -1.
QIcon SideBarImage(int image);
