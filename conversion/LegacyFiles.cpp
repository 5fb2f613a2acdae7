/*
 * Gathers legacy files as folder + base name entries in three lists and later packs the files
 * behind them into a zip. CollectExamFiles can be called for several folders in turn, each call
 * taking the flags the previous one returned, so a later folder supplies only what is still
 * missing. Backup works from the lists as they stand and therefore belongs after the collecting.
 */
#include "conversion/LegacyFiles.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/paradox/ParadoxTable.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "conversion/ConversionText.h"

namespace
{
    // Entries are compared whole, folder included, so the same base name in two folders makes two
    // entries.
    bool ContainsIgnoringCase(const QStringList& list, const QString& entry)
    {
        return list.contains(entry, Qt::CaseInsensitive);
    }

    // The files of folder + base + ".*", without regard to case.
    QFileInfoList MatchingFiles(const QString& entry)
    {
        const QFileInfo info(entry);
        // The dot ends the base name: "5osce." matches 5osce.db and 5osce.mb but not 5osceit.db.
        const QString prefix = info.fileName() + u'.';
        QFileInfoList files;
        for (const QFileInfo& file : QDir(info.path()).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.fileName().startsWith(prefix, Qt::CaseInsensitive)) {
                files.append(file);
            }
        }
        return files;
    }
} // namespace

TLegacyFiles::TLegacyFiles(TLog log)
    : FLog(std::move(log))
{}

void TLegacyFiles::Log(const QString& line) const
{
    if (FLog) {
        FLog(line);
    }
}

void TLegacyFiles::Clear()
{
    FTables.clear();
    FSheetFiles.clear();
    FClientFiles.clear();
}

void TLegacyFiles::AddTable(const QString& entry)
{
    if (!ContainsIgnoringCase(FTables, entry)) {
        FTables.append(entry);
    }
}

const QStringList& TLegacyFiles::Tables() const
{
    return FTables;
}

const QStringList& TLegacyFiles::SheetFiles() const
{
    return FSheetFiles;
}

const QStringList& TLegacyFiles::ClientFiles() const
{
    return FClientFiles;
}

// Returns false for a duplicate without logging it. The list is sorted again after each addition,
// so its order does not depend on which folder was searched first.
bool TLegacyFiles::AddDefinition(QStringList& list, const QString& base, const QString& label)
{
    if (ContainsIgnoringCase(list, base)) {
        return false;
    }
    list.append(base);
    list.sort(Qt::CaseInsensitive);
    Log(label + Quoted(base));
    return true;
}

int TLegacyFiles::CollectExamFiles(const QString& folder,
                                   int examNo,
                                   const QString& sheetDef,
                                   const QString& clientDef,
                                   int found)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return found;
    }
    const QString path = FolderWithSlash(folder);
    // The flag is tested once, before the loop, and not for each file: the first table found sets
    // lfData, yet the remaining tables of this folder are still taken.
    if ((found & lfData) == 0) {
        const QString number = QString::number(examNo);
        for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files, QDir::Name)) {
            const QString name = file.fileName();
            if (!name.startsWith(number) || file.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QString base = file.completeBaseName();
            // The client file is looked for first, so a base with both files is listed as a client
            // only. Neither definition branch sets lfData, so a folder holding nothing but
            // definitions leaves the tables to be found elsewhere.
            if (!TParadoxTable::FindFile(path, base + QStringLiteral(".cdi")).isEmpty()) {
                AddDefinition(FClientFiles, path + base, QStringLiteral("Copying client definition files "));
            } else if (!TParadoxTable::FindFile(path, base + QStringLiteral(".sdi")).isEmpty()) {
                AddDefinition(FSheetFiles, path + base, QStringLiteral("Copying sheet definition files "));
            } else {
                AddTable(path + base);
                found |= lfData;
            }
        }
    }
    // Runs after the table loop, which may have listed the same definition already; such an entry
    // just sets the flag. When the file is absent the flag stays clear, so the caller can try
    // another folder.
    const auto collectDefinition =
        [&](int flag, const QString& name, QStringList& list, const char* extension, const char* label) {
            if ((found & flag) != 0) {
                return;
            }
            if (name.trimmed().isEmpty()) {
                found |= flag;
                return;
            }
            const QString base = path + name.trimmed();
            if (ContainsIgnoringCase(list, base)) {
                found |= flag;
            } else if (!TParadoxTable::FindFile(path, name.trimmed() + QLatin1String(extension)).isEmpty()) {
                AddDefinition(list, base, QLatin1String(label));
                found |= flag;
            }
        };
    collectDefinition(lfClient, clientDef, FClientFiles, ".cdi", "Copying client definition files ");
    collectDefinition(lfSheet, sheetDef, FSheetFiles, ".sdi", "Copying sheet definition files ");
    return found;
}

