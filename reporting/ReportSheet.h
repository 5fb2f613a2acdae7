#pragma once

#include <vector>

#include "model/ModelDefs.h"

class TOSCEStation;

// One printed page of one person's sheet of a station: the items (and the first response) on it, as indexes
// into the person's item list (-1 where there are none).
struct TReportSheet
{
    TPersonType PersonType = ptCandidate;
    int Station = 0;
    int Sheet = 0;
    int FirstQuestion = -1;
    int FirstResponse = -1;
    int LastQuestion = -1;
    int LastResponse = 0;

    bool operator==(const TReportSheet&) const = default;
};

using TReportSheetList = std::vector<TReportSheet>;

// Appends the printed pages of every person's sheet of the station, in item order: a new page starts where a
// response lies on another page than the one before. A person whose responses all lie on page 0 (never printed)
// gets an entry in missing instead.
void AddStationSheets(const TOSCEStation& station, int stationNo, TReportSheetList& sheets, TReportSheetList& missing);
