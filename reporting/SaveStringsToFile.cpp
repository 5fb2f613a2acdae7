/*
 * Gathers all lines in one byte array and hands them to QSaveFile in a single write.
 */
#include "reporting/SaveStringsToFile.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include "platform/base/TwError.h"
#include "foundation/AnsiCodec.h"
#include "model/ModelPrompt.h"

QString FileCreateErrorText(const QString& fileName)
{
    return QStringLiteral("Error creating '%1'. \r\nPlease check if the file is not already opened by another "
                          "application.")
        .arg(fileName);
}

bool SaveStringsToFile(const QStringList& lines, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        // Nothing is written yet, so the user is told and the caller gets false.
        const ETwError details(file.errorString());
        PromptErrorDetails(FileCreateErrorText(fileName), &details);
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += StringToAnsi(line);
        bytes += "\r\n";
    }
    // A short write counts as a failure too. Throwing before a successful commit makes QSaveFile
    // drop its temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw ETwError(QStringLiteral("Error writing '%1': %2").arg(fileName, file.errorString()));
    }
    return true;
}
