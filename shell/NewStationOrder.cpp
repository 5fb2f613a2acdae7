/*
 * Works out a new station's number: stations 0, 1 and 2 mean a header is present and 3 comes next,
 * while no stations give 1.
 */
#include "shell/NewStationOrder.h"

TNewStationOrder::TNewStationOrder(const std::vector<int>& numbers)
    : FHeaderPresent(!numbers.empty() && numbers.front() == 0)
    , FNext(numbers.empty() ? 1 : numbers.back() + 1)
    , FOrder(FNext)
{}

bool TNewStationOrder::HeaderPresent() const
{
    return FHeaderPresent;
}

int TNewStationOrder::Order() const
{
    return FOrder;
}

int TNewStationOrder::LabelNumber(int startQn) const
{
    // Order 1 shows startQn itself, hence the - 1: order 3 with startQn 10 shows 12.
    return FOrder + startQn - 1;
}

bool TNewStationOrder::ChooseStyle(TOSCEStnStyle style)
{
    if (style == ossHeader) {
        if (FHeaderPresent) {
            return false;
        }
        FOrder = 0;
    } else {
        FOrder = FNext;
    }
    return true;
}
