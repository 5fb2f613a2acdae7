#include "foundation/TextFit.h"

#include <algorithm>
#include <cmath>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
