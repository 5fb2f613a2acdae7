#pragma once

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QString>

// The memo file (".mb") of a Paradox table: the memo and blob values too long for their row. The table's row
// holds the start of the value and a ten-byte pointer into this file.
//
// Read here rather than through pxlib: pxlib 0.6.8 overruns a stack buffer while it lists the blocks of a memo
// file it opens for reading, which ends the program.
class TParadoxMemoFile final
{
public:
    // An empty name stands for a table without memo file: only values kept in the row can be read.
    explicit TParadoxMemoFile(const QString& fileName);
    TParadoxMemoFile(const TParadoxMemoFile&) = delete;
    TParadoxMemoFile& operator=(const TParadoxMemoFile&) = delete;

    // The value of a memo or blob field of size bytes at field in a row; nothing for an empty value. graphic: a
    // graphic field, whose blocks carry a longer header. Raises EParadoxError for a pointer the file cannot serve.
    std::optional<QByteArray> Read(const char* field, int size, bool graphic);

private:
    QByteArray ReadAt(qint64 offset, qint64 length);

    QString FFileName;
    QFile FFile;
};
