/*
 * Gives a test a folder of its own, with short ways to write and read files in it by relative
 * name.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for the files of one test.
class TParseFolder
{
public:
    QString Path(const QString& name) const
    {
        return FDir.filePath(name);
    }

    // Makes missing parent folders first, so a name such as "sub/a.txt" works.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString fileName = Path(name);
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return fileName;
    }

    // A name starting with "/" is used as it is, since QTemporaryDir::filePath takes only relative
    // ones. A file that cannot be opened reads as empty.
    QByteArray Read(const QString& name) const
    {
        QFile file(name.startsWith(u'/') ? name : Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir FDir;
};
