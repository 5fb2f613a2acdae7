/*
 * Prints the row of identification marks on a sheet and reads it back the way a reader would, by
 * sampling the centre of each track. The engine supplies track positions, the alignment set shifts
 * and scales them, and the rich text layout converts units to pixels, so drawing and reading have
 * to use the same three. Rows go through an image and through a rasterised PDF, and the decoded
 * fields must equal the printed ones, with out-of-range values read as 0. Further tests fix the
 * track arithmetic, the rounding of mark rectangles and the refusal to print without a track
 * pitch.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/TwRichText.h"
#include "model/OverprintSheet.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpErr.h"
#include "sheets/OvpTrayAlignSet.h"
#include "sheets/SheetIdMarks.h"
#include "tests/support/EventWait.h"

namespace
{
    constexpr int OmrPos = 300;
    constexpr int Dpi = 100;

    class SheetIdMarks : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Track 1 at 7.6 inches, the tracks growing leftwards every 0.2 inch.
            FSheet.fPrimaryTrack = 1;
            FSheet.fPrimaryLeft = 760;
            FSheet.fTracksPI = 5;
            FSheet.fCTrackRight = true;
            FEngine.OverprintSheet = &FSheet;
            FAlignment.Left = 5;
            FAlignment.Top = -3;
            FAlignment.Across = 1010;
            FAlignment.Down = 990;
        }

        void Draw(QPainter& painter, int dpi, const TSheetIdFields& fields)
        {
            TTwRichText layout;
            // The layout must have the resolution of the device painted on, or the marks would
            // land at the wrong pixels; a PDF writer's differs from that of the preview image.
            layout.SetPixelsPerInch(dpi, dpi);
            TSheetIdMarks(FEngine, FAlignment, layout, painter).PrintRow(OmrPos, 5, fields, true);
        }

        QImage Image(const TSheetIdFields& fields)
        {
            // A4 at 100 dots per inch, so one pixel is 1/100 inch.
            QImage image(827, 1169, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            Draw(painter, Dpi, fields);
            return image;
        }

        // What a reader sees: the centre of every track's mark sampled, character 32 for track 1.
        QString Read(const QImage& image)
        {
            TTwRichText layout;
            layout.SetPixelsPerInch(Dpi, Dpi);
            QString characters;
            // Runs from the highest track down, so track 1 supplies the last character of the
            // string that Decode receives.
            for (int track = TSheetIdRow::ReaderLength; track >= 1; --track) {
                const int x = static_cast<int>(std::lround(FEngine.TracksTo100ths(track)));
                // A rectangle without extent carries a single point through the alignment: track 1
                // at (760, 300) goes to 765 x 1.010 = 772.65, so 773, and 297 x 0.990 = 294.03, so
                // 294.
                const TSheetRect centre = FAlignment.ScaleRect({x, OmrPos, x, OmrPos});
                const QPoint pixel = layout.RectToPixels(centre.ToEdges()).topLeft();
                characters += qGray(image.pixel(pixel)) < 128 ? u'1' : u'0';
            }
            return characters;
        }

        // States what Decode should return for a printed row: a field beyond its range reads as 0
        // while the others keep their values. Page 64 becomes 0 but 63 stays; a reference must lie
        // in 1 to 65535.
        static TSheetIdFields InRange(const TSheetIdFields& printed)
        {
            return {printed.Page < 64 ? printed.Page : 0,
                    printed.Person < 3 ? printed.Person : 0,
                    printed.Station < 256 ? printed.Station : 0,
                    printed.CandRef > 0 && printed.CandRef < 65536 ? printed.CandRef : 0};
        }

        // Combines the smallest and largest values of the fields, and for page, station and
        // reference also the first value too large: 4 x 3 x 4 x 4 = 192 rows.
        static QList<TSheetIdFields> EdgeRows()
        {
            QList<TSheetIdFields> rows;
            for (const int page : {0, 1, 63, 64}) {
                for (const int person : {0, 1, 2}) {
                    for (const int station : {0, 1, 255, 256}) {
                        for (const int reference : {0, 1, 65535, 65536}) {
                            rows.append({page, person, station, reference});
                        }
                    }
                }
            }
            return rows;
        }

        TOverprintSheet FSheet;
        TOverprintPrint FEngine;
        TOvpTrayAlignSet FAlignment;
    };
} // namespace

TEST(OverprintTracks, TrackNumbersGrowTowardsTheClockTrackSide)
{
    TOverprintSheet sheet;
    sheet.fPrimaryTrack = 40;
    sheet.fPrimaryLeft = 750;
    sheet.fTracksPI = 5;
    TOverprintPrint engine;
    engine.OverprintSheet = &sheet;
    sheet.fCTrackRight = true;
    EXPECT_DOUBLE_EQ(engine.TracksTo100ths(40), 750);
    // Five tracks per inch are 20 units apart. With the flag set, lower track numbers lie further
    // right: track 39 at 750 + 20, track 30 at 750 + 200. Without it the same distances are
    // subtracted.
    EXPECT_DOUBLE_EQ(engine.TracksTo100ths(39), 770);
    EXPECT_DOUBLE_EQ(engine.TracksTo100ths(30), 950);
    sheet.fCTrackRight = false;
    EXPECT_DOUBLE_EQ(engine.TracksTo100ths(39), 730);
    EXPECT_DOUBLE_EQ(engine.TracksTo100ths(30), 550);

    sheet.fPrimaryLine = 2;
    sheet.fPrimaryTop = 100;
    sheet.fLPitchPI = 6;
    EXPECT_DOUBLE_EQ(engine.LPitchTo100ths(8), 200);
}

TEST_F(SheetIdMarks, MarksAreCentredOnTheirTrackRoundedHalfToEven)
{
    FSheet.fPrimaryTrack = 40;
    FSheet.fPrimaryLeft = 750;
    // Eight tracks per inch give a pitch of 12.5, so odd distances from track 40 end in a half.
    FSheet.fTracksPI = 8;
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TTwRichText layout;
    const TSheetIdMarks marks(FEngine, FAlignment, layout, painter);
    // Track 39 lies at 762.5 and track 37 at 787.5: the marks centre on 762 and 788.
    EXPECT_EQ(marks.MarkRect(OmrPos, 39), (TSheetRect {754, 295, 770, 305}));
    EXPECT_EQ(marks.MarkRect(OmrPos, 37), (TSheetRect {780, 295, 796, 305}));
    // The marks object made earlier follows these changes, so it reads the mark size from the
    // sheet at each call.
    FSheet.fOMRMarkWidth = 15;
    FSheet.fOMRMarkHeight = 9;
    // Half of 15 is cut to 7 and half of 9 to 4, giving the left edge 788 - 7 = 781 and the top
    // 300 - 4 = 296. The full width and height are then added, so the size stays exact.
    EXPECT_EQ(marks.MarkRect(OmrPos, 37), (TSheetRect {781, 296, 796, 305})) << "the halves are cut down";
}

TEST_F(SheetIdMarks, NoTracksPerInchStopsTheRowBeforeAnyMark)
{
    FSheet.fTracksPI = 0;
    QImage image(827, 1169, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    try {
        Draw(painter, Dpi, {1, 0, 3, 12});
        FAIL() << "the row was printed";
    } catch (const EOvpErr& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Tracks per inch is zero"));
    }
    // Painting is ended before the comparison, so that nothing is still pending on the image.
    painter.end();
    QImage white(827, 1169, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST_F(SheetIdMarks, EveryRowReadsBackAsItsOwnFieldsFromAPreview)
{
    for (const TSheetIdFields& printed : EdgeRows()) {
        // ASSERT stops at the first row that differs, and the message names its fields.
        ASSERT_EQ(TSheetIdRow::Decode(Read(Image(printed))), InRange(printed))
            << printed.Page << " " << printed.Person << " " << printed.Station << " " << printed.CandRef;
    }
}

TEST_F(SheetIdMarks, EveryRowReadsBackAsItsOwnFieldsFromAPrintedPdf)
{
    // The third row has page, station and reference one past their limits, so only its person
    // should be read back.
    const QList<TSheetIdFields> rows = {{1, 0, 1, 1}, {63, 2, 255, 65535}, {64, 1, 256, 65536}, {17, 1, 128, 40000}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rows.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's origin is the corner of the paper, which the sheet
        // coordinates are measured from.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int i = 0; i < rows.size(); ++i) {
            // The writer opens with a page of its own; a new page before the first row would put
            // each row one page too late.
            if (i > 0) {
                writer.newPage();
            }
            Draw(painter, writer.resolution(), rows[i]);
        }
    }
    QProcess rasterise;
    rasterise.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"),
                     QString::number(Dpi),
                     QStringLiteral("-png"),
                     pdf,
                     dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(rasterise.waitForFinished(TestSupport::EventWaitMs) && rasterise.exitCode() == 0);
    for (int i = 0; i < rows.size(); ++i) {
        // pdftoppm counts pages from 1, and with four pages the number has a single digit.
        const QImage image(dir.filePath(QStringLiteral("page-%1.png").arg(i + 1)));
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(TSheetIdRow::Decode(Read(image)), InRange(rows[i])) << i;
    }
}
