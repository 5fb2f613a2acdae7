#pragma once

#include <QString>
#include <QStringList>

// Packs one legacy definition set into a definition archive (".sdf" for a sheet, ".cdf" for a client definition)
// from sources kept readable: the definition ini, an area list written as an ini file (one section per area, its keys
// described at the head of each list in definitions/) that becomes the legacy area table, and companion files such as
// the decode file. The archive is named like the definition ([Definition] "File"), as the import and the start-up's
// check expect; the ini enters it as that name with ".sdi" or ".cdi". A sheet's page picture that the ini names
// ([Definition] "Image") and no companion gives is drawn from the decode file (the blank form). Raises ETwError naming
// the file at fault.
void MakeDefinitionArchive(const QString& archive,
                           const QString& definitionIni,
                           const QString& areaList,
                           const QStringList& companions);
