/*
 * Finds, reads, replaces and creates the number label at the start of a question's RTF text.
 * FindLabel locates the number on the first line by the separator that follows it, and the two
 * readers and ReplaceQuestionNumber work from the place it reports; a length of 0 means there is
 * no label. CreateNumberedText builds a label from the same split of the separator, so the other
 * functions need the separator it was given.
 */
#include "model/QuestionNumbering.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/Rounding.h"
#include "foundation/TwRichText.h"
#include "model/NumberStyles.h"

namespace
{
    bool IsOpeningBracket(QChar c)
    {
        return c == u'(' || c == u'<' || c == u'[' || c == u'{';
    }

    // The separator split into its leading opening bracket (when it has one) and the rest.
    struct TSeparator
    {
        QChar Bracket;
        QString Rest;
    };

    // For "()" the bracket is "(" and the rest ")"; for "." there is no bracket. The blank test
    // also keeps front() from being called on an empty separator.
    TSeparator SplitSeparator(const QString& separator)
    {
        if (!separator.trimmed().isEmpty() && IsOpeningBracket(separator.front())) {
            return {separator.front(), separator.mid(1)};
        }
        return {QChar(), separator};
    }

    // Where the label's number stands on the first line.
    struct TLabel
    {
        int Offset = 0;
        int Length = 0;
    };

    TLabel FindLabel(const QString& plainText, const QString& separator)
    {
        const QString firstLine = plainText.section(u'\n', 0, 0);
        const TSeparator split = SplitSeparator(separator);
        TLabel label;
        if (!split.Bracket.isNull() && firstLine.startsWith(split.Bracket)) {
            label.Offset = 1;
        }
        if (split.Rest.isEmpty()) {
            return {};
        }
        const qsizetype found = firstLine.indexOf(split.Rest, label.Offset);
        // Counted from 1 after the bracket, 0 when not found. In "(12) Text" with "()" the offset
        // is 1 and the rest is found at 3, so position is 3 and the length 2; the limits let
        // numbers of one to six characters through.
        const qsizetype position = found < 0 ? 0 : found - label.Offset + 1;
        if (position < 2 || position > 7) {
            return {};
        }
        label.Length = static_cast<int>(position - 1);
        return label;
    }

    TLabel FindLabel(const QByteArray& text, const QString& separator, TTwRichText& richText)
    {
        richText.LoadRtf(text);
        return FindLabel(richText.Text(), separator);
    }
} // namespace

int GetQuestionNumberLength(const QByteArray& text, const QString& separator)
{
    TTwRichText richText;
    return FindLabel(text, separator, richText).Length;
}

int GetQuestionNumber(const QByteArray& text, const QString& separator, TNumberStyle& style)
{
    TTwRichText richText;
    const TLabel label = FindLabel(text, separator, richText);
    // Without a label the caller's style is left as it was.
    if (label.Length == 0) {
        return 0;
    }
    return StringToNumber(richText.Text().mid(label.Offset, label.Length), style);
}

bool ReplaceQuestionNumber(QByteArray& text, const QString& separator, int number, TNumberStyle style)
{
    TTwRichText richText;
    const TLabel label = FindLabel(text, separator, richText);
    if (label.Length == 0) {
        return false;
    }
    QTextCursor cursor(richText.Document());
    // The new number takes the look of the old one's first character.
    cursor.setPosition(label.Offset + 1);
    // charFormat describes the character before the cursor, hence the position one past the
    // offset.
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(label.Offset);
    cursor.setPosition(label.Offset + label.Length, QTextCursor::KeepAnchor);
    // Replaces only the selected number, so the bracket and the separator stay.
    cursor.insertText(NumberToString(number, style, 0), format);
    text = richText.SaveRtf();
    return true;
}

void CreateNumberedText(QByteArray& text,
                        TNumberStyle style,
                        const QString& separator,
                        float indent,
                        int number,
                        const QFont& font)
{
    if (style == nsNone && indent <= 0) {
        return;
    }
    TTwRichText richText;
    QTextCursor cursor(richText.Document());
    QTextCharFormat format;
    format.setFont(font);
    // Without a label no text is inserted, and the empty paragraph still carries the font.
    cursor.setBlockCharFormat(format);
    if (style != nsNone) {
        const TSeparator split = SplitSeparator(separator);
        QString label = split.Bracket.isNull() ? QString() : QString(split.Bracket);
        label += NumberToString(number, style, 0) + split.Rest + u' ';
        cursor.insertText(label, format);
    }
    if (indent > 0) {
        // Turns centimetres into whole points: an indent of 1 gives 28.35, rounded to 28.
        const auto points = static_cast<double>(RoundHalfEvenToInt(indent * 72.0 / 2.54));
        richText.SetIndentsAllParagraphs(points, 0, 0);
    }
    text = richText.SaveRtf();
}
