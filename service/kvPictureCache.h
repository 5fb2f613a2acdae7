#pragma once

#include <functional>

#include <QImage>
#include <QString>

// Pictures decoded once and kept as their pixels in files of the user's cache folder, which later starts map rather
// than decode the picture again. A decoded picture as big as the splash window takes hundreds of memory pages new
// to the process, and each such page costs the start more than decoding it; the pages of a mapped file are the
// system's file cache, already in memory after the first start.
//
// A picture is kept under its name and its origin (where it comes from: a resource file's path, size and time of
// change), so that a changed file is decoded anew; the file of an older origin of the same name goes when the new one
// is written. Files are replaced whole (written beside, then renamed), so that a mapping in use never changes under
// its reader. A cache that cannot be read or written costs nothing but the decoding at every start.
class TkvPictureCache final
{
public:
    // The folder of the files; empty: "Corbelin" in the user's cache folder.
    explicit TkvPictureCache(const QString& folder = QString());

    // The picture kept under the name and origin, or else the one decoded (null when decoding fails, and then nothing
    // is kept), which is kept for the next time. A picture read from a file shares the file's mapped pages until its
    // last copy goes.
    QImage Picture(const QString& name, const QString& origin, const std::function<QImage()>& decode) const;

    // The file that keeps the picture of that name and origin.
    QString FileName(const QString& name, const QString& origin) const;

private:
    // The file's picture, or null when it is missing, damaged or not a kept picture.
    static QImage Mapped(const QString& fileName);
    void Keep(const QString& name, const QString& fileName, const QImage& picture) const;

    QString FFolder;
};
