#pragma once

#include "model/ClientDef.h"
#include "model/DefinitionList.h"

// Client definitions keyed by description; the list owns them.
class TClientDefs final : public TDefinitionList<TClientDef>
{
};
