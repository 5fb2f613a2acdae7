#pragma once

#include "platform/base/TwError.h"

// Bad or unexpected input: a damaged file, a value out of range, a text that does not parse.
class EConvertError : public ETwError
{
public:
    using ETwError::ETwError;
};

// A database statement or connection failed.
class EDatabaseError : public ETwError
{
public:
    using ETwError::ETwError;
};
