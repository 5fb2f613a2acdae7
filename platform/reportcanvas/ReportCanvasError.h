#pragma once

#include "platform/base/TwError.h"

// The report canvas was used wrongly (a tab past the last stop, a new page inside a page event) or a page
// snapshot could not be read or written.
class EReportCanvasError : public ETwError
{
public:
    using ETwError::ETwError;
};
