/*
 * Reads attribute values straight out of the text of one image tag, without an HTML parser. The
 * size and MIME type are worked out from the stored tag at each call through the same attribute
 * search.
 */
#include "foundation/HTMLImage.h"

THTMLImage::THTMLImage(const QString& tag)
    : FTag(tag)
{}

QString THTMLImage::Tag() const
{
    return FTag;
}

QString THTMLImage::Attribute(const QString& name) const
{
    const QString key = name + QStringLiteral("=\"");
    const qsizetype start = FTag.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0) {
        return {};
    }
    const qsizetype from = start + key.size();
    const qsizetype end = FTag.indexOf(QLatin1Char('"'), from);
    // A value without its closing quote runs to the end of the tag.
    return end < 0 ? FTag.mid(from) : FTag.mid(from, end - from);
}

QString THTMLImage::Width() const
{
    const QString value = Attribute(QStringLiteral("width"));
    return value.isEmpty() ? QStringLiteral("auto") : value;
}

QString THTMLImage::Height() const
{
    const QString value = Attribute(QStringLiteral("height"));
    return value.isEmpty() ? QStringLiteral("auto") : value;
}

QString THTMLImage::Mime() const
{
    // Lower case makes ".JPG" match too. A missing source or an unlisted ending falls through to
    // the general binary type.
    const QString source = Attribute(QStringLiteral("src")).toLower();
    if (source.endsWith(QStringLiteral(".jpg")) || source.endsWith(QStringLiteral(".jpeg"))) {
        return QStringLiteral("image/jpeg");
    }
    if (source.endsWith(QStringLiteral(".png"))) {
        return QStringLiteral("image/png");
    }
    if (source.endsWith(QStringLiteral(".bmp"))) {
        return QStringLiteral("image/bmp");
    }
    return QStringLiteral("application/octet-stream");
}
