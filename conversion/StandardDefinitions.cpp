/*
 * Copies the definition archives carried as resources into a folder, and installs them by way of a
 * temporary folder handed to the definition import.
 */
#include "conversion/StandardDefinitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "conversion/DefinitionImport.h"

QStringList PlaceStandardDefinitions(const QString& folder)
{
    QStringList placed;
    const QDir shipped(QStringLiteral(":/definitions/"));
    for (const QString& name : shipped.entryList(QDir::Files, QDir::Name)) {
        const QString target = QDir(folder).filePath(name);
        // QFile::copy does not overwrite; a name already there or a failed copy is left out of the
        // answer.
        if (QFileInfo::exists(target) || !QFile::copy(shipped.filePath(name), target)) {
            continue;
        }
        // A copy takes the resource's read-only mode; the copy is the caller's to replace.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::WriteUser);
        placed << name;
    }
    return placed;
}

bool InstallStandardDefinitions(TDefinitionImport& import, QStringList* list)
{
    // The folder is deleted when this goes out of scope, so the import has to finish before the
    // return.
    const QTemporaryDir copies;
    if (!copies.isValid() || PlaceStandardDefinitions(copies.path()).isEmpty()) {
        return false;
    }
    return import.ImportDefinitions(copies.path() + u'/', nullptr, list);
}
