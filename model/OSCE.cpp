#include "model/OSCE.h"

TOSCE::TOSCE()
    : fClientDef(std::make_unique<TClientDef>())
{}
