#include "platform/reportcanvas/ReportFonts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetricsF>

namespace
{
    // The metrics of the font measured last: reports measure long runs of text in one font.
    const QFontMetricsF& Metrics(const TCanvasFont& font)
    {
        thread_local TCanvasFont cachedFont;
        thread_local std::optional<QFontMetricsF> cached;
        if (!cached || !(cachedFont == font)) {
            cached.emplace(ReferenceFont(font));
            cachedFont = font;
        }
        return *cached;
    }
} // namespace

double TFontLineMetrics::Height() const
{
    return Ascent + Descent + Leading;
}

QFont ReferenceFont(const TCanvasFont& font)
{
    QFont result(font.Name);
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * ReportReferenceDpi / 72.0))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    // Unhinted outlines scale linearly, so the advances measured here hold on every device.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(true);
    return result;
}

TFontLineMetrics FontLineMetrics(const TCanvasFont& font)
{
    const QFontMetricsF& metrics = Metrics(font);
    return {metrics.ascent() / ReportReferenceDpi,
            metrics.descent() / ReportReferenceDpi,
            std::max(0.0, metrics.leading()) / ReportReferenceDpi};
}

double ReportTextWidth(const TCanvasFont& font, const QString& text)
{
    return Metrics(font).horizontalAdvance(text) / ReportReferenceDpi;
}
