/*
 * Checks on which page, in which sheet areas and under which response numbers the station printer
 * places its texts. Each table case builds a station and adjusts the settings, prints it with a
 * fake text printer, and compares the positions the engine wrote back into the fixture's objects
 * with the expected ones. Two further tests cover a form with too few question areas, and the page
 * header and footer hooks when one of them throws. In the fixture's form the question areas are 4
 * to 13, and a response number is its area number less 3.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QPainter>

#include "foundation/Exceptions.h"
#include "sheets/frmOSCEStnPrint.h"
#include "tests/sheets/FakeTextPrinter.h"
#include "tests/sheets/StnLayoutFixture.h"

namespace
{
    // Where something landed: "intro", "item 1", "response 1.2", "special 1" or "grade 1" (counted from 1).
    // Items and the introduction have no response numbers (-2 is not compared); -1 is a landing left alone.
    struct TLanding
    {
        const char* Target = "";
        int Page = -2;
        // The two area fields are compared in every case, so an expected landing has to name them;
        // only the page and the response numbers may be left at -2.
        int FirstArea = -2;
        int LastArea = -2;
        int FirstResp = -2;
        int LastResp = -2;
    };

    struct TLayoutCase
    {
        const char* Name;
        // Runs after the engine has been made and before anything is printed, so a case can change
        // both the station and the engine's settings.
        std::function<void(TStnLayoutFixture&, TfrmOSCEStnPrint&)> Build;
        QList<TLanding> Expected;
    };

    // Turns a target such as "response 1.2" into the indexes 0 and 1 and reads where that object
    // landed. For a target without numbers the missing parts convert to 0 and the indexes become
    // -1, which is harmless because the branch for "intro" does not use them.
    TLanding Actual(TStnLayoutFixture& fixture, const char* target)
    {
        const QStringList parts = QString::fromLatin1(target).split(QLatin1Char(' '));
        const QStringList numbers = parts.value(1).split(QLatin1Char('.'));
        const int first = numbers.value(0).toInt() - 1;
        const int second = numbers.value(1).toInt() - 1;
        const auto response = [&target](const TCustomOSCEResponse& r) {
            return TLanding {target, r.fPage, r.fFirstArea, r.fLastArea, r.fFirstResp, r.fLastResp};
        };
        if (parts.at(0) == QLatin1String("intro")) {
            return {target, -2, fixture.Detail.fFirstArea, fixture.Detail.fLastArea};
        }
        if (parts.at(0) == QLatin1String("item")) {
            const TCustomOSCEItem& item = fixture.Items[first];
            return {target, item.fPage, item.fFirstArea, item.fLastArea};
        }
        if (parts.at(0) == QLatin1String("response")) {
            return response(fixture.Items[first].Responses()[second]);
        }
        // Specials and grades are counted apart, each in list order.
        const TResponseType kind = parts.at(0) == QLatin1String("grade") ? rtGrade : rtSpecial;
        int seen = 0;
        for (int i = 0; i < fixture.Specials.Count(); ++i) {
            // The count goes up only for entries of the wanted kind, because && skips its right
            // side otherwise. With a grade followed by a special, "special 1" finds the entry at
            // index 1.
            if (fixture.Specials[i].fKind == kind && seen++ == first) {
                TLanding landing = response(fixture.Specials[i]);
                // Response numbers of specials and grades are not part of these cases, so they are
                // set back to the value that is not compared.
                landing.FirstResp = landing.LastResp = -2;
                return landing;
            }
        }
        // No such special or grade: the areas stay at -2 and fail the comparison with any real
        // expectation.
        return {target};
    }

    void OneItem(TStnLayoutFixture& f, int options)
    {
        TCustomOSCEItem& item = f.AddItem(QStringLiteral("Item"));
        f.AddResponse(item, QStringLiteral("Response"), options);
    }

    // An item of one response, then an item of seven one-row responses that runs past the last area.
    void TwoItemsPastTheEnd(TStnLayoutFixture& f)
    {
        OneItem(f, 2);
        TCustomOSCEItem& second = f.AddItem(QStringLiteral("Second"));
        // The first item and its response take areas 5 and 6, the second item takes 7, and its
        // first six responses fill 8 to 13. That leaves no area on the page for the seventh.
        for (int i = 0; i < 7; ++i) {
            f.AddResponse(second, QStringLiteral("Response"), 2);
        }
    }

    // A text of fifty characters: one line across the full text width of 520, three lines in 220.
    const QString FiftyCharacters = QString(50, QLatin1Char('x'));

    // The expected lists name only the landings a case is about. With two options to a row, six
    // options take three areas, 6 to 8, and the response numbers 3 to 5.
    const TLayoutCase LayoutCases[] = {
        {"NoItems", [](TStnLayoutFixture&, TfrmOSCEStnPrint&) {}, {{"intro", -2, 4, 4}}},
        {"OneResponse",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) { OneItem(f, 2); },
         {{"intro", -2, 4, 4}, {"item 1", 1, 5, 5}, {"response 1.1", 1, 6, 6, 3, 3}}},
        {"OptionsNeedThreeRows",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) { OneItem(f, 6); },
         {{"response 1.1", 1, 6, 8, 3, 5}}},
        {"BoxSizeFive",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             OneItem(f, 1);
             // A box size of 5 outweighs the single option, which needs just one row: the response
             // takes areas 6 to 10.
             f.Items[0].Responses()[0].fBoxSize = 5;
         },
         {{"response 1.1", 1, 6, 10, 3, 7}}},
        {"ResponseOverflowsToPageTwo",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             TCustomOSCEItem& item = f.AddItem(QStringLiteral("Item"));
             for (int i = 0; i < 6; ++i) {
                 f.AddResponse(item, QStringLiteral("Response"), 2);
             }
             // Six responses have filled areas 6 to 11. Three more rows would need 12 to 14, past
             // the last area 13, so the response moves to page 2 whole instead of being split, and
             // starts there in area 5.
             f.AddResponse(item, QStringLiteral("Three rows"), 6);
         },
         {{"item 1", 1, 5, 5}, {"response 1.6", 1, 11, 11, 8, 8}, {"response 1.7", 2, 5, 7, 2, 4}}},
        {"KeepTogetherOff",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) { TwoItemsPastTheEnd(f); },
         {{"item 2", 1, 7, 7}, {"response 2.1", 1, 8, 8, 5, 5}, {"response 2.7", 2, 5, 5, 2, 2}}},
        {"KeepTogetherOn",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint& e) {
             TwoItemsPastTheEnd(f);
             // Without this only the seventh response moves on. With it the second item goes to
             // page 2 together with its responses: the item starts in area 4 and the responses
             // take 5 to 11.
             e.Settings().KeepTogether = true;
         },
         {{"item 1", 1, 5, 5},
          {"response 1.1", 1, 6, 6, 3, 3},
          {"item 2", 2, 4, 4},
          {"response 2.1", 2, 5, 5, 2, 2},
          {"response 2.7", 2, 11, 11, 8, 8}}},
        {"TextEndingOnBoundaryCountsAbove",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             // Two lines fill the 40 of one area exactly and end on its lower boundary. That still
             // counts as area 5 alone, so the response follows in 6.
             TCustomOSCEItem& item = f.AddItem(QStringLiteral("Line one\nLine two"));
             f.AddResponse(item, QStringLiteral("Response"), 2);
         },
         {{"item 1", 1, 5, 5}, {"response 1.1", 1, 6, 6, 3, 3}}},
        {"LegacyDesignerCountsBelow",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint& e) {
             TCustomOSCEItem& item = f.AddItem(QStringLiteral("Line one\nLine two"));
             f.AddResponse(item, QStringLiteral("Response"), 2);
             // Changes the boundary rule: the same two lines now count as reaching into area 6,
             // which pushes the response to 7 and its number from 3 to 4.
             e.Settings().LegacyDesigner = true;
         },
         {{"item 1", 1, 5, 6}, {"response 1.1", 1, 7, 7, 4, 4}}},
        {"CandidateTextFullWidth",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             // The tick boxes are the examiner's. The person is left as it is here, so the text
             // keeps its full width and stays on one line.
             f.Detail.fTickBoxEx = true;
             f.Detail.fTickBoxHeadingsEx = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("N/A")};
             TCustomOSCEItem& item = f.AddItem(FiftyCharacters);
             f.AddResponse(item, QStringLiteral("Response"), 2);
         },
         {{"item 1", 1, 5, 5}, {"response 1.1", 1, 6, 6, 3, 3}}},
        {"TickBoxesNarrowTheText",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint& e) {
             f.Detail.fTickBoxEx = true;
             f.Detail.fTickBoxHeadingsEx = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("N/A")};
             TCustomOSCEItem& item = f.AddItem(FiftyCharacters);
             f.AddResponse(item, QStringLiteral("Response"), 2);
             // Three headings take 300 from the text width of 520 and leave 220. The text then
             // needs three lines, which reach into a second area.
             e.Settings().Person = ptExaminer;
         },
         {{"item 1", 1, 5, 6}, {"response 1.1", 1, 7, 7, 4, 4}}},
        {"GradesPinnedByResponseNumber",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             f.AddSpecial(QStringLiteral("Grade"), rtGrade).fFirstResp = 201;
             // No area has this number, so the grade is not placed: its page becomes 0 and its
             // areas stay at -1.
             f.AddSpecial(QStringLiteral("Lost grade"), rtGrade).fFirstResp = 999;
         },
         {{"grade 1", 1, 3, 3}, {"grade 2", 0, -1, -1}}},
        {"MoreSpecialsThanAreas",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             // The form has two areas for specials, so the third one gets page 0 and no area.
             for (int i = 0; i < 3; ++i) {
                 f.AddSpecial(QStringLiteral("Special"), rtSpecial);
             }
         },
         {{"special 1", 1, 1, 1}, {"special 2", 1, 2, 2}, {"special 3", 0, -1, -1}}},
        {"ASpecialAfterAGradeTakesTheAreaOfItsNumber",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             // The grade counts as the first entry of the list although it is placed by its
             // response number. The special is the second and takes area 2, leaving area 1 empty.
             f.AddSpecial(QStringLiteral("Grade"), rtGrade).fFirstResp = 201;
             f.AddSpecial(QStringLiteral("Special"), rtSpecial);
         },
         {{"grade 1", 1, 3, 3}, {"special 1", 1, 2, 2}}},
        {"PrePrintedSheetSameLandings",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             // The sheet already carries its texts, so nothing may be drawn, but the landings must
             // come out as if it were printed.
             f.Sheet.fPrePrinted = true;
             f.AddSpecial(QStringLiteral("Special"), rtSpecial);
             TwoItemsPastTheEnd(f);
         },
         {{"special 1", 1, 1, 1},
          {"intro", -2, 4, 4},
          {"item 2", 1, 7, 7},
          {"response 2.1", 1, 8, 8, 5, 5},
          {"response 2.7", 2, 5, 5, 2, 2}}},
        {"NoQuestionAreas",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint&) {
             for (const auto& area : f.Sheet.fSheetAreas) {
                 // With no question area the introduction, item and response have nowhere to go
                 // and keep the -1 they were reset to. The special does not depend on question
                 // areas and still lands.
                 area->fQuestion = false;
             }
             f.AddSpecial(QStringLiteral("Special"), rtSpecial);
             OneItem(f, 2);
         },
         {{"special 1", 1, 1, 1}, {"intro", -2, -1, -1}, {"item 1", -1, -1, -1}, {"response 1.1", -1, -1, -1, -1, -1}}},
        {"DefaultClientDefinition",
         [](TStnLayoutFixture& f, TfrmOSCEStnPrint& e) {
             OneItem(f, 2);
             // Without a client definition the engine falls back on a default one, in which the
             // questions begin in area 1 instead of 4.
             e.SetClientDef(nullptr);
         },
         {{"intro", -2, 1, 1}, {"item 1", 1, 2, 2}, {"response 1.1", 1, 3, 3, 0, 0}}},
    };

    class TStnLayoutTest : public ::testing::TestWithParam<TLayoutCase>
    {
    };

    TEST_P(TStnLayoutTest, RecordsWhereEachTextLanded)
    {
        TStnLayoutFixture fixture;
        auto fake = std::make_unique<TFakeTextPrinter>();
        TFakeTextPrinter& text = *fake;
        auto engine = fixture.MakeEngine(std::move(fake));
        GetParam().Build(fixture, *engine);
        // Has to follow Build, which adds the items, and come before printing, so that a -1 found
        // afterwards means the engine did not touch that landing.
        fixture.ResetLandings();
        QImage page = WhitePage();
        QPainter painter(&page);
        engine->SetCanvas(&painter);

        engine->PrintToCanvas();

        for (const TLanding& expected : GetParam().Expected) {
            const TLanding actual = Actual(fixture, expected.Target);
            SCOPED_TRACE(expected.Target);
            if (expected.Page != -2) {
                EXPECT_EQ(actual.Page, expected.Page);
            }
            EXPECT_EQ(actual.FirstArea, expected.FirstArea);
            EXPECT_EQ(actual.LastArea, expected.LastArea);
            if (expected.FirstResp != -2) {
                EXPECT_EQ(actual.FirstResp, expected.FirstResp);
                EXPECT_EQ(actual.LastResp, expected.LastResp);
            }
        }
        // A pre-printed sheet must draw no text at all; for the others at least one text shows
        // that the printing really ran.
        if (fixture.Sheet.fPrePrinted) {
            EXPECT_TRUE(text.Drawn.isEmpty()) << text.Drawn.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_FALSE(text.Drawn.isEmpty());
        }
        for (int i = 0; i < fixture.Specials.Count(); ++i) {
            if (fixture.Specials[i].fKind == rtGrade) {
                // This holds for a grade that found no area as well as for one that did.
                EXPECT_TRUE(fixture.Specials[i].fPrinting);
            }
        }
    }

    INSTANTIATE_TEST_SUITE_P(Landings,
                             TStnLayoutTest,
                             ::testing::ValuesIn(LayoutCases),
                             [](const ::testing::TestParamInfo<TLayoutCase>& info) { return info.param.Name; });

    TEST(StnLayout, ResponseMovedToANewPageNeedsASecondQuestionArea)
    {
        TStnLayoutFixture fixture;
        for (int i = 1; i < fixture.Sheet.fSheetAreas.Count(); ++i) {
            TSheetArea* area = fixture.Sheet.fSheetAreas.Items(i);
            // Leaves area 4 as a question area and switches the others off. The introduction takes
            // it, so the texts that follow need a new page with a second question area, which this
            // form does not have.
            area->fQuestion = area->fQuestion && area->fNumber == 4;
        }
        OneItem(fixture, 2);
        auto engine = fixture.MakeEngine(std::make_unique<TFakeTextPrinter>());
        QImage page = WhitePage();
        QPainter painter(&page);
        engine->SetCanvas(&painter);
        try {
            engine->PrintToCanvas();
            // Reached only if printing succeeds. FAIL returns from the test, so the handler below
            // does not run.
            FAIL() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("Fixture form"))) << error.Message().toStdString();
        }
    }

    TEST(StnLayout, PageHeaderMayUseTheRichTextAndFooterEndsEachPage)
    {
        TStnLayoutFixture fixture;
        TCustomOSCEItem& item = fixture.AddItem(QStringLiteral("Item"));
        // The item stands in area 5 and eight responses fill 6 to 13, so the ninth forces a second
        // page.
        for (int i = 0; i < 9; ++i) {
            fixture.AddResponse(item, QStringLiteral("Response"), 2);
        }
        auto fake = std::make_unique<TFakeTextPrinter>();
        TFakeTextPrinter& text = *fake;
        text.RestoreContent("shared text");
        auto engine = fixture.MakeEngine(std::move(fake));
        QList<int> headers;
        QList<std::pair<bool, int>> footers;
        engine->Hooks().PageHeader = [&](int pageNo) {
            headers.append(pageNo);
            // The hook changes the shared printer's content and page rectangle, as a real header
            // using the same rich text would. The engine has to restore the content itself.
            text.RestoreContent("header text");
            text.SetPageRect(QRect(0, 0, 5, 5));
            // Failing on the second page rather than the first lets the test see that a page was
            // completed before the error.
            if (pageNo == 2) {
                throw EConvertError(QStringLiteral("header failed"));
            }
        };
        engine->Hooks().PageFooter = [&](bool end, int pageNo) { footers.append({end, pageNo}); };
        QImage page = WhitePage();
        QPainter painter(&page);
        engine->SetCanvas(&painter);

        EXPECT_THROW(engine->PrintToCanvas(), EConvertError);

        EXPECT_EQ(headers, (QList<int> {1, 2}));
        // Page 1 got its footer, with end false because another page was to follow. Page 2 got
        // none, since its header threw.
        EXPECT_EQ(footers, (QList<std::pair<bool, int>> {{false, 1}}));
        // The content from before printing is back even though the hook threw after overwriting
        // it.
        EXPECT_EQ(text.SaveContent(), QByteArray("shared text"));
        EXPECT_FALSE(text.NewPageProcedure()) << "the new-page hook is put back after a failure";
    }
} // namespace
