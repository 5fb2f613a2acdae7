/*
 * Converts rich text between database field values and memory, and handles blank and missing
 * numbers in fields. A compressed value is a four-byte header followed by a zlib stream; a value
 * without the header is passed through as it is. Saving goes through Compress under the
 * program-wide policy, or straight into the field with StreamToField; loading goes through
 * FieldBytes and Expand, which recognises either form by itself.
 */
#include "foundation/RichTextValue.h"

#include <cmath>
#include <limits>

#include <zlib.h>

#include <QBuffer>

#include "foundation/AnsiCodec.h"

namespace
{
    constexpr qsizetype HeaderSize = 4;
    constexpr qsizetype InflateChunk = 256 * 1024;

    QString ZlibMessage(int code, const z_stream& stream)
    {
        const char* text = stream.msg ? stream.msg : zError(code);
        return QStringLiteral("The compressed rich text cannot be expanded: %1 (zlib error %2).")
            .arg(QString::fromLatin1(text))
            .arg(code);
    }
} // namespace

bool TRichTextValue::IsCompressed(const QByteArray& stored)
{
    return stored.size() >= HeaderSize && stored.startsWith(Header);
}

QByteArray TRichTextValue::Compress(const QByteArray& bytes, const TPictureSizePolicy& policy)
{
    // The length is held to half of what uLong can count, which leaves room for compressBound to
    // add its overhead without wrapping round.
    if (!IsCompressionDue(policy, bytes.size()) || bytes.size() > qsizetype(std::numeric_limits<uLong>::max() / 2)) {
        return bytes;
    }
    // On entry to compress2 this is the room available, on return the length really written, which
    // the truncation below relies on.
    uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray result(HeaderSize + qsizetype(bound), Qt::Uninitialized);
    memcpy(result.data(), Header, HeaderSize);
    const int code = compress2(reinterpret_cast<Bytef*>(result.data() + HeaderSize),
                               &bound,
                               reinterpret_cast<const Bytef*>(bytes.constData()),
                               static_cast<uLong>(bytes.size()),
                               1);
    if (code != Z_OK) {
        return bytes;
    }
    result.truncate(HeaderSize + qsizetype(bound));
    // Data that does not shrink, header included, is stored in its original form.
    return result.size() < bytes.size() ? result : bytes;
}

QByteArray TRichTextValue::Expand(const QByteArray& stored, qsizetype maxSize)
{
    if (!IsCompressed(stored)) {
        return stored;
    }
    // Zeroed because inflateInit reads the input and allocator fields; null allocators select
    // zlib's own.
    z_stream stream {};
    int code = inflateInit(&stream);
    if (code != Z_OK) {
        throw ECompressedValueError(ZlibMessage(code, stream));
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData() + HeaderSize));
    stream.avail_in = static_cast<uInt>(stored.size() - HeaderSize);
    QByteArray result;
    do {
        if (result.size() >= maxSize) {
            inflateEnd(&stream);
            throw ECompressedValueError(
                QStringLiteral("The compressed rich text cannot be expanded: it holds more than %1 bytes.")
                    .arg(maxSize));
        }
        // Output grows by at most 256 KB a round, cut off at maxSize. With a maximum of 600 KB the
        // rounds offer 256, 256 and 88 KB, and a stream that still has not ended is refused at the
        // top of the next round.
        const qsizetype chunk = qMin(InflateChunk + result.size(), maxSize) - result.size();
        const qsizetype used = result.size();
        result.resize(used + chunk);
        // Set again each round, as the resize may have moved the buffer.
        stream.next_out = reinterpret_cast<Bytef*>(result.data() + used);
        stream.avail_out = static_cast<uInt>(chunk);
        code = inflate(&stream, Z_NO_FLUSH);
        // Drops the part of the chunk that inflate left unfilled, so the size is again the number
        // of bytes expanded.
        result.resize(used + chunk - qsizetype(stream.avail_out));
        if (code == Z_BUF_ERROR && stream.avail_in == 0) {
            break; // the stream stops before its end
        }
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            const QString message = ZlibMessage(code, stream);
            inflateEnd(&stream);
            throw ECompressedValueError(message);
        }
    } while (code != Z_STREAM_END);
    inflateEnd(&stream);
    // Only the break above leads here without the end of the stream; it is reported as a data
    // error, since the input was cut short.
    if (code != Z_STREAM_END) {
        throw ECompressedValueError(ZlibMessage(Z_DATA_ERROR, stream));
    }
    return result;
}

QByteArray TRichTextValue::FieldBytes(const QVariant& field)
{
    if (field.isNull()) {
        return {};
    }
    if (field.userType() == QMetaType::QByteArray) {
        return field.toByteArray();
    }
    return StringToAnsi(field.toString());
}

void StreamToField(QVariant& field, QBuffer& stream)
{
    field = stream.data();
}

void CompressStreamToField(QVariant& field, QBuffer& stream)
{
    field = TRichTextValue::Compress(stream.data(), PictureSizePolicy);
}

void FieldToStream(const QVariant& field, QBuffer& stream)
{
    // Expanded before the stream is touched, so a damaged value throws and leaves the old contents
    // in place.
    const QByteArray bytes = TRichTextValue::Expand(TRichTextValue::FieldBytes(field));
    // QBuffer ignores setData while it is open, hence the close first; reopening puts the position
    // at the start for the reader.
    stream.close();
    stream.setData(bytes);
    stream.open(QIODevice::ReadWrite);
}

// NaN keeps a missing number apart from a real 0, and SetFieldFloatOrNull turns it back into null.
double FieldAsFloatOrNaN(const QVariant& field)
{
    if (field.isNull()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return field.toDouble();
}

bool IsFieldBlank(const QVariant& field)
{
    return field.isNull() || field.toString().trimmed().isEmpty();
}

void SetFieldFloatOrNull(QVariant& field, double value)
{
    field = std::isnan(value) ? QVariant() : QVariant(value);
}
