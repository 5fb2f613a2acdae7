#pragma once

#include <QString>
#include <QStringList>

class TDefinitionImport;

// The definition archives the program ships, so that a new database can print and read sheets from its first
// start: the standard OSCE station sheet ("osce-station.sdf") and the standard OSCE examination type ("osce.cdf"),
// packed at build time from the sources in definitions/ and carried as resources.

// Copies each shipped archive into the folder where it holds no file of that name; an archive of that name already
// there is left as it is. Answers the names copied.
QStringList PlaceStandardDefinitions(const QString& folder);

// Installs the shipped archives that the database does not hold yet (a definition of the same type and file name,
// the program's or an own one, is never replaced), from a private copy, so that nothing is written into the shared
// folder, which may be read-only. Each installed name is added to the list; true when any was installed. Run after
// the shared folder's archives, so that an administrator's archive of the same name there is the one installed.
bool InstallStandardDefinitions(TDefinitionImport& import, QStringList* list);
