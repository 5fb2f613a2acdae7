#pragma once

#include <QStringList>

// The text files of the score and statistics exports: every line in the ANSI code page, no byte-order mark, each
// ended by CR LF (the last one too). The file replaces an older one only once it is complete. When the file cannot
// be created the error box (with its details question) names it and false comes back; a failure after that raises.
bool SaveStringsToFile(const QStringList& lines, const QString& fileName);

// The text of that error box for the file.
QString FileCreateErrorText(const QString& fileName);
