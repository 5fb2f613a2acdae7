#pragma once

#include <functional>

#include <QColor>
#include <QString>

// The drawing settings of the report canvas. Lengths are in inches, font sizes in points; colours are RGB.

// Told the number of each page (counted from 1) as an output takes it.
using TReportPageEvent = std::function<void(int page)>;

enum TReportOrientation
{
    roPortrait,
    roLandscape,
};

// Where a text stands against its position or inside its cell.
enum TPrintJustify
{
    pjLeft,
    pjCenter,
    pjRight,
    // Left and right edges both reached by widening the blanks (a single word stays left).
    pjBlock,
};

// The edges of a tab cell that are drawn with the current pen; bits combine.
enum TBoxLine
{
    bxNone = 0,
    bxLeft = 1,
    bxRight = 2,
    bxTop = 4,
    bxBottom = 8,
    bxAll = 15,
};

using TBoxLines = int;

enum TCanvasPenStyle
{
    cpsSolid,
    cpsDot,
    cpsDash,
    cpsClear,
};

enum TCanvasBrushStyle
{
    cbsSolid,
    cbsClear,
    cbsHorizontal,
    cbsVertical,
    cbsFDiagonal,
    cbsBDiagonal,
    cbsCross,
    cbsDiagCross,
};

struct TCanvasPen
{
    QRgb Color = qRgb(0, 0, 0);
    TCanvasPenStyle Style = cpsSolid;
    // 0 draws the thinnest line the device can show.
    double Width = 0;

    bool operator==(const TCanvasPen&) const = default;
};

struct TCanvasBrush
{
    QRgb Color = qRgb(255, 255, 255);
    TCanvasBrushStyle Style = cbsSolid;

    bool operator==(const TCanvasBrush&) const = default;
};

// The typeface of every report, unless a report chooses another for some of its text.
inline const QString DefaultReportFont = QStringLiteral("Arial");

struct TCanvasFont
{
    QString Name = DefaultReportFont;
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QRgb Color = qRgb(0, 0, 0);

    bool operator==(const TCanvasFont&) const = default;
};

// The grey of a shade given in per cent of black: 0 is white, 100 black.
QRgb ShadeColor(int percent);
