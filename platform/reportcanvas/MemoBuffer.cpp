#include "platform/reportcanvas/MemoBuffer.h"

#include <algorithm>
#include <cmath>

#include <QTextDocument>

#include "platform/reportcanvas/ReportFonts.h"
#include "platform/rtf/RtfReader.h"

namespace
{
    bool IsLineEnd(QChar ch)
    {
        return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
    }

    // Where the paragraph that begins at start ends (its line end is not part of it), and where the next one
    // begins.
    std::pair<int, int> ParagraphBounds(const QString& text, int start)
    {
        int end = start;
        while (end < text.size() && !IsLineEnd(text.at(end))) {
            ++end;
        }
        int next = end;
        if (next < text.size()) {
            next += (text.at(next) == u'\r' && next + 1 < text.size() && text.at(next + 1) == u'\n') ? 2 : 1;
        }
        return {end, next};
    }

    // The longest start of a word that fits the width; at least one character, so that a long word still
    // moves on.
    int FittingPrefix(const TCanvasFont& font, const QString& word, double width)
    {
        int length = 1;
        while (length < word.size() && TMemoBuffer::LineWidth(font, word.left(length + 1)) <= width) {
            ++length;
        }
        return length;
    }
} // namespace

void TMemoBuffer::SetText(const QString& text)
{
    FText = text;
    FPosition = 0;
}

void TMemoBuffer::SetRichText(const QByteArray& rtf)
{
    QTextDocument document;
    TRtfReader::Read(rtf, document);
    SetText(document.toPlainText());
}

QString TMemoBuffer::Text() const
{
    return FText;
}

void TMemoBuffer::Reset()
{
    FPosition = 0;
}

bool TMemoBuffer::Empty() const
{
    return FPosition >= FText.size();
}

void TMemoBuffer::Advance(int next)
{
    FPosition = std::clamp(next, FPosition, int(FText.size()));
}

double TMemoBuffer::NextTab(double offset)
{
    return (std::floor(offset / TabSpacing + 1e-9) + 1) * TabSpacing;
}

double TMemoBuffer::LineWidth(const TCanvasFont& font, const QString& line)
{
    double x = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype tab = line.indexOf(u'\t', start);
        x += ReportTextWidth(font, line.mid(start, tab < 0 ? -1 : tab - start));
        if (tab < 0) {
            return x;
        }
        x = NextTab(x);
        start = tab + 1;
    }
}

QList<TMemoBuffer::TLine> TMemoBuffer::Lines(const TCanvasFont& font) const
{
    const double width = PrintEnd - PrintStart;
    QList<TLine> lines;
    int position = FPosition;
    while (position < FText.size()) {
        const auto [end, next] = ParagraphBounds(FText, position);
        QString line;
        int i = position;
        while (true) {
            const int blanks = i;
            while (i < end && FText.at(i) == u' ') {
                ++i;
            }
            if (i >= end) {
                lines.append({line, true, next});
                break;
            }
            int wordEnd = i;
            while (wordEnd < end && FText.at(wordEnd) != u' ') {
                ++wordEnd;
            }
            const QString word = FText.mid(i, wordEnd - i);
            const QString candidate = line.isEmpty() ? word : line + FText.mid(blanks, i - blanks) + word;
            if (LineWidth(font, candidate) <= width) {
                line = candidate;
                i = wordEnd;
            } else if (!line.isEmpty()) {
                // The word starts the next line; the blanks before it are dropped.
                lines.append({line, false, i});
                line.clear();
            } else {
                // A word wider than the bounds is cut where it no longer fits.
                const int cut = FittingPrefix(font, word, width);
                lines.append({word.left(cut), false, i + cut});
                i += cut;
            }
        }
        position = next;
    }
    return lines;
}
