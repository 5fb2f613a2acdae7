#pragma once

#include <vector>

#include "model/ModelDefs.h"

class TOSCEStation;

// One printed page of one person's sheet of a station: the items on it, as indexes into the person's item list, and
// the responses on it, as indexes into the first and the last of those items' response lists (-1 where there are
// none). An item may run over a page break: the page before then ends at that item and the next page begins in it.
struct TReportSheet
{
    TPersonType PersonType = ptCandidate;
    int Station = 0;
    int Sheet = 0;
    int FirstQuestion = -1;
    int FirstResponse = -1;
    int LastQuestion = -1;
    // The last response on the page, in the last item on it that has responses.
    int LastResponse = 0;

    bool operator==(const TReportSheet&) const = default;
};

using TReportSheetList = std::vector<TReportSheet>;

// Appends the printed pages of every person's sheet of the station, in item order: a new page starts where a
// response lies on another page than the one before. A person whose responses all lie on page 0 (never printed)
// gets an entry in missing instead.
void AddStationSheets(const TOSCEStation& station, int stationNo, TReportSheetList& sheets, TReportSheetList& missing);
