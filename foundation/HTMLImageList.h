#pragma once

#include <QString>

#include "foundation/HTMLImage.h"
#include "foundation/StringList.h"

// The images of exported HTML, keyed by their source with percent escapes decoded and "/" turned into "\".
class THTMLImageList final : public TStringList<THTMLImage>
{
public:
    THTMLImageList(const QString& dir, const QString& prefix, bool format);

    QString Dir() const;
    QString Prefix() const;
    bool Format() const;

    // Collects every "<img" tag up to the next ">" that has a "src" value.
    void AddFrom(const QString& html);
    // Copies another list's entries.
    void Append(const THTMLImageList& images);

    // "%uXXXX" and "%XX" escapes decoded.
    static QString DecodePercent(const QString& text);

private:
    QString FDir;
    QString FPrefix;
    bool FFormat = false;
};
