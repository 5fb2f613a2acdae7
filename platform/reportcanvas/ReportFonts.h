#pragma once

#include <QFont>
#include <QString>

#include "platform/reportcanvas/ReportTypes.h"

// Text on the report canvas is measured and drawn at one reference resolution, whatever the device, so that a
// report breaks its lines and fills its cells the same on screen, on paper and in a PDF.
constexpr int ReportReferenceDpi = 1200;

// The vertical measures of a font, inches.
struct TFontLineMetrics
{
    double Ascent = 0;
    double Descent = 0;
    double Leading = 0;

    double Height() const;
};

// The Qt font of a canvas font, sized in pixels of the reference resolution.
QFont ReferenceFont(const TCanvasFont& font);
TFontLineMetrics FontLineMetrics(const TCanvasFont& font);
// The advance of a text, inches.
double ReportTextWidth(const TCanvasFont& font, const QString& text);
