/*
 * Unpacks a zip archive with libzip in two passes: the first checks the names of all entries, the
 * second creates folders and writes files. ExtractEntry streams one entry to disk through a fixed
 * buffer. The two deleters close libzip's handles on every way out, an entry's handle before its
 * archive's.
 */
#include "conversion/ZipExtract.h"

#include <memory>

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
    struct TZipCloser
    {
        void operator()(zip_t* archive) const
        {
            // Discarding closes the archive without writing anything back, which suits one opened
            // for reading.
            zip_discard(archive);
        }
    };

    struct TZipFileCloser
    {
        void operator()(zip_file_t* file) const
        {
            zip_fclose(file);
        }
    };

    // An entry stays inside the folder: no absolute name, no drive, no ".." part.
    bool IsSafeEntryName(const QString& name)
    {
        // A colon in second place marks a drive, so "C:x.txt" is refused as well as "C:\x.txt".
        if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')
            || (name.size() > 1 && name.at(1) == u':')) {
            return false;
        }
        // Whole parts are compared: "a/../b" is refused, while "a..b" passes.
        static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
        return !name.split(separators).contains(QStringLiteral(".."));
    }

    bool ExtractEntry(zip_t* archive, zip_uint64_t index, const QString& target)
    {
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            return false;
        }
        std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(archive, index, 0));
        QFile file(target);
        if (!entry || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        char buffer[65536];
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
            if (file.write(buffer, read) != read) {
                return false;
            }
        }
        // zip_fread gives 0 at the end of the entry and -1 on an error, so a broken entry ends the
        // loop but answers false.
        return read == 0;
    }
} // namespace

bool ExtractZipArchive(const QString& archive, const QString& folder)
{
    int error = 0;
    std::unique_ptr<zip_t, TZipCloser> zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error));
    if (!zip) {
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    const QDir target(folder);
    // Every name is checked before anything is written, so a damaged archive leaves nothing behind.
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr || !IsSafeEntryName(QString::fromUtf8(name))) {
            return false;
        }
        names.append(QString::fromUtf8(name));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& name = names.at(i);
        // Backslashes count as separators too: "sub\a.txt" lands in sub/a.txt under the folder on
        // every platform.
        const QString path = target.filePath(QString(name).replace(u'\\', u'/'));
        if (name.endsWith(u'/') || name.endsWith(u'\\')) {
            if (!QDir().mkpath(path)) {
                return false;
            }
        } else if (!ExtractEntry(zip.get(), zip_uint64_t(i), path)) {
            return false;
        }
    }
    return true;
}
