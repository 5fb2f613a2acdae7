/*
 * Decides where the program made from a decode is kept and moves such programs to and from disk as
 * lines of bytes. The name follows either the decode file or, without one, a hash of the content,
 * and DecodeSourceExists places the decode file by the same folder rule. Reading strips the line
 * ends that writing adds, so the lines come back as they were given.
 */
#include "scanning/ReaderProgramFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/AnsiCodec.h"
#include "foundation/FileUtils.h"
#include "foundation/PathTagTable.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"
#include "scanning/Decode.h"
#include "scanning/ScanningErrors.h"

namespace
{
    bool HasFolder(const QString& fileName)
    {
        return fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
    }

    // The decode's name as a file name: letters and digits kept, anything else "_".
    QString SafeName(const QString& name)
    {
        QString safe;
        for (const QChar c : name.trimmed()) {
            // The limit of 128 is needed because isLetterOrNumber also accepts accented and other
            // non-ASCII letters. "Unit 3/A" becomes "Unit_3_A".
            safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
        }
        return safe.isEmpty() ? QStringLiteral("Decode") : safe;
    }
} // namespace

QString ReaderProgramFileName(const TDecode& decode, const QString& extension, const QByteArray& variant)
{
    const QString decodeFile = decode.DecFileName();
    if (decodeFile.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& line : decode.DecodeFile()) {
            hash.addData(StringToAnsi(line));
            // The separator keeps line boundaries in the hash; without it the lines "ab", "c" and
            // "a", "bc" would share a program file.
            hash.addData(QByteArrayView("\n"));
        }
        hash.addData(variant);
        // The 16 hex digits are the first 8 bytes of the hash. They keep apart decodes whose names
        // turn into the same safe text but whose lines or variant differ.
        const QString name =
            SafeName(decode.DecodeName()) + QLatin1Char('-') + QString::fromLatin1(hash.result().toHex().left(16));
        return JoinPath(GetCommonAppDataDir(true), name + extension);
    }
    const QString suffix = QFileInfo(decodeFile).suffix();
    // The suffix is cut together with its dot: "forms/a.dec" with ".scn" loses 4 characters and
    // gives "forms/a.scn". A name without a suffix just gains the extension.
    const QString programFile = (suffix.isEmpty() ? decodeFile : decodeFile.chopped(suffix.size() + 1)) + extension;
    return HasFolder(programFile) ? programFile : JoinPath(GetCommonAppDataDir(true), programFile);
}

bool DecodeSourceExists(const TDecode& decode)
{
    const QString decodeFile = decode.DecFileName();
    if (decodeFile.isEmpty()) {
        return true;
    }
    const QString located = HasFolder(decodeFile) ? decodeFile : JoinPath(GetCommonAppDataDir(true), decodeFile);
    return QFileInfo::exists(QFileInfo(located).absoluteFilePath());
}

void WriteReaderProgram(const QString& fileName, const QList<QByteArray>& lines)
{
    // QSaveFile does not create missing folders.
    CreateFolder(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    for (const QByteArray& line : lines) {
        // After the first failed or short write, written stays false and the remaining lines are
        // skipped.
        written = written && file.write(line) == line.size() && file.write("\r\n", 2) == 2;
    }
    // Only the commit replaces the target. When this throws before it, QSaveFile discards its
    // temporary file and an earlier program stays as it was.
    if (!written || !file.commit()) {
        throw EScannerError(QStringLiteral("The reader program '") + fileName
                            + QStringLiteral("' could not be written: ") + file.errorString());
    }
}

QList<QByteArray> ReadReaderProgram(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EScannerError(QStringLiteral("The reader program '") + fileName + QStringLiteral("' could not be read: ")
                            + file.errorString());
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    // The last line end leaves one empty piece after the split: "a\r\nb\r\n" gives "a\r", "b\r"
    // and "". An empty file also gives a single empty piece and so ends up with no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return lines;
}

void ShowDecodeFileNotFound(const QString& programFileName)
{
    TPromptMessage message;
    message.Kind = pkError;
    message.Text = QStringLiteral("Decode File '") + programFileName + QStringLiteral("'not found.");
    message.Buttons = {pbOK, pbHelp};
    ModelPrompt().Show(message);
}
