#pragma once

#include <vector>

#include "model/ModelDefs.h"

// The internal number of a new station: after the last station, or 0 for the header station, which only an
// examination without one may add. Number 0 belongs to the header station alone: choosing another style after
// "Header" gives back the next number.
class TNewStationOrder final
{
public:
    // The numbers of the examination's stations in order.
    explicit TNewStationOrder(const std::vector<int>& numbers);

    bool HeaderPresent() const;
    int Order() const;
    // The number shown to the user: the order counted from the examination's first station number.
    int LabelNumber(int startQn) const;
    // False (nothing changes) when the header style is chosen and the examination has a header station already.
    bool ChooseStyle(TOSCEStnStyle style);

private:
    bool FHeaderPresent = false;
    int FNext = 1;
    int FOrder = 1;
};
