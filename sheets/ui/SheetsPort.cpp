/*
 * Keeps the port in one file-local pointer that each registration overwrites.
 */
#include "sheets/ui/SheetsPort.h"

namespace
{
    ISheetsPort* Registered = nullptr;
} // namespace

ISheetsPort* SheetsPort()
{
    return Registered;
}

void SetSheetsPort(ISheetsPort* port)
{
    Registered = port;
}
