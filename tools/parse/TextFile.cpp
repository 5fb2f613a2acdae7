/*
 * Converts between file bytes and text, and between text and lines. Reading goes from bytes
 * through DecodeText to SplitTextLines, which accepts several kinds of line break; JoinTextLines
 * then writes a single kind. The byte-order marks are shared by detection, decoding and encoding,
 * so the three agree on them.
 */
#include "tools/parse/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "foundation/PathTagTable.h"

namespace
{
    const QByteArray Utf8Bom("\xEF\xBB\xBF");
    const QByteArray Utf16LEBom("\xFF\xFE");
    const QByteArray Utf16BEBom("\xFE\xFF");
} // namespace

TTextEncoding EncodingFromBom(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Bom)) {
        return TTextEncoding::teUtf8;
    }
    if (bytes.startsWith(Utf16LEBom)) {
        return TTextEncoding::teUtf16LE;
    }
    if (bytes.startsWith(Utf16BEBom)) {
        return TTextEncoding::teUtf16BE;
    }
    return TTextEncoding::teAscii;
}

QString DecodeText(const QByteArray& bytes)
{
    switch (EncodingFromBom(bytes)) {
    case TTextEncoding::teUtf8:
        return QString::fromUtf8(bytes.mid(Utf8Bom.size()));
    case TTextEncoding::teUtf16LE: {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(bytes.mid(Utf16LEBom.size()));
    }
    case TTextEncoding::teUtf16BE: {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(Utf16BEBom.size()));
    }
    case TTextEncoding::teAscii:
        break;
    }
    // Without a mark the bytes are tried as UTF-8 and, on any invalid sequence, read again as
    // ANSI. Stateless makes a sequence cut off at the end an error instead of holding it for
    // another call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? AnsiToString(bytes) : text;
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::teUtf8:
        return Utf8Bom + text.toUtf8();
    case TTextEncoding::teUtf16LE: {
        // The encoder writes no byte-order mark by default, so the mark is put in front by hand.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return Utf16LEBom + QByteArray(encoder.encode(text));
    }
    case TTextEncoding::teUtf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return Utf16BEBom + QByteArray(encoder.encode(text));
    }
    case TTextEncoding::teAscii:
        break;
    }
    // Despite its name, teAscii writes UTF-8 without a mark, which DecodeText reads back through
    // its UTF-8 attempt.
    return text.toUtf8();
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF counts as one break; without this step "a\r\nb" would give an empty line
            // between "a" and "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // Only text after the last break adds a line, so "a" and "a\r\n" both give one line.
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
    return lines;
}

QString JoinTextLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList ReadTextFileLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ETwError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    return SplitTextLines(DecodeText(file.readAll()));
}

void WriteTextFile(const QString& fileName, const QString& text, TTextEncoding encoding, bool createFolders)
{
    if (createFolders) {
        CreateFolder(QFileInfo(fileName).absolutePath());
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was. The checks stop at the first failure.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeText(text, encoding)) < 0 || !file.commit()) {
        throw ETwError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
}
