/*
 * Checks what a THistogram draws by recording it on a report canvas and comparing the recorded
 * texts, lines and rectangles with positions worked out from the chart's size and the line height
 * of its title font. The usual path is that Chart builds one filled series, Draw records it and
 * sorts the items by kind, and the expectations index into those lists. Scale ends, minimum and
 * maximum are tested without a canvas, and the last test carries a recorded page on to an image
 * and a PDF.
 */
#include <algorithm>
#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportPdfWriter.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/Histogram.h"
#include "tests/support/EventWait.h"

// The chart as recorded on a report page: its scale, plot area, bars, boxes and labels.
namespace
{
    // Each list keeps the order of drawing, which the tests rely on when they take Lines[0] for an
    // axis or Lines[13] for the first line after the grid.
    struct TDrawn
    {
        QList<TReportText> Texts;
        QList<TReportLine> Lines;
        QList<TReportRect> Rects;
    };

    // Takes the chart by non-const reference because drawing can change it: a widened gap is
    // written back to GapWidth, where tests read it afterwards. Only the first page is read, and
    // items of other kinds are dropped.
    TDrawn Draw(THistogram& chart)
    {
        TReportCanvas canvas;
        canvas.BeginDocument(QStringLiteral("chart"));
        chart.Draw(canvas);
        const TReportDocument document = canvas.EndDocument();
        TDrawn drawn;
        for (const TReportItem& item : document.Pages.first().Items) {
            if (const auto* text = std::get_if<TReportText>(&item)) {
                drawn.Texts << *text;
            } else if (const auto* line = std::get_if<TReportLine>(&item)) {
                drawn.Lines << *line;
            } else if (const auto* rect = std::get_if<TReportRect>(&item)) {
                drawn.Rects << *rect;
            }
        }
        return drawn;
    }

    // The line height the chart works in: that of its title font.
    double LineHeight(const THistogram& chart)
    {
        TReportCanvas canvas;
        canvas.SetFont(chart.TitleFont);
        canvas.SetLineHeightFromFont();
        return canvas.LineHeight();
    }

    // The counts must be declared before the values, since SetData ignores a point or series
    // beyond them. Values go into series 1 alone, from point 1 upwards, each in the palette colour
    // of its point number.
    THistogram Chart(std::initializer_list<double> values, THistType type = htHistogram, int series = 1)
    {
        THistogram chart;
        chart.SetHistType(type);
        chart.SetSeries(series);
        chart.Left = 1;
        chart.Top = 1;
        chart.Width = 6;
        chart.Height = 4;
        chart.GapWidth = 0.01;
        chart.SetPoints(static_cast<int>(values.size()));
        int point = 0;
        for (const double value : values) {
            ++point;
            chart.SetData(1, point, value, THistogram::PaletteColour(point), cbsSolid);
        }
        return chart;
    }

    QStringList TextsIn(const TDrawn& drawn, double size)
    {
        QStringList texts;
        for (const TReportText& text : drawn.Texts) {
            if (text.Font.Size == size) {
                texts << text.Text;
            }
        }
        return texts;
    }
} // namespace

// The scale ends on 1, 2 or 5 times a power of the steps; labels are whole numbers from the top down.
struct TScaleCase
{
    const char* Name;
    double Low;
    double High;
    // Eleven entries for ten steps. With a negative value the scale runs equally far both ways: -3
    // to 7 gives 10 down to -10 in steps of 2.
    QStringList Labels;
};

class HistogramScale : public ::testing::TestWithParam<TScaleCase>
{
};

TEST_P(HistogramScale, EndsAndLabels)
{
    THistogram chart = Chart({GetParam().Low, GetParam().High});
    const TDrawn drawn = Draw(chart);
    EXPECT_EQ(TextsIn(drawn, 8), GetParam().Labels);
}

// A maximum that falls on a possible end keeps it, and one just above moves on: 10 stays at 10
// with steps of 1, while 11 goes to 20 with steps of 2. The low value of 2 in max10 does not lift
// the foot of the scale from 0.
INSTANTIATE_TEST_SUITE_P(
    Chart,
    HistogramScale,
    ::testing::Values(
        TScaleCase {"max37", 0, 37, QStringLiteral("50 45 40 35 30 25 20 15 10 5 0").split(u' ')},
        TScaleCase {"max10", 2, 10, QStringLiteral("10 9 8 7 6 5 4 3 2 1 0").split(u' ')},
        TScaleCase {"max11", 0, 11, QStringLiteral("20 18 16 14 12 10 8 6 4 2 0").split(u' ')},
        TScaleCase {"max120", 0, 120, QStringLiteral("200 180 160 140 120 100 80 60 40 20 0").split(u' ')},
        TScaleCase {"minMinus3", -3, 7, QStringLiteral("10 8 6 4 2 0 -2 -4 -6 -8 -10").split(u' ')}),
    [](const ::testing::TestParamInfo<TScaleCase>& info) { return std::string(info.param.Name); });

