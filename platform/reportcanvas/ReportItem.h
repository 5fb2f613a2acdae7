#pragma once

#include <variant>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "platform/reportcanvas/ReportTypes.h"

// One drawing of a recorded report page. Positions are inches from the paper's top-left corner.

// A text whose baseline starts at the origin; an angle (degrees, counter-clockwise) turns it about the origin.
struct TReportText
{
    QPointF Origin;
    QString Text;
    TCanvasFont Font;
    double Angle = 0;

    bool operator==(const TReportText&) const = default;
};

struct TReportLine
{
    QPointF From;
    QPointF To;
    TCanvasPen Pen;

    bool operator==(const TReportLine&) const = default;
};

// A rectangle outlined with the pen (none with a clear pen) and filled with the brush (none with a clear brush).
struct TReportRect
{
    QRectF Rect;
    TCanvasPen Pen;
    TCanvasBrush Brush;

    bool operator==(const TReportRect&) const = default;
};

// The ellipse inside a rectangle, outlined and filled like a rectangle.
struct TReportEllipse
{
    QRectF Rect;
    TCanvasPen Pen;
    TCanvasBrush Brush;

    bool operator==(const TReportEllipse&) const = default;
};

// The shade of a tab cell: painted under every other drawing of its page, so that a shaded row never covers
// the box lines of the rows beside it.
struct TReportShade
{
    QRectF Rect;
    QRgb Color = qRgb(255, 255, 255);

    bool operator==(const TReportShade&) const = default;
};

// A picture stretched over a rectangle, kept as PNG.
struct TReportImage
{
    QRectF Rect;
    QByteArray Png;

    bool operator==(const TReportImage&) const = default;
};

using TReportItem = std::variant<TReportText, TReportLine, TReportRect, TReportEllipse, TReportShade, TReportImage>;
