#include "service/kvPictureCache.h"

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{
    // A file holds a header, padded so that the rows start aligned, then the rows as the picture holds them.
    constexpr char PictureMagic[8] = {'V', 'T', 'P', 'I', 'X', 'E', 'L', '1'};
    constexpr qint64 PictureHeaderSize = 64;
    // A larger side is no picture this library keeps, whatever the file says.
    constexpr qint32 PictureSideLimit = 16384;
    const QString PictureSuffix = QStringLiteral(".pixels");

    struct TPictureHeader
    {
        char Magic[sizeof(PictureMagic)];
        qint32 Width;
        qint32 Height;
        qint32 BytesPerLine;
        qint32 Format;
    };

    static_assert(sizeof(TPictureHeader) <= PictureHeaderSize);

    struct TPictureMapping
    {
        void* Address;
        size_t Size;
    };

    void UnmapPicture(void* info)
    {
        auto* mapping = static_cast<TPictureMapping*>(info);
        munmap(mapping->Address, mapping->Size);
        delete mapping;
    }

    // Formats whose pixels stand alone, without a colour table, in whole bytes per row.
    bool KeepsItsPixels(qint32 format)
    {
        if (format <= QImage::Format_Indexed8 || format >= QImage::NImageFormats) {
            return false;
        }
        return QImage::toPixelFormat(static_cast<QImage::Format>(format)).bitsPerPixel() % 8 == 0;
    }

    bool IsKeptPicture(const TPictureHeader& header, qint64 fileSize)
    {
        if (std::memcmp(header.Magic, PictureMagic, sizeof(PictureMagic)) != 0 || !KeepsItsPixels(header.Format)
            || header.Width <= 0 || header.Height <= 0 || header.Width > PictureSideLimit
            || header.Height > PictureSideLimit) {
            return false;
        }
        const int bitsPerPixel = QImage::toPixelFormat(static_cast<QImage::Format>(header.Format)).bitsPerPixel();
        const qint64 rowBytes = qint64(header.Width) * bitsPerPixel / 8;
        return header.BytesPerLine >= rowBytes && header.BytesPerLine % 4 == 0
               && fileSize == PictureHeaderSize + qint64(header.BytesPerLine) * header.Height;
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
    if (QImage kept = Mapped(fileName); !kept.isNull()) {
        return kept;
    }
    const QImage picture = decode();
    if (!picture.isNull()) {
        Keep(name, fileName, picture);
    }
    return picture;
}

QImage TkvPictureCache::Mapped(const QString& fileName)
{
    const int fd = open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }

    struct stat status
    {
    };

    void* address = MAP_FAILED;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= PictureHeaderSize) {
        address = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd);
    if (address == MAP_FAILED) {
        return {};
    }
    const auto size = static_cast<size_t>(status.st_size);
    TPictureHeader header {};
    std::memcpy(&header, address, sizeof(header));
    if (!IsKeptPicture(header, status.st_size)) {
        munmap(address, size);
        return {};
    }
    QImage picture(static_cast<const uchar*>(address) + PictureHeaderSize,
                   header.Width,
                   header.Height,
                   header.BytesPerLine,
                   static_cast<QImage::Format>(header.Format),
                   UnmapPicture,
                   new TPictureMapping {address, size});
    return picture;
}

void TkvPictureCache::Keep(const QString& name, const QString& fileName, const QImage& picture) const
{
    if (!KeepsItsPixels(picture.format()) || picture.width() > PictureSideLimit || picture.height() > PictureSideLimit
        || picture.bytesPerLine() % 4 != 0 || !QDir().mkpath(FFolder)) {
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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()
        || file.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())
               != picture.sizeInBytes()
        || !file.commit()) {
        return;
    }
    // The same picture of an earlier origin is not needed again.
    QDir folder(FFolder);
    const QString kept = QFileInfo(fileName).fileName();
    const QStringList older =
        folder.entryList({FileNamePart(name) + QStringLiteral("-*") + PictureSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& other : older) {
        if (other != kept) {
            folder.remove(other);
        }
    }
}
