/*
 * Unpacks and writes zip archives through libzip, turning the failures it detects into an
 * EZipError that carries a readable reason. Unpacking goes through the archive twice: one pass
 * collects and checks the names, the second makes folders and streams the files out by the same
 * index. Packing registers the files first, and libzip reads and compresses them only when the
 * archive is closed. A unique_ptr holds the archive throughout, so leaving by an exception
 * discards it.
 */
#include "platform/zip/ZipArchive.h"

#include <memory>

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/base/Folders.h"

namespace
{
    // Discards rather than closes, so a CreateZipArchive that throws part way writes nothing over
    // the existing archive; only an explicit zip_close commits.
    struct TZipCloser
    {
        void operator()(zip_t* archive) const
        {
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

    using TZip = std::unique_ptr<zip_t, TZipCloser>;

    QString Reason(zip_error_t* error)
    {
        return QString::fromLocal8Bit(zip_error_strerror(error));
    }

    QString OpenReason(int code)
    {
        // No archive exists after a failed zip_open, so a temporary error object turns the code
        // into text. Reason copies the text into a QString before zip_error_fini frees it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        QString reason = Reason(&error);
        zip_error_fini(&error);
        return reason;
    }

    // An entry stays inside the folder: no absolute name, no drive, no ".." part.
    bool IsSafeEntryName(const QString& name)
    {
        if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')
            || (name.size() > 1 && name.at(1) == u':')) {
            return false;
        }
        static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
        // Whole parts are compared, split at either slash: "a/../b" gives a, .. and b and is
        // refused, while "a..b" is one part and passes.
        return !name.split(separators).contains(QStringLiteral(".."));
    }

    void ExtractEntry(zip_t* archive, zip_uint64_t index, const QString& name, const QString& target)
    {
        const auto fail = [&](const QString& reason) {
            return EZipError(QStringLiteral("Cannot read %1 from the archive: %2").arg(name, reason));
        };
        // An archive may list "a/b.txt" without an entry for "a/", so the parent folder is made
        // here for each file.
        if (!MakeFolders(QFileInfo(target).absolutePath(), PrivateFolderMode)) {
            throw fail(QStringLiteral("its folder cannot be made."));
        }
        std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(archive, index, 0));
        if (!entry) {
            throw fail(Reason(zip_get_error(archive)));
        }
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw fail(file.errorString());
        }
        char buffer[65536];
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
            if (file.write(buffer, read) != read) {
                throw fail(file.errorString());
            }
        }
        // Zero ends the loop at the entry's end; a negative count means that reading failed part
        // way, for example on a checksum mismatch.
        if (read < 0) {
            throw fail(Reason(zip_file_get_error(entry.get())));
        }
    }
} // namespace

void ExtractZipArchive(const QString& archive, const QString& folder, const QByteArray& password)
{
    const auto refused = [&archive](const QString& reason) {
        return EZipError(QStringLiteral("Cannot open the archive %1: %2").arg(archive, reason));
    };
    int error = 0;
    TZip zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error));
    if (!zip) {
        throw refused(OpenReason(error));
    }
    if (!password.isEmpty() && zip_set_default_password(zip.get(), password.constData()) != 0) {
        throw refused(Reason(zip_get_error(zip.get())));
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    const QDir target(folder);
    // Every name is checked before anything is written, so a crafted archive leaves nothing behind.
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name == nullptr) {
            throw refused(Reason(zip_get_error(zip.get())));
        }
        if (!IsSafeEntryName(QString::fromUtf8(name))) {
            throw refused(
                QStringLiteral("the entry %1 would be written outside its folder.").arg(QString::fromUtf8(name)));
        }
        names.append(QString::fromUtf8(name));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& name = names.at(i);
        // Backslashes separate folders in some archives: "a\b.txt" becomes "a/b.txt" under the
        // target folder.
        const QString path = target.filePath(QString(name).replace(u'\\', u'/'));
        if (name.endsWith(u'/') || name.endsWith(u'\\')) {
            if (!MakeFolders(path, PrivateFolderMode)) {
                throw refused(QStringLiteral("the folder %1 cannot be made.").arg(name));
            }
            continue;
        }
        try {
            ExtractEntry(zip.get(), zip_uint64_t(i), name, path);
        } catch (const EZipError& e) {
            // ExtractEntry's message names only the entry, so the archive is added here. Both
            // values go into one arg call, so a % sequence within the message is not taken for a
            // placeholder.
            throw EZipError(QStringLiteral("%1 (%2)").arg(e.Message(), archive));
        }
    }
}

void CreateZipArchive(const QString& archive, const QStringList& files, const QByteArray& password)
{
    const auto failed = [&archive](const QString& reason) {
        return EZipError(QStringLiteral("Cannot write the archive %1: %2").arg(archive, reason));
    };
    int error = 0;
    // libzip writes the archive under a temporary name and renames it when it closes, so an older archive stays
    // until the new one is complete.
    TZip zip(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        throw failed(OpenReason(error));
    }
    for (const QString& file : files) {
        // Entries lose their folders, so two files with the same bare name collide: without an
        // overwrite flag zip_file_add refuses the second.
        const QString name = QFileInfo(file).fileName();
        zip_source_t* source = zip_source_file(zip.get(), QFile::encodeName(file).constData(), 0, -1);
        if (source == nullptr) {
            throw failed(QStringLiteral("%1: %2").arg(file, Reason(zip_get_error(zip.get()))));
        }
        const zip_int64_t index = zip_file_add(zip.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw failed(QStringLiteral("%1: %2").arg(file, Reason(zip_get_error(zip.get()))));
        }
        if (zip_set_file_compression(zip.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0
            || (!password.isEmpty()
                && zip_file_set_encryption(zip.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData())
                       != 0)) {
            throw failed(QStringLiteral("%1: %2").arg(file, Reason(zip_get_error(zip.get()))));
        }
    }
    // The files are read now, so they must still exist and be readable, and read or write failures
    // show up here. A failed close leaves the archive open for the closer to discard.
    if (zip_close(zip.get()) != 0) {
        throw failed(Reason(zip_get_error(zip.get())));
    }
    // Closed: nothing is left to discard.
    static_cast<void>(zip.release());
}
