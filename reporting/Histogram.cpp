/*
 * Holds chart points and draws them as bars or box-and-whisker figures on a report canvas. Callers
 * set the type, series count and point count first, since SetData drops values outside both
 * counts, then fill in values and labels and call Draw. Draw takes the room for titles and labels
 * off the outer rectangle, derives bar width and value scale from what is left and from the data,
 * and then paints axes, grid, bars and labels. One linear mapping turns values into page
 * positions, with y growing down the page.
 */
#include "reporting/Histogram.h"

#include <algorithm>
#include <cmath>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/Rounding.h"
#include "model/ModelPrompt.h"

namespace
{
    constexpr double MaxBarWidth = 0.2;
    constexpr double TickLength = 0.2;
    constexpr double BottomTitleDrop = 0.75;
    constexpr double ThickPen = 0.02;
    // SetSeries compares with less-than, so the tenth slot of PointData is never filled and stays
    // 0.
    constexpr int MaxSeries = 10;
    constexpr int BoxSeries = 5;

    // The 16 colours of the classic display palette.
    constexpr QRgb Palette[16] = {
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    };

    void SelectPen(TReportCanvas& rep, double width)
    {
        rep.SetPen(TCanvasPen {qRgb(0, 0, 0), cpsSolid, width});
    }
} // namespace

THistType THistogram::HistType() const
{
    return fHistType;
}

void THistogram::SetHistType(THistType value)
{
    fHistType = value;
    // Without a series count the check is skipped, so the type can be chosen first without a
    // message.
    if (fSeries != 0) {
        CheckBoxSeries();
    }
}

int THistogram::Points() const
{
    return static_cast<int>(fData.size());
}

void THistogram::SetPoints(int value)
{
    fData.resize(static_cast<std::size_t>(std::max(0, value)));
}

int THistogram::Series() const
{
    return fSeries;
}

void THistogram::SetSeries(int value)
{
    // A count of 10 or more leaves the former count in place.
    if (value < MaxSeries) {
        fSeries = value;
    }
    CheckBoxSeries();
}

void THistogram::CheckBoxSeries() const
{
    if (fHistType == htBoxWhisker && fSeries != BoxSeries) {
        PromptInformation(QStringLiteral("Must have 5 data series for a box-whisker plot"));
    }
}

void THistogram::SetData(int series, int point, double value, QRgb colour, TCanvasBrushStyle style)
{
    if (point < 1 || point > Points() || series < 1 || series > fSeries) {
        return;
    }
    THistData& data = fData[static_cast<std::size_t>(point - 1)];
    data.PointData[static_cast<std::size_t>(series - 1)] = value;
    // The fill belongs to the whole point, so the last series set decides the colour and style of
    // all its bars.
    data.PointColour = colour;
    data.PointStyle = style;
}

void THistogram::SetLabel(int point, const QString& value)
{
    // An unknown point makes at() throw std::out_of_range, unlike SetData, which ignores it; point
    // 0 wraps to a huge index and throws too.
    fData.at(static_cast<std::size_t>(point - 1)).PointLabel = value;
}

const THistData& THistogram::Data(int point) const
{
    return fData.at(static_cast<std::size_t>(point - 1));
}

void THistogram::GetMinMax(double& min, double& max) const
{
    min = 2147483647;
    max = -2147483647;
    for (const THistData& data : fData) {
        // All ten slots are read, whatever the series count. The tenth is always 0, so with at
        // least one point min is never above 0 and max never below it.
        for (const double value : data.PointData) {
            min = std::min(min, value);
            max = std::max(max, value);
        }
    }
}

QRgb THistogram::PaletteColour(int index)
{
    // Adding 16 before the second modulo keeps negative indexes in range: -1 gives (-1 + 16) % 16
    // = 15.
    return Palette[((index % 16) + 16) % 16];
}

