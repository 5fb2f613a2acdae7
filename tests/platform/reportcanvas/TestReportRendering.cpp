/*
 * Renders the sample report to PDF and to images and checks what actually appears. The PDF tests
 * read the file back with pdfinfo and pdftotext; the image test probes single pixels, edges and
 * bands of ink at two resolutions. Its probe points come from the constants in TSampleReport and
 * from the positions that Build recorded, so a change to the sample's layout can move them onto
 * text or lines. The image helpers take inches and turn them into pixels with the resolution.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "SampleReport.h"
#include "tests/support/EventWait.h"

namespace
{
    QString RunTool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // The exit code means something only once the process has finished, so the wait comes
        // first. A failure is recorded with the tool's own error text, and the caller goes on with
        // an empty string.
        if (!process.waitForFinished(TestSupport::EventWaitMs) || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    int Grey(const QImage& image, double x, double y, int dpi)
    {
        return qGray(image.pixel(int(x * dpi), int(y * dpi)));
    }

    // The darkest pixel within a pixel of the point: a hairline may fall on either side of an edge.
    int DarkestNear(const QImage& image, double x, double y, int dpi)
    {
        // Looks at a square of three by three pixels: x = 2.5 at 96 dpi is column 240, so columns
        // 239 to 241 count. The point must lie at least one pixel inside the image.
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                darkest = std::min(darkest, qGray(image.pixel(int(x * dpi) + dx, int(y * dpi) + dy)));
            }
        }
        return darkest;
    }

    // The bands of pixel rows holding ink between two x positions, as (first row, last row).
    QList<QPair<int, int>> InkBands(const QImage& image, double left, double right, double top, double bottom, int dpi)
    {
        // A row has ink as soon as one pixel is darker than 128, so the light 15 % shade does not
        // count. Bands are separated by at least one row without ink, which makes each line of
        // text one band as long as its letters do not touch the next line.
        QList<QPair<int, int>> bands;
        bool inBand = false;
        for (int y = int(top * dpi); y < int(bottom * dpi); ++y) {
            bool ink = false;
            for (int x = int(left * dpi); x < int(right * dpi) && !ink; ++x) {
                ink = qGray(image.pixel(x, y)) < 128;
            }
            if (ink && !inBand) {
                bands.append({y, y});
            } else if (ink) {
                bands.last().second = y;
            }
            // Remembered for the next row: ink after a blank row opens a band, ink after ink only
            // moves the end of the last one.
            inBand = ink;
        }
        return bands;
    }

    // The rightmost inked column of a band of rows.
    int RightmostInk(const QImage& image, const QPair<int, int>& band)
    {
        // Searches column by column from the right edge of the whole image, so the first hit is
        // the answer, but anything else printed to the right of the band would be found instead. A
        // band without ink gives -1.
        for (int x = image.width() - 1; x >= 0; --x) {
            for (int y = band.first; y <= band.second; ++y) {
                if (qGray(image.pixel(x, y)) < 128) {
                    return x;
                }
            }
        }
        return -1;
    }
} // namespace

TEST(ReportRendering, PdfHasThePagesTheirSizesAndTheTextInOrder)
{
    const TSampleReport sample = TSampleReport::Build();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sample.pdf"));
    {
        // The writer completes the file when it is destroyed, so this block has to end before a
        // tool opens the PDF.
        QPdfWriter writer(file);
        writer.setTitle(sample.Document.Title);
        RenderReport(sample.Document, writer);
    }
    const QString info =
        RunTool(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), file});
    // Captures the page number, the width and the height; the matches come in page order.
    const QRegularExpression size(QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+) pts"));
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        sizes.append(QSizeF(match.captured(2).toDouble(), match.captured(3).toDouble()));
    }
    ASSERT_EQ(sizes.size(), 2) << info.toStdString();
    // A4 is 595 x 842 points; the second page is landscape.
    EXPECT_NEAR(sizes[0].width(), 595.3, 1);
    EXPECT_NEAR(sizes[0].height(), 841.9, 1);
    EXPECT_NEAR(sizes[1].width(), 841.9, 1);
    EXPECT_NEAR(sizes[1].height(), 595.3, 1);
    EXPECT_TRUE(info.contains(QStringLiteral("Canvas Sample")));

    const QString text = RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    qsizetype at = 0;
    for (const QString& expected : {QStringLiteral("Sample page 1"),
                                    QStringLiteral("Row 0"),
                                    QStringLiteral("centred"),
                                    QStringLiteral("Row 5"),
                                    QStringLiteral("Page 1"),
                                    QStringLiteral("Sample page 2"),
                                    QStringLiteral("Landscape body"),
                                    QStringLiteral("Page 2")}) {
        // Each search starts behind the previous hit, so a text that exists but stands too early
        // counts as missing. "Page 1" is the footer: the header has a small p and does not match.
        const qsizetype found = text.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " missing or out of order in:\n" << text.toStdString();
        at = found + expected.size();
    }
    // These two only have to be present; their place among the other texts is left open.
    EXPECT_TRUE(text.contains(QStringLiteral("Rotated title")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hand hygiene")));
}

TEST(ReportRendering, PreviewImagesShowShadesBoxesAndTheSameLineBreaks)
{
    const TSampleReport sample = TSampleReport::Build();
    const TReportPage& page = sample.Document.Pages.first();
    using S = TSampleReport;
    // Half a row below the row's top edge keeps the probe away from the horizontal lines: for row
    // 2 it is TableTop + 2.5 * 0.25.
    const auto rowMiddle = [&](int row) { return sample.TableTop + (row + 0.5) * S::RowHeight; };
    const double tableBottom = sample.TableTop + S::Rows * S::RowHeight;
    int lines[2] = {};
    // 96 and 300 dpi stand for a coarse and a fine image of the same page; the line breaks must
    // not depend on the choice.
    for (const int dpi : {96, 300}) {
        SCOPED_TRACE(dpi);
        const QImage image = ReportPageImage(page, dpi);
        // Sizes are rounded, not cut: 8.27 inches at 96 dpi are 793.92 and give 794 pixels.
        ASSERT_EQ(image.width(), qRound(8.27 * dpi));
        ASSERT_EQ(image.height(), qRound(11.69 * dpi));

        // Rows 1, 3, 5 are shaded 15 % (grey 217), rows 0, 2, 4 white; the third column has its own shade.
        EXPECT_EQ(Grey(image, 2.3, rowMiddle(0), dpi), 255);
        // A shade of 15 % leaves 85 % of 255, which is 216.75. The probes at 2.3 and 4.3 stand
        // beside the cell texts, since the first column is left-aligned and the third
        // right-aligned.
        EXPECT_NEAR(Grey(image, 2.3, rowMiddle(1), dpi), 217, 2);
        EXPECT_NEAR(Grey(image, 4.3, rowMiddle(0), dpi), 217, 2);
        // Row and column shade do not add up: the cell is as light as in the unshaded row.
        EXPECT_NEAR(Grey(image, 4.3, rowMiddle(1), dpi), 217, 2);

        // Box edges: the row lines and the full box's sides; a shaded row never hides the line above it.
        EXPECT_LT(DarkestNear(image, S::Column2, rowMiddle(2), dpi), 100);
        EXPECT_LT(DarkestNear(image, S::TableRight, rowMiddle(3), dpi), 100);
        EXPECT_LT(DarkestNear(image, 1.5, sample.TableTop + S::RowHeight, dpi), 100);
        // The first column is open at the bottom (the shaded last row ends there); the others are boxed.
        EXPECT_GT(DarkestNear(image, 1.5, tableBottom, dpi), 200);
        // At x = 3.0 the probe is in the second column, whose full box includes the bottom edge.
        EXPECT_LT(DarkestNear(image, 3.0, tableBottom, dpi), 100);

        // The dotted line is broken; the filled circle is solid inside and ends at its radius.
        int dark = 0;
        const int from = int(S::Column1 * dpi);
        const int to = int(7.5 * dpi);
        for (int x = from; x < to; ++x) {
            dark += qGray(image.pixel(x, int(S::DottedY * dpi))) < 128;
        }
        // Both bounds are needed: a missing line fails the lower one and an unbroken line the
        // upper one. At 96 dpi the line covers 672 pixels, of which more than 134 and fewer than
        // 537 must be dark.
        EXPECT_GT(dark, (to - from) / 5);
        EXPECT_LT(dark, (to - from) * 4 / 5);
        EXPECT_LT(Grey(image, S::CircleX, S::CircleY, dpi), 50);
        // This point lies 0.05 inch outside the circle, at x = 6.75, and must still be white
        // paper.
        EXPECT_EQ(Grey(image, S::CircleX + S::CircleRadius + 0.05, S::CircleY, dpi), 255);

        // The memo's lines at this resolution: as many ink bands as recorded lines, the justified ones
        // reaching the right bound.
        const QList<QPair<int, int>> bands = InkBands(
            image, S::MemoStart, S::MemoEnd + 0.1, sample.MemoTop, sample.MemoTop + sample.MemoLines * 0.25, dpi);
        lines[dpi == 96 ? 0 : 1] = int(bands.size());
        ASSERT_EQ(bands.size(), sample.MemoLines);
        // The last letter may end slightly before the bound, so two pixels and a hundredth of an
        // inch are allowed, about 0.03 inch at 96 dpi.
        EXPECT_NEAR(RightmostInk(image, bands.first()) / double(dpi), S::MemoEnd, 2.0 / dpi + 0.01);
        // The last line ends its paragraph and is not spread, so it stops well short of the bound.
        EXPECT_LT(RightmostInk(image, bands.last()) / double(dpi), S::MemoEnd - 0.5);
    }
    EXPECT_EQ(lines[0], lines[1]);
    // The text has only two paragraphs, so four lines prove that it was wrapped and that the
    // comparison of line breaks has something to compare.
    EXPECT_GE(sample.MemoLines, 4);
}

TEST(ReportRendering, PageRangeIsCutToThePagesThereAre)
{
    const TSampleReport sample = TSampleReport::Build();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("second.pdf"));
    {
        QPdfWriter writer(file);
        // The end of the range lies far behind the last page and is cut back to it, which leaves
        // page 2 alone.
        RenderReport(sample.Document, writer, 2, 99999);
    }
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n")))) << info.toStdString();
    // The word appears only in the body of the second page, so finding it shows that the right
    // page was kept.
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Landscape")));
}
