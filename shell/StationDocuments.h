#pragma once

#include <QString>

// The documents associated with a station are paths kept in the shared database. Opening or printing one hands it
// to the desktop, so a path that names a program (an executable file or a desktop launcher) is refused: opening a
// document never starts a program.

// Why the document cannot be opened or printed (it does not exist, or it is a program); empty when it can.
QString DocumentRefusal(const QString& path);
// The message when the desktop could not carry out the verb ("open", "print") on the document.
QString DocumentFailed(const QString& verb, const QString& path);
