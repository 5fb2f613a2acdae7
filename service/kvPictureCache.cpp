#include "service/kvPictureCache.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include "platform/base/Folders.h"
#include "platform/base/MemoryPrefault.h"

namespace
{
    // A file holds a header, padded so that the rows start aligned, then the rows as the picture holds them.
    constexpr char PictureMagic[8] = {'V', 'T', 'P', 'I', 'X', 'E', 'L', '2'};
    constexpr qint64 PictureHeaderSize = 64;
    // A larger side is no picture this library keeps, whatever the file says.
    constexpr qint32 PictureSideLimit = 16384;
    constexpr mode_t PictureFileMode = 0600;
    const QString PictureSuffix = QStringLiteral(".pixels");

    struct TPictureHeader
    {
        char Magic[sizeof(PictureMagic)];
        qint32 Width;
        qint32 Height;
        qint32 BytesPerLine;
        qint32 Format;
        // CRC-32 of the whole header (this field zero) and the rows: pixels scrambled behind an intact header show.
        quint32 Checksum;
    };

    static_assert(sizeof(TPictureHeader) <= PictureHeaderSize);

    // Formats whose pixels stand alone, without a colour table, in whole bytes per row.
    bool KeepsItsPixels(qint32 format)
    {
        if (format <= QImage::Format_Indexed8 || format >= QImage::NImageFormats) {
            return false;
        }
        return QImage::toPixelFormat(static_cast<QImage::Format>(format)).bitsPerPixel() % 8 == 0;
    }

    // The row length of a picture of this width made by QImage itself: rows padded to whole 32-bit words.
    qint64 PictureRowBytes(qint32 width, qint32 format)
    {
        const int bitsPerPixel = QImage::toPixelFormat(static_cast<QImage::Format>(format)).bitsPerPixel();
        return (qint64(width) * bitsPerPixel + 31) / 32 * 4;
    }

    bool IsKeptPicture(const TPictureHeader& header, qint64 fileSize)
    {
        if (std::memcmp(header.Magic, PictureMagic, sizeof(PictureMagic)) != 0 || !KeepsItsPixels(header.Format)
            || header.Width <= 0 || header.Height <= 0 || header.Width > PictureSideLimit
            || header.Height > PictureSideLimit) {
            return false;
        }
        return header.BytesPerLine == PictureRowBytes(header.Width, header.Format)
               && fileSize == PictureHeaderSize + qint64(header.BytesPerLine) * header.Height;
    }

    quint32 PictureChecksum(const QByteArray& head, const uchar* pixels, qint64 pixelBytes)
    {
        QByteArray unsealed = head;
        std::memset(unsealed.data() + offsetof(TPictureHeader, Checksum), 0, sizeof(TPictureHeader::Checksum));
        uLong checksum = crc32_z(0, reinterpret_cast<const Bytef*>(unsealed.constData()), size_t(unsealed.size()));
        checksum = crc32_z(checksum, pixels, size_t(pixelBytes));
        return quint32(checksum);
    }

    // Reads exactly `bytes` from the offset; false on an error or a file that ends sooner (cut meanwhile).
    bool ReadPictureBytes(int fd, void* into, qint64 bytes, qint64 offset)
    {
        auto* at = static_cast<char*>(into);
        while (bytes > 0) {
            const ssize_t read = ::pread(fd, at, size_t(bytes), off_t(offset));
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (read <= 0) {
                return false;
            }
            at += read;
            offset += read;
            bytes -= read;
        }
        return true;
    }

    bool WritePictureBytes(int fd, const void* from, qint64 bytes)
    {
        const auto* at = static_cast<const char*>(from);
        while (bytes > 0) {
            const ssize_t written = ::write(fd, at, size_t(bytes));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            at += written;
            bytes -= written;
        }
        return true;
    }

    // The name as part of a file name: letters, digits, "-" and "_", anything else "_".
    QString FileNamePart(const QString& name)
    {
        QString part = name;
        for (QChar& c : part) {
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_') {
                c = u'_';
            }
        }
        return part;
    }
} // namespace

