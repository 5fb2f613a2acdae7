#include "foundation/TextFit.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace
{
    // The point size a character format sets, or the document's default size where it sets none (0 when that is
    // given in pixels).
    double PointSize(const QTextCharFormat& format, const QTextDocument& document)
    {
        if (format.hasProperty(QTextFormat::FontPointSize)) {
            return format.fontPointSize();
        }
        return std::max(0.0, document.defaultFont().pointSizeF());
    }

    // Widths are compared with a hundredth of a layout pixel to spare, as the rich text measures them.
    constexpr double Slack = 0.01;

    bool InWord(QChar ch)
    {
        return !ch.isSpace() && ch != u'-' && ch != QChar::LineSeparator && ch != QChar::SoftHyphen;
    }

    // Where a line wider than the width is broken inside its word, as a position in the document: after the most
    // letters that fit with the hyphen, keeping at least one letter on each side; -1 when even one does not fit.
    int BreakInLine(const QTextBlock& block, const QTextLine& line, double width, QPaintDevice* device)
    {
        const QString text = block.text();
        const int start = line.textStart();
        const int end = std::min<int>(start + line.textLength(), static_cast<int>(text.size()));
        const double left = line.cursorToX(start);
        QTextCursor cursor(block);
        for (int k = end - 1; k > start; --k) {
            if (!InWord(text.at(k - 1)) || !InWord(text.at(k))) {
                continue;
            }
            cursor.setPosition(block.position() + k);
            const double hyphen = QFontMetricsF(cursor.charFormat().font(), device).horizontalAdvance(u'-');
            if (line.cursorToX(k) - left + hyphen <= width + Slack) {
                return block.position() + k;
            }
        }
        return -1;
    }
} // namespace

QList<double> TextFit::Factors(const QTextDocument& document)
{
    double smallest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const double size = PointSize(it.fragment().charFormat(), document);
            if (size > 0 && (smallest == 0 || size < smallest)) {
                smallest = size;
            }
        }
    }
    QList<double> factors {1.0};
    if (smallest <= FloorPoints) {
        return factors;
    }
    for (double size = std::ceil(smallest * 2) / 2 - 0.5; size > FloorPoints; size -= 0.5) {
        if (size < smallest) {
            factors.append(size / smallest);
        }
    }
    factors.append(FloorPoints / smallest);
    return factors;
}

void TextFit::ScaleFonts(QTextDocument& document, double factor)
{
    struct TSpan
    {
        int Position;
        int Length;
        double Size;
    };

    QList<TSpan> spans;
    QList<std::pair<int, double>> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty line is as high as its block's own format says.
        if (const double size = PointSize(block.charFormat(), document); size > 0) {
            blocks.append({block.position(), size});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (const double size = PointSize(fragment.charFormat(), document); size > 0) {
                spans.append({fragment.position(), fragment.length(), size});
            }
        }
    }
    QTextCursor cursor(&document);
    for (const auto& [position, size] : std::as_const(blocks)) {
        cursor.setPosition(position);
        QTextCharFormat format;
        format.setFontPointSize(size * factor);
        cursor.mergeBlockCharFormat(format);
    }
    for (const TSpan& span : std::as_const(spans)) {
        cursor.setPosition(span.Position);
        cursor.setPosition(span.Position + span.Length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontPointSize(span.Size * factor);
        cursor.mergeCharFormat(format);
    }
    QFont font = document.defaultFont();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
        document.setDefaultFont(font);
    }
}

int TextFit::Hyphenate(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const double width = document.textWidth();
    int breaks = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable()) {
            continue;
        }
        // Each break lays the block out again; the rest of a word may need further breaks on the next lines.
        for (;;) {
            layout->documentSize();
            block = document.findBlock(block.position());
            const QTextLayout* lines = block.layout();
            int position = -1;
            for (int i = 0; lines && position < 0 && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                if (line.naturalTextWidth() > width + Slack) {
                    position = BreakInLine(block, line, width, layout->paintDevice());
                }
            }
            if (position < 0) {
                break;
            }
            QTextCursor cursor(&document);
            cursor.setPosition(position);
            cursor.insertText(QStringLiteral("-") + QChar(QChar::LineSeparator));
            ++breaks;
        }
    }
    layout->documentSize();
    return breaks;
}
