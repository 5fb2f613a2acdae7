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
        for (int q = 0; q < items.Count(); ++q) {
            const TCustomOSCEResponseList& responses = items[q].Responses();
            for (int r = 0; r < responses.Count(); ++r) {
                hasResponses = true;
                const int responsePage = responses[r].fPage;
                if (responsePage == page) {
                    continue;
                }
                if (open) {
                    open->LastQuestion = q - 1;
                    sheets.push_back(*open);
                }
                open = TReportSheet {static_cast<TPersonType>(person), stationNo, responsePage, q, r, -1, 0};
                page = responsePage;
            }
        }
        if (open) {
            open->LastQuestion = items.Count() - 1;
            sheets.push_back(*open);
        } else if (hasResponses) {
            missing.push_back(TReportSheet {static_cast<TPersonType>(person), stationNo, page, -1, -1, -1, 0});
        }
    }
}
