#pragma once

#include "model/CustomOSCEResponse.h"

// A station's special response (item number -1): a response whose sheet page and positions are part of
// its copies and comparisons.
class TOSCEResponse final : public TCustomOSCEResponse
{
public:
    TOSCEResponse() = default;

    // From another TOSCEResponse also the page and the first and last positions.
    void Assign(const TCustomOSCEResponse* source) override;
    using TCustomOSCEResponse::Assign;
    // False unless the other is a TOSCEResponse; then also the page and positions must be equal.
    bool Compare(const TCustomOSCEResponse* other) const override;
};
