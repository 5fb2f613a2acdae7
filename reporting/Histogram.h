#pragma once

#include <array>
#include <vector>

#include <QString>

#include "platform/reportcanvas/ReportTypes.h"

class TReportCanvas;

enum THistType : int
{
    htHistogram,
    htBoxWhisker
};

// One point of a chart: its label under the axis, up to ten series values and the fill of its bars or box.
struct THistData
{
    QString PointLabel;
    std::array<double, 10> PointData {};
    QRgb PointColour = qRgb(0, 0, 0);
    TCanvasBrushStyle PointStyle = cbsSolid;
};

// One bar chart or box-and-whisker chart drawn into a rectangle of a report page (inches): a value axis whose scale
// ends on 1, 2 or 5 times a power of the number of grid steps, grid lines with whole-number labels, titles on up to
// four sides, a bar per series (or a box) for every point and the point labels under the axis, thinned and
// staggered where they would crowd. A box takes five series: the whisker ends (1 and 5), the box edges (2 and 4)
// and its middle line (3).
class THistogram final
{
public:
    THistogram() = default;

    THistType HistType() const;
    // A box-whisker chart with other than 0 or 5 series says so.
    void SetHistType(THistType value);
    int Points() const;
    // New points are zeroed; points beyond the count are dropped.
    void SetPoints(int value);
    int Series() const;
    // Up to 9 series are taken; a box-whisker chart with other than 5 says so.
    void SetSeries(int value);
    // Point and series count from 1; anything out of range is ignored.
    void SetData(int series, int point, double value, QRgb colour, TCanvasBrushStyle style);
    // The label of an existing point (from 1).
    void SetLabel(int point, const QString& value);
    const THistData& Data(int point) const;
    // The smallest and largest of every series value of every point; without points 2147483647 and -2147483647.
    void GetMinMax(double& min, double& max) const;
    // Draws the chart. A chart without a slot for a point gets its axes and titles only. A gap widened so that the
    // bars keep their width limit stays widened.
    void Draw(TReportCanvas& rep);

    // The colour of palette entry index mod 16.
    static QRgb PaletteColour(int index);
    // The scale's end at or above the value: the first of 1, 2 and 5 times steps^(1, 2, ...).
    static double ScaleEnd(double value, int steps);

    TCanvasFont LabelFont {DefaultReportFont, 8};
    TCanvasFont TitleFont {DefaultReportFont, 10};
    double Top = 0;
    double Left = 0;
    double Width = 0;
    double Height = 0;
    bool VerticalLabels = true;
    bool VaryXLabels = true;
    int VerticalSteps = 10;
    double FixedMax = 0;
    double FixedMin = 0;
    // Every n-th grid line is labelled.
    int SkipVert = 1;
    // Labels centred under the bars; otherwise on the boundaries between points, the last point left undrawn.
    bool CentreXLabel = true;
    QString TopTitle;
    QString LeftTitle;
    QString RightTitle;
    QString BottomTitle;
    double GapWidth = 0;
    // Kept with the chart; not drawn.
    bool Ctl3D = false;
    int Depth = 0;

private:
    void CheckBoxSeries() const;

    THistType fHistType = htHistogram;
    std::vector<THistData> fData;
    int fSeries = 0;
};
