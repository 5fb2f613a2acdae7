/*
 * Checks pixel by pixel what the station printer paints: shading of unused answer space, borders,
 * tick boxes, page pictures and region frames. One fixture gives the engine a fake text printer
 * that records the drawn texts, so lines and fills can be tested without glyphs; a second uses the
 * program's rich text and notes point sizes, to test how labels are fitted into their boxes. A
 * test sets up items and settings first, then calls PrintToCanvas or a single drawing method, and
 * last reads the page image or the engine's lists of texts that fit badly. The wording of marks is
 * tested apart, under two locales.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>

#include "foundation/TwRichText.h"
#include "model/PageDef.h"
#include "model/PageDefs.h"
#include "sheets/RichTextPrinter.h"
#include "sheets/frmOSCEStnPrint.h"
#include "tests/sheets/FakeTextPrinter.h"
#include "tests/sheets/StnLayoutFixture.h"

namespace
{
    // The colours are compared as whole QRgb values, so a pixel blended by smoothing matches none
    // of them.
    const QRgb Shade = qRgb(0xC0, 0xC0, 0xC0);
    const QRgb Black = qRgb(0, 0, 0);
    const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

    // Makes right() and bottom() return exactly the numbers given. The QRect constructor takes a
    // width and a height instead, and its right() is left + width - 1. The pixel helpers stop
    // before right and bottom, so Edges(600, 200, 800, 600) covers columns 600 to 799 and
    // neighbouring rectangles such as 580..600 and 600..800 share no pixel.
    QRect Edges(int left, int top, int right, int bottom)
    {
        QRect rect;
        rect.setCoords(left, top, right, bottom);
        return rect;
    }

    // Drawing at 100 dots per inch, so that one pixel is 1/100 inch, with the fake measurer's texts recorded.
    class TStnDrawingTest : public ::testing::Test
    {
    protected:
        TStnDrawingTest()
            : Page(WhitePage())
        {
            // The raw pointer has to be taken before the move, since the unique_ptr is empty
            // afterwards. It stays usable only as long as the engine keeps the printer.
            auto fake = std::make_unique<TFakeTextPrinter>();
            Text = fake.get();
            Engine = Fixture.MakeEngine(std::move(fake));
            Painter.begin(&Page);
            Engine->SetCanvas(&Painter);
        }

        // Ends the painter too, so this can be called once per test. Tests that print twice or
        // call a single drawing method use the engine directly and end the painter themselves.
        void Print()
        {
            Engine->PrintToCanvas();
            Painter.end();
        }

        QRgb At(int x, int y) const
        {
            return Page.pixel(x, y);
        }

        // True when every pixel of the rectangle (edges) has the colour.
        bool All(const QRect& rect, QRgb colour) const
        {
            // An empty or inverted rectangle runs no iteration and returns true, so a mistyped
            // edge can make a check pass without looking at a pixel.
            for (int y = rect.top(); y < rect.bottom(); ++y) {
                for (int x = rect.left(); x < rect.right(); ++x) {
                    if (Page.pixel(x, y) != colour) {
                        return false;
                    }
                }
            }
            return true;
        }

        int Count(QRgb colour) const
        {
            int count = 0;
            for (int y = 0; y < Page.height(); ++y) {
                for (int x = 0; x < Page.width(); ++x) {
                    count += Page.pixel(x, y) == colour ? 1 : 0;
                }
            }
            return count;
        }

        // Sets the three things a tick-box sheet needs: the flag, the headings H1, H2 and so on,
        // and the examiner as the person printed for. Call it before drawing. A test that wants
        // another person must set that afterwards.
        void ExaminerWithTickBoxes(int headings)
        {
            Fixture.Detail.fTickBoxEx = true;
            for (int i = 0; i < headings; ++i) {
                Fixture.Detail.fTickBoxHeadingsEx.append(QStringLiteral("H%1").arg(i + 1));
            }
            Engine->Settings().Person = ptExaminer;
        }

        // The order of the members matters. They are destroyed in reverse, so the engine goes
        // before the painter it was given, and the painter before the image it paints on. Page
        // must also be built before the constructor body begins the painter on it.
        TStnLayoutFixture Fixture;
        QImage Page;
        QPainter Painter;
        TFakeTextPrinter* Text = nullptr;
        std::unique_ptr<TfrmOSCEStnPrint> Engine;
    };

    // The question areas fill the strip 600..800 by 200..600. With no item there is nothing to
    // answer, so all of it is shaded, and the white margins tested on each side show that the fill
    // does not spill over by even one pixel.
    TEST_F(TStnDrawingTest, StationWithoutItemsShadesTheWholeStripOfTheQuestionAreas)
    {
        Print();
        EXPECT_TRUE(All(Edges(600, 200, 800, 600), Shade));
        EXPECT_TRUE(All(Edges(580, 200, 600, 600), White));
        EXPECT_TRUE(All(Edges(600, 190, 800, 200), White));
        EXPECT_TRUE(All(Edges(600, 600, 800, 610), White));
        EXPECT_TRUE(All(Edges(800, 200, 810, 600), White));
    }

    // Each area is 40 high. The introduction takes 200..240, the item 240..280 and the response
    // 280..320, so shading has to stop at 280 and start again at 320. The row can be tested as
    // pure white although A and B are drawn in it, because the fake leaves no ink there.
    TEST_F(TStnDrawingTest, ShadingLeavesTheRowsOfTheOptionsFree)
    {
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        Fixture.AddResponse(item, QStringLiteral("Response"), 2);
        Print();
        EXPECT_TRUE(All(Edges(600, 200, 800, 280), Shade)) << "beside the introduction and the item";
        EXPECT_TRUE(All(Edges(600, 280, 800, 320), White)) << "the response's row";
        EXPECT_TRUE(All(Edges(600, 320, 800, 600), Shade)) << "below the last response";
        EXPECT_TRUE(Text->Drawn.contains(QStringLiteral("A")));
        EXPECT_TRUE(Text->Drawn.contains(QStringLiteral("B")));
    }

    TEST_F(TStnDrawingTest, ExaminerSheetWithTickBoxesIsNeverShaded)
    {
        ExaminerWithTickBoxes(2);
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        Fixture.AddResponse(item, QStringLiteral("Response"), 2);
        // A response without options would be shaded on another sheet, so it is the case that
        // could break the rule here.
        Fixture.AddResponse(item, QStringLiteral("No options"), 0);
        Print();
        EXPECT_EQ(Count(Shade), 0);
        // Guards against an empty page, on which the count of shaded pixels would be zero as well.
        EXPECT_GT(Count(Black), 0);
    }

    TEST_F(TStnDrawingTest, DashesRunOneWidthOnAndTwoOff)
    {
        Engine->DrawBorder(Edges(100, 100, 400, 200), {bsTop}, blDash, blwThin);
        Painter.end();
        // Width 2: dashes from 100 while below 400 - 2 - 2, centred on row 100.
        for (int x = 90; x < 410; ++x) {
            const int a = x - 100;
            const bool on = x >= 100 && x < 396 && a % 6 < 2;
            EXPECT_EQ(At(x, 100) == Black, on) << x;
            EXPECT_EQ(At(x, 99) == Black, on) << x;
        }
        EXPECT_TRUE(All(Edges(90, 101, 410, 110), White));
    }

    // The line is expected wholly inside the rectangle: its centre is 200 - 4 = 196, and half the
    // width on each side gives rows 194 to 197. The white checks below, above and to the right pin
    // each edge of it, so a shift of one pixel fails.
    TEST_F(TStnDrawingTest, ThickBottomBorderIsLiftedByItsWidth)
    {
        Engine->DrawBorder(Edges(100, 100, 400, 200), {bsBottom}, blContinuous, blwThick);
        Painter.end();
        // Width 4 at row 200 - 4, centred: rows 194 to 197, ending its width before the right edge.
        EXPECT_TRUE(All(Edges(100, 194, 396, 198), Black));
        EXPECT_TRUE(All(Edges(100, 198, 400, 201), White));
        EXPECT_TRUE(All(Edges(100, 190, 400, 194), White));
        EXPECT_TRUE(All(Edges(396, 194, 400, 198), White));
    }

    // Two calls on separate parts of the page. bsDefault by itself names no side, so the first
    // leaves its area white. The second shows that blwNone does not suppress a line: sides named
    // with it are still drawn, 2 wide.
    TEST_F(TStnDrawingTest, BorderWithOnlyDefaultDrawsNothing)
    {
        Engine->DrawBorder(Edges(100, 100, 400, 200), {bsDefault}, blContinuous, blwThick);
        Engine->DrawBorder(Edges(100, 300, 400, 400), {bsLeft, bsRight}, blDot, blwNone);
        Painter.end();
        EXPECT_TRUE(All(Edges(90, 90, 410, 210), White));
        EXPECT_EQ(At(100, 300), Black);
        EXPECT_EQ(At(100, 301), Black);
        EXPECT_EQ(At(100, 302), White) << "dots of width 2, 2 apart";
        // The dots repeat every 4 rows: 300 and 301 black, 302 and 303 white, 304 black again.
        // Reading the second dot at column 400 also shows that the right side was drawn.
        EXPECT_EQ(At(400, 304), Black);
    }

    TEST_F(TStnDrawingTest, SixOptionsInThreeColumnsShadeTheUnusedThirdRow)
    {
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        TCustomOSCEResponse& response = Fixture.AddResponse(item, QStringLiteral("Response"), 6);
        // DrawResponseBoxes is called here without a layout run, so the test sets the landing
        // itself. Areas 4 to 6 are three rows, and the 120 high rectangle gives each of them 40. A
        // width of 300 holds three columns of 100, so six options fill two rows and 180..220 is
        // left over to be shaded.
        response.fFirstArea = 4;
        response.fLastArea = 6;
        Engine->DrawResponseBoxes(&response, Edges(500, 100, 800, 220), false);
        Painter.end();
        EXPECT_TRUE(All(Edges(500, 100, 800, 180), White));
        EXPECT_TRUE(All(Edges(500, 180, 800, 220), Shade));
        // The comparison covers the order too: the labels are drawn in the order of the options.
        EXPECT_EQ(Text->Drawn,
                  (QStringList {QStringLiteral("A"),
                                QStringLiteral("B"),
                                QStringLiteral("C"),
                                QStringLiteral("D"),
                                QStringLiteral("E"),
                                QStringLiteral("F")}));
    }

    // With no options there is no box to keep free, so both rows, 200..280, are shaded. The strip
    // checked beneath is wider than the rectangle, to catch a fill that runs past its lower edge
    // or corners.
    TEST_F(TStnDrawingTest, ResponseWithoutOptionTextsIsShadedWhole)
    {
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        TCustomOSCEResponse& response = Fixture.AddResponse(item, QStringLiteral("Response"), 0);
        response.fFirstArea = 4;
        response.fLastArea = 5;
        Engine->DrawResponseBoxes(&response, Edges(600, 200, 800, 280), false);
        Painter.end();
        EXPECT_TRUE(All(Edges(600, 200, 800, 280), Shade));
        EXPECT_TRUE(All(Edges(590, 280, 810, 290), White));
    }

    TEST_F(TStnDrawingTest, ScoresAndFirstCharactersAsLabels)
    {
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        TCustomOSCEResponse& response = Fixture.AddResponse(item, QStringLiteral("Response"), 0);
        // The empty middle text is deliberate: its column draws no label, which leaves Y and N as
        // the only texts when the labels are cut to their first character.
        response.fTextList = QStringList {QStringLiteral("Yes"), QString(), QStringLiteral("No")};
        response.fScoreList = QStringList {QStringLiteral("1.5"), QStringLiteral("0"), QStringLiteral("2")};
        response.fFirstArea = response.fLastArea = 4;
        response.fPrintFirstOnly = true;
        Engine->DrawResponseBoxes(&response, Edges(500, 100, 800, 140), false);
        EXPECT_EQ(Text->Drawn, (QStringList {QStringLiteral("Y"), QStringLiteral("N")}));
        Text->Drawn.clear();
        // Scores replace the labels and are not cut by fPrintFirstOnly: 1.5 is drawn whole. The
        // column with the empty label gets its score as well, so three texts are drawn instead of
        // two. The recorded list must be cleared first, as it goes on growing from call to call.
        Engine->Settings().ShowScores = true;
        Engine->DrawResponseBoxes(&response, Edges(500, 100, 800, 140), false);
        EXPECT_EQ(Text->Drawn, (QStringList {QStringLiteral("1.5"), QStringLiteral("0"), QStringLiteral("2")}));
    }

    TEST_F(TStnDrawingTest, TickBoxesAreSquaresCentredInTheirColumnsWithHeadings)
    {
        ExaminerWithTickBoxes(2);
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        TCustomOSCEResponse& response = Fixture.AddResponse(item, QStringLiteral("Response"), 2);
        response.fFirstArea = response.fLastArea = 5;
        Engine->DrawResponseBoxes(&response, Edges(600, 300, 800, 380), false);
        Engine->DrawTickBoxHeadings(Edges(600, 240, 800, 280), 2);
        Painter.end();
        // Row height 80: a square of 40 from 320, centred in each column of 100; its outline 2 wide.
        for (const int left : {630, 730}) {
            EXPECT_TRUE(All(Edges(left, 320, left + 40, 322), Black)) << left;
            EXPECT_TRUE(All(Edges(left, 358, left + 40, 360), Black)) << left;
            EXPECT_TRUE(All(Edges(left, 320, left + 2, 360), Black)) << left;
            EXPECT_TRUE(All(Edges(left + 38, 320, left + 40, 360), Black)) << left;
            EXPECT_TRUE(All(Edges(left + 2, 322, left + 38, 358), White)) << left;
            EXPECT_TRUE(All(Edges(left - 5, 300, left, 380), White)) << left;
        }
        // The labels come before the headings only because this test calls the two methods in that
        // order.
        EXPECT_EQ(Text->Drawn,
                  (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("H1"), QStringLiteral("H2")}));
    }

    // The global rating of an examiner's sheet with tick boxes: beside each label, in the right half of its column
    // where the reader reads the form's box, a box drawn as the items' tick boxes are (half a row square, its outline
    // 2/100 inch). Without tick boxes the form's own boxes serve and nothing is drawn there.
    TEST_F(TStnDrawingTest, TheGlobalRatingOfATickBoxSheetHasBoxesWhereTheReaderReads)
    {
        for (const bool tickBoxes : {true, false}) {
            // Each pass builds its own station, engine and page, since pixels from the first pass
            // would otherwise remain for the second. The members of the test class are not used.
            TStnLayoutFixture fixture;
            TCustomOSCEResponse& grade = fixture.AddSpecial(QStringLiteral("Global rating"), rtGrade);
            // A grade is placed by its response number: 201 belongs to the area at 140..180.
            // Without a matching number it would get no area and the checks for black would fail.
            grade.fFirstResp = 201;
            grade.fPrintText = true;
            grade.fTextList = {QStringLiteral("Fail"), QStringLiteral("Pass")};
            grade.fScoreList = {QStringLiteral("0"), QStringLiteral("1")};
            fixture.Detail.fTickBoxEx = tickBoxes;
            fixture.Detail.fTickBoxHeadingsEx = {QStringLiteral("Yes"), QStringLiteral("No")};
            auto fake = std::make_unique<TFakeTextPrinter>();
            const TFakeTextPrinter& text = *fake;
            const std::unique_ptr<TfrmOSCEStnPrint> engine = fixture.MakeEngine(std::move(fake));
            engine->Settings().Person = ptExaminer;
            QImage page = WhitePage();
            {
                // The inner block ends the painter before the page is read. The engine still holds
                // its address afterwards, so it must not draw again in this pass.
                QPainter painter(&page);
                engine->SetCanvas(&painter);
                engine->PrintToCanvas();
            }
            const auto all = [&page](const QRect& rect, QRgb colour) {
                for (int y = rect.top(); y < rect.bottom(); ++y) {
                    for (int x = rect.left(); x < rect.right(); ++x) {
                        if (page.pixel(x, y) != colour) {
                            return false;
                        }
                    }
                }
                return true;
            };
            // The grade area's strip: 600..800 by 140..180, columns of 100; a square of 20 from 150 in each right
            // half.
            for (const int left : {665, 765}) {
                // One expectation serves both passes: the four edges must be solid black with tick
                // boxes and must not be without them. The inside has to be white in either case.
                EXPECT_EQ(all(Edges(left, 150, left + 20, 152), Black), tickBoxes) << left;
                EXPECT_EQ(all(Edges(left, 168, left + 20, 170), Black), tickBoxes) << left;
                EXPECT_EQ(all(Edges(left, 150, left + 2, 170), Black), tickBoxes) << left;
                EXPECT_EQ(all(Edges(left + 18, 150, left + 20, 170), Black), tickBoxes) << left;
                EXPECT_TRUE(all(Edges(left + 2, 152, left + 18, 168), White)) << left;
            }
            EXPECT_TRUE(all(Edges(600, 140, 660, 180), White)) << "the left half takes the label";
            EXPECT_TRUE(text.Drawn.contains(QStringLiteral("Fail")));
        }
    }

    TEST_F(TStnDrawingTest, HeadingsAreNotDrawnOnACandidateSheet)
    {
        ExaminerWithTickBoxes(2);
        // Overrides the person set by the helper. The tick-box flag and headings stay in place, so
        // the person alone decides that nothing is drawn.
        Engine->Settings().Person = ptCandidate;
        Engine->DrawTickBoxHeadings(Edges(600, 240, 800, 280), 2);
        EXPECT_TRUE(Text->Drawn.isEmpty());
    }

    // Two pictures are added, red at index 0 and blue at index 1. Station 1 gets blue, so station
    // numbers count from 0 here; station 5 has no picture of its own and falls back to index 0.
    // The 10 by 10 images are scaled, which is why points far from the corner can be read, and the
    // second print covers the first.
    TEST_F(TStnDrawingTest, PageImageOfTheStationOrElseTheFirst)
    {
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            auto page = std::make_unique<TPageDef>();
            page->fImage = QImage(10, 10, QImage::Format_RGB32);
            page->fImage.fill(colour);
            Fixture.Sheet.PageDefs().Add(std::move(page));
        }
        Engine->Settings().StationNo = 1;
        Engine->PrintSheetImage();
        EXPECT_EQ(At(400, 600), qRgb(0, 0, 255));
        Engine->Settings().StationNo = 5;
        Engine->PrintSheetImage();
        Painter.end();
        EXPECT_EQ(At(400, 600), qRgb(255, 0, 0));
        EXPECT_EQ(At(825, 1167), qRgb(255, 0, 0)) << "the image covers the whole page";
    }

    // The page definition has a null image. Painting the page green first makes the clearing
    // visible, as on a page that is already white a call that did nothing would pass.
    TEST_F(TStnDrawingTest, PageWithoutPictureIsClearedWhite)
    {
        Fixture.Sheet.PageDefs().Add(std::make_unique<TPageDef>());
        Painter.fillRect(Page.rect(), Qt::green);
        Engine->PrintSheetImage();
        Painter.end();
        EXPECT_EQ(Count(qRgb(0, 255, 0)), 0);
    }

    // Both prints go onto the same image, so the one without frames has to come first: frames once
    // drawn would still be counted after the second. The frame colour differs from the shading,
    // which keeps the two counts apart.
    TEST_F(TStnDrawingTest, RegionFramesOnlyWhenAskedFor)
    {
        const QRgb frame = qRgb(0xBB, 0xBB, 0xBB);
        Fixture.AddItem(QStringLiteral("Item"));
        Engine->PrintToCanvas();
        EXPECT_EQ(Count(frame), 0);
        Engine->Settings().DrawRegionFrames = true;
        Engine->PrintToCanvas();
        Painter.end();
        EXPECT_GT(Count(frame), 0);
    }

    struct TMarkCase
    {
        // Becomes part of the name of the test, so it must be unique in the table and contain only
        // letters, digits and underscores.
        const char* Name;
        float MaxScore;
        float BonusMarks;
        // The text expected with a decimal point; the test derives the form with a comma from it.
        const char* Text;
    };

    // The unit follows each number, and only exactly 1 is singular: 0.1 and 0.5 take Marks. With a
    // bonus, the unit after the maximum is left out if it is the same as that of the bonus, so 5
    // and 2 give "5 + 2 Bonus  Marks", while 5 and 1 keep both units. NaN counts as 0, and a bonus
    // of 0.005 is dropped. The two spaces after Bonus are part of the expected text.
    const TMarkCase MarkCases[] = {
        {"FiveNoBonus", 5, 0, "5 Marks"},
        {"OneNoBonus", 1, 0, "1 Mark"},
        {"NaNMaximum", NAN, 0, "0 Marks"},
        {"NaNBoth", NAN, NAN, "0 Marks"},
        {"BonusBelowAHundredth", 1, 0.005F, "1 Mark"},
        {"OneWithBonusTwo", 1, 2, "1 Mark + 2 Bonus  Marks"},
        {"FiveWithBonusTwo", 5, 2, "5 + 2 Bonus  Marks"},
        {"FiveWithBonusOne", 5, 1, "5 Marks + 1 Bonus  Mark"},
        {"OneWithBonusOne", 1, 1, "1 + 1 Bonus  Mark"},
        {"Fractions", 2.5F, 0.5F, "2.5 + 0.5 Bonus  Marks"},
        {"FractionNoBonus", 0.1F, 0, "0.1 Marks"},
    };

    class TMarkStrTest : public ::testing::TestWithParam<TMarkCase>
    {
    };

    TEST_P(TMarkStrTest, UnderPointAndCommaLocales)
    {
        // The default locale is shared by the whole process. A default-constructed QLocale holds
        // the current one, and the guard puts it back however the test ends, so that later tests
        // do not run under the German locale.
        const QLocale saved;
        const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QString expected = QString::fromLatin1(GetParam().Text);
        EXPECT_EQ(TfrmOSCEStnPrint::MarkStr(GetParam().MaxScore, GetParam().BonusMarks), expected);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The point occurs in the expected texts only as a decimal sign, so replacing it is
        // enough: 2.5 + 0.5 becomes 2,5 + 0,5 and the words stay English.
        EXPECT_EQ(TfrmOSCEStnPrint::MarkStr(GetParam().MaxScore, GetParam().BonusMarks),
                  QString(expected).replace(QLatin1Char('.'), QLatin1Char(',')));
    }

    INSTANTIATE_TEST_SUITE_P(Cases,
                             TMarkStrTest,
                             ::testing::ValuesIn(MarkCases),
                             [](const ::testing::TestParamInfo<TMarkCase>& info) { return info.param.Name; });

    // The program's rich text, keeping the size in points each drawn text was given (that of its first character).
    class TSizeRecordingPrinter final : public TRichTextPrinter
    {
    public:
        TSizeRecordingPrinter(TTwRichText& richText, QHash<QString, double>& sizes)
            : TRichTextPrinter(richText)
            , FSizes(sizes)
        {}

        bool PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source) override
        {
            // The real printing runs first and its result is passed on unchanged, so recording
            // does not alter the layout. Passes that only measure are skipped, because the engine
            // may try sizes there that it does not draw with.
            const bool begun = TRichTextPrinter::PrintRTFText(painter, checkOnly, newPageRect, source);
            if (!checkOnly) {
                const QTextFragment first = source.Document()->firstBlock().begin().fragment();
                // The key is the trimmed text, so the same text drawn again replaces the earlier
                // size. A text with no first fragment is recorded as 0.
                FSizes.insert(source.Text().trimmed(), first.isValid() ? first.charFormat().fontPointSize() : 0);
            }
            return begun;
        }

    private:
        // A reference to a table owned by the test, which must outlive the printer.
        QHash<QString, double>& FSizes;
    };

    // The fixture's station laid out and drawn by the program's rich text at 100 dots per inch, labels and
    // headings in 10 point Arial.
    class TStnFittingTest : public ::testing::Test
    {
    protected:
        TStnFittingTest()
            : Page(WhitePage())
        {
            Engine = Fixture.MakeEngine(std::make_unique<TSizeRecordingPrinter>(RichText, Sizes));
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(10);
            // The size from which fitting starts. It must be set before printing, as the
            // expectation of a size below 10 depends on it.
            Engine->Settings().ReadAreaFont = font;
            Painter.begin(&Page);
            Engine->SetCanvas(&Painter);
        }

        void Print()
        {
            Engine->PrintToCanvas();
            Painter.end();
        }

        // Whether anything darker than the shading was drawn in the rectangle (edges).
        bool Ink(const QRect& rect) const
        {
            for (int y = rect.top(); y < rect.bottom(); ++y) {
                for (int x = rect.left(); x < rect.right(); ++x) {
                    // The shading has a grey value of 0xC0, above the limit, so it does not count
                    // as ink. Text counts as soon as one of its pixels is dark enough, even if its
                    // edges are smoothed.
                    if (qGray(Page.pixel(x, y)) < 0xA0) {
                        return true;
                    }
                }
            }
            return false;
        }

        // RichText and Sizes stand before Engine because the engine's printer refers to both:
        // being destroyed in reverse order, they outlast it.
        TStnLayoutFixture Fixture;
        TTwRichText RichText;
        QHash<QString, double> Sizes;
        QImage Page;
        QPainter Painter;
        std::unique_ptr<TfrmOSCEStnPrint> Engine;
    };

    // An item's tick-box headings stand side by side in cells of one size: set in one size, that at which the
    // longest fits, as the labels of a response are.
    TEST_F(TStnFittingTest, TheHeadingsOfARowAreSetInOneSize)
    {
        Fixture.Detail.fTickBoxEx = true;
        Fixture.Detail.fTickBoxHeadingsEx = {QStringLiteral("Done"),
                                             QStringLiteral("Partly done"),
                                             QStringLiteral("Performed competently without any prompting")};
        Engine->Settings().Person = ptExaminer;
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        Fixture.AddResponse(item, QStringLiteral("Response"), 3).fPrintText = false;
        Print();
        // Sizes.value returns 0 for a text that is not there, so without this check a heading that
        // was not drawn would show up as a misleading size.
        ASSERT_TRUE(Sizes.contains(QStringLiteral("Done")));
        const double size = Sizes.value(QStringLiteral("Done"));
        EXPECT_LT(size, 10) << "the longest heading needs a smaller size than its own";
        EXPECT_GE(size, 6);
        EXPECT_EQ(Sizes.value(QStringLiteral("Partly done")), size);
        EXPECT_EQ(Sizes.value(QStringLiteral("Performed competently without any prompting")), size);
        EXPECT_TRUE(Engine->UnfitTexts().isEmpty());
    }

    // A label with more words than its box has lines for even at the floor: the lines that fit are drawn, the last
    // word broken with a hyphen, nothing outside the box, and the label is listed by its item and response; a label
    // or special's label that fits by a hyphen alone is not.
    TEST_F(TStnFittingTest, ALabelThatCannotFitIsPrintedAsFarAsItGoesAndListed)
    {
        const QString tooLong =
            QStringLiteral("Performed competently and safely without any prompting from the examiner");
        TCustomOSCEItem& item = Fixture.AddItem(QStringLiteral("Item"));
        TCustomOSCEResponse& response = Fixture.AddResponse(item, QStringLiteral("Response"), 0);
        // The first label is a single long word that fits once it is broken by a hyphen. It must
        // not be listed, nor must the special's label below, so that exactly one entry is
        // expected.
        response.fTextList = {QStringLiteral("Uncharacteristically"), tooLong};
        response.fScoreList = {QStringLiteral("0"), QStringLiteral("1")};
        TCustomOSCEResponse& special = Fixture.AddSpecial(QStringLiteral("Rapport"), rtSpecial);
        special.fPrintText = true;
        special.fTextList = {QStringLiteral("Incomprehensibilities")};
        special.fScoreList = {QStringLiteral("1")};
        Print();

        // Stops the test here if the list is empty, since at(0) may not be called on an empty
        // list.
        ASSERT_EQ(Engine->UnfitTexts().size(), 1);
        const TUnfitText& unfit = Engine->UnfitTexts().at(0);
        EXPECT_EQ(unfit.Kind, TUnfitText::ukLabel);
        // Items and responses are counted from 0 in these lists.
        EXPECT_EQ(unfit.Item, 0);
        EXPECT_EQ(unfit.Response, 0);
        EXPECT_EQ(unfit.Text, tooLong);
        // The response's row: 280..320; the labels in the left halves of its two columns of 100.
        EXPECT_TRUE(Ink(Edges(600, 280, 650, 320))) << "the first label";
        EXPECT_TRUE(Ink(Edges(700, 280, 750, 320))) << "the long label, as far as it goes";
        EXPECT_FALSE(Ink(Edges(650, 280, 700, 320))) << "the reader's box of the first option";
        EXPECT_FALSE(Ink(Edges(750, 280, 800, 320))) << "the reader's box of the second option";
        EXPECT_FALSE(Ink(Edges(600, 320, 800, 360))) << "below the row";
        EXPECT_TRUE(Ink(Edges(600, 50, 650, 90))) << "the special's label";
    }

    // Two labels of one response that differ but print the same once fitted into the tick boxes of an examiner's
    // sheet are named together, by their item and response, with what both print (the lines drawn, joined); labels
    // that print otherwise are not, nor are labels written alike, nor labels alike in two different responses.
    TEST_F(TStnFittingTest, LabelsOfOneResponseThatPrintAlikeAreListed)
    {
        const QString prompted = QStringLiteral("Performed with prompting from the examiner");
        const QString competent = QStringLiteral("Performed competently without prompting");
        Fixture.Detail.fTickBoxEx = true;
        Fixture.Detail.fTickBoxHeadingsEx = {QStringLiteral("Partly"), QStringLiteral("Done")};
        Engine->Settings().Person = ptExaminer;
        // Adds one item with one response of two labels, each with a score. The order of the calls
        // below fixes the item numbers: Differ is 0, Alike 1, Same 2 and Across 3.
        const auto addResponse = [this](const QString& item, const QStringList& labels) {
            TCustomOSCEResponse& response = Fixture.AddResponse(Fixture.AddItem(item), QStringLiteral("Response"), 0);
            response.fTextList = labels;
            response.fScoreList = {QStringLiteral("0"), QStringLiteral("1")};
        };
        addResponse(QStringLiteral("Differ"), {QStringLiteral("No"), QStringLiteral("Yes")});
        addResponse(QStringLiteral("Alike"), {prompted, competent});
        addResponse(QStringLiteral("Same"), {QStringLiteral("Yes"), QStringLiteral("Yes")});
        // This label is also printed in the item Alike, and so is cut to the same text there, yet
        // nothing is listed for it: labels are compared only within their own response.
        addResponse(QStringLiteral("Across"), {prompted, QStringLiteral("No")});
        Print();

        ASSERT_EQ(Engine->AlikeTexts().size(), 1);
        const TAlikeTexts& alike = Engine->AlikeTexts().at(0);
        EXPECT_EQ(alike.Kind, TUnfitText::ukLabel);
        EXPECT_EQ(alike.Item, 1);
        EXPECT_EQ(alike.Response, 0);
        EXPECT_EQ(alike.Alike.Labels, QStringList({prompted, competent}));
        EXPECT_TRUE(alike.Alike.Printed.startsWith(QStringLiteral("Pe"))) << alike.Alike.Printed.toStdString();
        EXPECT_LT(alike.Alike.Printed.size(), competent.size()) << "cut where the box ends";
        // Both are cut, so both are listed as not fitting too.
        EXPECT_GE(Engine->UnfitTexts().size(), 2);

        // The response Scores dialog's check, of a copy being edited measured where the response stands.
        const TCustomOSCEResponse& placed = Fixture.Items[1].Responses()[0];
        TCustomOSCEResponse edited;
        edited.Assign(&placed);
        // The areas decide the box in which the labels are measured. They are set to those of the
        // placed response, so the copy must give the same printed text as the layout did.
        edited.fFirstArea = placed.fFirstArea;
        edited.fLastArea = placed.fLastArea;
        edited.fTextList = {prompted, competent};
        const TLabelFit fit = Engine->CheckLabels(edited, false);
        ASSERT_EQ(fit.PrintAlike.size(), 1);
        EXPECT_EQ(fit.PrintAlike.at(0).Labels, QStringList({prompted, competent}));
        EXPECT_EQ(fit.PrintAlike.at(0).Printed, alike.Alike.Printed);
        // With a short second label the two no longer print the same, so the check of the edited
        // copy finds nothing, although the placed response still has its pair.
        edited.fTextList = {prompted, QStringLiteral("Done")};
        EXPECT_TRUE(Engine->CheckLabels(edited, false).PrintAlike.isEmpty());
        EXPECT_EQ(Engine->AlikeTexts().size(), 1) << "the layout's own list is kept";
    }
} // namespace
