#pragma once

#include "platform/base/TwError.h"

// A registry key could not be read or written.
class ERegistryError : public ETwError
{
public:
    using ETwError::ETwError;
};
