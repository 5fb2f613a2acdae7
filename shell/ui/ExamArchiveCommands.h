#pragma once

#include <QString>

class QWidget;

// The examination list's "Export to File" and "Import from File": the file dialogs in the session's export folder,
// the archive written or read through the reports, the audit line, and the errors shown.

// "<database> <examination term> <number>.vte": the name the export proposes, the database named by its file's base
// name when it is a file.
QString ProposedArchiveName(const QString& databaseName, const QString& examLabel, int examNo);

// Asks for the archive and writes the examination into it; true when it was written ("Exported ..." audited).
bool ExportExamToFile(QWidget* parent, int examNo);

// Asks for an archive and reads it; the number of the examination imported ("Imported ..." audited), 0 when none.
int ImportExamFromFile(QWidget* parent);
