#pragma once

#include "foundation/Exceptions.h"

// A decode definition that cannot be expanded into mark fields.
class EDecodeError : public ETwError
{
public:
    using ETwError::ETwError;
};

// The reader stays silent; the drivers start or continue the port search when they catch it.
class EScNoResponse : public ETwError
{
public:
    EScNoResponse();
};

// The serial link could not be opened or used, or the reader's data could not be taken.
class EScannerError : public ETwError
{
public:
    using ETwError::ETwError;
};
