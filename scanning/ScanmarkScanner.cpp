/*
 * Ejects a sheet to the good or bad stacker, exchanging the two when fSwapOutput is set.
 */
#include "scanning/ScanmarkScanner.h"

void TScanmarkScanner::Eject(TEjectType ejectType)
{
    const bool good = (ejectType == Good) != fSwapOutput;
    SendCommand(good ? scEjectGood : scEjectBad, true);
    Delay(20);
}

int TScanmarkScanner::DefaultModel() const
{
    return 2000;
}
