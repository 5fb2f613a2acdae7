#pragma once

#include <functional>

#include <QImage>
#include <QString>

// Pictures decoded once and kept as their pixels in files of the user's cache folder, which later starts read back
// rather than decode the picture again.
//
// A picture is kept under its name and its origin (where it comes from: a resource file's path, size and time of
// change), so that a changed file is decoded anew; the file of an older origin of the same name goes when the new one
// is written. The folder is shared with whatever else the user runs, so a kept file is outside input: it is opened
// without following a link or waiting on a pipe, taken only when it is a regular file of the user's whose pixels
// match the checksum its header holds, and read into the process's own memory, so that nothing done to the file
// afterwards reaches a picture in use. Anything else is decoded again and replaced whole (written beside, then
// renamed over the name, never through a link). The folders made for it are the user's alone and the files too. A
// cache that cannot be read or written costs nothing but the decoding at every start.
class TkvPictureCache final
{
public:
    // The folder of the files; empty: "Corbelin" in the user's cache folder.
    explicit TkvPictureCache(const QString& folder = QString());

    // The picture kept under the name and origin, or else the one decoded (null when decoding fails, and then nothing
    // is kept), which is kept for the next time.
    QImage Picture(const QString& name, const QString& origin, const std::function<QImage()>& decode) const;

    // The file that keeps the picture of that name and origin.
    QString FileName(const QString& name, const QString& origin) const;

private:
    // The file's picture, or null when it is missing, damaged, not the user's own regular file or not a kept picture.
    static QImage Kept(const QString& fileName);
    void Keep(const QString& name, const QString& fileName, const QImage& picture) const;

    QString FFolder;
};
