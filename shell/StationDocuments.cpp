/*
 * Each function builds the message text for the user, and an empty string from DocumentRefusal
 * means there is no objection.
 */
#include "shell/StationDocuments.h"

#include <QFileInfo>

QString DocumentRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists()) {
        return QStringLiteral("The document %1 does not exist.").arg(path);
    }
    // Folders carry the execute permission too, so only files are tested for it; a folder passes.
    if (info.isFile()
        && (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)) {
        return QStringLiteral("The document %1 is a program; programs are not started from here.").arg(path);
    }
    return QString();
}

QString DocumentFailed(const QString& verb, const QString& path)
{
    return QStringLiteral("The document %1 could not be %2.")
        .arg(path, verb == QLatin1String("print") ? QStringLiteral("printed") : QStringLiteral("opened"));
}
