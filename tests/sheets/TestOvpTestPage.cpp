/*
 * Checks the alignment test page, first as a recorded report document and then as pixels of a
 * printed PDF. The fixture describes a sheet in 1/100 inch and gives the engine offsets and
 * scales; PrintTestPage turns these into a text and three marks in inches. A helper repeats the
 * expected formula on its own, so the drawn positions are compared with independent numbers. Other
 * tests cover paper size, mark style, a caller's own drawing and the errors raised when a position
 * cannot be worked out.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "model/OverprintSheet.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpErr.h"
#include "tests/support/EventWait.h"

namespace
{
    class OvpTestPage : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Track 1 at 7.6 inches, track 38 at 0.2 inch; marks at the top left, top right and bottom.
            FSheet.fPrimaryTrack = 1;
            // Tracks lie 20 units apart, so track 38 is at 760 - 37 x 20 = 20.
            FSheet.fPrimaryLeft = 760;
            FSheet.fPrimaryTop = 100;
            FSheet.SetPrimaryAlignTrack(2);
            FSheet.fSecondaryPos = 38;
            FSheet.fTertiaryAcross = 38;
            FSheet.fTertiaryDown = 1000;
            FSheet.fTextAcross = 20;
            FSheet.fTextDown = 500;
            FSheet.fOverpText = QStringLiteral("Form A");
            FEngine.OverprintSheet = &FSheet;
            FEngine.ReportSystem = &FSystem;
            FEngine.LeftOffset = 5;
            FEngine.TopOffset = -3;
            FEngine.AcrossScale = 1010;
            FEngine.DownScale = 990;
        }

        // The page position of a sheet position (1/100 inch) under the engine's alignment.
        static QPointF Page(double across, double down)
        {
            return QPointF((5 + across) / 100 * 1.010, (-3 + down) / 100 * 0.990);
        }

        // Keeps the drawing order, which the tests rely on when they match rectangles to marks by
        // index; items of other kinds are skipped.
        static QList<TReportRect> Rects(const TReportPage& page)
        {
            QList<TReportRect> rects;
            for (const TReportItem& item : page.Items) {
                if (const auto* rect = std::get_if<TReportRect>(&item)) {
                    rects.append(*rect);
                }
            }
            return rects;
        }

        TOverprintSheet FSheet;
        TReportSystem FSystem;
        TOverprintPrint FEngine;
    };
} // namespace

TEST_F(OvpTestPage, DrawsTheTextAndThreeMarksWhereTheAlignmentPutsThem)
{
    const TReportDocument document = FEngine.PrintTestPage();
    EXPECT_EQ(document.Title, QStringLiteral("Printer Alignment Test"));
    ASSERT_EQ(document.Pages.size(), 1);
    const TReportPage& page = document.Pages.first();
    EXPECT_EQ(page.Paper, QSizeF(8.27, 11.69));

    // The text has to be the first item recorded: std::get throws when the variant holds another
    // type.
    const auto text = std::get<TReportText>(page.Items.first());
    EXPECT_EQ(text.Text, QStringLiteral("Form A"));
    // Track 20 lies at 760 - 19 x 20 = 380.
    EXPECT_NEAR(text.Origin.x(), Page(380, 500).x(), 1e-9);
    EXPECT_NEAR(text.Origin.y(), Page(380, 500).y(), 1e-9);
    EXPECT_EQ(text.Font.Size, 11);

    // Mark 1 on the align track 2 (740) at the primary top, mark 2 on track 38 (20) beside it, mark 3 on track 38
    // at the tertiary down position; each 16 x 10 centred, 15 % grey.
    const QList<TReportRect> rects = Rects(page);
    ASSERT_EQ(rects.size(), 3);
    const QPointF centres[] = {{740, 100}, {20, 100}, {20, 1000}};
    for (int i = 0; i < 3; ++i) {
        // Both corners go through the alignment, so the size scales too: 16 units across become
        // 0.1616 inch and 10 down become 0.099 inch.
        const QPointF topLeft = Page(centres[i].x() - 8, centres[i].y() - 5);
        const QPointF bottomRight = Page(centres[i].x() + 8, centres[i].y() + 5);
        EXPECT_NEAR(rects[i].Rect.left(), topLeft.x(), 1e-9) << i;
        EXPECT_NEAR(rects[i].Rect.top(), topLeft.y(), 1e-9) << i;
        EXPECT_NEAR(rects[i].Rect.right(), bottomRight.x(), 1e-9) << i;
        EXPECT_NEAR(rects[i].Rect.bottom(), bottomRight.y(), 1e-9) << i;
        EXPECT_EQ(rects[i].Brush.Color, ShadeColor(15));
    }
    // The report system keeps its own settings afterwards.
    EXPECT_FALSE(FSystem.OnPrint);
    EXPECT_TRUE(FSystem.Title.isEmpty());
}

TEST_F(OvpTestPage, PaperMarkStyleAndOwnDrawing)
{
    FSheet.SetPaperSize(psA5);
    FSheet.fMarkStyle = msLozenge;
    TReportDocument document = FEngine.PrintTestPage();
    EXPECT_EQ(document.Pages.first().Paper, QSizeF(5.85, 8.27));
    for (const TReportRect& rect : Rects(document.Pages.first())) {
        EXPECT_EQ(rect.Brush.Color, qRgb(0, 0, 0));
    }

    FSheet.fMarkStyle = msNone;
    EXPECT_TRUE(Rects(FEngine.PrintTestPage().Pages.first()).isEmpty());

    int drawn = 0;
    // The handler draws nothing, and the page ends up empty although the sheet still has its text:
    // the handler takes the place of the built-in drawing.
    FEngine.OnAlignOvp = [&](TReportCanvas&) { ++drawn; };
    EXPECT_TRUE(FEngine.PrintTestPage().Pages.first().Items.isEmpty());
    EXPECT_EQ(drawn, 1);
}

TEST_F(OvpTestPage, RefusesWhatItCannotPlace)
{
    TReportCanvas canvas;
    canvas.BeginDocument(QString());
    // Marks are numbered 1 to 3, so 4 has no position.
    EXPECT_THROW(FEngine.OverpAlignMark(canvas, 4), EOvpErr);
    // The distance between tracks is 100 / fTracksPI, which has no value at zero.
    FSheet.fTracksPI = 0;
    EXPECT_THROW(FEngine.OverpAlignMark(canvas, 1), EOvpErr);
    FSheet.fMarkStyle = msNone;
    EXPECT_THROW(FEngine.OverpAlignMark(canvas, 1), EOvpErr) << "the positions are placed even when nothing is drawn";

    FEngine.ReportSystem = nullptr;
    // A try block is used because EXPECT_THROW does not hand over the exception whose message is
    // compared.
    try {
        FEngine.PrintTestPage();
        FAIL();
    } catch (const EOvpErr& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unsuccesful attempt to align overprinting"));
    }
}

TEST_F(OvpTestPage, PrintedMarksLandWhereTheFormulasPutThem)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("align.pdf"));
    {
        // The writer must be gone before pdftoppm starts, so that the PDF on disk is complete.
        QPdfWriter writer(pdf);
        RenderReport(FEngine.PrintTestPage(), writer);
    }
    QProcess rasterise;
    rasterise.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"),
                     QStringLiteral("100"),
                     QStringLiteral("-png"),
                     pdf,
                     dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(rasterise.waitForFinished(TestSupport::EventWaitMs) && rasterise.exitCode() == 0);
    const QImage image(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(image.isNull());
    // At 100 dots per inch, inches times 100 are pixels: the first mark's centre (7.5245, 0.9603)
    // is sampled at pixel (752, 96).
    const auto grey = [&](const QPointF& inches) { return qGray(image.pixel((inches * 100).toPoint())); };
    for (const QPointF centre : {QPointF(740, 100), QPointF(20, 100), QPointF(20, 1000)}) {
        // A shade of 15 % leaves 85 % of 255, about 217; the tolerance of 6 absorbs rasterising
        // differences.
        EXPECT_NEAR(grey(Page(centre.x(), centre.y())), 217, 6) << centre.x() << "," << centre.y();
        // Beside the mark (0.12 inch off its centre) the paper is white.
        EXPECT_GT(grey(Page(centre.x() + 12, centre.y())), 240);
        EXPECT_GT(grey(Page(centre.x(), centre.y() + 12)), 240);
    }
    // The text starts at its position: ink just right of it on the baseline's line, none left of it.
    const QPointF text = Page(380, 500);
    bool inkRight = false;
    // Searches a box 30 pixels wide in the nine rows above the baseline and stops at the first
    // dark pixel, so the test does not depend on the shape of a glyph.
    for (int dx = 0; dx < 30 && !inkRight; ++dx) {
        for (int dy = 1; dy < 10 && !inkRight; ++dy) {
            inkRight = qGray(image.pixel(int(text.x() * 100) + dx, int(text.y() * 100) - dy)) < 128;
        }
    }
    EXPECT_TRUE(inkRight);
    // Starts three pixels out, so ink just touching the origin does not fail the test.
    for (int dx = 3; dx < 30; ++dx) {
        EXPECT_GT(qGray(image.pixel(int(text.x() * 100) - dx, int(text.y() * 100) - 5)), 200);
    }
}