double THistogram::ScaleEnd(double value, int steps)
{
    constexpr double Multipliers[3] = {1, 2, 5};
    // The sequence passes every finite value long before the limit; the limit only ends the search for a value it
    // never passes (one step, or an infinite value).
    double end = steps;
    // With 10 steps the ends tried are 10, 20, 50, 100, 200 and so on, so 37 gives 50 and 120
    // gives 200. The integer division k / 3 raises the power after every third try.
    for (int k = 1; k < 3000 && end < value; ++k) {
        end = std::pow(static_cast<double>(steps), k / 3 + 1) * Multipliers[k % 3];
    }
    return end;
}

void THistogram::Draw(TReportCanvas& rep)
{
    rep.SetLineHeightFromFont();
    rep.SetFont(TitleFont);
    rep.NewLine();
    const double lh = rep.LineHeight();

    double x0 = Left + 2 * lh;
    double y0 = Top + lh;
    double w = Width - lh;
    double h = Height - 2 * lh;
    if (!LeftTitle.isEmpty()) {
        x0 += 2 * lh;
        w -= 2 * lh;
    }
    if (VerticalLabels) {
        x0 += 2 * lh;
        w -= 2 * lh;
    }
    if (!RightTitle.isEmpty()) {
        w -= 2 * lh;
    }
    if (!TopTitle.isEmpty()) {
        y0 += 2 * lh;
        h -= lh;
    }
    if (!BottomTitle.isEmpty()) {
        h -= 2 * lh;
    }

    const int points = Points();
    // When labels mark boundaries, n points enclose n - 1 bars: 11 points give 10 slots.
    const int slotCount = CentreXLabel ? points : points - 1;
    const int series = std::max(fSeries, 1);

    SelectPen(rep, ThickPen);
    rep.Line(x0, y0, x0, y0 + h);
    rep.Line(x0, y0 + h, x0 + w, y0 + h);
    SelectPen(rep, 0);

    rep.SetFont(TitleFont);
    if (!BottomTitle.isEmpty()) {
        rep.SetYPos(y0 + h + BottomTitleDrop);
        rep.PrintCenter(BottomTitle, x0 + w / 2);
    }
    if (!TopTitle.isEmpty()) {
        rep.SetYPos(Top + lh);
        rep.PrintCenter(TopTitle, x0 - lh + w / 2);
    }
    if (!LeftTitle.isEmpty()) {
        rep.PrintRotated(LeftTitle, Left + 3 * lh, y0 + h / 2 + rep.TextWidth(LeftTitle) / 2, 90);
    }
    // Without a slot the bar width below would divide by zero, and an empty chart has no last
    // point for fData.back().
    if (slotCount <= 0) {
        return;
    }

    double barWidth = (w - slotCount * GapWidth) / slotCount;
    if (fHistType == htHistogram) {
        barWidth /= series;
    }
    // Width over the limit goes to the gap, so with one series the spacing stays the same: w = 3,
    // 5 slots and gap 0.01 give a bar of 0.59, which becomes bar 0.2 and gap 0.4.
    if (barWidth > MaxBarWidth) {
        GapWidth += barWidth - MaxBarWidth;
        barWidth = MaxBarWidth;
    }

    double dataMin = 0;
    double dataMax = 0;
    GetMinMax(dataMin, dataMax);
    const int steps = std::max(VerticalSteps, 1);
    // A fixed end of 0 means automatic. ScaleEnd returns no less than the step count here, so data
    // that is all 0 still gets a range to divide by.
    const double max = FixedMax != 0 ? FixedMax : ScaleEnd(dataMax, steps);
    const double min = FixedMin != 0 || dataMin >= 0 ? FixedMin : -ScaleEnd(-dataMin, steps);
    const double stepValue = (max - min) / steps;
    const double yPerUnit = h / (max - min);
    const double stepHeight = h / steps;

    rep.SetFont(LabelFont);
    for (int i = 0; i <= steps; ++i) {
        const double y = y0 + i * stepHeight;
        rep.Line(x0, y, x0 + w, y);
        if (VerticalLabels && i % std::max(SkipVert, 1) == 0) {
            rep.SetYPos(y + lh / 2);
            rep.PrintRight(QString::number(RoundHalfEvenToInt((steps - i) * stepValue + min)), x0 - lh);
        }
    }

    // The last label's width stands for all, measured in the LabelFont set above. At width 0.5 and
    // spacing 0.2 every third point would be labelled (2 + 1); staggering halves that to 1, so
    // every point is.
    const double labelWidth = rep.TextWidth(fData.back().PointLabel + QStringLiteral("  "));
    int labelStep = static_cast<int>(std::trunc(labelWidth / (barWidth + GapWidth))) + 1;
    if (VaryXLabels) {
        labelStep /= 2;
    }
    // Halving a step of 1 gives 0, which would break the modulo in label.
    labelStep = std::max(labelStep, 1);
    const double labelOffset = CentreXLabel ? barWidth / 2 : -GapWidth / 2;
    // Staggered labels take turns on two levels, starting on the upper one.
    double drop = 1.0;
    bool lower = true;
    const auto yOf = [&](double value) { return y0 + h - (value - min) * yPerUnit; };

    const auto label = [&](int p, double x1) {
        const QString& text = fData[static_cast<std::size_t>(p)].PointLabel;
        if (p % labelStep != 0 || text.isEmpty()) {
            return;
        }
        rep.Line(x1 + labelOffset, y0 + h, x1 + labelOffset, y0 + h + TickLength);
        // The brush stays white after a label, so each bar or box has to set its own again.
        rep.SetBrush(TCanvasBrush {qRgb(255, 255, 255), cbsSolid});
        if (VaryXLabels) {
            lower = !lower;
            drop = lower ? 0.4 : 0.3;
        }
        rep.SetYPos(y0 + h + drop);
        rep.PrintCenter(text, x1 + labelOffset);
    };

    for (int p = 0; p < points; ++p) {
        const THistData& data = fData[static_cast<std::size_t>(p)];
        // In boundary mode the last point only closes the axis: it gets a label but no bar.
        const bool drawn = p < points - 1 || CentreXLabel;
        if (fHistType == htHistogram) {
            for (int k = 1; k <= fSeries; ++k) {
                const double x1 = x0 + (fSeries * barWidth + GapWidth) * p + barWidth * (k - 1);
                if (drawn) {
                    rep.SetBrush(TCanvasBrush {data.PointColour, data.PointStyle});
                    // Bars stand on the bottom edge of the plot, which is the value min.
                    rep.Rectangle(x1, yOf(data.PointData[static_cast<std::size_t>(k - 1)]), x1 + barWidth, y0 + h);
                }
                label(p, x1);
            }
            continue;
        }
        const double x1 = x0 + (barWidth + GapWidth) * p + std::abs(barWidth - GapWidth) / 2;
        const double x2 = x1 + barWidth;
        if (drawn) {
            rep.SetBrush(TCanvasBrush {data.PointColour, data.PointStyle});
            rep.Rectangle(x1, yOf(data.PointData[1]), x2, yOf(data.PointData[3]));
            SelectPen(rep, ThickPen);
            rep.Line(x1, yOf(data.PointData[2]), x2, yOf(data.PointData[2]));
            rep.Line(x1, yOf(data.PointData[4]), x2, yOf(data.PointData[4]));
            rep.Line(x1, yOf(data.PointData[0]), x2, yOf(data.PointData[0]));
            // Drawn after the filled box, so the whisker line runs across it; the thin pen is then
            // restored for the label tick and the next box outline.
            rep.Line((x1 + x2) / 2, yOf(data.PointData[0]), (x1 + x2) / 2, yOf(data.PointData[4]));
            SelectPen(rep, 0);
        }
        label(p, x1);
    }
}
