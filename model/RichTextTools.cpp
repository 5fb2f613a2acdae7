#include "model/RichTextTools.h"

#include <QBuffer>

#include "foundation/TwRichText.h"

static_assert((1U << froReplace) == TTwRichText::frReplace);
static_assert((1U << froWholeWord) == TTwRichText::frWholeWord);
static_assert((1U << froMatchCase) == TTwRichText::frMatchCase);

namespace
{
    bool IsBreakChar(QChar c)
    {
        return c == u' ' || c == u',' || c == u'.' || c == u':' || c == u'?';
    }

    // The plain text of the rich text, paragraphs ended by "\n"; empty when it cannot be read.
    QString PlainText(const QByteArray& rtf)
    {
        try {
            TTwRichText text;
            text.LoadRtf(rtf);
            return text.Text();
        } catch (const std::exception&) {
            return QString();
        }
    }

    // The first piece of the trimmed text, which is never blank: a piece ends at a tab or a paragraph end, whichever
    // comes first, so a tab in a later paragraph never pulls a line break into the title.
    QString FirstPiece(const QString& text)
    {
        qsizetype end = 0;
        while (end < text.size() && text.at(end) != u'\t' && text.at(end) != u'\n') {
            ++end;
        }
        return text.left(end);
    }

    QString CutAtSize(const QString& line, int size, TTextLineOptions options)
    {
        if (size <= 0 || line.size() <= size) {
            return line + u' ';
        }
        if (IsBreakChar(line.at(size))) {
            return line.left(size + 1);
        }
        if (options.Contains(tloTrailingDots) && line.size() > size + 3 && size > 3) {
            QString kept = line.left(size - 3);
            while (kept.endsWith(u' ')) {
                kept.chop(1);
            }
            return kept + QStringLiteral("...");
        }
        return line.left(size);
    }
} // namespace

QString GetTextLine(const QByteArray& text, int size, TTextLineOptions options)
{
    QString plain = PlainText(text).trimmed();
    if (options.Contains(tloTabsToSpaces)) {
        plain.replace(u'\t', u' ');
    }
    QString line = CutAtSize(FirstPiece(plain), size, options);
    while (!line.isEmpty() && !IsBreakChar(line.back())) {
        line.chop(1);
    }
    return line.trimmed();
}

bool SameRichText(const QByteArray& a, const QByteArray& b)
{
    return PlainText(a) == PlainText(b);
}

void FindReplace(QByteArray& text,
                 const QString& findText,
                 const QString& withText,
                 TFindReplaceOptions options,
                 bool& result)
{
    const int flags = static_cast<int>(options.Mask());
    TTwRichText richText;
    if (!options.Contains(froReplace)) {
        QBuffer buffer(&text);
        richText.FindOrReplace(buffer, findText, withText, flags, result);
        return;
    }
    // A text without the word keeps its bytes: written again it would differ in size, and the items compare sizes.
    QByteArray replacedText = text;
    QBuffer buffer(&replacedText);
    bool replaced = false;
    richText.FindOrReplace(buffer, findText, withText, flags, replaced);
    if (replaced) {
        text = replacedText;
        result = true;
    }
}
