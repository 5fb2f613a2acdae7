/*
 * Keeps the registered port in a single pointer shared by the whole program.
 */
#include "scanning/ui/ScanningPort.h"

namespace
{
    IScanningPort* gScanningPort = nullptr;
}

IScanningPort* ScanningPort()
{
    return gScanningPort;
}

void SetScanningPort(IScanningPort* port)
{
    gScanningPort = port;
}
