/*
 * Splits a path at its last slash into folder and mask, then deletes the matching files one by
 * one.
 */
#include "model/MatchingFiles.h"

#include <QDir>
#include <QFile>

#include "foundation/InOutError.h"

void DeleteMatchingFiles(const QString& path)
{
    QString normalised = path;
    // With one kind of separator a single search finds the last: C:\tmp\*.txt gives C:/tmp and
    // *.txt.
    normalised.replace(u'\\', u'/');
    const qsizetype slash = normalised.lastIndexOf(u'/');
    // "/mask" names no folder; deleting in the root folder on a bare mask would be a disaster.
    if (slash <= 0) {
        return;
    }
    const QDir folder(normalised.left(slash));
    if (!folder.exists()) {
        return;
    }
    QString mask = normalised.mid(slash + 1);
    // Qt's *.* requires a dot and would miss a file named README.
    if (mask == QStringLiteral("*.*")) {
        mask = QStringLiteral("*");
    }
    const QStringList names = folder.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // Files removed before a failure stay deleted.
        if (!file.remove()) {
            throw EInOutError(QStringLiteral("Cannot delete file \"%1\". %2").arg(file.fileName(), file.errorString()));
        }
    }
}
