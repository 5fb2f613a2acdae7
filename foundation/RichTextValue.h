#pragma once

#include <QByteArray>
#include <QVariant>

#include "foundation/Exceptions.h"
#include "foundation/PictureSizePolicy.h"

class QBuffer;

// A stored rich-text value that begins with "TWV1" but does not expand: damaged, or larger than a rich text
// may become.
class ECompressedValueError : public ETwError
{
public:
    using ETwError::ETwError;
};

// Rich text as it is kept in the database: either the plain bytes, or "TWV1" followed by the zlib stream
// (level 1) of the bytes when the picture size policy asks for compression and it makes the value smaller.
// A value read from a text column carries one character per byte in the ANSI code page.
class TRichTextValue final
{
public:
    TRichTextValue() = delete;

    static constexpr char Header[] = "TWV1";
    // The most an expanded value may hold; a crafted value that claims more is refused, not allocated.
    static constexpr qsizetype MaxExpandedSize = qsizetype(256) * 1024 * 1024;

    // The bytes to store for a rich-text stream under the policy (the plain bytes unless compression is due
    // and shrinks them).
    static QByteArray Compress(const QByteArray& bytes, const TPictureSizePolicy& policy);

    // The rich-text bytes of a stored value; raises ECompressedValueError when a "TWV1" value does not expand
    // or would expand beyond maxSize bytes.
    static QByteArray Expand(const QByteArray& stored, qsizetype maxSize = MaxExpandedSize);

    // True when the stored bytes are the compressed form.
    static bool IsCompressed(const QByteArray& stored);

    // The bytes of a field value: a byte array as it is, a text one character per byte in the ANSI code
    // page, null as nothing.
    static QByteArray FieldBytes(const QVariant& field);
};

// The stream's whole content (read from its start) becomes the field's value.
void StreamToField(QVariant& field, QBuffer& stream);

// Stores a rich-text stream under the program's picture size policy (compressed when that is due and helps).
void CompressStreamToField(QVariant& field, QBuffer& stream);

// Empties the stream and writes the field's value into it, expanded when it is compressed.
void FieldToStream(const QVariant& field, QBuffer& stream);

// NaN for a null field, else its value as a float.
double FieldAsFloatOrNaN(const QVariant& field);

// True when the field is null or its text is empty after trimming.
bool IsFieldBlank(const QVariant& field);

// Null for NaN, else the value.
void SetFieldFloatOrNull(QVariant& field, double value);
