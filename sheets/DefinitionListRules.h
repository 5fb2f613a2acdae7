#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TClientDef;
class TSheetDef;

// What the list of installed sheet and exam types shows and asks, apart from its window.

using TDefinitionProperties = QList<QPair<QString, QString>>;

// The main properties of a sheet definition (a reader form) and of a client definition (an exam type), by name.
TDefinitionProperties SheetDefinitionProperties(const TSheetDef& sheet);
TDefinitionProperties ClientDefinitionProperties(const TClientDef& client);

// The examinations that name the definition (by its code) as their exam type (client) or sheet type.
int ExamsUsingDefinition(const QString& connectionName, bool client, const QString& fileName);
// The definition's archive in the shared data folder of all versions (".cdf" or ".sdf").
QString DefinitionArchiveFile(bool client, const QString& fileName);
// The warning for a definition that examinations still use, with the examination term.
QString DefinitionInUseWarning(int count, const QString& examLabel);
// The question before a delete; the archive is named when there is one.
QString DeleteDefinitionQuestion(bool archiveExists);