void TLegacyFiles::Backup(const QString& zipFile) const
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw EInOutError(QStringLiteral("Cannot create the backup file %1.").arg(zipFile));
    }
    // libzip writes the archive only in zip_close, so an exception in the loop discards everything
    // collected and leaves no half-written zip.
    auto discard = qScopeGuard([archive] { zip_discard(archive); });
    // The folder of the first table supplies the files stored at the root of the zip. Without
    // tables it is empty and matches no file, so each file is stored under its folder's name, such
    // as "Exam5/5osce.db".
    const QString paradoxFolder = FTables.isEmpty() ? QString() : QFileInfo(FTables.first()).absolutePath();
    for (const QStringList* list : {&FTables, &FClientFiles, &FSheetFiles}) {
        for (const QString& entry : *list) {
            Log(QStringLiteral("Backing up ") + Quoted(entry + QStringLiteral(".*")) + u'.');
            for (const QFileInfo& file : MatchingFiles(entry)) {
                // Files from an examination's own folder keep that folder's name, so equal names stay apart.
                const QString name = file.absolutePath() == paradoxFolder
                                         ? file.fileName()
                                         : QDir(file.absolutePath()).dirName() + u'/' + file.fileName();
                // Offset 0 and length -1 take the whole file. It is read when the archive is
                // closed, so the files must stay in place until then.
                zip_source_t* source = zip_source_file(archive, QFile::encodeName(file.filePath()).constData(), 0, -1);
                if (source == nullptr
                    || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
                    // The archive owns the source only after a successful add; after a failure it
                    // must be freed here.
                    if (source != nullptr) {
                        zip_source_free(source);
                    }
                    // A name already in the zip is no error: a base listed both as a table and as
                    // a definition yields the same files twice, and the first copy stays.
                    if (zip_name_locate(archive, name.toUtf8().constData(), 0) >= 0) {
                        continue;
                    }
                    throw EInOutError(
                        QStringLiteral("Cannot add %1 to the backup file %2.").arg(file.filePath(), zipFile));
                }
            }
        }
    }
    // zip_close frees the archive when it succeeds, so the guard must be off by now. When it fails
    // the archive is still open: its error text has to be read before zip_discard frees it.
    discard.dismiss();
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(zipFile);
        throw EInOutError(QStringLiteral("Cannot write the backup file %1: %2").arg(zipFile, reason));
    }
}

QString TLegacyFiles::ExamFolder(const QString& paradoxFolder, const QString& directory)
{
    const QString trimmed = directory.trimmed();
    if (trimmed.isEmpty()) {
        return QString();
    }
    // A backslash, or a colon in second place, marks a path of the legacy computer. Such a path is
    // not looked up on this one; only its last part is used.
    const bool foreign = trimmed.contains(u'\\') || (trimmed.size() > 1 && trimmed.at(1) == u':');
    if (!foreign && QFileInfo(trimmed).isDir()) {
        return FolderWithSlash(trimmed);
    }
    QStringList parts = QString(trimmed).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return QString();
    }
    const QString last = parts.last();
    // Returns the folder as it is really spelled, so "EXAM5" finds "Exam5" on a case-sensitive
    // file system too.
    for (const QString& sub : QDir(paradoxFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (sub.compare(last, Qt::CaseInsensitive) == 0) {
            return FolderWithSlash(JoinPath(paradoxFolder, sub));
        }
    }
    // The folder need not exist: CollectExamFiles returns its flags unchanged for such a path.
    return FolderWithSlash(JoinPath(paradoxFolder, last));
}
