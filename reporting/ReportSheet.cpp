/*
 * Walks each person's items and responses in order and cuts them into sheets wherever the page
 * number changes. One sheet is open at a time; its end is known only when the next page starts or
 * the items run out, and only then is it added to the list.
 */
#include "reporting/ReportSheet.h"

#include <optional>

#include "model/OSCEStation.h"

void AddStationSheets(const TOSCEStation& station, int stationNo, TReportSheetList& sheets, TReportSheetList& missing)
{
    for (int person = 0; person < PersonTypeCount; ++person) {
        const auto& items = station.fItems.at(person);
        int page = 0;
        std::optional<TReportSheet> open;
        bool hasResponses = false;
        int lastResponse = 0;
        for (int q = 0; q < items.Count(); ++q) {
            const TCustomOSCEResponseList& responses = items[q].Responses();
            for (int r = 0; r < responses.Count(); ++r) {
                hasResponses = true;
                const int responsePage = responses[r].fPage;
                // page starts at 0, so leading responses on page 0 open no sheet.
                if (responsePage != page) {
                    // Example: item 0 has two responses on page 1, and item 1 has one on page 1
                    // and one on page 2. At q = 1, r = 1 the first sheet closes with LastQuestion
                    // 1 and LastResponse 0, and the next opens at item 1, response 1.
                    if (open) {
                        // A break inside an item leaves the item's first responses on the page before.
                        open->LastQuestion = r > 0 ? q : q - 1;
                        open->LastResponse = lastResponse;
                        sheets.push_back(*open);
                    }
                    open = TReportSheet {static_cast<TPersonType>(person), stationNo, responsePage, q, r, -1, 0};
                    page = responsePage;
                }
                lastResponse = r;
            }
        }
        if (open) {
            // Items without responses at the end of the list count towards the last sheet.
            open->LastQuestion = items.Count() - 1;
            open->LastResponse = lastResponse;
            // A person without any responses gets no entry in either list.
            sheets.push_back(*open);
        } else if (hasResponses) {
            missing.push_back(TReportSheet {static_cast<TPersonType>(person), stationNo, page, -1, -1, -1, 0});
        }
    }
}
