#pragma once

#include "model/EnumSet.h"
#include "model/ModelDefs.h"

// The stored sets over the shared enumerations (bit n for the member with ordinal n).

using TQuestionStyles = TEnumSet<TQuestionStyle>;
// The sides of a border that are drawn; a border holding bsDefault takes its parent's border instead.
using TBorder = TEnumSet<TBorderStyle>;
using TPersonTypes = TEnumSet<TPersonType>;
using TExamRecords = TEnumSet<TExamRecord>;