TEST(Histogram, ScaleSequenceAndMinMax)
{
    // With ten steps the ends run 10, 20, 50, 100, so 37 goes up to 50, and 500.5 just misses 500
    // and goes to 1000. With five steps they run 5, 10, 25, so 11 passes 10 and lands on 25.
    EXPECT_EQ(THistogram::ScaleEnd(37, 10), 50);
    EXPECT_EQ(THistogram::ScaleEnd(500.5, 10), 1000);
    EXPECT_EQ(THistogram::ScaleEnd(3, 5), 5);
    EXPECT_EQ(THistogram::ScaleEnd(11, 5), 25);
    THistogram chart;
    double min = 0;
    double max = 0;
    chart.GetMinMax(min, max);
    EXPECT_EQ(min, 2147483647);
    EXPECT_EQ(max, -2147483647);
    chart = Chart({4, -2, 9});
    chart.GetMinMax(min, max);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 9);
    // Points and series out of range are ignored.
    chart.SetData(2, 1, 50, 0, cbsSolid);
    chart.SetData(1, 4, 50, 0, cbsSolid);
    chart.GetMinMax(min, max);
    EXPECT_EQ(max, 9);
    chart.SetPoints(1);
    chart.GetMinMax(min, max);
    EXPECT_EQ(min, 0) << "the series never set count as 0";
}

TEST(Histogram, PlotAreaAndBarsCappedAtAFifthOfAnInchWideningTheGap)
{
    THistogram chart = Chart({5, 10});
    chart.VerticalLabels = false;
    const double lh = LineHeight(chart);
    const TDrawn drawn = Draw(chart);
    const double x0 = 1 + 2 * lh;
    const double y0 = 1 + lh;
    const double w = 6 - lh;
    const double h = 4 - 2 * lh;
    // The axes, then eleven grid lines.
    ASSERT_GE(drawn.Lines.size(), 13);
    EXPECT_EQ(drawn.Lines[0].From, QPointF(x0, y0));
    EXPECT_EQ(drawn.Lines[0].To, QPointF(x0, y0 + h));
    EXPECT_EQ(drawn.Lines[1].To, QPointF(x0 + w, y0 + h));
    EXPECT_GT(drawn.Lines[0].Pen.Width, drawn.Lines[2].Pen.Width);
    // Uncapped, each bar would take half of the width left after two gaps of 0.01. What exceeds
    // 0.2 goes into the gap instead, so bar plus gap stays w / 2 and the two slots still fill the
    // plot.
    const double gap = 0.01 + ((w - 2 * 0.01) / 2 - 0.2);
    EXPECT_NEAR(chart.GapWidth, gap, 1e-9);
    ASSERT_EQ(drawn.Rects.size(), 2);
    for (int p = 0; p < 2; ++p) {
        const QRectF bar = drawn.Rects[p].Rect.normalized();
        EXPECT_NEAR(bar.left(), x0 + (0.2 + gap) * p, 1e-9);
        EXPECT_NEAR(bar.width(), 0.2, 1e-9);
        EXPECT_NEAR(bar.bottom(), y0 + h, 1e-9);
        EXPECT_NEAR(bar.top(), y0 + h - (p == 0 ? 5 : 10) * h / 10, 1e-9);
    }
    EXPECT_EQ(drawn.Rects[1].Brush.Color, THistogram::PaletteColour(2));

    // Each title takes its room.
    chart = Chart({5, 10});
    chart.TopTitle = QStringLiteral("Top");
    chart.LeftTitle = QStringLiteral("Left");
    chart.BottomTitle = QStringLiteral("Bottom");
    chart.RightTitle = QStringLiteral("Right");
    const TDrawn titled = Draw(chart);
    // Against the first chart the top edge moves down by two line heights, the bottom up by one
    // and the right in by two. The left moves by four, but this fresh chart also has its value
    // labels on again, so that figure belongs to both changes together.
    const double tx0 = 1 + 6 * lh;
    const double ty0 = 1 + 3 * lh;
    const double th = 4 - 5 * lh;
    EXPECT_EQ(titled.Lines[0].From, QPointF(tx0, ty0));
    EXPECT_EQ(titled.Lines[1].To, QPointF(tx0 + 6 - 7 * lh, ty0 + th));
    const auto left = std::find_if(
        titled.Texts.begin(), titled.Texts.end(), [](const TReportText& text) { return text.Text == u"Left"; });
    ASSERT_NE(left, titled.Texts.end());
    EXPECT_EQ(left->Angle, 90);
    EXPECT_NEAR(left->Origin.x(), 1 + 3 * lh, 1e-9);
    const auto right = std::find_if(
        titled.Texts.begin(), titled.Texts.end(), [](const TReportText& text) { return text.Text == u"Right"; });
    EXPECT_EQ(right, titled.Texts.end()) << "the right title only takes room";
}

