#pragma once

#include "foundation/PersistentList.h"
#include "model/CustomReport.h"

// The custom reports, exports and imports of a definition in definition order; the list owns them.
class TCustomReports final : public TPersistentList<TCustomReport>
{
public:
    // Same count and each pair at the same position equal.
    bool Compare(const TCustomReports& other) const;
};
