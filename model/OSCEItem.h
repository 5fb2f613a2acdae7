#pragma once

#include "model/CustomOSCEItem.h"

class TOSCEStation;

// An item made for a station: it copies the station's settings and takes the examination's item defaults and
// number (the examination copy).
class TOSCEItem final : public TCustomOSCEItem
{
public:
    // The station must have its examination set.
    explicit TOSCEItem(const TOSCEStation& station);
};
