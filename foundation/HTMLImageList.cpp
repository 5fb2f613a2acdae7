/*
 * Scans HTML for image tags and files each under its decoded source, through the base list's
 * AddObject. What happens to a source met twice is therefore up to the base list. The directory,
 * prefix and format flag are just kept for callers; the scan does not use them.
 */
#include "foundation/HTMLImageList.h"

#include <memory>

namespace
{
    int HexDigits(const QString& text, qsizetype from, int count)
    {
        // Too few characters left gives -1, the same answer as for text that is not hexadecimal,
        // so callers need one test.
        if (from + count > text.size()) {
            return -1;
        }
        bool ok = false;
        const int value = text.mid(from, count).toInt(&ok, 16);
        return ok ? value : -1;
    }
} // namespace

THTMLImageList::THTMLImageList(const QString& dir, const QString& prefix, bool format)
    : FDir(dir)
    , FPrefix(prefix)
    , FFormat(format)
{}

QString THTMLImageList::Dir() const
{
    return FDir;
}

QString THTMLImageList::Prefix() const
{
    return FPrefix;
}

bool THTMLImageList::Format() const
{
    return FFormat;
}

QString THTMLImageList::DecodePercent(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%')) {
            if (i + 1 < text.size() && (text.at(i + 1) == QLatin1Char('u') || text.at(i + 1) == QLatin1Char('U'))) {
                const int value = HexDigits(text, i + 2, 4);
                if (value >= 0) {
                    result += QChar(static_cast<char16_t>(value));
                    // Five here and one from the loop step over the six characters of "%u0041".
                    i += 5;
                    continue;
                }
            }
            const int value = HexDigits(text, i + 1, 2);
            if (value >= 0) {
                result += QChar(static_cast<char16_t>(value));
                i += 2;
                continue;
            }
        }
        // An ordinary character, or a "%" that starts no readable escape, is copied as it stands:
        // "100%" stays "100%".
        result += text.at(i);
    }
    return result;
}

void THTMLImageList::AddFrom(const QString& html)
{
    qsizetype start = html.indexOf(QStringLiteral("<img"), 0, Qt::CaseInsensitive);
    while (start >= 0) {
        const qsizetype end = html.indexOf(QLatin1Char('>'), start);
        if (end < 0) {
            // A tag that is never closed ends the scan; the images found before it stay in the
            // list.
            return;
        }
        auto image = std::make_unique<THTMLImage>(html.mid(start, end - start + 1));
        const QString source = image->Attribute(QStringLiteral("src"));
        if (!source.isEmpty()) {
            QString key = DecodePercent(source);
            key.replace(QLatin1Char('/'), QLatin1Char('\\'));
            AddObject(key, std::move(image));
        }
        start = html.indexOf(QStringLiteral("<img"), end, Qt::CaseInsensitive);
    }
}

void THTMLImageList::Append(const THTMLImageList& images)
{
    for (int i = 0; i < images.Count(); ++i) {
        // The keys are already decoded, so they are added as they are: decoding again would turn a
        // literal "%41" into "A". Each entry gets its own image object, built from the tag text.
        AddObject(images.Strings(i), std::make_unique<THTMLImage>(images.Objects(i)->Tag()));
    }
}
