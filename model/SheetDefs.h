#pragma once

#include "model/DefinitionList.h"
#include "model/SheetDef.h"

// Sheet definitions keyed by description; the list owns them.
class TSheetDefs final : public TDefinitionList<TSheetDef>
{
};
