/*
 * Checks that a station is laid out alike on a preview image and in a PDF, whatever the
 * resolution. The same rich text station is built afresh for each device and printed through the
 * layout engine, which records on the items and responses where they landed. Those records and the
 * page counts are compared directly. For the drawing itself the PDF is rendered and compared with
 * an image pixel by pixel, with a small tolerance.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "foundation/TwRichText.h"
#include "sheets/RichTextPrinter.h"
#include "sheets/StnPageSink.h"
#include "sheets/frmOSCEStnPrint.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/sheets/StnLayoutFixture.h"

namespace
{
    // The landings of every item and response, in order.
    QList<QList<int>> Landings(TStnLayoutFixture& fixture)
    {
        // An item gives its page and its first and last area; a response adds its first and last
        // option. Two layouts are equal only if all these numbers agree in the same order.
        QList<QList<int>> landings;
        for (int i = 0; i < fixture.Items.Count(); ++i) {
            const TCustomOSCEItem& item = fixture.Items[i];
            landings.append({item.fPage, item.fFirstArea, item.fLastArea});
            for (int j = 0; j < item.Responses().Count(); ++j) {
                const TCustomOSCEResponse& r = item.Responses()[j];
                landings.append({r.fPage, r.fFirstArea, r.fLastArea, r.fFirstResp, r.fLastResp});
            }
        }
        return landings;
    }

    // A station of real rich text: items of one and of two paragraphs, responses with two to six options.
    void BuildStation(TStnLayoutFixture& fixture, int items)
    {
        fixture.Intro = QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 "
                                          "Station introduction: read the task.\\par}");
        for (int i = 0; i < items; ++i) {
            TCustomOSCEItem& item = fixture.AddItem(QString());
            item.fText = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Item "
                         + QByteArray::number(i + 1)
                         + (i % 2 ? " asks a question.\\par And a second line.\\par}" : " asks a question.\\par}");
            for (int j = 0; j < 2; ++j) {
                // The number of options cycles through 2, 4 and 6: the first item's responses get
                // 2 and 4, the second's 4 and 6, the third's 6 and 2.
                TCustomOSCEResponse& response = fixture.AddResponse(item, QString(), 2 + 2 * ((i + j) % 3));
                response.fText = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Response "
                                 + QByteArray::number(j + 1) + "\\par}";
            }
        }
    }

    class TCountingSink final : public IStnPageSink
    {
    public:
        void NewPage() override
        {
            ++Pages;
        }

        int Pages = 0;
    };

    struct TRun
    {
        QList<QList<int>> Landings;
        int Pages = 0;
    };

    // Lays out a new station on the given device and returns copies of the results, because the
    // fixture and its items are gone when the function ends. The sink may be null.
    TRun LayOut(int items, QPaintDevice& device, TCountingSink* sink)
    {
        TStnLayoutFixture fixture;
        BuildStation(fixture, items);
        // Declared before the engine, so the text outlives the printer that is built on it.
        TTwRichText shared;
        auto engine = fixture.MakeEngine(std::make_unique<TRichTextPrinter>(shared));
        engine->SetPageSink(sink);
        QPainter painter(&device);
        engine->SetCanvas(&painter);
        engine->PrintToCanvas();
        // For a PDF, ending the painter completes the document, so the file can be read as soon as
        // this function returns.
        painter.end();
        return {Landings(fixture), engine->PageNo()};
    }

    QString WritePdf(const QString& fileName, int items, TRun& run)
    {
        QPdfWriter pdf(fileName);
        // Far finer than the 96 dots of the preview, so a layout that depended on the device's
        // rounding would show up as different landings.
        pdf.setResolution(1200);
        // Without margins the origin is the corner of the paper, as it is on the image.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        run = LayOut(items, pdf, nullptr);
        return fileName;
    }

    bool IsShade(QRgb pixel)
    {
        // Each channel may differ from 192 by up to 8, which allows for rounding in the renderer
        // and still stays well away from what IsDark accepts.
        return qAbs(qRed(pixel) - 0xC0) <= 8 && qAbs(qGreen(pixel) - 0xC0) <= 8 && qAbs(qBlue(pixel) - 0xC0) <= 8;
    }

    bool IsDark(QRgb pixel)
    {
        return qGray(pixel) < 100;
    }

    // Every shaded or dark pixel of the answer strips in one image has its like within a pixel in the other.
    int Mismatches(const QImage& from, const QImage& in, bool (*kind)(QRgb))
    {
        // The comparison runs one way: a mark found only in the second image is not counted, so
        // callers compare in both directions. The images must have the same scale, and the
        // neighbours of the strip, columns 599 to 800 and rows 199 to 600, must lie inside both.
        int mismatches = 0;
        for (int y = 200; y < 600; ++y) {
            for (int x = 600; x < 800; ++x) {
                if (!kind(from.pixel(x, y))) {
                    continue;
                }
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        found = kind(in.pixel(x + dx, y + dy));
                    }
                }
                mismatches += found ? 0 : 1;
            }
        }
        return mismatches;
    }

    TEST(StnDevices, LandingsAreTheSameOnThePreviewAndInAPdf)
    {
        QImage preview = WhitePage(96);
        TCountingSink sink;
        const TRun onScreen = LayOut(1, preview, &sink);
        QTemporaryDir dir;
        TRun inPdf;
        WritePdf(dir.filePath(QStringLiteral("station.pdf")), 1, inPdf);
        EXPECT_EQ(onScreen.Landings, inPdf.Landings);
        EXPECT_EQ(onScreen.Pages, 1);
        // A single page never reports a page change, since the sink is called when a following
        // page begins.
        EXPECT_EQ(sink.Pages, 0);
    }

    TEST(StnDevices, PdfPageMatchesTheImageAtBordersShadingAndBoxes)
    {
        // Drawn at 100 dots per inch to match the rendered PDF, so that equal coordinates mean
        // equal places on the paper.
        QImage image = WhitePage(100);
        LayOut(1, image, nullptr);
        QTemporaryDir dir;
        TRun inPdf;
        const QList<QImage> pages = RenderPdf(WritePdf(dir.filePath(QStringLiteral("station.pdf")), 1, inPdf));
        if (pages.isEmpty()) {
            GTEST_SKIP() << "pdftoppm is not installed";
        }
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(Mismatches(image, pages.at(0), IsShade), 0);
        EXPECT_EQ(Mismatches(pages.at(0), image, IsShade), 0);
        EXPECT_EQ(Mismatches(image, pages.at(0), IsDark), 0);
        EXPECT_EQ(Mismatches(pages.at(0), image, IsDark), 0);
    }

    TEST(StnDevices, TwoPageStationGivesTwoPdfPagesAndTwoPreviewPages)
    {
        QImage preview = WhitePage(96);
        TCountingSink sink;
        const TRun onScreen = LayOut(3, preview, &sink);
        ASSERT_EQ(onScreen.Pages, 2);
        // The preview keeps the first page when the second begins and the last when it is shown.
        EXPECT_EQ(sink.Pages, 1);
        QTemporaryDir dir;
        TRun inPdf;
        const QList<QImage> pages = RenderPdf(WritePdf(dir.filePath(QStringLiteral("station.pdf")), 3, inPdf));
        // Page counts and landings come from the engine, so they are checked even where the PDF
        // cannot be rendered; only the count of rendered pages depends on the external tool.
        EXPECT_EQ(inPdf.Pages, 2);
        EXPECT_EQ(inPdf.Landings, onScreen.Landings);
        if (!pages.isEmpty()) {
            EXPECT_EQ(pages.size(), 2);
        }
    }
} // namespace