TkvPictureCache::TkvPictureCache(const QString& folder)
    : FFolder(folder.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                     .filePath(QStringLiteral("Corbelin"))
                               : folder)
{}

QString TkvPictureCache::FileName(const QString& name, const QString& origin) const
{
    const QByteArray key = QCryptographicHash::hash(origin.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QDir(FFolder).filePath(FileNamePart(name) + u'-' + QString::fromLatin1(key) + PictureSuffix);
}

QImage TkvPictureCache::Picture(const QString& name, const QString& origin, const std::function<QImage()>& decode) const
{
    const QString fileName = FileName(name, origin);
    if (QImage kept = Kept(fileName); !kept.isNull()) {
        return kept;
    }
    const QImage picture = decode();
    if (!picture.isNull()) {
        Keep(name, fileName, picture);
    }
    return picture;
}

QImage TkvPictureCache::Kept(const QString& fileName)
{
    // Not through a link, and without waiting for a writer should a pipe stand at the name.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });

    struct stat status
    {
    };

    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || status.st_size < PictureHeaderSize) {
        return {};
    }
    QByteArray head(PictureHeaderSize, '\0');
    TPictureHeader header {};
    if (!ReadPictureBytes(fd, head.data(), head.size(), 0)) {
        return {};
    }
    std::memcpy(&header, head.constData(), sizeof(header));
    if (!IsKeptPicture(header, status.st_size)) {
        return {};
    }
    QImage picture(header.Width, header.Height, static_cast<QImage::Format>(header.Format));
    if (picture.isNull() || picture.bytesPerLine() != header.BytesPerLine) {
        return {};
    }
    // The picture's pages mapped in one call rather than one fault each as the read fills them.
    PrefaultForWriting(picture.bits(), size_t(picture.sizeInBytes()));
    if (!ReadPictureBytes(fd, picture.bits(), picture.sizeInBytes(), PictureHeaderSize)
        || PictureChecksum(head, picture.constBits(), picture.sizeInBytes()) != header.Checksum) {
        return {};
    }
    return picture;
}

void TkvPictureCache::Keep(const QString& name, const QString& fileName, const QImage& picture) const
{
    if (!KeepsItsPixels(picture.format()) || picture.width() > PictureSideLimit || picture.height() > PictureSideLimit
        || picture.bytesPerLine() != PictureRowBytes(picture.width(), picture.format())
        || !MakeFolders(FFolder, PrivateFolderMode)) {
        return;
    }
    TPictureHeader header {};
    std::memcpy(header.Magic, PictureMagic, sizeof(PictureMagic));
    header.Width = picture.width();
    header.Height = picture.height();
    header.BytesPerLine = static_cast<qint32>(picture.bytesPerLine());
    header.Format = picture.format();
    QByteArray head(PictureHeaderSize, '\0');
    std::memcpy(head.data(), &header, sizeof(header));
    header.Checksum = PictureChecksum(head, picture.constBits(), picture.sizeInBytes());
    std::memcpy(head.data(), &header, sizeof(header));

    // A new file of a name of its own (made only if none stands there, the user's alone whatever the umask), renamed
    // over the kept file's name once whole: the name is replaced, whatever was there, link or pipe, and never written
    // through; a start reading the old file meanwhile keeps reading it.
    QByteArray temporary = QFile::encodeName(fileName) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const bool written = ::fchmod(fd, PictureFileMode) == 0 && WritePictureBytes(fd, head.constData(), head.size())
                         && WritePictureBytes(fd, picture.constBits(), picture.sizeInBytes());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), QFile::encodeName(fileName).constData()) != 0) {
        ::unlink(temporary.constData());
        return;
    }
    // The same picture of an earlier origin is not needed again.
    QDir folder(FFolder);
    const QString kept = QFileInfo(fileName).fileName();
    const QStringList older = folder.entryList({FileNamePart(name) + QStringLiteral("-*") + PictureSuffix},
                                               QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& other : older) {
        if (other != kept) {
            folder.remove(other);
        }
    }
}
