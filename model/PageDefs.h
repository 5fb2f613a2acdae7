#pragma once

#include "foundation/PersistentList.h"
#include "model/PageDef.h"

// The pages of a definition in page order; the list owns them.
class TPageDefs final : public TPersistentList<TPageDef>
{
};
