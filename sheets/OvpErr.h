#pragma once

#include "foundation/Exceptions.h"

// An error of the overprint engine: the alignment asked for without its report system or sheet, a mark number
// outside 1 to 3, tracks that cannot be placed.
class EOvpErr : public ETwError
{
public:
    using ETwError::ETwError;
};
