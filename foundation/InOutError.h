#pragma once

#include "foundation/Exceptions.h"

// A file could not be created, opened or written.
class EInOutError : public ETwError
{
public:
    using ETwError::ETwError;
};
