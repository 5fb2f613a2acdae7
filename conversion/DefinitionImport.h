#pragma once

#include <QString>
#include <QStringList>

class TGlobals;

// Installs sheet and client definitions shipped as archives (".sdf", ".cdf": a zip of one legacy definition set,
// its ini named like the archive) or left as legacy files in a folder: each is loaded from its files, saved as rows
// of the definition tables and added to the session's definition lists. Everything needs the program's main data
// module; without one nothing is installed. A log, when given, receives one line per message.
class TDefinitionImport final
{
public:
    // The session (not owned) gives the labels and takes the definitions into its lists.
    explicit TDefinitionImport(TGlobals& session);

    // Installs the archives of the folder that the database does not hold yet, adding each installed name (without
    // extension) to list; true when any was installed.
    bool ImportDefinitions(const QString& folder, QStringList* log, QStringList* list);
    // Installs the archives given, copying each installed one into copyTo (when not empty); how many were
    // installed. An existing definition is only replaced after the user agreed.
    int ImportDefinitions(const QStringList& files, QStringList* log, const QString& copyTo);
    // Installs one archive; false when it is missing, damaged or holds no definition named like it.
    bool ImportDefinition(const QString& fileName, QStringList* log);
    // Loads name + ".sdi" (".cdi") and saves it as a sheet (client) definition. An existing definition is kept
    // without a log and replaced on the user's word with one. Errors are logged and raised.
    bool ImportSheet(const QString& sheetName, QStringList* log);
    bool ImportClient(const QString& clientName, QStringList* log);

private:
    TGlobals& FSession;
};
