#pragma once

#include "model/ModelDefs.h"

class TOSCEStation;

// The score figures of a station that printing, scanning, scoring and the reports ask for: sums over its items and
// special responses, against the station's and the examination's item defaults.

// The maximum of the person's items (an item without one counts the station's, then the examination's item
// maximum).
float PersonMaxScore(const TOSCEStation& station, TPersonType person);
// The items' highest scores plus those of the normal and special special responses of the person (the scoring flag
// of special responses is not consulted).
float PersonHighScore(const TOSCEStation& station, TPersonType person);
float PersonLowScore(const TOSCEStation& station, TPersonType person);
// The candidate sheet's figure, replaced by the examiner sheet's when the client definition has examiner sheets,
// plus the role-player sheet's when it has role-player sheets.
float StationHighestScore(const TOSCEStation& station);
float StationLowestScore(const TOSCEStation& station);
// The examination's station maximum when above 0, else the maximum of the sheets that count.
float DefaultStationMaxScore(const TOSCEStation& station);
// Whether an item of the person has a grade response.
bool HasGrade(const TOSCEStation& station, TPersonType person);
// Sum of the highest (lowest) scores of the scoring grade responses of the person (ptAll: every sheet) and item
// (below -1: any; -1: the special responses) and response (below 0: any).
float PersonHighGrade(const TOSCEStation& station, TPersonType person, int itemNo, int responseNo);
float PersonLowGrade(const TOSCEStation& station, TPersonType person, int itemNo, int responseNo);
// The same over the sheets that count for the station.
float HighestGrade(const TOSCEStation& station, int itemNo, int responseNo);
float LowestGrade(const TOSCEStation& station, int itemNo, int responseNo);
// Shares the station maximum out over the importance groups across every person's items (before a save).
void ShareImportanceScores(TOSCEStation& station);
