#pragma once

#include "platform/base/TwError.h"

// A legacy Paradox table could not be found, opened or read.
class EParadoxError : public ETwError
{
public:
    using ETwError::ETwError;
};
