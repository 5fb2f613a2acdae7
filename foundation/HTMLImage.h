#pragma once

#include <QString>

// One image tag of exported HTML ("<img ...>") and the attribute values a mail or report needs of it.
class THTMLImage final
{
public:
    explicit THTMLImage(const QString& tag);

    QString Tag() const;
    // The value of "width" or "height", else "auto".
    QString Width() const;
    QString Height() const;
    // The MIME type from the extension of the "src" value.
    QString Mime() const;
    // The text after the attribute name, an equals sign and a double quote, up to the next double quote;
    // empty when the tag has no such attribute.
    QString Attribute(const QString& name) const;

private:
    QString FTag;
};
