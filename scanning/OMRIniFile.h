#pragma once

#include <functional>
#include <optional>

#include <QString>

class TMemIniFile;

// The shared OMR settings file "tarnomr.ini", which other programs of the maker read and write too. The first call
// locates it along the maker's folders (the first folder in which it can be written wins; a copy found in a later
// folder is copied there) and the path is kept for the rest of the process, whether or not the file still exists.
QString GetOMRIniFileName();
// Forgets the kept path, so that the next call locates the file again (tests, and a changed environment).
void ResetOMRIniFileName();

// The settings file as it is now; nothing when it does not exist.
std::optional<TMemIniFile> ReadOMRIniFile();

// Changes the settings file through write and saves it; every other line of the file stays as it is. When the file
// cannot be written, an error box says so under firstLine and nothing is written; when the save fails, an error box
// gives firstLine, the file and the reason, and the file keeps its old contents. Returns whether it saved.
bool SaveOMRSection(const QString& firstLine, const std::function<void(TMemIniFile& ini)>& write);