TEST(Histogram, CrowdedLabelsAreThinnedAndStaggered)
{
    THistogram chart;
    chart.SetSeries(1);
    chart.Left = 0;
    chart.Top = 0;
    chart.Width = 1.5;
    chart.Height = 3;
    chart.SetPoints(40);
    for (int p = 1; p <= 40; ++p) {
        chart.SetData(1, p, p, 0, cbsSolid);
        chart.SetLabel(p, QString::number(p));
    }
    const double lh = LineHeight(chart);
    const double axis = lh + 3 - 2 * lh;
    const TDrawn drawn = Draw(chart);
    QList<TReportText> labels;
    for (const TReportText& text : drawn.Texts) {
        // Below the value axis's lowest label.
        if (text.Origin.y() > axis + 0.25) {
            labels << text;
        }
    }
    ASSERT_GE(labels.size(), 4);
    EXPECT_LT(labels.size(), 40) << "not every point is labelled";
    // The first two labels set the step and the rest must follow it, beginning with point 1: a
    // step of 3 would give 1, 4, 7 and so on.
    const int step = labels[1].Text.toInt() - labels[0].Text.toInt();
    EXPECT_GT(step, 1);
    for (int k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k].Text.toInt(), 1 + k * step);
        // Two levels, the upper one first.
        EXPECT_NEAR(labels[k].Origin.y(), axis + (k % 2 == 0 ? 0.3 : 0.4), 1e-9);
    }
    // On one level the labels keep clear of each other.
    for (int k = 2; k < labels.size(); ++k) {
        EXPECT_GT(labels[k].Origin.x() - labels[k - 2].Origin.x(), 0.1);
    }
}

TEST(Histogram, BoxFromItsFiveSeries)
{
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);
    THistogram chart;
    // Setting the type before there is a series passes without a prompt. The check for five comes
    // with SetSeries, so the 4 prompts once and the 5 leaves the count at 1.
    chart.SetHistType(htBoxWhisker);
    EXPECT_EQ(prompt.Count(), 0) << "no series yet";
    chart.SetSeries(4);
    EXPECT_EQ(prompt.LastText(), QStringLiteral("Must have 5 data series for a box-whisker plot"));
    chart.SetSeries(5);
    EXPECT_EQ(prompt.Count(), 1);
    chart.Left = 0;
    chart.Top = 0;
    chart.Width = 4;
    chart.Height = 4;
    chart.VerticalLabels = false;
    chart.GapWidth = 0.01;
    chart.SetPoints(1);
    const double values[] = {8, 6, 5, 3, 1};
    for (int series = 1; series <= 5; ++series) {
        chart.SetData(series, 1, values[series - 1], qRgb(0, 128, 0), cbsSolid);
    }
    const double lh = LineHeight(chart);
    const double y0 = lh;
    const double h = 4 - 2 * lh;
    // Page y grows downwards, so a value is taken off the foot of the plot. The highest value, 8,
    // puts the scale end at 10, hence the division by 10.
    const auto y = [&](double value) { return y0 + h - value * h / 10; };
    const TDrawn drawn = Draw(chart);
    ASSERT_EQ(drawn.Rects.size(), 1);
    const QRectF box = drawn.Rects[0].Rect.normalized();
    EXPECT_NEAR(box.top(), y(6), 1e-9);
    EXPECT_NEAR(box.bottom(), y(3), 1e-9);
    EXPECT_NEAR(box.width(), 0.2, 1e-9);
    EXPECT_EQ(drawn.Rects[0].Brush.Color, qRgb(0, 128, 0));
    // The middle line and the whisker ends across the box, the whisker through its middle: after the 13 axis and
    // grid lines.
    ASSERT_EQ(drawn.Lines.size(), 13 + 4);
    const double middle = box.center().x();
    EXPECT_NEAR(drawn.Lines[13].From.y(), y(5), 1e-9);
    EXPECT_NEAR(drawn.Lines[14].From.y(), y(1), 1e-9);
    EXPECT_NEAR(drawn.Lines[15].From.y(), y(8), 1e-9);
    EXPECT_NEAR(drawn.Lines[16].From.x(), middle, 1e-9);
    EXPECT_NEAR(drawn.Lines[16].From.y(), y(8), 1e-9);
    EXPECT_NEAR(drawn.Lines[16].To.y(), y(1), 1e-9);
}

