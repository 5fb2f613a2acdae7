/*
 * Exercises the rich text class that loads RTF, measures and prints it into a pixel rectangle, and
 * edits or saves it. Helpers build RTF with numbered lines and white images of a chosen
 * resolution, so results can be checked by geometry or by looking for dark pixels. Measuring and
 * printing report through the object itself: they change its page rectangle, page number and
 * new-page flag, so tests set the rectangle again before reusing an object. Later tests cover
 * search and replace, blank lines, indents and saved files.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/rtf/RtfReader.h"
#include "foundation/Exceptions.h"
#include "foundation/TwRichText.h"

namespace
{
    // setCoords keeps the four edges as given, so right() and bottom() return the arguments. QRect
    // counts both edges as inside: width() is right - left + 1.
    QRect Edges(int left, int top, int right, int bottom)
    {
        QRect rect;
        rect.setCoords(left, top, right, bottom);
        return rect;
    }

    // RTF paragraphs "Line 1" .. "Line n" in 12 pt.
    QByteArray Lines(int count, const char* prefix = "Line")
    {
        // \fs counts half points, so \fs24 is 12 pt.
        QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ");
        for (int i = 1; i <= count; ++i) {
            rtf += prefix + QByteArray(" ") + QByteArray::number(i) + "\\par\r\n";
        }
        return rtf + "}";
    }

    // The default size is A4 in inches. The white fill is needed because a new QImage holds
    // undefined pixels, which HasInk could take for text.
    QImage Page(int dpi, double widthInches = 8.27, double heightInches = 11.69)
    {
        QImage image(qRound(widthInches * dpi), qRound(heightInches * dpi), QImage::Format_RGB32);
        // QImage stores its resolution per metre and an inch is 0.0254 m: 300 dpi becomes 11811.
        // Text measured on the image depends on this value, not on the pixel size.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        return image;
    }

    // Looks for one pixel darker than middle grey, so faint antialiased edges do not count. The
    // cast to QRgb needs a 32-bit format, such as the one Page makes.
    bool HasInk(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(line[x]) < 128) {
                    return true;
                }
            }
        }
        return false;
    }

    // The height of the measured text in inches and whether it overflowed, for a rectangle given in inches.
    std::pair<double, bool> MeasureInches(QPaintDevice& device, const QByteArray& rtf, double heightInches)
    {
        TTwRichText text;
        text.LoadRtf(rtf);
        const int dpi = device.logicalDpiY();
        // The rectangle starts half an inch from the left and one inch from the top and is 6.5
        // inches wide, whatever the resolution, so line breaks can be compared between devices.
        text.SetPageRect(Edges(dpi / 2, dpi, dpi / 2 + qRound(6.5 * dpi), dpi + qRound(heightInches * dpi)));
        QPainter painter(&device);
        // The result comes back in the object: the bottom of its page rectangle moves to the end
        // of the text, and NewPageRequired tells whether the text overflowed.
        text.GetTextHeight(painter);
        return {(text.PageRect().bottom() - text.PageRect().top()) / double(dpi), text.NewPageRequired()};
    }
} // namespace

// One conversion from hundredths of an inch to device pixels, with its own resolution and offset
// for each axis.
struct TGeometryCase
{
    const char* Name;
    int LogX;
    int LogY;
    // Offsets are in pixels and are subtracted after scaling: 100 hundredths at 300 dpi are 300
    // pixels, less 25 gives 275.
    int OffsetX;
    int OffsetY;
    QRect Hundredths;
    QRect Pixels;
};

class TwRichTextGeometry : public ::testing::TestWithParam<TGeometryCase>
{
};

TEST_P(TwRichTextGeometry, ConvertsWithHalfToEvenRounding)
{
    const TGeometryCase& c = GetParam();
    TTwRichText text;
    text.SetPixelsPerInch(c.LogX, c.LogY);
    text.SetOffset(QPoint(c.OffsetX, c.OffsetY));
    const QRect pixels = text.RectToPixels(c.Hundredths);
    EXPECT_EQ(pixels.left(), c.Pixels.left());
    EXPECT_EQ(pixels.top(), c.Pixels.top());
    EXPECT_EQ(pixels.right(), c.Pixels.right());
    EXPECT_EQ(pixels.bottom(), c.Pixels.bottom());
    // Converting a single point must agree with the top left corner of the converted rectangle.
    EXPECT_EQ(text.PointToPixels(c.Hundredths.topLeft()), c.Pixels.topLeft());
}

// In the first row 1, 3, 5 and 7 scale to 1.5, 4.5, 7.5 and 10.5 and go to the even neighbours 2,
// 4, 8 and 10. Negative ties do the same: -1.5 gives -2 and -4.5 gives -4.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TwRichTextGeometry,
    ::testing::Values(
        // 150 dpi: 1/100 inch is 1.5 pixels, so odd values land on halves
        TGeometryCase {"halvesToEven", 150, 150, 0, 0, Edges(1, 3, 5, 7), Edges(2, 4, 8, 10)},
        TGeometryCase {"offsets", 300, 600, 25, 50, Edges(100, 100, 200, 300), Edges(275, 550, 575, 1750)},
        TGeometryCase {"screen", 96, 96, 0, 0, Edges(50, 25, 827, 1169), Edges(48, 24, 794, 1122)},
        TGeometryCase {"negative", 150, 150, 0, 0, Edges(-1, -3, 0, 0), Edges(-2, -4, 0, 0)}),
    [](const ::testing::TestParamInfo<TGeometryCase>& info) { return std::string(info.param.Name); });

TEST(TwRichTextGeometry, BackToHundredthsAddsOneOnlyToTheTop)
{
    TTwRichText text;
    text.SetPixelsPerInch(200, 200);
    // one pixel is half a hundredth: half to even gives 0, but the top adds 1 before dividing
    const QRect back = text.PixelsToRect(Edges(1, 1, 1, 1));
    EXPECT_EQ(back.left(), 0);
    EXPECT_EQ(back.right(), 0);
    EXPECT_EQ(back.bottom(), 0);
    EXPECT_EQ(back.top(), 1);
    EXPECT_EQ(text.PixelsToPoint(QPoint(1, 1)), QPoint(0, 1));
    text.SetOffset(QPoint(10, 20));
    // The way back adds the offset again: left 100 becomes 200 - 10 = 190 pixels, and (190 + 10) /
    // 2 is 100. At the top the extra 1 leaves 200.5, which goes to the even 200, so the round trip
    // holds for this value.
    EXPECT_EQ(text.PixelsToRect(text.RectToPixels(Edges(100, 200, 300, 400))), Edges(100, 200, 300, 400));
    // 500 hundredths at this resolution would be 10,000,000,000 pixels, more than an int holds;
    // the conversion has to throw instead of wrapping.
    text.SetPixelsPerInch(2000000000, 2000000000);
    EXPECT_THROW(text.RectToPixels(Edges(0, 0, 500, 500)), EConvertError);
}

TEST(TwRichTextGeometry, PageRectangles)
{
    TTwRichText text;
    text.SetPreviewMargins(QPageSize(QPageSize::A4), 96, 96, Edges(50, 50, 50, 50));
    // Margins of 50 hundredths are 48 pixels at 96 dpi. A4 is 794 by 1122 pixels there, so the
    // right edge is 794 - 48 = 746 and the bottom 1122 - 48 = 1074.
    EXPECT_EQ(text.PageRect(), Edges(48, 48, 746, 1074));
    EXPECT_EQ(text.Offset(), QPoint(0, 0));

    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("margins.pdf")));
    writer.setResolution(600);
    // With zero layout margins the writer's width and height span the whole sheet, so the margins
    // set below are the full distance from the paper's edge.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    text.SetPrinterMargins(writer, Edges(50, 100, 50, 100));
    EXPECT_EQ(text.PixelsPerInchX(), 600);
    EXPECT_EQ(text.PageRect(), Edges(300, 600, writer.width() - 300, writer.height() - 600));

    // Here 250 gives a margin of 2, in line with 250 / 100 = 2.5 rounded to even, and it is taken
    // off each side of the 1000 by 2000 size.
    text.SetFileMargins(Edges(250, 250, 250, 250), QSize(1000, 2000));
    EXPECT_EQ(text.PageRect(), Edges(2, 2, 998, 1998));
}

TEST(TwRichTextPrinting, MeasuresTheSameOnEveryDevice)
{
    const QByteArray rtf = Lines(30);
    QImage screen = Page(96, 1, 1);
    QImage printer = Page(600, 1, 1); // measuring paints nothing: the device only gives its resolution
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("measure.pdf")));
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

    // The text of 30 lines fits into ten inches but not into two, so both the plain and the
    // overflowing measurement are compared.
    for (const double height : {10.0, 2.0}) {
        SCOPED_TRACE(height);
        const auto onScreen = MeasureInches(screen, rtf, height);
        const auto onPrinter = MeasureInches(printer, rtf, height);
        const auto inPdf = MeasureInches(pdf, rtf, height);
        EXPECT_EQ(onScreen.second, onPrinter.second);
        EXPECT_EQ(onScreen.second, inPdf.second);
        // The tolerance is one pixel of the coarser device in each pair, the most that rounding to
        // whole pixels should cost.
        EXPECT_NEAR(onScreen.first, onPrinter.first, 1.0 / 96);
        EXPECT_NEAR(onPrinter.first, inPdf.first, 1.0 / 600);
        // Devices that all measured nothing would agree as well; this bound rules that out.
        EXPECT_GT(onPrinter.first, 0.1);
    }
    EXPECT_FALSE(MeasureInches(printer, rtf, 10.0).second);
    EXPECT_TRUE(MeasureInches(printer, rtf, 2.0).second);
}

TEST(TwRichTextPrinting, TrailingBlanksAreNotMeasuredWithStripSpaces)
{
    QImage page = Page(300);
    QPainter painter(&page);
    TTwRichText text;
    // One line of text is followed by three blank paragraphs, the last of which holds just spaces
    // and must count as blank too.
    text.LoadRtf(QByteArrayLiteral("{\\rtf1\\fs24 Text\\par\\par\\par   \\par}"));
    text.SetPageRect(Edges(0, 0, 2000, 3000));
    text.GetTextHeight(painter);
    const int withBlanks = text.PageRect().bottom();
    text.SetStripSpaces(true);
    // Measuring has moved the bottom edge, so the full rectangle is set again before the next
    // measurement.
    text.SetPageRect(Edges(0, 0, 2000, 3000));
    text.GetTextHeight(painter);
    const int stripped = text.PageRect().bottom();
    // Four lines against one: a factor of 3 leaves room for differences in line height.
    EXPECT_GT(withBlanks, stripped * 3);
    text.LoadRtf(QByteArrayLiteral("{\\rtf1\\fs24 Text}"));
    text.SetPageRect(Edges(0, 0, 2000, 3000));
    text.GetTextHeight(painter);
    EXPECT_EQ(text.PageRect().bottom(), stripped);
}

TEST(TwRichTextPrinting, BlocksStackOneBelowTheOther)
{
    QImage page = Page(300);
    QPainter painter(&page);
    TTwRichText target;
    TTwRichText first;
    TTwRichText second;
    first.LoadRtf(Lines(2, "First"));
    second.LoadRtf(Lines(3, "Second"));
    const QRect r0 = Edges(150, 300, 2300, 3300);
    target.SetPageRect(r0);
    int calls = 0;
    target.SetNewPageProcedure([&calls](TTwRichText&) { ++calls; });

    EXPECT_FALSE(target.PrintRTFText(painter, false, first));
    // After printing, the top of the target's rectangle is where the text ended while the bottom
    // stays put. The next block therefore starts there without any position being passed.
    const int afterFirst = target.PageRect().top();
    EXPECT_GT(afterFirst, r0.top());
    EXPECT_EQ(target.PageRect().bottom(), r0.bottom());
    EXPECT_FALSE(target.PrintRTFText(painter, false, second));
    const int afterSecond = target.PageRect().top();
    // three lines take half as much again as two
    EXPECT_NEAR(double(afterSecond - afterFirst) / (afterFirst - r0.top()), 1.5, 0.05);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(HasInk(page));
}

TEST(TwRichTextPrinting, ABlockThatDoesNotFitStartsOneNewPage)
{
    QImage page = Page(300);
    QPainter painter(&page);
    TTwRichText block;
    block.LoadRtf(Lines(6));
    TTwRichText target;
    const QRect newPage = Edges(150, 150, 2300, 3300);
    // room for about two lines of 12 pt (0.2 inch each at 300 dpi)
    target.SetPageRect(Edges(150, 3150, 2300, 3300));
    int calls = 0;
    target.SetNewPageProcedure([&calls](TTwRichText&) { ++calls; });
    QRect next = newPage;
    EXPECT_TRUE(target.PrintRTFText(painter, false, next, block));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target.PageNumber(), 2);
    // printed from the top of the new page rectangle, ending below it
    EXPECT_GT(target.PageRect().top(), newPage.top() + 200);
    // Six lines of about 60 pixels make some 360 pixels, so the end must lie between 200 and 600
    // below the top of the new page.
    EXPECT_LT(target.PageRect().top(), newPage.top() + 600);
    EXPECT_EQ(target.PageRect().bottom(), newPage.bottom());

    // without a new page rectangle the block goes into the rectangle it had: no new page counts as started
    TTwRichText again;
    again.SetPageRect(Edges(150, 3150, 2300, 3300));
    again.SetNewPageProcedure([&calls](TTwRichText&) { ++calls; });
    EXPECT_FALSE(again.PrintRTFText(painter, false, block));
    // one break before the block, then the block runs on over pages of that small rectangle
    EXPECT_GE(calls, 3);
    // The counter still holds the one call from the first target, and this object starts on page
    // 1. With n breaks here both numbers stand at 1 + n.
    EXPECT_EQ(again.PageNumber(), calls);
}

TEST(TwRichTextPrinting, CheckOnlyRendersNothingButAdvances)
{
    QImage page = Page(300);
    QPainter painter(&page);
    TTwRichText block;
    block.LoadRtf(Lines(6));
    TTwRichText target;
    target.SetPageRect(Edges(150, 3150, 2300, 3300));
    int calls = 0;
    target.SetNewPageProcedure([&calls](TTwRichText&) { ++calls; });
    // The second argument asks for a check without drawing. The result is false even though the
    // block does not fit; that answer is in NewPageRequired, and the new-page handler is not
    // called.
    EXPECT_FALSE(target.PrintRTFText(painter, true, block));
    EXPECT_TRUE(target.NewPageRequired());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(HasInk(page));

    TTwRichText roomy;
    roomy.SetPageRect(Edges(150, 150, 2300, 3300));
    EXPECT_FALSE(roomy.PrintRTFText(painter, true, block));
    EXPECT_FALSE(roomy.NewPageRequired());
    // The top edge moves past the block although nothing was drawn, so a caller can add up several
    // blocks in check mode.
    EXPECT_GT(roomy.PageRect().top(), 150 + 200);
    EXPECT_FALSE(HasInk(page));
}

// Texts in boxes that cannot grow (printed without new pages), in bold 10 pt Arial at 1200 dots per inch: a text is
// set smaller, a half point at a time down to the floor, until it fits whole, breaking only between words; where no
// size keeps a word whole on a line, the word is broken inside with a hyphen. The lines drawn, and whether the text
// was drawn whole.
struct TFitCase
{
    // Placed in the RTF source as it stands, so it must not contain braces or backslashes.
    const char* Text;
    double WidthInches;
    double HeightInches;
    // The lines expected on the page from top to bottom, with blanks at their ends removed.
    QStringList Lines;
    // False where part of the text had to be left out.
    bool Whole;
};

class TwRichTextFitting : public ::testing::TestWithParam<TFitCase>
{
};

TEST_P(TwRichTextFitting, SetsTheTextSmallerAndBreaksItBetweenWords)
{
    const TFitCase& c = GetParam();
    QImage page = Page(1200, 1, 1);
    // The box starts 0.1 inch inside the page, so text running over its left or top edge would
    // leave visible ink. A box of 0.3 by 0.2 inch spans 120 to 480 across and 120 to 360 down.
    const QRect box = Edges(120, 120, 120 + qRound(c.WidthInches * 1200), 120 + qRound(c.HeightInches * 1200));
    {
        // The inner block ends this painter before the image is copied and examined below.
        QPainter painter(&page);
        TTwRichText label;
        // \fs20 is 10 pt and \qr aligns right, so a word too wide for the box would tend to stick
        // out on the left.
        label.LoadRtf(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b\\qr ") + c.Text + "\\par}");
        TTwRichText target;
        target.SetPageRect(box);
        target.SetNoNewPage(true);
        target.PrintRTFText(painter, false, label);
        QStringList lines;
        for (const TTwRichText::TPrintedLine& line : target.PrintedLines()) {
            // PrintedLines also lists lines that were laid out but left out of the box; those are
            // not compared.
            if (line.Drawn) {
                lines.append(line.Text.trimmed());
                EXPECT_TRUE(line.WithinWidth) << line.Text.toStdString();
            }
        }
        EXPECT_EQ(lines, c.Lines);
        EXPECT_EQ(target.PrintedWhole(), c.Whole);
        EXPECT_LE(target.PageRect().top(), box.bottom()) << "the text ends inside its box";
    }
    // Nothing beside the box, even where a word is wider than the box at the floor.
    QImage outside = page.copy();
    // The box is painted white on a copy, so any ink that remains lies outside it. width() and
    // height() include the last pixel of the box, so its right and bottom edges are covered.
    QPainter(&outside).fillRect(QRect(box.topLeft(), QSize(box.width(), box.height())), Qt::white);
    // Without this check a page on which nothing was drawn would pass the next one.
    EXPECT_TRUE(HasInk(page));
    EXPECT_FALSE(HasInk(outside));
}

// Rows are named by index because the texts contain spaces, which test names may not. In the
// "Unsatisfactory" row the box ends after "Unsati-" and "sfacto-", so "ry" is missing and the
// whole flag is false.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TwRichTextFitting,
    ::testing::Values(
        TFitCase {"Done", 1.0, 0.2, {QStringLiteral("Done")}, true},
        // a label beside an answer box of the standard sheet: half a column of 0.6 inch, one row
        TFitCase {"Partly done", 0.3, 0.2, {QStringLiteral("Partly"), QStringLiteral("done")}, true},
        TFitCase {"Not done", 0.3, 0.2, {QStringLiteral("Not"), QStringLiteral("done")}, true},
        // too wide even at the floor: broken with a hyphen, whole on the two lines the box has
        TFitCase {"Attempted", 0.3, 0.2, {QStringLiteral("Attem-"), QStringLiteral("pted")}, true},
        // needing three lines: as far as the box's two lines go, and said so
        TFitCase {"Unsatisfactory", 0.3, 0.2, {QStringLiteral("Unsati-"), QStringLiteral("sfacto-")}, false},
        // more words than the box has lines for: the lines that fit, the last word broken, and said so
        TFitCase {"Performed competently without prompting",
                  0.3,
                  0.2,
                  {QStringLiteral("Perfor-"), QStringLiteral("med")},
                  false}),
    [](const ::testing::TestParamInfo<TFitCase>& info) { return QString::number(info.index).toStdString(); });

TEST(TwRichTextFitting, KeepsItsSizeWhereItFitsAndShowsOnlyWholeLines)
{
    QImage page = Page(1200, 2, 1);
    QPainter painter(&page);
    TTwRichText label;
    label.LoadRtf(QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Done\\par}"));
    TTwRichText fitted;
    // One inch by 0.2 inch at 1200 dpi, enough for one line of 10 pt. Both objects get the same
    // rectangle, so equal tops afterwards mean that equal heights were used.
    fitted.SetPageRect(Edges(0, 0, 1200, 240));
    fitted.SetNoNewPage(true);
    fitted.PrintRTFText(painter, false, label);
    TTwRichText flowing;
    flowing.SetPageRect(Edges(0, 0, 1200, 240));
    flowing.PrintRTFText(painter, false, label);
    EXPECT_EQ(fitted.PageRect().top(), flowing.PageRect().top()) << "a text that fits keeps its size";

    // Three paragraphs where the floor leaves room for two lines: the two drawn are whole, the third is left out.
    TTwRichText three;
    three.LoadRtf(QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 One\\par Two\\par Three\\par}"));
    TTwRichText box;
    box.SetPageRect(Edges(0, 0, 1200, 240));
    box.SetNoNewPage(true);
    box.PrintRTFText(painter, false, three);
    // The line left out is still listed, with Drawn false. The size is asserted because at() must
    // not be called with an index beyond the list.
    ASSERT_EQ(box.PrintedLines().size(), 3);
    EXPECT_TRUE(box.PrintedLines().at(0).Drawn);
    EXPECT_TRUE(box.PrintedLines().at(1).Drawn);
    EXPECT_FALSE(box.PrintedLines().at(2).Drawn);
}

TEST(TwRichTextPrinting, PageWindowLimitsRenderingAndNewPageCalls)
{
    TTwRichText text;
    text.LoadRtf(Lines(40)); // about four pages of one inch
    // The rectangle is 300 pixels high, one inch at 300 dpi, which forces the text over several
    // pages.
    const QRect rect = Edges(150, 150, 2300, 450);

    QImage outside = Page(300);
    {
        QPainter painter(&outside);
        QList<int> calledOn;
        text.SetPageRect(rect);
        text.SetFirstPage(2);
        text.SetLastPage(3);
        text.SetNewPageProcedure([&calledOn](TTwRichText& t) { calledOn.append(t.PageNumber()); });
        text.Print(painter);
        // Two pages to render need one break between them, so the handler runs once, with
        // PageNumber at 2, although the text runs on to page 4 or beyond.
        EXPECT_EQ(calledOn, QList<int> {2});
        EXPECT_GE(text.PageNumber(), 4);
    }
    EXPECT_TRUE(HasInk(outside));

    QImage none = Page(300);
    {
        QPainter painter(&none);
        // The page number carries over from the previous print, so it goes back to 1 before the
        // same object prints again.
        text.SetPageNumber(1);
        text.SetPageRect(rect);
        // The window lies past the end of the text, so each page is laid out but none is drawn.
        text.SetFirstPage(50);
        text.SetLastPage(60);
        text.Print(painter);
    }
    EXPECT_FALSE(HasInk(none));
}

TEST(TwRichTextPrinting, PagesOfAPdf)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("pages.pdf"));
    {
        // The painter is declared after the writer and so is destroyed first; both are gone before
        // the file is opened, when the PDF is complete.
        QPdfWriter pdf(fileName);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        TTwRichText text;
        text.LoadRtf(Lines(100)); // 100 lines of 12 pt: three pages of A5
        // Half an inch at each edge leaves about 7.3 inches of A5 height, some 37 lines, so 100
        // lines need three pages. No new-page handler is set: printing starts the PDF pages
        // itself.
        text.SetPrinterMargins(pdf, Edges(50, 50, 50, 50));
        text.Print(painter);
        EXPECT_EQ(text.PageNumber(), 3);
        // The second print stays on the current page, so the file must still have three pages at
        // the end. The rectangle is set again because the first print changed it.
        text.SetNoNewPage(true);
        text.SetPageNumber(1);
        text.SetPrinterMargins(pdf, Edges(50, 50, 50, 50));
        text.Print(painter);
        EXPECT_EQ(text.PageNumber(), 1);
    }
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The line end in the search text keeps the "/Type /Pages" entry of the page tree out of the
    // count.
    EXPECT_EQ(content.count("/Type /Page\n"), 3);
}

TEST(TwRichTextPrinting, PicturesAreMeasuredAndDrawn)
{
    QImage blue(48, 48, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    // shown one inch square
    TTwRichText text;
    // The goal sizes are in twips, 1440 to the inch, and decide the printed size, not the 48
    // pixels of the picture. The PNG data is written as hexadecimal digits, as \pict expects.
    text.LoadRtf("{\\rtf1{\\pict\\pngblip\\picw48\\pich48\\picwgoal1440\\pichgoal1440 " + png.toHex() + "}}");
    QImage page = Page(300, 2, 2);
    QPainter painter(&page);
    text.SetPageRect(Edges(0, 0, 600, 600));
    text.GetTextHeight(painter);
    // One inch is 300 pixels here; the tolerance of 30 allows for spacing that the text line adds
    // around the picture.
    EXPECT_NEAR(text.PageRect().bottom(), 300, 30);
    text.SetPageRect(Edges(0, 0, 600, 600));
    text.Print(painter);
    // The first point is the middle of the picture. The second lies to its right and would turn
    // blue if the picture were drawn too wide.
    EXPECT_EQ(page.pixel(150, 150), QColor(Qt::blue).rgb());
    EXPECT_EQ(page.pixel(450, 150), QColor(Qt::white).rgb());
}

TEST(TwRichTextPrinting, ExplicitPageBreaksStartNewPages)
{
    QImage page = Page(300);
    QPainter painter(&page);
    TTwRichText text;
    text.LoadRtf(QByteArrayLiteral("{\\rtf1 one\\par\\page two\\par\\page three\\par}"));
    // Three lines fit easily into this height, so new pages can come just from the explicit
    // breaks.
    text.SetPageRect(Edges(0, 0, 2000, 3000));
    int calls = 0;
    text.SetNewPageProcedure([&calls](TTwRichText&) { ++calls; });
    text.GetTextHeight(painter);
    EXPECT_TRUE(text.NewPageRequired());
    text.SetPageRect(Edges(0, 0, 2000, 3000));
    text.Print(painter);
    // Three pages have two breaks. The counter was already running during GetTextHeight, so this
    // also shows that measuring does not call the handler.
    EXPECT_EQ(calls, 2);
}

struct TFindCase
{
    const char* Name;
    QString Text;
    QString Find;
    QString Replace;
    // Bits as the rows use them: 2 replaces, 8 accepts whole words, 16 respects case. With 0 the
    // text is searched without regard to case and left as it is.
    int Options;
    QString Result;
    // Tells whether the text was found, not whether it was altered: the "findOnly" row expects
    // true with an unchanged result.
    bool Changed;
};

class TwRichTextFindOrReplaceText : public ::testing::TestWithParam<TFindCase>
{
};

TEST_P(TwRichTextFindOrReplaceText, ReplacesEveryOccurrence)
{
    const TFindCase& c = GetParam();
    bool result = false;
    EXPECT_EQ(TTwRichText::FindOrReplaceText(c.Text, c.Find, c.Replace, c.Options, result), c.Result);
    EXPECT_EQ(result, c.Changed);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         TwRichTextFindOrReplaceText,
                         ::testing::Values(TFindCase {"ignoresCase",
                                                      QStringLiteral("Cat cat CAT"),
                                                      QStringLiteral("cat"),
                                                      QStringLiteral("dog"),
                                                      2,
                                                      QStringLiteral("dog dog dog"),
                                                      true},
                                           TFindCase {"matchCase",
                                                      QStringLiteral("Cat cat"),
                                                      QStringLiteral("cat"),
                                                      QStringLiteral("dog"),
                                                      2 | 16,
                                                      QStringLiteral("Cat dog"),
                                                      true},
                                           TFindCase {"wholeWords",
                                                      QStringLiteral("cat catalogue cat"),
                                                      QStringLiteral("cat"),
                                                      QStringLiteral("dog"),
                                                      2 | 8,
                                                      QStringLiteral("dog catalogue dog"),
                                                      true},
                                           TFindCase {"notFound",
                                                      QStringLiteral("abc"),
                                                      QStringLiteral("x"),
                                                      QStringLiteral("y"),
                                                      2,
                                                      QStringLiteral("abc"),
                                                      false},
                                           TFindCase {"findOnly",
                                                      QStringLiteral("abc"),
                                                      QStringLiteral("B"),
                                                      QStringLiteral("y"),
                                                      0,
                                                      QStringLiteral("abc"),
                                                      true},
                                           TFindCase {"findWholeWordOnly",
                                                      QStringLiteral("abc"),
                                                      QStringLiteral("b"),
                                                      QString(),
                                                      8,
                                                      QStringLiteral("abc"),
                                                      false}),
                         [](const ::testing::TestParamInfo<TFindCase>& info) { return std::string(info.param.Name); });

TEST(TwRichTextEditing, FindAndReplaceInRichText)
{
    TTwRichText text;
    QBuffer stream;
    stream.setData("{\\rtf1 The \\b station\\b0  and the station}");
    bool result = false;
    text.FindOrReplace(stream, QStringLiteral("STATION"), QString(), 0, result);
    EXPECT_TRUE(result);
    // Reset so that the next check sees the answer of the second call and not the true left by the
    // first.
    result = false;
    text.FindOrReplace(stream, QStringLiteral("station"), QStringLiteral("room"), TTwRichText::frReplace, result);
    EXPECT_TRUE(result);
    QTextDocument doc;
    // The replaced text was written back into the stream's buffer, so it is parsed again to check
    // the words and their format.
    TRtfReader::Read(stream.data(), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("The room and the room"));
    // The first "station" was bold, and the word put in its place must keep that format.
    EXPECT_EQ(QTextCursor(doc.find(QStringLiteral("room"))).charFormat().fontWeight(), QFont::Bold);

    text.LoadRtf(QByteArrayLiteral("{\\rtf1 one two one}"));
    // Case is ignored, but one occurrence is replaced per call: the second "one" stays, unlike
    // with FindOrReplaceText.
    text.ReplaceText(QStringLiteral("ONE"), QStringLiteral("1"));
    EXPECT_EQ(text.Text(), QStringLiteral("1 two one"));
    text.ReplaceText(QStringLiteral("absent"), QStringLiteral("x"));
    EXPECT_EQ(text.Text(), QStringLiteral("1 two one"));
}

TEST(TwRichTextEditing, BlankLines)
{
    TTwRichText text;
    text.LoadRtf(QByteArrayLiteral("{\\rtf1 \\par\\par a\\par\\par\\par\\par b\\par c\\par\\par}"));
    // Each \par ends a paragraph, and the last one opens no further line: two blank, "a", three
    // blank, "b", "c" and one blank make nine.
    ASSERT_EQ(text.LineCount(), 9);
    // Runs of blank lines shrink to one, at the start as well as between paragraphs. None is
    // inserted between "b" and "c", which had none.
    text.SetBlankLinesBetweenParagraphs(1);
    EXPECT_EQ(text.Text(), QStringLiteral("\na\n\nb\nc\n"));
    text.SetBlankLines(2, 1, true);
    EXPECT_EQ(text.Text(), QStringLiteral("\n\na\n\nb\nc\n"));
    text.MinLeadingBlankLines(3);
    EXPECT_EQ(text.Text(), QStringLiteral("\n\n\na\n\nb\nc\n"));
    // One trailing blank line is already there, so the count stays at 8; asking for two below adds
    // one.
    text.MinTrailingBlankLines(1);
    EXPECT_EQ(text.LineCount(), 8);
    text.MinTrailingBlankLines(2);
    EXPECT_EQ(text.LineCount(), 9);
    EXPECT_EQ(text.LinePos(3), 3);
    text.Clear();
    text.AddLine(QStringLiteral("x"));
    text.AddLine(QStringLiteral("y"));
    // The first added line fills the empty paragraph that Clear leaves, so no blank line comes
    // before "x".
    EXPECT_EQ(text.Text(), QStringLiteral("x\ny"));
    EXPECT_EQ(text.TrimText(), QStringLiteral("x\ny"));
}

TEST(TwRichTextEditing, IndentsOfAllParagraphs)
{
    TTwRichText text;
    text.LoadRtf(QByteArrayLiteral("{\\rtf1 one\\par two\\par}"));
    text.SetIndentsAllParagraphs(18, 36, 72);
    const QTextBlockFormat first = text.Document()->firstBlock().blockFormat();
    const QTextBlockFormat second = text.Document()->lastBlock().blockFormat();
    // Values are passed in points and stored in pixels of 1/96 inch: 18 + 36 = 54 pt is 72. The
    // first paragraph starts 48 further left, at 24, which is 18 pt; the second stays at the
    // margin.
    EXPECT_DOUBLE_EQ(first.leftMargin(), 72.0); // 54 pt
    EXPECT_DOUBLE_EQ(first.textIndent(), -48.0);
    EXPECT_DOUBLE_EQ(second.leftMargin(), 72.0);
    EXPECT_DOUBLE_EQ(second.textIndent(), 0.0);
    EXPECT_DOUBLE_EQ(second.rightMargin(), 96.0);
    ASSERT_EQ(second.tabPositions().size(), 2);
    EXPECT_DOUBLE_EQ(second.tabPositions().at(1).position, 96.0);
}

TEST(TwRichTextFiles, SaveWithMargins)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("preview.rtf"));
    TTwRichText text;
    text.LoadRtf(QByteArrayLiteral("{\\rtf1 first\\par <<New Page>>\\par second\\par}"));
    // Margins are in hundredths of an inch and are saved in twips: 100 becomes 1440, 50 becomes
    // 720 and 75 becomes 1080. The zero width and zero right margin produce no entry in the file.
    text.SetShowPage(0, 16838, Edges(100, 50, 0, 75));
    ASSERT_TRUE(text.SaveWithMargins(fileName, true));
    // After this save the object's own text is empty, so it has to be loaded again before further
    // use.
    EXPECT_TRUE(text.Text().isEmpty());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_FALSE(saved.contains("\\paperw"));
    EXPECT_TRUE(saved.contains("\\psz9\r\n\\paperh16838\\margl1440\\margt720\\margb1080\r\n\\viewkind"));
    EXPECT_FALSE(saved.contains("New Page"));
    QTextDocument doc;
    TRtfReader::Read(saved, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("first\nsecond"));
    // The "<<New Page>>" paragraph is gone, and the break it stood for is now a property of the
    // paragraph after it.
    EXPECT_EQ(doc.lastBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);

    QString error;
    // The folder does not exist and saving does not create it. The call reports this by its result
    // and, where a string is passed, by a message, without throwing.
    EXPECT_FALSE(text.SaveWithMargins(dir.filePath(QStringLiteral("missing/folder/x.rtf")), false, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Problem creating file: ")));
    EXPECT_TRUE(error.endsWith(QStringLiteral("\r\nPlease check if you have write permissions to this location.")));

    EXPECT_TRUE(text.SaveToHTML(dir.filePath(QStringLiteral("x.html"))));
    EXPECT_FALSE(text.SaveToHTML(dir.filePath(QStringLiteral("missing/x.html"))));
}
