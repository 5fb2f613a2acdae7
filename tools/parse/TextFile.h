#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The encodings that the parser tells apart by a file's byte-order mark.
enum class TTextEncoding
{
    teAscii,   // no byte-order mark: written as UTF-8 without a mark, which leaves ASCII text as it is
    teUtf8,    // EF BB BF
    teUtf16LE, // FF FE
    teUtf16BE  // FE FF
};

// The encoding named by a byte-order mark at the start of the bytes, else teAscii.
TTextEncoding EncodingFromBom(const QByteArray& bytes);

// Bytes to text: a byte-order mark decides; without one the bytes are UTF-8 when they are valid UTF-8, else
// Windows-1252, the code page of files written on the old platform.
QString DecodeText(const QByteArray& bytes);

// Text to bytes in the encoding, preceded by its byte-order mark (none for teAscii).
QByteArray EncodeText(const QString& text, TTextEncoding encoding);

// Splits a text into lines at CR LF, LF or CR; a line break at the end does not start another line.
QStringList SplitTextLines(const QString& text);

// Every line followed by CR LF.
QString JoinTextLines(const QStringList& lines);

// The lines of a text file. Raises ETwError when the file cannot be read.
QStringList ReadTextFileLines(const QString& fileName);

// Replaces the file atomically with the text in the encoding, creating missing folders when asked.
// Raises ETwError when the file cannot be written.
void WriteTextFile(const QString& fileName, const QString& text, TTextEncoding encoding, bool createFolders = false);
