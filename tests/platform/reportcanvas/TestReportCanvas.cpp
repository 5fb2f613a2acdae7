/*
 * Checks the layout rules of TReportCanvas and the order in which TReportSystem calls its events.
 * Many tests draw on a canvas through Record and then pick one kind of item from the page with
 * ItemsOf; others read the canvas's own position and line counts. Expected positions come from
 * text widths measured with the same font, so only the font test depends on real glyph widths.
 * Positions and sizes on the page are in inches, font sizes in points.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportFonts.h"
#include "platform/reportcanvas/ReportSystem.h"

namespace
{
    // Records one page drawn by the body on an A4 canvas with margins of 0.5 inch.
    TReportPage Record(const std::function<void(TReportCanvas&)>& body)
    {
        // The body draws between BeginDocument and EndDocument, since a canvas refuses to draw
        // before its page has started. Only the first page is returned, so a body that starts
        // another one loses what it draws there.
        TReportCanvas canvas;
        canvas.SetMargins(0.5, 0.5, 0.5, 0.5);
        canvas.BeginDocument(QStringLiteral("test"));
        body(canvas);
        return canvas.EndDocument().Pages.first();
    }

    // Copies the items of one type in the order they were drawn, so an index in the result means
    // the n-th item of that type, whatever else was drawn in between.
    template <typename T> QList<T> ItemsOf(const TReportPage& page)
    {
        QList<T> items;
        for (const TReportItem& item : page.Items) {
            if (const auto* value = std::get_if<T>(&item)) {
                items.append(*value);
            }
        }
        return items;
    }
} // namespace

// Liberation Sans stands in for Arial with Arial's advances, so positions computed from text widths hold.
TEST(ReportFonts, ArialMeasuresWithArialAdvances)
{
    TCanvasFont font;
    font.Size = 12;
    // H 722, e 556, l 222, l 222, o 556 thousandths of the em.
    EXPECT_NEAR(ReportTextWidth(font, QStringLiteral("Hello")), 2.278 * 12 / 72, 0.002);
    // The plain widths add up to 2278 thousandths of the em; at 12 points and 72 points to the
    // inch that is about 0.380 inch.
    font.Bold = true;
    // Bold: H 722, e 556, l 278, l 278, o 611.
    EXPECT_NEAR(ReportTextWidth(font, QStringLiteral("Hello")), 2.445 * 12 / 72, 0.002);
}

TEST(ReportCanvas, LinesMoveByTheLineHeightAndCountToTheBottomMargin)
{
    TReportCanvas canvas;
    canvas.SetMargins(0.25, 0.4, 0.25, 0.4);
    canvas.SetLineHeight(0.25);
    canvas.BeginDocument(QString());
    EXPECT_DOUBLE_EQ(canvas.LineTop(), 0.4);
    EXPECT_DOUBLE_EQ(canvas.XPos(), 0.25);
    // (11.69 - 0.4 - 0.4) / 0.25 = 43.56 lines.
    EXPECT_EQ(canvas.LinesLeft(), 43);
    // The position is moved away first, so that the check below shows NewLine going back to the
    // left margin.
    canvas.SetXPos(3);
    canvas.NewLine();
    EXPECT_DOUBLE_EQ(canvas.LineTop(), 0.65);
    EXPECT_DOUBLE_EQ(canvas.XPos(), 0.25);
    EXPECT_EQ(canvas.LinesLeft(), 42);
    // The baseline lies inside the line, under the font's ascent.
    EXPECT_GT(canvas.YPos() - canvas.LineTop(), FontLineMetrics(canvas.Font()).Ascent);
    EXPECT_LT(canvas.YPos(), canvas.LineBottom());
    canvas.GotoFooter();
    EXPECT_DOUBLE_EQ(canvas.LineBottom(), 11.69 - 0.4);
    // The count includes the current line: the footer line ends exactly at the bottom margin and
    // counts as one, and a line below it leaves zero.
    EXPECT_EQ(canvas.LinesLeft(), 1);
    canvas.NewLine();
    EXPECT_EQ(canvas.LinesLeft(), 0);
}

TEST(ReportCanvas, LineHeightFromTheFontFollowsTheFont)
{
    TReportCanvas canvas;
    canvas.SetFont(QStringLiteral("Arial"), 10);
    const double small = canvas.LineHeight();
    canvas.SetFont(QStringLiteral("Arial"), 20);
    EXPECT_NEAR(canvas.LineHeight(), 2 * small, 0.01);
    // From here the height is fixed at a sixth of an inch whatever the font, until
    // SetLineHeightFromFont ties it to the font again.
    canvas.SetLinesPerInch(6);
    EXPECT_DOUBLE_EQ(canvas.LineHeight(), 1.0 / 6);
    canvas.SetLineHeightFromFont();
    EXPECT_NEAR(canvas.LineHeight(), 2 * small, 0.01);
}

TEST(ReportCanvas, TextStandsLeftCentredOrRightOfItsPosition)
{
    double width = 0;
    double yPos = 0;
    double xAfter[3] = {};
    const TReportPage page = Record([&](TReportCanvas& canvas) {
        width = canvas.TextWidth(QStringLiteral("Total"));
        // All three calls print on the same line, so one baseline is enough for the check of every
        // text.
        yPos = canvas.YPos();
        canvas.PrintLeft(QStringLiteral("Total"), 1);
        xAfter[0] = canvas.XPos();
        canvas.PrintCenter(QStringLiteral("Total"), 4);
        xAfter[1] = canvas.XPos();
        canvas.PrintRight(QStringLiteral("Total"), 7);
        xAfter[2] = canvas.XPos();
    });
    const QList<TReportText> texts = ItemsOf<TReportText>(page);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_DOUBLE_EQ(texts[0].Origin.x(), 1);
    EXPECT_DOUBLE_EQ(texts[1].Origin.x(), 4 - width / 2);
    EXPECT_DOUBLE_EQ(texts[2].Origin.x(), 7 - width);
    for (const TReportText& text : texts) {
        EXPECT_DOUBLE_EQ(text.Origin.y(), yPos);
    }
    // After printing, the position is at the right end of the text, not at the point that was
    // passed: centred on 4 it stands at 4 plus half the width, and right-aligned at 7 it stands at
    // 7 itself.
    EXPECT_DOUBLE_EQ(xAfter[0], 1 + width);
    EXPECT_DOUBLE_EQ(xAfter[1], 4 + width / 2);
    EXPECT_DOUBLE_EQ(xAfter[2], 7);
}

TEST(ReportCanvas, BlockTextReachesBothEdges)
{
    double lastWidth = 0;
    const TReportPage page = Record([&](TReportCanvas& canvas) {
        // The last two arguments are the left edge and the width, so the block runs from 1 to 5.
        canvas.PrintBlock(QStringLiteral("one two three"), 1, 4);
        lastWidth = canvas.TextWidth(QStringLiteral("three"));
        canvas.NewLine();
        canvas.PrintBlock(QStringLiteral("single"), 1, 4);
    });
    const QList<TReportText> texts = ItemsOf<TReportText>(page);
    // Block text is recorded word by word: three items for the first line and one for the second,
    // which makes item 2 the word "three".
    ASSERT_EQ(texts.size(), 4);
    EXPECT_DOUBLE_EQ(texts[0].Origin.x(), 1);
    EXPECT_NEAR(texts[2].Origin.x() + lastWidth, 5, 1e-9);
    // One word cannot be spread: it stays at the left.
    EXPECT_DOUBLE_EQ(texts[3].Origin.x(), 1);
}

TEST(ReportCanvas, TabCellsDrawTheirShadeTextAndChosenEdges)
{
    double top = 0;
    double bottom = 0;
    const TReportPage page = Record([&](TReportCanvas& canvas) {
        canvas.SetLineHeight(0.25);
        // TabNext starts a cell where the one before it ends, so the three cells run from 1.0 to
        // 3.0, from 3.0 to 4.0 and from 4.0 to 5.0.
        canvas.SetTab(1.0, pjLeft, 2.0, 0.05, bxLeft | bxRight | bxTop);
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 1.0, 0.1, bxAll, 0);
        canvas.SetTab(TReportCanvas::TabNext, pjCenter, 1.0, 0, bxNone, 40);
        // The row shade reaches only cells that were set without a shade of their own; an explicit
        // 0 counts as one and keeps the second cell unshaded.
        canvas.SetTabShade(15);
        top = canvas.LineTop();
        bottom = canvas.LineBottom();
        canvas.PrintTab(QStringLiteral("a"));
        canvas.PrintTab(QStringLiteral("b"));
        canvas.PrintTab(QStringLiteral("c"));
    });
    // Row shading for the first cell, none for the cell whose own shade is 0, its own 40 % for the third.
    const QList<TReportShade> shades = ItemsOf<TReportShade>(page);
    ASSERT_EQ(shades.size(), 2);
    EXPECT_EQ(shades[0].Rect, QRectF(QPointF(1.0, top), QPointF(3.0, bottom)));
    EXPECT_EQ(shades[0].Color, ShadeColor(15));
    EXPECT_EQ(shades[1].Rect, QRectF(QPointF(4.0, top), QPointF(5.0, bottom)));
    EXPECT_EQ(shades[1].Color, ShadeColor(40));

    // Three edges of the open-bottom cell, four of the full box, none of the third.
    const QList<TReportLine> lines = ItemsOf<TReportLine>(page);
    ASSERT_EQ(lines.size(), 7);
    // Cells are drawn one after another, so the first three lines belong to the first cell and the
    // last of the seven is the bottom edge of the second.
    QList<TReportLine> firstCell = lines.mid(0, 3);
    for (const TReportLine& line : firstCell) {
        EXPECT_FALSE(line.From.y() == bottom && line.To.y() == bottom) << "open-bottom cell drew its bottom";
    }
    EXPECT_EQ(lines[6].From, QPointF(3.0, bottom));
    EXPECT_EQ(lines[6].To, QPointF(4.0, bottom));

    const QList<TReportText> texts = ItemsOf<TReportText>(page);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_DOUBLE_EQ(texts[0].Origin.x(), 1.05);
    // The inner margin counts from the side on which the text stands: the right-aligned cell ends
    // at 4.0, so its text ends at 4.0 - 0.1 = 3.9. The centred text has its middle at 4.5, halfway
    // between 4.0 and 5.0.
    EXPECT_NEAR(texts[1].Origin.x() + ReportTextWidth(texts[1].Font, QStringLiteral("b")), 3.9, 1e-9);
    EXPECT_NEAR(texts[2].Origin.x() + ReportTextWidth(texts[2].Font, QStringLiteral("c")) / 2, 4.5, 1e-9);
}

TEST(ReportCanvas, TabsStartAgainOnEveryLineAndRefuseAnExtraCell)
{
    const TReportPage page = Record([](TReportCanvas& canvas) {
        canvas.SetTab(1.0, pjLeft, 1.0);
        canvas.SetTab(TReportCanvas::TabNext, pjLeft, 1.0);
        canvas.PrintTab(QStringLiteral("a"));
        canvas.PrintTab(QStringLiteral("b"));
        // The refused cell must leave no text behind and the canvas usable: the page ends up with
        // a, b and d, and d stands in the first cell of the next line.
        EXPECT_THROW(canvas.PrintTab(QStringLiteral("c")), EReportCanvasError);
        canvas.NewLine();
        canvas.PrintTab(QStringLiteral("d"));
        // The position after a cell is the cell's right edge, not the end of its text.
        EXPECT_DOUBLE_EQ(canvas.XPos(), 2.0);
        canvas.ClearTabs();
        EXPECT_EQ(canvas.TabCount(), 0);
    });
    const QList<TReportText> texts = ItemsOf<TReportText>(page);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_DOUBLE_EQ(texts[1].Origin.x(), 2.0);
    EXPECT_DOUBLE_EQ(texts[2].Origin.x(), 1.0);
}

TEST(ReportCanvas, ShapesKeepThePenAndBrushOfTheirTime)
{
    const TReportPage page = Record([](TReportCanvas& canvas) {
        canvas.SetPenStyle(cpsDot);
        canvas.MoveTo(1, 1);
        canvas.LineTo(2, 1);
        canvas.SetPenStyle(cpsClear);
        canvas.Line(1, 2, 2, 2);
        canvas.SetPenStyle(cpsSolid);
        canvas.SetBrushColor(qRgb(128, 128, 128));
        // The corners are passed in reverse on purpose; the recorded rectangle is put in order and
        // runs from (1, 1) to (2, 2) with offsets left out, that is, it starts at 1, 1 and is 2
        // wide and 2 high.
        canvas.Rectangle(3, 3, 1, 1);
        canvas.FillRect(4, 4, 5, 5);
        canvas.Ellipse(6, 6, 6.1, 6.1);
    });
    const QList<TReportLine> lines = ItemsOf<TReportLine>(page);
    ASSERT_EQ(lines.size(), 1) << "a clear pen draws no line";
    EXPECT_EQ(lines[0].Pen.Style, cpsDot);
    const QList<TReportRect> rects = ItemsOf<TReportRect>(page);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].Rect, QRectF(1, 1, 2, 2));
    EXPECT_EQ(rects[0].Brush.Color, qRgb(128, 128, 128));
    // FillRect records a rectangle with a clear pen although the current pen is solid, so it has
    // no outline.
    EXPECT_EQ(rects[1].Pen.Style, cpsClear);
    EXPECT_EQ(ItemsOf<TReportEllipse>(page).size(), 1);
}

TEST(ReportCanvas, ReportSystemRunsItsEventsAroundEveryPage)
{
    QStringList calls;
    TReportSystem system;
    system.OnBeforePrint = [&](TReportCanvas& canvas) {
        // No page exists yet at this point, hence page 0 in the expected calls, and the
        // orientation chosen here already holds for page 1.
        calls << QStringLiteral("before %1").arg(canvas.CurrentPage());
        canvas.SetOrientation(roLandscape);
    };
    system.OnPrintHeader = [&](TReportCanvas& canvas) {
        calls << QStringLiteral("header %1").arg(canvas.CurrentPage());
    };
    system.OnPrintFooter = [&](TReportCanvas& canvas) {
        calls << QStringLiteral("footer %1").arg(canvas.CurrentPage());
    };
    system.OnPrint = [&](TReportCanvas& canvas) {
        calls << QStringLiteral("print");
        canvas.SetOrientation(roPortrait);
        // Each NewPage runs the footer of the page it leaves before the header of the page it
        // starts; the footer of the last page runs when the body has returned.
        canvas.NewPage();
        canvas.NewPage();
    };
    system.OnAfterPrint = [&] { calls << QStringLiteral("after"); };
    QStringList status;
    system.OnStatus = [&](const QString& text) { status << text; };

    const TReportDocument document = system.Execute();
    EXPECT_EQ(calls.join(u','),
              QStringLiteral("before 0,header 1,print,footer 1,header 2,footer 2,header 3,footer 3,after"));
    ASSERT_EQ(document.Pages.size(), 3);
    // The orientation chosen mid-run holds from the next page on.
    EXPECT_EQ(document.Pages[0].Orientation, roLandscape);
    EXPECT_EQ(document.Pages[1].Orientation, roPortrait);
    // One message comes for each page and then an empty one, which shows as the comma at the end
    // of the joined text.
    EXPECT_EQ(status.join(u','), QStringLiteral("Generating page 1,Generating page 2,Generating page 3,"));

    system.ShowStatus = false;
    status.clear();
    // The same system can be executed again; this second run looks only at the messages.
    system.Execute();
    EXPECT_TRUE(status.isEmpty());
}

TEST(ReportCanvas, PageEventsCannotStartPagesAndNothingIsDrawnBeforeThePageStarts)
{
    TReportSystem system;
    // NewPage runs the header itself, so without the refusal this handler would call itself again
    // and again.
    system.OnPrintHeader = [](TReportCanvas& canvas) { canvas.NewPage(); };
    EXPECT_THROW(system.Execute(), EReportCanvasError);

    // A canvas without BeginDocument has no page, so both printing and starting a further page
    // have to throw.
    TReportCanvas canvas;
    EXPECT_THROW(canvas.Print(QStringLiteral("x")), EReportCanvasError);
    EXPECT_THROW(canvas.NewPage(), EReportCanvasError);
}