TEST(Histogram, LabelsOnTheBoundariesLeaveTheLastPointUndrawn)
{
    // With labels on the boundaries, three points make two slots. The third point gets no bar, but
    // its label 12 closes the axis.
    THistogram chart = Chart({3, 4, 0});
    chart.CentreXLabel = false;
    chart.VerticalLabels = false;
    chart.VaryXLabels = false;
    for (int p = 1; p <= 3; ++p) {
        chart.SetLabel(p, QString::number(p + 9));
    }
    const TDrawn drawn = Draw(chart);
    ASSERT_EQ(drawn.Rects.size(), 2);
    const QStringList labels = TextsIn(drawn, 8);
    EXPECT_EQ(labels, (QStringList {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
    // Each label's tick stands on the left edge of its slot, half a gap before the bar.
    const double barLeft = drawn.Rects[1].Rect.normalized().left();
    // Uses GapWidth as Draw left it, already widened by the bar cap, because the slot's edge
    // depends on the gap really drawn.
    const auto tick = std::find_if(drawn.Lines.begin(), drawn.Lines.end(), [&](const TReportLine& line) {
        return line.From.x() == line.To.x() && std::abs(line.From.x() - (barLeft - chart.GapWidth / 2)) < 1e-9;
    });
    EXPECT_NE(tick, drawn.Lines.end());
}

TEST(Histogram, WithoutASlotOnlyTheAxesAndTitles)
{
    // Two ways to have no slot: a centred chart without points, and a chart with boundary labels
    // and a single point, since one boundary encloses nothing. The grid falls away too.
    for (const bool centred : {true, false}) {
        THistogram chart = Chart({});
        chart.TopTitle = QStringLiteral("Nothing");
        if (!centred) {
            chart = Chart({5});
            chart.TopTitle = QStringLiteral("Nothing");
            chart.CentreXLabel = false;
        }
        const TDrawn drawn = Draw(chart);
        EXPECT_EQ(drawn.Lines.size(), 2);
        EXPECT_TRUE(drawn.Rects.isEmpty());
        EXPECT_EQ(TextsIn(drawn, 10), QStringList {QStringLiteral("Nothing")});
    }
}

TEST(Histogram, RendersToAnImageAndAPdf)
{
    THistogram chart = Chart({3, 7, 12, 5, 1});
    chart.TopTitle = QStringLiteral("Station 1 - History");
    chart.LeftTitle = QStringLiteral("No. of Candidates");
    chart.BottomTitle = QStringLiteral("Count: 28, Mean: 6.1, SD: 2.3");
    for (int p = 1; p <= 5; ++p) {
        chart.SetLabel(p, QString::number(p + 10));
    }
    TReportCanvas canvas;
    canvas.BeginDocument(QStringLiteral("chart"));
    chart.Draw(canvas);
    const TReportDocument document = canvas.EndDocument();

    const QImage image = ReportPageImage(document.Pages.first(), 50);
    ASSERT_FALSE(image.isNull());
    // Some bars are filled in colour.
    bool coloured = false;
    for (int y = 0; y < image.height() && !coloured; y += 2) {
        for (int x = 0; x < image.width() && !coloured; x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            // Black, white and grey have a saturation of 0, so anything drawn in them cannot pass
            // this test.
            coloured = pixel.saturation() > 100;
        }
    }
    EXPECT_TRUE(coloured);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    {
        // The inner scope closes the file before pdftotext reads it; while the QFile is open, its
        // last bytes may still be in the buffer.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        WriteReportPdf(document, out, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not be started, so the test needs
    // pdftotext installed, and pdftoppm below.
    ASSERT_TRUE(text.waitForFinished(TestSupport::EventWaitMs));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Station 1 - History")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Count: 28, Mean: 6.1, SD: 2.3")));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"),
                  QStringLiteral("-r"),
                  QStringLiteral("30"),
                  file,
                  dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(raster.waitForFinished(TestSupport::EventWaitMs));
    EXPECT_EQ(raster.exitCode(), 0);
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("page-1.png"))).isNull());
}
