#include <initializer_list>

#include <gtest/gtest.h>

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/ReportSheet.h"

namespace
{
    // One item per list of response pages.
    void AddItems(TOSCEStation& station, TPersonType person, std::initializer_list<std::initializer_list<int>> items)
    {
        for (const auto& pages : items) {
            TCustomOSCEItem& item = station.AddItem(person);
            for (const int page : pages) {
                item.AddResponse().fPage = page;
            }
        }
    }
} // namespace

// Found by the test framework's printer next to the type.
static void PrintTo(const TReportSheet& s, std::ostream* os)
{
    *os << "{person " << s.PersonType << ", station " << s.Station << ", page " << s.Sheet << ", questions "
        << s.FirstQuestion << ".." << s.LastQuestion << ", responses " << s.FirstResponse << ".." << s.LastResponse
        << "}";
}

TEST(ReportSheets, PagesFollowTheResponsesAndUnprintedSheetsAreMissing)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    // The candidate's second item runs over onto page 2; an item without responses ends the last page.
    AddItems(station, ptCandidate, {{1, 1}, {1, 2}, {2}, {}});
    // The examiner's sheet was never printed.
    AddItems(station, ptExaminer, {{0, 0}, {0}});
    // The role player has items but no responses: neither a sheet nor a missing one.
    AddItems(station, ptRolePlayer, {{}});

    TReportSheetList sheets;
    TReportSheetList missing;
    AddStationSheets(station, 7, sheets, missing);
    // The first page ends inside the second item, after its first response.
    const TReportSheetList expectedSheets {{ptCandidate, 7, 1, 0, 0, 1, 0}, {ptCandidate, 7, 2, 1, 1, 3, 0}};
    EXPECT_EQ(sheets, expectedSheets);
    const TReportSheetList expectedMissing {{ptExaminer, 7, 0, -1, -1, -1, 0}};
    EXPECT_EQ(missing, expectedMissing);
}

TEST(ReportSheets, AFirstResponseOnPageZeroAfterAPrintedOneOpensItsOwnPage)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    AddItems(station, ptExaminer, {{3}, {0}, {3}});
    TReportSheetList sheets;
    TReportSheetList missing;
    AddStationSheets(station, 2, sheets, missing);
    const TReportSheetList expected {
        {ptExaminer, 2, 3, 0, 0, 0, 0}, {ptExaminer, 2, 0, 1, 0, 1, 0}, {ptExaminer, 2, 3, 2, 0, 2, 0}};
    EXPECT_EQ(sheets, expected);
    EXPECT_TRUE(missing.empty());
}

TEST(ReportSheets, APageEndsAtItsLastResponseAlsoInsideAnItem)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    // Item 1 breaks after its second response; item 2 starts a page of its own.
    AddItems(station, ptExaminer, {{1, 1, 2, 2}, {2, 2, 2}, {3, 3}});
    TReportSheetList sheets;
    TReportSheetList missing;
    AddStationSheets(station, 4, sheets, missing);
    const TReportSheetList expected {
        {ptExaminer, 4, 1, 0, 0, 0, 1}, {ptExaminer, 4, 2, 0, 2, 1, 2}, {ptExaminer, 4, 3, 2, 0, 2, 1}};
    EXPECT_EQ(sheets, expected);
}
